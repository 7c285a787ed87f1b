// The air conditioner's remote, seen close. It starts without batteries: a tap takes its battery
// cover off, and the two batteries put in together light its display. From then on it is seen from
// the front: the power key switches the air conditioner on (which blows the brush hint card off it
// onto the desk), and the up and down keys set the room's temperature, low, middle or high, which the
// display counts through degree by degree.
#pragma once

#include "engine/tween/Sequence.h"
#include "karv/items/ItemZoom.h"

namespace Karv {
class UIEffect;
}

namespace Paint {

class ItemZoomRemote : public Karv::ItemZoom {
 public:
  static constexpr float BATTERY_STEP_SECONDS = 0.5f;
  static constexpr float POWER_STEP_SECONDS = 0.5f;
  static constexpr float POP_SECONDS = 0.075f;
  static constexpr float DEGREE_SECONDS = 0.2f;

  // The remote keeps the pictures of its own scene: the one the item table names is its icon's.
  void Arrange(const std::string& baseSprite, const std::string& itemName,
               const std::string& descriptionKey = "") override;
  using ItemZoom::Init;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;

  // The display counting from the temperature of setting `from` to that of `to`, a degree a step.
  Engine::SequencePtr PlaySetting(int from, int to);
  // The degrees shown for a setting: low 20, middle 25, high (or anything else) 30.
  static int FlagToTemperature(int flag);
  void UpdateVisible();
  void UpdateRemoteDisplay();

  bool isCoverRemoved = false;
  bool isZoomDisplay = false;

 private:
  void TapBack();
  void TapCover();
  void TapPower();
  // One setting up (+1) or down (-1); nothing past either end.
  void Step(int direction);

  Karv::RoomModel* roomModel = nullptr;
  Karv::UIEffect* upButtonEffect = nullptr;
  Karv::UIEffect* downButtonEffect = nullptr;
};

}  // namespace Paint
