/*
 * Works out the height of a gauge's bar from the button's state; a bar that was not found is
 * logged once in Init and then passed over on each change.
 */
#include "rooms/paint/inputs/buttons/PaintTubeInputButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Paint {

void PaintTubeInputButton::Init(Karv::Observable<int>& observable, int, const std::string& sound) {
  Engine::SceneObject* found = Object() ? Object()->Find(BAR) : nullptr;
  bar = found ? &found->Rect() : nullptr;
  if (!bar) Engine::Log::Error(std::string(BAR) + " is not found.");
  StateInputButton::Init(observable, STATE_COUNT, sound);
}

void PaintTubeInputButton::OnStateChanged(int state) {
  StateInputButton::OnStateChanged(state);
  // STATE_COUNT marks leave one gap fewer between them, so state 1 lies at 145 / 3, about 48.3,
  // and state 3 at the full 145.
  if (bar) bar->SetAnchoredPosition({0, static_cast<float>(state) * TOP / (STATE_COUNT - 1)});
}

ENGINE_REGISTER_COMPONENT(PaintTubeInputButton);

}  // namespace Paint
