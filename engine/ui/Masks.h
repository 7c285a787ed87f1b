// What clips its object's drawing and taps (and everything below it) to the object's rectangle: an
// enabled RectMask, an enabled ShapeMask (which clips further, to its shape), and an enabled canvas
// scaler that letterboxes (the bars around the stage show nothing and take no taps). The renderer and
// the hit test both ask here, so what is drawn and what is tapped never disagree.
#pragma once

namespace Engine {

class Component;
class SceneObject;

bool ClipsToOwnRect(const Component& component);
bool ClipsToOwnRect(const SceneObject& object);

}  // namespace Engine
