// "paint-fade": a coat of paint being applied over a picture (the door, the pots). Float parameters
// of the Image:
//   "_FadePosition"   0 = nothing painted, 1 = fully painted (default 0). The paint spreads from the
//                     upper-left corner to the lower-right one with a brushed, uneven front; the band
//                     just behind the front is a thinner, translucent coat that thickens as the front
//                     moves on, so a tween from 0 to 1 looks like a brush going over it.
//   "_FadePositionX", "_FadePositionY"
//                     when either is set, the picture shows instead around that point only (fractions
//                     of the picture from its lower-left corner): a round patch, full in the middle and
//                     fading out at its edge (heat-sensitive paint under a finger).
//   "_FadeAlpha"      multiplies the alpha of what is revealed (default 1).
#pragma once

#include "engine/render/Materials.h"

namespace Paint {

inline constexpr const char* PAINT_FADE_MATERIAL = "paint-fade";

Engine::MaterialCoverage PaintFadeMaterial(Engine::MaterialPass& pass);
// Adds it under PAINT_FADE_MATERIAL; the room's identity has the game call this for every renderer.
void RegisterPaintFadeMaterial(Engine::MaterialRegistry& materials);

}  // namespace Paint
