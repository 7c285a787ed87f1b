// Easing curves: how a tween's progress (0..1 of its time) maps to progress of its value.
#pragma once

namespace Engine {

enum class Ease { Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic };

// Eased progress for t in 0..1. Values outside are clamped, and the ends are exact (0 gives 0,
// 1 gives 1) so that a finished tween lands exactly on its end value.
float EaseValue(Ease ease, float t);

}  // namespace Engine
