/*
 * Runs a washing puzzle in two stages, told apart by the flags for the washed palette and the
 * drawer key. Taps and sideways pushes both end in TapVessel, which uses up the selected item,
 * gives the new one at once and only then plays the pictures through Wash; the key passes through
 * TurnAndWashKey first. With nothing to wash in coloured water, SlideVessel answers instead. Input
 * is frozen during the animations, and each Freeze needs its own Resume.
 */
#include "rooms/paint/faces/FaceWaterVessel.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "karv/effects/Flipbook.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/services/SceneController.h"
#include "karv/services/SoundManager.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/content/Sounds.h"

namespace Paint {

using Karv::BehaviourExtension;

void FaceWaterVessel::Init(Karv::RoomModel& model) {
  roomModel = &model;
  back = Faces::ClosetOpened;
  paletteWashed = Find<Engine::Image>(NMWaterVessel::paletteWashed);
  drawerKeyWashed = Find<Engine::Image>(NMWaterVessel::drawerKeyWashed);
  waterRedTurnedFlipbook = Find<Karv::Flipbook>(NMWaterVessel::waterRedTurned);
  // Page 0 is the vessel half turned, page 1 turned round; each picture starts at its own corner.
  if (waterRedTurnedFlipbook) waterRedTurnedFlipbook->Init({44, 32, 68, 64});
  AddOnClick(NMWaterVessel::vesselRect, [this] { TapVessel(); });
  Bind(NMWaterVessel::waterRed, Flags::GetItemPaletteWashed, model);
  Bind(NMWaterVessel::waterBlue, Flags::GetItemDrawerKey, model);
  Bind(NMWaterVessel::waterVesselSlideBlue, Flags::GetItemDrawerKey, model);
}

void FaceWaterVessel::OnShow() {
  RoomFace::OnShow();
  // A wash cut short or a vessel left pushed aside must not linger: each showing starts with the
  // washing pictures and the slid vessel hidden.
  for (const char* path : {NMWaterVessel::palette, NMWaterVessel::paletteWashed, NMWaterVessel::waterRedTurned,
                           NMWaterVessel::drawerKey, NMWaterVessel::drawerKeyWashed, NMWaterVessel::waterVesselSlide})
    BehaviourExtension::SetVisible(*this, path, false);
  // After the key is washed the vessel stays turned, so its last picture is put up at once,
  // without playing the turn.
  if (roomModel && roomModel->GetFlag(Flags::GetItemDrawerKey) && waterRedTurnedFlipbook) {
    BehaviourExtension::SetVisible(*this, NMWaterVessel::waterRedTurned, true);
    waterRedTurnedFlipbook->ShowLastPage();
  }
}

void FaceWaterVessel::Update() {
  if (!Engine::Input::IsPointerDown()) pushArmed = true;
}

void FaceWaterVessel::OnDrag(Engine::PointerEvent& event) {
  if (!pushArmed) return;
  Engine::SceneObject* vessel = FindObject(NMWaterVessel::vesselRect);
  if (!vessel || !vessel->ActiveInHierarchy() || !Engine::Input::VisibleRect(*vessel).Contains(event.pressPosition))
    return;
  // Either direction counts: pressed at x 300, the vessel answers at 240 or 360 but not at 359.
  if (std::abs(event.position.x - event.pressPosition.x) < PUSH_DISTANCE) return;
  // Disarmed before acting, since more drag events can follow in the same touch; Update arms it
  // again when the pointer is up.
  pushArmed = false;
  TapVessel();
}

void FaceWaterVessel::TapVessel() {
  Karv::RoomModel& model = *roomModel;
  const bool red = model.GetFlag(Flags::GetItemPaletteWashed);
  // The order of the tests matters: with both flags set the next test would also hold without the
  // stained key selected, and give the note for red water.
  if (red && model.GetFlag(Flags::GetItemDrawerKey)) {
    SlideVessel(blueWaterHintShown, MessageKey::water_vessel_blue_water_note, MessageKey::water_vessel_blue_water_hint);
  } else if (red && !model.IsItemSelected(Items::DrawerKeyStained)) {
    SlideVessel(redWaterHintShown, MessageKey::water_vessel_red_water_note, MessageKey::water_vessel_red_water_hint);
  } else if (red) {
    model.UseItem(Items::DrawerKeyStained);
    model.GetItem(Items::DrawerKey, Flags::GetItemDrawerKey, "", true);
    BehaviourExtension::SetVisible(*this, NMWaterVessel::waterBlue, false);
    TurnAndWashKey();
  } else if (!model.IsItemSelected(Items::Palette)) {
    model.ShowMessage(MessageKey::water_vessel_vessel);
  } else {
    model.UseItem(Items::Palette);
    model.GetItem(Items::PaletteWashed, Flags::GetItemPaletteWashed, "", true);
    BehaviourExtension::SetVisible(*this, NMWaterVessel::waterRed, false);
    Wash(NMWaterVessel::palette, paletteWashed, Flags::GetItemPaletteWashed);
  }
}

Engine::SequencePtr FaceWaterVessel::Wash(const std::string& dipped, Engine::Image* washed, Flags washedFlag) {
  // The steps run after this method has returned, when the face or the picture may be gone, so
  // they hold handles and test them.
  Engine::Handle<FaceWaterVessel> self(this);
  Engine::Handle<Engine::Image> washedImage(washed);
  auto sequence = Engine::Tweens::Sequence()
                      ->AppendCallback([self, dipped] {
                        Karv::SceneController::Freeze();
                        Karv::SoundManager::Play(Sounds::Water);
                        if (self) BehaviourExtension::SetVisible(*self.Get(), dipped, true);
                      })
                      ->AppendInterval(DIP_SECONDS)
                      ->AppendCallback([washedImage] {
                        if (Engine::Image* image = washedImage.Get()) {
                          image->SetAlpha(0);
                          image->Object()->SetActive(true);
                        }
                      });
  // With the picture the run takes 0.5 + 1 + 0.5 = 2 seconds; without it the fade is left out and
  // 1 second remains.
  if (washed) sequence->Append(Engine::Tweens::Fade(washed, 1, WASH_FADE_SECONDS));
  return sequence->AppendInterval(SETTLE_SECONDS)->AppendCallback([self, dipped, washedImage, washedFlag] {
    if (self) {
      // The washed thing is in the player's hands now: the vessel shows only its water, as it does
      // whenever it is shown again (and after Continue).
      BehaviourExtension::SetVisible(*self.Get(), dipped, false);
      if (Engine::Image* image = washedImage.Get()) image->Object()->SetActive(false);
      self->roomModel->UpdateVisible(washedFlag);
      self->roomModel->ShowMessage(MessageKey::water_vessel_washed);
    }
    // Stands outside the test, because input must return even when the face is gone.
    Karv::SceneController::Resume();
  });
}

void FaceWaterVessel::TurnAndWashKey() {
  Karv::SoundManager::Play(Sounds::PutHeavy);
  // This Freeze is answered by OnComplete below, or by washKey itself if the face is gone; Wash
  // pairs its own.
  Karv::SceneController::Freeze();
  Engine::Handle<FaceWaterVessel> self(this);
  auto washKey = [self] {
    if (!self) return Karv::SceneController::Resume();
    Engine::Tweens::Sequence()
        ->AppendInterval(TURN_PAUSE_SECONDS)
        ->Append(self->Wash(NMWaterVessel::drawerKey, self->drawerKeyWashed, Flags::GetItemDrawerKey))
        ->OnComplete([] { Karv::SceneController::Resume(); });
  };
  if (!waterRedTurnedFlipbook) return washKey();
  waterRedTurnedFlipbook->Play(TURN_PAGE_SECONDS, washKey);
}

void FaceWaterVessel::SlideVessel(bool& hintShown, const std::string& noteKey, const std::string& hintKey) {
  Engine::SceneObject* slide = FindObject(NMWaterVessel::waterVesselSlide);
  if (!slide) return;
  // The first tap finds hintShown false and gives the hint; the second shows the slide and the
  // note; the third hides it and repeats the hint. hintShown outlasts leaving the face, so the
  // next visit starts with the note.
  if (!slide->ActiveInHierarchy() && hintShown) {
    slide->SetActive(true);
    roomModel->ShowMessage(noteKey);
    Karv::SoundManager::Play(Sounds::PutHeavy);
    return;
  }
  slide->SetActive(false);
  roomModel->ShowMessage(hintKey);
  hintShown = true;
}

ENGINE_REGISTER_COMPONENT(FaceWaterVessel);

}  // namespace Paint
