// The sound effects the room plays, by the names the sound manager knows them by (the files under
// sounds/ of the assets).
#pragma once

struct Sounds {
  static constexpr const char* Accept = "Accept";
  static constexpr const char* AirConditioner = "AirConditioner";
  static constexpr const char* Card = "Card";
  static constexpr const char* Click = "Click";
  static constexpr const char* Drawer = "Drawer";
  static constexpr const char* EntranceDoor = "EntranceDoor";
  static constexpr const char* Get = "Get";
  static constexpr const char* OpenBox = "OpenBox";
  static constexpr const char* OpenCover = "OpenCover";
  static constexpr const char* PaintDoor = "PaintDoor";
  static constexpr const char* Put = "Put";
  static constexpr const char* PutHeavy = "PutHeavy";
  static constexpr const char* PutLight = "PutLight";
  static constexpr const char* Remote = "Remote";
  static constexpr const char* Screw = "Screw";
  static constexpr const char* Spray = "Spray";
  static constexpr const char* Switch = "Switch";
  static constexpr const char* Tube = "Tube";
  static constexpr const char* Unlock = "Unlock";
  static constexpr const char* Water = "Water";
};
