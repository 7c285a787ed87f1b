/*
 * Draws a slot's stroke from the line mode that the room's tablet gives for the button's state.
 * Init finds the two strokes before the base class binds the observable, and OnStateChanged shows
 * the one that fits. OnEnable runs the same drawing again with the current value.
 */
#include "rooms/paint/inputs/buttons/TabletPenInputButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "rooms/paint/faces/FaceTablet.h"

namespace Paint {

namespace {
// Gives null, with a log entry, both when the object is missing and when it carries no Image.
Engine::Image* LineAt(const Engine::Component& button, const char* name) {
  Engine::SceneObject* found = button.Object() ? button.Object()->Find(name) : nullptr;
  Engine::Image* image = found ? found->GetComponent<Engine::Image>() : nullptr;
  if (!image) Engine::Log::Error(std::string(name) + " is not found.");
  return image;
}
}  // namespace

void TabletPenInputButton::Init(Karv::Observable<int>& observable, int, const std::string& sound) {
  thickLine = LineAt(*this, THICK_LINE);
  thinLine = LineAt(*this, THIN_LINE);
  StateInputButton::Init(observable, STATE_COUNT, sound);
}

void TabletPenInputButton::OnStateChanged(int state) {
  StateInputButton::OnStateChanged(state);
  FaceTablet* tablet = FaceTablet::InRoom();
  if (!tablet || !thickLine || !thinLine) return;
  const TabletPenHintCanvas::LineMode& mode = tablet->GetLineMode(state);
  // Width 1 shows the thick stroke and width 0 the thin one; for another width both stay hidden.
  thickLine->Object()->SetActive(mode.width == 1);
  thinLine->Object()->SetActive(mode.width == 0);
  thickLine->SetColor(mode.color);
  thinLine->SetColor(mode.color);
}

void TabletPenInputButton::OnEnable() {
  StateInputButton::OnEnable();
  if (StateObservable()) OnStateChanged(StateObservable()->GetValue());
}

ENGINE_REGISTER_COMPONENT(TabletPenInputButton);

}  // namespace Paint
