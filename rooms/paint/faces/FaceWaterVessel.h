// The water vessel on the closet's lower shelf, seen close. The palette and later the stained key are
// washed in it; their paint colours the water, first red, then (the vessel turned) blue. Once the
// water is coloured, the vessel slides aside, at a tap or pushed sideways with a finger, onto the note
// under it: the code of the coloured-water lock that the water's colour names.
#pragma once

#include <string>

#include "engine/tween/Sequence.h"
#include "engine/ui/PointerEvents.h"
#include "karv/room/RoomFace.h"
#include "rooms/paint/content/Enums.h"

namespace Engine {
class Image;
}

namespace Karv {
class Flipbook;
}

namespace Paint {

class FaceWaterVessel : public Karv::RoomFace, public Engine::IDragHandler {
 public:
  static constexpr float DIP_SECONDS = 0.5f;
  static constexpr float WASH_FADE_SECONDS = 1;
  static constexpr float SETTLE_SECONDS = 0.5f;
  static constexpr float TURN_PAGE_SECONDS = 0.2f;
  static constexpr float TURN_PAUSE_SECONDS = 0.2f;
  // How far (window pixels) a finger must push the vessel sideways before it slides; well past the
  // input's own drag threshold, so that a wobbly tap is no push.
  static constexpr float PUSH_DISTANCE = 60;

  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;
  void Update() override;
  // A sideways push that starts on the vessel does what a tap on it does, once per touch.
  void OnDrag(Engine::PointerEvent& event) override;

  Engine::Image* paletteWashed = nullptr;
  Engine::Image* drawerKeyWashed = nullptr;
  Karv::Flipbook* waterRedTurnedFlipbook = nullptr;
  Karv::RoomModel* roomModel = nullptr;
  // Not saved: after a restart the first tap on the coloured water gives the hint again.
  bool redWaterHintShown = false;
  bool blueWaterHintShown = false;

 private:
  void TapVessel();
  void TurnAndWashKey();
  // Input frozen, the dipped item shows, its washed look fades in over it, then the water takes the
  // colour that `washedFlag` binds and input resumes. The flag is set already; its binding was undone
  // at once so that the colour comes with the picture.
  Engine::SequencePtr Wash(const std::string& dipped, Engine::Image* washed, Flags washedFlag);
  // The first tap tells that something lies under the coloured water; then the vessel slides aside
  // onto the note and back, the hint repeated each time it returns.
  void SlideVessel(bool& hintShown, const std::string& noteKey, const std::string& hintKey);

  // A push is one per touch: set again once the finger is lifted.
  bool pushArmed = true;
};

}  // namespace Paint
