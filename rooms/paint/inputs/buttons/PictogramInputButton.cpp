/*
 * Turns a triangle to an angle taken from the button's state, finding it before the base class
 * binds the observable.
 */
#include "rooms/paint/inputs/buttons/PictogramInputButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Paint {

void PictogramInputButton::Init(Karv::Observable<int>& observable, int, const std::string& sound) {
  Engine::SceneObject* found = Object() ? Object()->Find(TRIANGLE) : nullptr;
  triangle = found ? &found->Rect() : nullptr;
  if (!triangle) Engine::Log::Error(std::string(TRIANGLE) + " is not found.");
  StateInputButton::Init(observable, STATE_COUNT, sound);
}

void PictogramInputButton::OnStateChanged(int state) {
  StateInputButton::OnStateChanged(state);
  // The angle is absolute, not added to the last one: state 3 gives 270 degrees, and a return to
  // state 0 gives 0 again.
  if (triangle) triangle->SetLocalRotation(static_cast<float>(state) * QUARTER_TURN);
}

ENGINE_REGISTER_COMPONENT(PictogramInputButton);

}  // namespace Paint
