/*
 * Runs a remote control from its back to its display: the cover comes off, two batteries go in,
 * and the power and temperature buttons then work the air conditioner. What must be remembered
 * lies in the room model as flags and a temperature setting, while isCoverRemoved and
 * isZoomDisplay only choose which pictures UpdateVisible shows. The longer actions freeze the
 * scene, play a sequence and resume in its last callback, so each path that calls Freeze must
 * reach a Resume.
 */
#include "rooms/paint/items/ItemZoomRemote.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "karv/effects/UIEffect.h"
#include "karv/room/RoomView.h"
#include "karv/scenes/MainController.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/services/SceneController.h"
#include "karv/services/SoundManager.h"
#include "karv/state/FlagNode.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/content/Sounds.h"
#include "rooms/paint/faces/FaceDesk.h"

namespace Paint {

using Karv::BehaviourExtension;
using Karv::SceneController;
using Karv::SoundManager;

namespace {

constexpr int PAIR_OF_BATTERIES = 2;

// The default branch takes HIGH and any value outside the three settings, as in FlagToTemperature,
// so message and degrees agree.
const char* SettingMessage(int setting) {
  switch (setting) {
    case AirConditionerTemperature::LOW: return MessageKey::desk_air_conditioner_low;
    case AirConditionerTemperature::MIDDLE: return MessageKey::desk_air_conditioner_middle;
    default: return MessageKey::desk_air_conditioner_high;
  }
}

}  // namespace

// The sprite name handed in is not passed on; only the name and the key reach the base class.
void ItemZoomRemote::Arrange(const std::string& baseSprite, const std::string& name, const std::string& key) {
  (void)baseSprite;
  ItemZoom::Arrange("", name, key);
}

void ItemZoomRemote::Init(Karv::RoomModel& model) {
  roomModel = &model;
  upButtonEffect = Find<Karv::UIEffect>(NMRemote::up);
  downButtonEffect = Find<Karv::UIEffect>(NMRemote::down);
  // The remote never enters the inventory, so nothing can be combined with it: its back answers a
  // tap of its own alone, in place of the description tap every other close-up has there (two
  // regions over one picture would leave only the upper one a tap).
  AddOnClick(NMRemote::base, [this] { TapBack(); });
  AddOnClick(NMRemote::coverRemoved, [this] { TapCover(); });
  AddOnClick(NMRemote::powerRect, [this] { TapPower(); });
  AddOnClick(NMRemote::upRect, [this] { Step(+1); });
  AddOnClick(NMRemote::downRect, [this] { Step(-1); });
  // The power region follows the unset flag, so it gives way once the air conditioner is on and
  // the start is not played twice.
  Bind(NMRemote::powerRect, Karv::FlagNode::Not(Flags::AirConditionerPowerOn), model);
  Bind(NMRemote::remoteDisplayOn, Flags::PutBatteries, model);
}

void ItemZoomRemote::OnShow() {
  // The flag alone is enough to bring up the display, so batteries put in earlier count even if
  // TapCover has not run on this object.
  if (roomModel->GetFlag(Flags::PutBatteries)) isZoomDisplay = true;
  UpdateVisible();
  UpdateRemoteDisplay();
}

void ItemZoomRemote::UpdateVisible() {
  BehaviourExtension::SetVisible(*this, NMRemote::coverRemoved, isCoverRemoved);
  // The batteries are seen only between TapCover, which shows them directly, and the next call of
  // this method, which hides them again.
  BehaviourExtension::SetVisible(*this, NMRemote::battery, false);
  BehaviourExtension::SetVisible(*this, NMRemote::remoteDisplay, isZoomDisplay);
  BehaviourExtension::SetVisible(*this, NMRemote::base, !isZoomDisplay);
}

// Hides the arrow that leads past an end: at LOW only up is left, at HIGH only down, and at MIDDLE
// both.
void ItemZoomRemote::UpdateRemoteDisplay() {
  const int setting = roomModel->GetCustom(CustomFlags::AirConditionerTemperature);
  BehaviourExtension::SetVisible(*this, NMRemote::up, setting != AirConditionerTemperature::HIGH);
  BehaviourExtension::SetVisible(*this, NMRemote::down, setting != AirConditionerTemperature::LOW);
  const std::string degrees = std::to_string(FlagToTemperature(setting));
  BehaviourExtension::SetText(*this, NMRemote::temperature, degrees, degrees);
}

int ItemZoomRemote::FlagToTemperature(int flag) {
  switch (flag) {
    case AirConditionerTemperature::LOW: return 20;
    case AirConditionerTemperature::MIDDLE: return 25;
    default: return 30;
  }
}

void ItemZoomRemote::TapBack() {
  // With the batteries in, the back stays closed and a tap does nothing.
  if (roomModel->GetFlag(Flags::PutBatteries)) return;
  isCoverRemoved = true;
  SoundManager::Play(Sounds::OpenCover);
  // Must run before TapCover, as it would hide the batteries that TapCover shows.
  UpdateVisible();
  // Batteries in hand go straight in once the cover is off.
  if (roomModel->IsItemSelected(Items::Battery)) return TapCover();
  roomModel->ShowMessage(MessageKey::zoom_item_remote_no_battery);
}

void ItemZoomRemote::TapCover() {
  if (!roomModel->IsItemSelected(Items::Battery)) {
    roomModel->ShowMessage(MessageKey::zoom_item_remote_no_battery);
    return;
  }
  // A single battery is refused before anything is used up, so the player keeps it until the
  // second is found.
  if (roomModel->GetItemCount(Items::Battery) != PAIR_OF_BATTERIES) {
    roomModel->ShowMessage(MessageKey::zoom_item_remote_one_battery);
    return;
  }
  roomModel->UseItem(Items::Battery, true);
  roomModel->SetFlag(Flags::PutBatteries);
  BehaviourExtension::SetVisible(*this, NMRemote::battery, true);
  SceneController::Freeze();
  SoundManager::Play(Sounds::OpenCover);
  // After the first wait the cover goes back on and the batteries disappear with it; after the
  // second the display takes the place of the back, and the scene resumes.
  Engine::Tweens::Sequence()
      ->AppendInterval(BATTERY_STEP_SECONDS)
      ->AppendCallback([this] {
        roomModel->ShowMessage(MessageKey::zoom_item_remote_put_battery);
        SoundManager::Play(Sounds::OpenCover);
        isCoverRemoved = false;
        UpdateVisible();
      })
      ->AppendInterval(BATTERY_STEP_SECONDS)
      ->AppendCallback([this] {
        isZoomDisplay = true;
        UpdateVisible();
        UpdateRemoteDisplay();
        SceneController::Resume();
      })
      ->SetTarget(this);
}

void ItemZoomRemote::TapPower() {
  SceneController::Freeze();
  roomModel->SetFlag(Flags::AirConditionerPowerOn);
  SoundManager::Play(Sounds::Remote);
  // The sequence is built in parts because the desk's animation goes in the middle. Without a room
  // view or a desk that part is left out, and the rest still shows the remote again and resumes
  // the scene.
  auto sequence = Engine::Tweens::Sequence()->AppendInterval(POWER_STEP_SECONDS)->AppendCallback([this] {
    roomModel->CloseItemView();
    roomModel->MoveFace(Faces::Desk);
  });
  // Asked for now, so that the desk hides the running unit and the card the flag has just shown.
  auto* view = Karv::MainController::roomView();
  if (FaceDesk* desk = view ? view->GetFace<FaceDesk>() : nullptr) sequence->Append(desk->PlayAirConditionerOn());
  sequence->AppendInterval(POWER_STEP_SECONDS)
      ->AppendCallback([this] {
        roomModel->ShowItem(Items::Remote);
        SceneController::Resume();
      })
      ->SetTarget(this);
}

// The direction is +1 or -1, and the settings must be consecutive numbers for this to reach the
// next one. A step past either end returns before Freeze, so nothing is left to resume.
void ItemZoomRemote::Step(int direction) {
  const int from = roomModel->GetCustom(CustomFlags::AirConditionerTemperature);
  const int to = from + direction;
  if (to < AirConditionerTemperature::LOW || to > AirConditionerTemperature::HIGH) return;
  SceneController::Freeze();
  // The model has the new setting at once, while the message and the arrows wait for the count to
  // finish. PlaySetting therefore takes the old setting as an argument instead of reading it from
  // the model.
  roomModel->SetCustom(CustomFlags::AirConditionerTemperature, to);
  PlaySetting(from, to)->OnComplete([this, to] {
    roomModel->ShowMessage(SettingMessage(to));
    UpdateRemoteDisplay();
    SceneController::Resume();
  });
}

// Counts the display one degree at a time, with a button pop and a sound for each. From LOW to
// MIDDLE it runs from 20 to 25 in five rounds, showing 21 first and 25 last; equal settings give a
// sequence with no steps.
Engine::SequencePtr ItemZoomRemote::PlaySetting(int from, int to) {
  Karv::UIEffect* effect = to < from ? downButtonEffect : upButtonEffect;
  const int target = FlagToTemperature(to);
  auto sequence = Engine::Tweens::Sequence()->SetTarget(this);
  for (int t = FlagToTemperature(from); t != target;) {
    t += target > t ? 1 : -1;
    // Made in the loop and captured by value, because the callbacks run after the loop has ended
    // and each needs its own number.
    const std::string degrees = std::to_string(t);
    sequence
        ->AppendCallback([effect] {
          if (effect) effect->PopIn();
        })
        ->AppendInterval(POP_SECONDS)
        ->AppendCallback([this, effect, degrees] {
          if (effect) effect->PopOut();
          BehaviourExtension::SetText(*this, NMRemote::temperature, degrees, degrees);
          SoundManager::Play(Sounds::Remote);
        })
        ->AppendInterval(DEGREE_SECONDS);
  }
  return sequence;
}

ENGINE_REGISTER_COMPONENT(ItemZoomRemote);

}  // namespace Paint
