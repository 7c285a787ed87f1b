// Base of every unit the room shows and the player taps: faces and close-ups, code-lock contents,
// item close-ups and gadgets. A pick view shows and hides it (IPickable); a face builds itself in
// Init(roomModel) from this toolbox: clickable regions, pickable items, bindings of objects to flag
// expressions, and the little sequences of an accepted or a rejected code.
//
// Paths name objects below the clip's own object ("PictogramInputOpened/YellowPaint"), inactive ones
// included. A missing one is logged (path + " is not found.") and the operation gives up.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "karv/base/KarvName.h"
#include "karv/state/FlagNode.h"
#include "karv/views/IPickable.h"
#include "karv/views/View.h"

namespace Karv {

class RoomClip : public View, public IPickable {
 public:
  static constexpr float ACCEPT_STEP_SECONDS = 0.5f;
  static constexpr float PUNCH_DELAY_SECONDS = 0.2f;
  static constexpr float PUNCH_SECONDS = 0.5f;
  static constexpr float PUNCH_DISTANCE = 15;

  // Stores the configuration (the container's call).
  void Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) override;
  // The pick view's call, once, before the clip is first shown: a face builds itself here.
  void Init(RoomModel& roomModel) override { (void)roomModel; }
  void OnShow() override {}
  void OnShow(const std::string& previous) override { (void)previous; }
  void OnClose() override {}
  std::optional<bool> IsHighFPS() override { return highFPS; }
  // `high-fps`; a subclass lists these first.
  void DescribeFields(Engine::Fields& fields) override;

  // Makes the object clickable: a button it carries gets the handler; otherwise a clickable region
  // is put behind its other children, stretched over it and `extent` units beyond on every side.
  // Pictures inside the object stop taking taps, so that the region below them hears every tap on
  // it; objects with handlers of their own inside keep theirs.
  void AddOnClick(const std::string& name, std::function<void()> click, float extent = 0);
  void AddOnClick(Engine::SceneObject* target, std::function<void()> click, float extent = 0);
  // Clicks the first button in the object or below it, as a tap would.
  void InvokeOnClick(const std::string& name);

  // The visibility of the object follows the expression (at once, and on every change of its flags).
  void Bind(const std::string& targetName, FlagNodePtr flagNode, RoomModel& roomModel);
  void Bind(const std::string& targetName, const std::string& flagName, RoomModel& roomModel);
  template <NamedEnum F>
  void Bind(const std::string& targetName, F flag, RoomModel& roomModel) {
    Bind(targetName, NameOf(flag), roomModel);
  }

  // The object becomes an item to pick up: a tap gets one `itemName` and sets `flagName` (showing
  // `descriptionKey`, by default "get.item." + the item's snake case, and playing "Get" unless
  // `mute`), then runs `action`. It stays visible while `flagNode` holds (default: not the flag).
  void RegisterAsItem(const std::string& targetName, const std::string& itemName, const std::string& flagName,
                      RoomModel& roomModel, FlagNodePtr flagNode = nullptr, std::string descriptionKey = "",
                      float extent = 0, std::function<void()> action = nullptr, bool mute = false);
  template <NamedEnum I, NamedEnum F>
  void RegisterAsItem(const std::string& targetName, I item, F flag, RoomModel& roomModel,
                      FlagNodePtr flagNode = nullptr, std::string descriptionKey = "", float extent = 0,
                      std::function<void()> action = nullptr, bool mute = false) {
    RegisterAsItem(targetName, NameOf(item), NameOf(flag), roomModel, std::move(flagNode), std::move(descriptionKey),
                   extent, std::move(action), mute);
  }

  // A code-lock view accepted its code: input freezes; 0.5 s later the view closes and the sound
  // plays; 0.5 s after that input resumes and `unlock` runs.
  void PlayInputViewAccepted(std::function<void()> unlock, RoomModel& roomModel,
                             const std::string& soundName = "Accept");
  // A code box on the face accepted its code: the marker at `targetName` shows for 0.5 s with the
  // sound while input is frozen; then input resumes, the marker hides and `unlock` runs.
  void PlayInputBoxAccepted(const std::string& targetName, std::function<void()> unlock,
                            const std::string& soundName = "Accept");
  // A rejected code: input freezes, 0.2 s later the object shakes sideways for 0.5 s back to where it
  // was, then input resumes and `onComplete` runs.
  Engine::SequencePtr PlayPunchOnFailed(const std::string& target, std::function<void()> onComplete);

  // The component of class T at `path`; nullptr (logged) when either is missing.
  template <class T>
  T* GetInputChecker(const std::string& path) const {
    return Find<T>(path);
  }
  template <class T>
  T* Find(const std::string& path) const {
    Engine::SceneObject* at = FindObject(path);
    T* component = at ? at->GetComponent<T>() : nullptr;
    if (at && !component) Engine::Log::Error(path + " is not found.");
    return component;
  }

  // The object at `path` below the clip; nullptr (logged) when there is none.
  Engine::SceneObject* FindObject(const std::string& path) const;

  bool highFPS = false;
  // Set by the container's Init; nullptr before.
  RoomConfiguration* roomConfiguration = nullptr;

  // The captions of the pickups registered here (RegisterAsItem), named or made from the item's
  // name: the content check looks each up before a player could meet a missing one.
  const std::vector<std::string>& PickupMessageKeys() const { return pickupMessageKeys; }

 private:
  std::vector<std::string> pickupMessageKeys;
  static Engine::SceneObject* CreateRegion(Engine::SceneObject& target, float extent);
};

}  // namespace Karv
