// The sound effects the room plays, by the names the sound manager knows them by (the files under
// sounds/ of the assets).
#pragma once

namespace Paint::Sounds {

constexpr const char* Accept = "Accept";
constexpr const char* AirConditioner = "AirConditioner";
constexpr const char* Card = "Card";
constexpr const char* Click = "Click";
constexpr const char* Drawer = "Drawer";
constexpr const char* EntranceDoor = "EntranceDoor";
constexpr const char* Get = "Get";
constexpr const char* OpenBox = "OpenBox";
constexpr const char* OpenCover = "OpenCover";
constexpr const char* PaintDoor = "PaintDoor";
constexpr const char* Put = "Put";
constexpr const char* PutHeavy = "PutHeavy";
constexpr const char* PutLight = "PutLight";
constexpr const char* Remote = "Remote";
constexpr const char* Screw = "Screw";
constexpr const char* Spray = "Spray";
constexpr const char* Switch = "Switch";
constexpr const char* Tube = "Tube";
constexpr const char* Unlock = "Unlock";
constexpr const char* Water = "Water";

}  // namespace Paint::Sounds
