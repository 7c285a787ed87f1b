/*
 * Runs the exit door as a small state machine kept in the room model: the paint state and the air
 * conditioner's temperature together choose the coat shown, the view through the open door and the
 * sub-room behind it. A tap on the door tries escape, stencil, paint and opening in that order,
 * and the first that applies ends it. Changes to the model are made before their animation plays,
 * and input is frozen while it runs. The light is the exception: it lives in the face itself. Init
 * must run before the other methods, which use the model it stores.
 */
#include "rooms/paint/faces/FaceDoor.h"

#include <array>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/state/RoomModel.h"
#include "karv/scenes/MainController.h"
#include "karv/services/SceneController.h"
#include "karv/room/RoomView.h"
#include "karv/services/SoundManager.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/content/Sounds.h"
#include "rooms/paint/faces/WallLinks.h"
#include "rooms/paint/gadgets/PaintFade.h"

namespace Paint {

using Karv::BehaviourExtension;
using Karv::FlagNode;
using Karv::SceneController;

namespace {

// The room view whose face `face` is, else the room scene's.
Karv::RoomView* RoomViewHolding(const Engine::Component& face) {
  // A face without an object or a parent view falls back to the room scene, so the result may
  // still be null there and callers check it.
  Engine::SceneObject* parent = face.Object() ? face.Object()->Parent() : nullptr;
  Karv::RoomView* view = parent ? parent->GetComponent<Karv::RoomView>() : nullptr;
  return view ? view : Karv::MainController::roomView();
}

}  // namespace

void FaceDoor::Init(Karv::RoomModel& model) {
  roomModel = &model;
  left = Faces::WallExit;
  right = Faces::Shelf;

  // These may be null when the scene lacks the layer; each later use checks first.
  doorPaintRedFade = Find<PaintFade>(NMDoor::paintRed);
  doorPaintLightBlueFade = Find<PaintFade>(NMDoor::paintLightBlue);
  doorPaintOrangeFade = Find<PaintFade>(NMDoor::paintOrange);
  doorPaintBlueFade = Find<PaintFade>(NMDoor::paintBlue);
  doorPaintYellowFade = Find<PaintFade>(NMDoor::paintYellow);
  doorPaintGreenFade = Find<PaintFade>(NMDoor::paintGreen);
  pictogramSprayFade = Find<PaintFade>(NMDoor::pictogramSpray);
  exitBlur = Find<Engine::Image>(NMDoor::exitBlur);

  AddOnClick(NMDoor::doorRect, [this] { OnDoorClick(); });
  AddOnClick(NMDoor::switchRect, [this] { OnSwitchClick(); });
  AddOnClick(NMDoor::dark, [this] { roomModel->ShowMessage(MessageKey::door_light_off); });
  AddMoveOnClick(*this, NMDoor::colorPanelRect, Faces::ColorPanel, model);
  AddMoveOnClick(*this, NMDoor::doorPanelRect, Faces::DoorPanel, model);
  AddOnClick(NMDoor::pictogramStencil, [this] { OnStencilClick(); });

  // The first close of the how-to-play overlay greets the player, once in the whole game.
  model.tutorialVisible.Subscribe(this, [this](const bool& visible) {
    if (visible || roomModel->GetFlag(Flags::First)) return;
    roomModel->SetFlag(Flags::First);
    roomModel->ShowMessage(MessageKey::first);
  });

  // TryCoat refuses blue in the dark, so the room is lit when this flag is set and the switch goes
  // away.
  Bind(NMDoor::switchRect, FlagNode::Not(Flags::DoorPaintedBlue), model);
  Bind(NMDoor::colorPanelRect, FlagNode::Not(Flags::FluorescenceInputUnlocked), model);
  Bind(NMDoor::palette, FlagNode::Not(Flags::GetItemPalette), model);
  Bind(NMDoor::fluorescenceInputDisplay, FlagNode::Not(Flags::FluorescenceInputUnlocked), model);
  Bind(NMDoor::gradationInputDisplay, FlagNode::Not(Flags::GradationInputUnlocked), model);
  Bind(NMDoor::tabletPen, FlagNode::Not(Flags::GetItemTabletPen), model);
  Bind(NMDoor::lightSwitch, Flags::PutItemLightSwitch, model);
  Bind(NMDoor::pictogramInputDisplay, FlagNode::Not(Flags::PictogramInputUnlocked), model);
  Bind(NMDoor::crayonBox, FlagNode::Not(Flags::GetItemCrayonBox), model);
  Bind(NMDoor::crayonInputDisplay, FlagNode::Not(Flags::CrayonInputUnlocked), model);
  // SprayPictogram holds this object back and refreshes it by hand once its spray animation is
  // over.
  Bind(NMDoor::pictogramSprayMasked, Flags::DoorPaintedPictogram, model);

  highFPS = true;
}

// Also called by SprayPictogram to tidy up after the spray, so it must set the whole look from the
// state and not rely on the face having just been entered.
void FaceDoor::OnShow() {
  UpdatePaintFade();
  // OpenIntoSubRoom takes a visible open door as already open, so closing it here makes the next
  // tap open it afresh.
  CloseDoor();
  UpdateButtons();
  BehaviourExtension::SetVisible(*this, NMDoor::dark, !lightOn);
  BehaviourExtension::SetVisible(*this, NMDoor::pictogramStencil, PictogramStencilHeld());
  // Brings back what OpenDoor hides around the open door.
  for (const char* path :
       {NMDoor::switchLight, NMDoor::fluorescenceHint1, NMDoor::fluorescenceHint3, NMDoor::lightHint})
    BehaviourExtension::SetVisible(*this, path, true);
  BehaviourExtension::SetVisible(*this, NMDoor::darkDoorOpened, false);
}

void FaceDoor::UpdateLanguage() { BehaviourExtension::SetText(*this, NMDoor::lightHint, MessageKey::door_light_hint); }

bool FaceDoor::IsDoorPaintState(int state) const { return roomModel->GetCustom(CustomFlags::DoorPaintState) == state; }

// Sets every layer to fully shown or fully hidden. With the temperature coat at HIGH only orange
// gets 1; at LOW no layer does and the door looks bare, though its state is still TEMPERATURE. The
// spray layer is always cleared, as the finished pictogram is an object of its own.
void FaceDoor::UpdatePaintFade() {
  const int temperature = roomModel->GetCustom(CustomFlags::AirConditionerTemperature);
  const bool temperatureCoat = IsDoorPaintState(DoorPaintState::TEMPERATURE);
  // Only the newest coat shows; the temperature paint shows its colour of the moment, none when cold.
  const std::array<std::pair<PaintFade*, bool>, 7> layers{{
      {doorPaintRedFade, IsDoorPaintState(DoorPaintState::RED)},
      {doorPaintLightBlueFade, temperatureCoat && temperature == AirConditionerTemperature::MIDDLE},
      {doorPaintOrangeFade, temperatureCoat && temperature == AirConditionerTemperature::HIGH},
      {doorPaintBlueFade, IsDoorPaintState(DoorPaintState::BLUE)},
      {doorPaintYellowFade, IsDoorPaintState(DoorPaintState::YELLOW)},
      {doorPaintGreenFade, IsDoorPaintState(DoorPaintState::GREEN)},
      {pictogramSprayFade, false},
  }};
  for (const auto& [fade, painted] : layers)
    if (fade) fade->SetFade(painted ? 1.0f : 0.0f);
}

// The views inside need no reset, as OpenDoor sets each of them again.
void FaceDoor::CloseDoor() { BehaviourExtension::SetVisible(*this, NMDoor::doorOpened, false); }

Karv::RoomView* FaceDoor::RoomViewOf() const { return RoomViewHolding(*this); }

void FaceDoor::UpdateButtons() {
  Karv::RoomView* view = RoomViewOf();
  if (!view) return;
  // In the dark the player cannot turn away from the door.
  if (lightOn) view->ShowButtons();
  else view->HideButtons();
}

// Called from the light switch's close-up as well as from the door, so overlay and buttons are
// updated here and not by the callers.
void FaceDoor::ToggleLight() {
  lightOn = !lightOn;
  BehaviourExtension::SetVisible(*this, NMDoor::dark, !lightOn);
  BehaviourExtension::SetText(*this, NMDoor::lightHint, MessageKey::door_light_hint);
  UpdateButtons();
  Karv::SoundManager::Play(Sounds::Switch);
}

FaceDoor* FaceDoor::Of(const Engine::Component& face) {
  Karv::RoomView* view = RoomViewHolding(face);
  return view ? view->GetFace<FaceDoor>() : nullptr;
}

bool FaceDoor::IsLightOnFor(const Engine::Component& face) {
  const FaceDoor* door = Of(face);
  return !door || door->isLightOn();
}

void FaceDoor::OnSwitchClick() {
  if (!roomModel->GetFlag(Flags::PutItemLightSwitch)) {
    roomModel->MoveFace(Faces::LightSwitch);
    return;
  }
  // Once the blue paint is found the light stays on: the blue coat must be seen to be painted.
  if (lightOn && roomModel->GetFlag(Flags::GetItemBluePaint)) return;
  ToggleLight();
}

void FaceDoor::OnStencilClick() {
  if (roomModel->IsItemSelected(Items::WhiteSpray)) SprayPictogram();
}

void FaceDoor::OnDoorClick() {
  // Comes before everything else: with the pictogram on the door, no paint in hand can change the
  // coat any more.
  if (roomModel->GetFlag(Flags::DoorPaintedPictogram)) {
    EscapeThroughDoor();
    return;
  }
  // With the sign against the door this swallows the tap, so the door can be neither painted nor
  // opened until the sign has been sprayed.
  if (CheckPictogramStencil()) return;
  // Full and half pots have rows of their own. The full green pot is exchanged for the half one,
  // which is not used up and can cover the door again after another colour. The blue half pot has
  // no row, so it never paints the door.
  const std::array<Coat, 7> coats{{
      {Items::GreenPaint, doorPaintGreenFade, Flags::DoorPaintedGreen, DoorPaintState::GREEN, false, true,
       Items::GreenPaintHalf, false},
      {Items::GreenPaintHalf, doorPaintGreenFade, Flags::DoorPaintedGreen, DoorPaintState::GREEN, false, false,
       std::nullopt, false},
      {Items::YellowPaint, doorPaintYellowFade, Flags::DoorPaintedYellow, DoorPaintState::YELLOW, false, true,
       Items::YellowPaintHalf, false},
      {Items::YellowPaintHalf, doorPaintYellowFade, Flags::DoorPaintedYellow, DoorPaintState::YELLOW, false, false,
       std::nullopt, false},
      {Items::BluePaint, doorPaintBlueFade, Flags::DoorPaintedBlue, DoorPaintState::BLUE, true, true,
       Items::BluePaintHalf, true},
      {Items::RedPaint, doorPaintRedFade, Flags::DoorPaintedRed, DoorPaintState::RED, true, true, std::nullopt, false},
      // Not used up here: the temperature paint goes once the blue paint is found.
      {Items::TemperaturePaint, doorPaintLightBlueFade, Flags::DoorPaintedTemperature, DoorPaintState::TEMPERATURE,
       true, false, std::nullopt, false},
  }};
  // A coat that does not fit falls through to opening: tapping a green door with the green half
  // pot selected opens it.
  for (const Coat& coat : coats)
    if (TryCoat(coat)) return;
  OpenIntoSubRoom();
}

// Returns true when the tap has been dealt with, which includes a refusal, and false to let
// OnDoorClick go on.
bool FaceDoor::TryCoat(const Coat& coat) {
  // Red, with `once` set, is judged by its flag and stays barred after a repaint; yellow is judged
  // by the present state, so it fits again as soon as the door is another colour.
  const bool fits = coat.once ? !roomModel->GetFlag(coat.flag) : !IsDoorPaintState(coat.state);
  if (!fits || !roomModel->IsItemSelected(coat.item)) return false;
  if (coat.needsLight && !lightOn) {
    roomModel->ShowMessage(MessageKey::door_light_off);
    // Refused, yet handled: returning false would open the door instead.
    return true;
  }
  PaintDoor(coat.fade, coat.flag, coat.state, coat.usedUp ? std::optional<Items>(coat.item) : std::nullopt);
  // PaintDoor has already taken the full pot and set the flag; its animation is still running when
  // the half pot arrives.
  if (coat.half) roomModel->GetItem(*coat.half, coat.flag, "", true);
  return true;
}

void FaceDoor::PaintDoor(PaintFade* paintFade, Flags flag, int doorPaintState, std::optional<Items> item) {
  // Moved to the end of its siblings so that the new coat fades in over the old one, which stays
  // visible until the end.
  if (paintFade && paintFade->Object()) paintFade->Object()->SetAsLastSibling();
  roomModel->SetFlag(flag);
  roomModel->SetCustom(CustomFlags::DoorPaintState, doorPaintState);
  if (item) roomModel->UseItem(*item);
  Karv::SoundManager::Play(Sounds::PaintDoor);
  SceneController::Freeze();
  auto sequence = Engine::Tweens::Sequence();
  if (paintFade) sequence->Append(paintFade->PlayFade(PAINT_SECONDS, 0, 1));
  sequence->AppendCallback([this] {
    roomModel->ShowMessage(MessageKey::door_paint);
    // Drops the older coats and settles the temperature coat on the colour of the moment.
    UpdatePaintFade();
    SceneController::Resume();
  });
}

bool FaceDoor::PictogramStencilHeld() const {
  // Worked out from three facts, with no flag of its own: the sign was found, none is left in the
  // inventory, and the pictogram is not painted yet.
  return roomModel->GetFlag(Flags::GetItemPictogramStencil) && roomModel->GetItemCount(Items::PictogramStencil) == 0 &&
         !roomModel->GetFlag(Flags::DoorPaintedPictogram);
}

bool FaceDoor::CheckPictogramStencil() {
  if (PictogramStencilHeld()) return true;
  if (!roomModel->IsItemSelected(Items::PictogramStencil)) return false;
  // Using up the sign is what makes PictogramStencilHeld true from here on, so OnShow can put it
  // back against the door later.
  roomModel->UseItem(Items::PictogramStencil);
  BehaviourExtension::SetVisible(*this, NMDoor::pictogramStencil, true);
  roomModel->ShowMessage(MessageKey::door_wall_pictogram);
  Karv::SoundManager::Play(Sounds::PutHeavy);
  return true;
}

void FaceDoor::SprayPictogram() {
  roomModel->UseItem(Items::WhiteSpray);
  // The finished pictogram shows only once the spray has settled.
  roomModel->SetFlag(Flags::DoorPaintedPictogram, false, true);
  SceneController::Freeze();
  auto sequence = Engine::Tweens::Sequence();
  if (pictogramSprayFade) sequence->Append(pictogramSprayFade->PlayFade(SPRAY_SECONDS, 0, 1));
  sequence->AppendInterval(SPRAY_PAUSE_SECONDS)->AppendCallback([this] {
    // The finished pictogram appears before OnShow clears the spray layer and the sign, so there
    // is no gap between them. This comes 0.5 + 0.75 = 1.25 seconds after the tap.
    roomModel->UpdateVisible(Flags::DoorPaintedPictogram);
    roomModel->ShowMessage(MessageKey::door_pictogram_painted);
    OnShow();
    SceneController::Resume();
  });
  Karv::SoundManager::Play(Sounds::Spray);
}

void FaceDoor::OpenDoor() {
  BehaviourExtension::SetVisible(*this, NMDoor::doorOpened, true);
  const int p = roomModel->GetCustom(CustomFlags::DoorPaintState);
  const int t = roomModel->GetCustom(CustomFlags::AirConditionerTemperature);
  const bool pictogram = roomModel->GetFlag(Flags::DoorPaintedPictogram);
  // A cold temperature coat shows the white view like an unpainted door, but with the dark opening
  // added below.
  const bool coldTemperatureCoat = p == DoorPaintState::TEMPERATURE && t == AirConditionerTemperature::LOW;
  const std::array<std::pair<const char*, bool>, 8> views{{
      {NMDoor::doorWhiteOpened, p == DoorPaintState::NONE || coldTemperatureCoat},
      {NMDoor::doorRedOpened, p == DoorPaintState::RED},
      {NMDoor::doorLightBlueOpened, p == DoorPaintState::TEMPERATURE && t == AirConditionerTemperature::MIDDLE},
      {NMDoor::doorOrangeOpened, p == DoorPaintState::TEMPERATURE && t == AirConditionerTemperature::HIGH},
      {NMDoor::doorBlueOpened, p == DoorPaintState::BLUE},
      {NMDoor::doorYellowOpened, p == DoorPaintState::YELLOW},
      {NMDoor::doorGreenOpened, p == DoorPaintState::GREEN && !pictogram},
      {NMDoor::doorExit, pictogram},
  }};
  for (const auto& [path, visible] : views) BehaviourExtension::SetVisible(*this, path, visible);
  for (const char* path : {NMDoor::switchLight, NMDoor::lightHint, NMDoor::fluorescenceHint3})
    BehaviourExtension::SetVisible(*this, path, false);
  BehaviourExtension::SetVisible(*this, NMDoor::darkDoorOpened, coldTemperatureCoat);
  Karv::SoundManager::Play(Sounds::EntranceDoor);
}

// Must choose by the same rules as OpenDoor, or the player would walk into another room than the
// one seen through the door. TEMPERATURE at MIDDLE leads to the light-blue room; at LOW it leads
// to the white one, as does an unpainted door.
void FaceDoor::MoveSubRoom() {
  const int t = roomModel->GetCustom(CustomFlags::AirConditionerTemperature);
  switch (roomModel->GetCustom(CustomFlags::DoorPaintState)) {
    case DoorPaintState::RED:
      roomModel->ShowMessage(MessageKey::subroom_painted);
      roomModel->MoveFace(Faces::SubRoomRed);
      return;
    case DoorPaintState::TEMPERATURE:
      roomModel->MoveFace(t == AirConditionerTemperature::HIGH     ? Faces::SubRoomOrange
                          : t == AirConditionerTemperature::MIDDLE ? Faces::SubRoomLightBlue
                                                                   : Faces::SubRoomWhite);
      return;
    case DoorPaintState::BLUE: roomModel->MoveFace(Faces::SubRoomBlue); return;
    case DoorPaintState::YELLOW: roomModel->MoveFace(Faces::SubRoomYellow); return;
    case DoorPaintState::GREEN: roomModel->MoveFace(Faces::SubRoomGreen); return;
    default: roomModel->MoveFace(Faces::SubRoomWhite); return;
  }
}

void FaceDoor::OpenIntoSubRoom() {
  if (BehaviourExtension::IsVisible(*this, NMDoor::doorOpened)) {
    MoveSubRoom();
    return;
  }
  // Keeps further taps out for the half second in which the open door is shown; the delayed call
  // must resume input.
  SceneController::Freeze();
  OpenDoor();
  Engine::Tweens::DelayedCall(OPEN_SECONDS, [this] {
    SceneController::Resume();
    MoveSubRoom();
  });
}

void FaceDoor::EscapeThroughDoor() {
  roomModel->SetFlag(Flags::DoorOpened);
  OpenDoor();
  SceneController::Freeze();
  // The blur runs beside the sequence: it takes 1 second, the message comes at 0.5 and the escape
  // at 0.5 + 1 = 1.5.
  if (exitBlur) Engine::Tweens::Fade(exitBlur, 1, EXIT_BLUR_SECONDS);
  // Input stays frozen: the room ends here.
  Engine::Tweens::Sequence()
      ->AppendInterval(ESCAPE_MESSAGE_SECONDS)
      ->AppendCallback([this] { roomModel->ShowMessage(MessageKey::door_opened); })
      ->AppendInterval(ESCAPE_WALK_SECONDS)
      ->AppendCallback([this] {
        if (Karv::RoomView* view = RoomViewOf()) view->Escape(*roomModel);
      });
}

ENGINE_REGISTER_COMPONENT(FaceDoor);

}  // namespace Paint
