/*
 * Builds the tappable parts of a room unit and plays its code-lock sequences. Object paths are
 * resolved through FindObject, so a wrong path is logged there and most callers just skip their
 * work. RegisterAsItem combines the other two tools: AddOnClick makes the tap pick the item up,
 * and Bind hides the object once the flags change. The sequences freeze input before they start
 * and resume it in their last callback, just before the caller's function runs.
 */
#include "karv/views/RoomClip.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneLoader.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "karv/state/RoomModel.h"
#include "karv/services/SceneController.h"
#include "karv/services/ObjectAssetManager.h"
#include "karv/services/SoundManager.h"
#include "karv/state/ItemData.h"

namespace Karv {

namespace {

bool HandlesTaps(const Engine::SceneObject& object) {
  // Handlers are recognised by interface, so a component of any class counts, even one that only
  // drags.
  for (const auto& c : object.Components())
    if (dynamic_cast<Engine::IPointerClickHandler*>(c.get()) || dynamic_cast<Engine::IPointerDownHandler*>(c.get()) ||
        dynamic_cast<Engine::IPointerUpHandler*>(c.get()) || dynamic_cast<Engine::IDragHandler*>(c.get()))
      return true;
  return false;
}

// A picture drawn over a region takes the tap itself and, having no handler, drops it: the pictures
// inside a clickable object let taps through to the region behind them. Parts with handlers of
// their own (a nested region, a button) keep taking theirs.
void LetTapsThrough(Engine::SceneObject& object) {
  for (const auto& child : object.Children()) {
    // Skips the whole branch: pictures inside a nested button still take taps, as they may be what
    // that button is tapped through.
    if (HandlesTaps(*child)) continue;
    for (auto* graphic : child->GetComponents<Engine::Graphic>()) graphic->SetRaycastTarget(false);
    LetTapsThrough(*child);
  }
}

}  // namespace

void RoomClip::Init(RoomModel& roomModel, RoomConfiguration& configuration) {
  View::Init(roomModel, configuration);
  // Kept as a pointer, so the configuration must outlive the clip.
  roomConfiguration = &configuration;
}

void RoomClip::DescribeFields(Engine::Fields& f) { f.Add("high-fps", highFPS); }

Engine::SceneObject* RoomClip::FindObject(const std::string& path) const {
  Engine::SceneObject* at = Object() ? Object()->Find(path) : nullptr;
  // A clip without an object of its own logs the same line as a wrong path.
  if (!at) Engine::Log::Error(path + " is not found.");
  return at;
}

Engine::SceneObject* RoomClip::CreateRegion(Engine::SceneObject& target, float extent) {
  Engine::SceneObject* region = Engine::Templates::Instantiate(ObjectAssetManager::GetRoomRectTemplate(), &target);
  if (!region) return nullptr;
  // First among the siblings means drawn first, so nested buttons lie above the region and get
  // their taps before it.
  region->SetAsFirstSibling();
  auto& rect = region->Rect();
  rect.SetAnchors({0, 0}, {1, 1});
  // The anchors pin the region to the target's corners and the offsets push it outwards: with
  // `extent` 10, a 100 by 60 target gets a 120 by 80 region.
  rect.SetOffsetMin({-extent, -extent});
  rect.SetOffsetMax({extent, extent});
  return region;
}

void RoomClip::AddOnClick(const std::string& name, std::function<void()> click, float extent) {
  if (Engine::SceneObject* target = FindObject(name)) AddOnClick(target, std::move(click), extent);
}

void RoomClip::AddOnClick(Engine::SceneObject* target, std::function<void()> click, float extent) {
  if (!target) return;
  // With a button on the target no region is made, so `extent` has no effect and the pictures
  // inside keep their tap settings.
  if (auto* own = target->GetComponent<Engine::Button>()) {
    own->AddListener(std::move(click));
    return;
  }
  Engine::SceneObject* region = CreateRegion(*target, extent);
  auto* button = region ? region->GetComponent<Engine::Button>() : nullptr;
  if (!button) {
    Engine::Log::Error(ObjectAssetManager::GetRoomRectTemplate().Path() + " gives no button for " + target->Path());
    return;
  }
  button->AddListener(std::move(click));
  // The new region is one of the children walked here; its button counts as a handler, so it goes
  // on taking taps.
  LetTapsThrough(*target);
}

void RoomClip::InvokeOnClick(const std::string& name) {
  Engine::SceneObject* at = FindObject(name);
  if (auto* button = at ? at->GetComponentInChildren<Engine::Button>(true) : nullptr) button->Click();
}

void RoomClip::Bind(const std::string& targetName, FlagNodePtr flagNode, RoomModel& roomModel) {
  Engine::SceneObject* target = FindObject(targetName);
  if (!target || !flagNode) return;
  // Each binder in the expression's tree gets the same target with the whole expression, so a
  // change of one flag judges the full condition again.
  for (StateBinder* binder : flagNode->GetBindersInTree(roomModel)) binder->AddTarget(target, flagNode, roomModel);
}

void RoomClip::Bind(const std::string& targetName, const std::string& flagName, RoomModel& roomModel) {
  Bind(targetName, FlagNode::Id(flagName), roomModel);
}

void RoomClip::RegisterAsItem(const std::string& targetName, const std::string& itemName, const std::string& flagName,
                              RoomModel& roomModel, FlagNodePtr flagNode, std::string descriptionKey, float extent,
                              std::function<void()> action, bool mute) {
  // The tap sets `flagName`, so this default turns false and hides the object after its pickup. A
  // caller's own expression has to see to that itself.
  if (!flagNode) flagNode = FlagNode::Not(flagName);
  if (descriptionKey.empty()) descriptionKey = ItemData::PickupKeyOf(itemName);
  // Recorded before the target is looked up, so the key is listed even when the path is wrong.
  pickupMessageKeys.push_back(descriptionKey);
  // The handler runs long after this call returns, so it holds copies of the texts and a pointer
  // to the model, which must outlive the button.
  RoomModel* model = &roomModel;
  AddOnClick(
      targetName,
      [model, itemName, flagName, descriptionKey, action = std::move(action), mute] {
        model->GetItem(itemName, flagName, descriptionKey, mute);
        if (action) action();
      },
      extent);
  Bind(targetName, flagNode, roomModel);
}

void RoomClip::PlayInputViewAccepted(std::function<void()> unlock, RoomModel& roomModel, const std::string& soundName) {
  RoomModel* model = &roomModel;
  SceneController::Freeze();
  Engine::Tweens::Sequence()
      ->AppendInterval(ACCEPT_STEP_SECONDS)
      ->AppendCallback([model, soundName] {
        model->inputViewed.SetValue("");
        SoundManager::Play(soundName);
      })
      ->AppendInterval(ACCEPT_STEP_SECONDS)
      ->AppendCallback([unlock = std::move(unlock)] {
        // Input resumes first, so a freeze that `unlock` starts for a sequence of its own comes
        // after this call.
        SceneController::Resume();
        if (unlock) unlock();
      });
}

void RoomClip::PlayInputBoxAccepted(const std::string& targetName, std::function<void()> unlock,
                                    const std::string& soundName) {
  SoundManager::Play(soundName);
  Engine::SceneObject* marker = FindObject(targetName);
  if (marker) marker->SetActive(true);
  SceneController::Freeze();
  // The marker may be destroyed during the wait, so the callback asks the handle again. With no
  // marker at all the sequence still runs and `unlock` is still called.
  Engine::Handle<Engine::SceneObject> kept(marker);
  Engine::Tweens::Sequence()->AppendInterval(ACCEPT_STEP_SECONDS)->AppendCallback([kept, unlock = std::move(unlock)] {
    SceneController::Resume();
    if (auto* m = kept.Get()) m->SetActive(false);
    if (unlock) unlock();
  });
}

Engine::SequencePtr RoomClip::PlayPunchOnFailed(const std::string& target, std::function<void()> onComplete) {
  Engine::SceneObject* shaken = FindObject(target);
  // Freezing covers the pause as well: the shake runs from 0.2 s to 0.7 s, and input comes back at
  // 0.7 s.
  SceneController::Freeze();
  return Engine::Tweens::Sequence()
      ->AppendInterval(PUNCH_DELAY_SECONDS)
      ->Append(Engine::Tweens::PunchPosition(shaken, {PUNCH_DISTANCE, 0}, PUNCH_SECONDS, 10, 1))
      ->AppendCallback([onComplete = std::move(onComplete)] {
        SceneController::Resume();
        if (onComplete) onComplete();
      });
}

// A unit with nothing of its own to build (a plain panel of a window).
ENGINE_REGISTER_COMPONENT(RoomClip);

}  // namespace Karv
