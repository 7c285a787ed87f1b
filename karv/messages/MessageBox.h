// The caption over the room that shows the room model's current message and empties itself 5
// seconds (of real time, whatever the game's time scale) after the message appeared.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Fields.h"
#include "karv/base/Observable.h"
#include "karv/views/View.h"

namespace Engine {
class Text;
}

namespace Karv {

class RoomModel;
class RoomConfiguration;

class MessageBox : public View {
 public:
  static constexpr std::int64_t CLOSE_DELAY_NANOS = 5'000'000'000;

  // The view initialisation: follows the model's current message (without showing the one it holds
  // now).
  void Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) override;
  // The same on a bare message observable, for hosts other than the room scene.
  void Follow(Observable<std::string>& currentMessage);

  // Shows `message` and (re)starts the 5 s close; "" and the text already shown change nothing.
  virtual void Show(const std::string& message);
  // Cancels the pending close and empties the text.
  virtual void Close();
  // Where the box stands; the phone layout keeps it in place.
  virtual void UpdatePosition() {}
  // An open caption is said again in the language now set.
  void UpdateLanguage() override;

  void Update() override;
  void DescribeFields(Engine::Fields& fields) override;

  bool IsClosePending() const { return wait.has_value(); }
  // The backdrop behind the caption, or nullptr.
  Engine::SceneObject* Band() const { return band.Get(); }
  // The text component of the box's own object (nullptr, logged once, when it has none).
  Engine::Text* TextComponent();

 protected:
  // Real-time instant (Engine::Time::RealNanos) at which the pending close fires.
  std::optional<std::int64_t> wait;

 private:
  void ShowBand(bool shown);
  // The backdrop behind the caption (optional): shown exactly while there is a caption to read.
  Engine::ObjectRef band;
  RoomModel* roomModel = nullptr;
  Engine::Text* text = nullptr;
  std::weak_ptr<void> textAlive;
  bool textLookedUp = false;
};

}  // namespace Karv
