/*
 * Shows one caption at a time and clears it by polling a deadline. A message from the observable
 * goes to Show, which sets the deadline, the text and the band; Update compares the deadline with
 * real time and calls Close, which undoes all three.
 */
#include "karv/messages/MessageBox.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "karv/state/RoomModel.h"

namespace Karv {

void MessageBox::Init(RoomModel& model, RoomConfiguration& roomConfiguration) {
  (void)roomConfiguration;
  roomModel = &model;
  Follow(model.currentMessage);
  ShowBand(false);
}

void MessageBox::DescribeFields(Engine::Fields& f) { f.Add("band", band); }

void MessageBox::ShowBand(bool shown) {
  if (Engine::SceneObject* backdrop = band.Get()) backdrop->SetActive(shown);
}

void MessageBox::UpdateLanguage() {
  Engine::Text* shown = TextComponent();
  if (roomModel && shown && !shown->GetText().empty()) roomModel->RefreshMessage();
}

void MessageBox::Follow(Observable<std::string>& currentMessage) {
  // The model outlives the scene's views: the subscription ends with the box.
  currentMessage.Subscribe(
      this, [this](const std::string& message) { Show(message); }, false);
}

Engine::Text* MessageBox::TextComponent() {
  // The lookup runs once, so a missing component is logged once; afterwards the expired token
  // keeps a destroyed Text from being used through the raw pointer.
  if (!textLookedUp) {
    textLookedUp = true;
    text = GetComponent<Engine::Text>();
    if (text) textAlive = text->Token();
    else Engine::Log::Error("the message box " + Object()->Path() + " has no Text component");
  }
  return textAlive.expired() ? nullptr : text;
}

void MessageBox::Show(const std::string& message) {
  Engine::Text* shown = TextComponent();
  if (!shown) return;
  // A repeat leaves the deadline alone: shown at 0 s and sent again at 3 s, the caption still
  // closes at 5 s.
  if (message.empty() || message == shown->GetText()) return;
  wait = Engine::Time::RealNanos() + CLOSE_DELAY_NANOS;
  shown->SetText(message);
  ShowBand(true);
}

void MessageBox::Close() {
  wait.reset();
  if (Engine::Text* shown = TextComponent()) shown->SetText("");
  ShowBand(false);
}

void MessageBox::Update() {
  if (wait && Engine::Time::RealNanos() >= *wait) {
    wait.reset();
    if (TextComponent()) Close();
  }
}

ENGINE_REGISTER_COMPONENT(MessageBox);

}  // namespace Karv
