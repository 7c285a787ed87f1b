// The single state store of a room: every flag, item count and custom state, the face on screen and
// the transient selections of the user interface, each an Observable. Views and faces change the
// room only through it. Every persistent change first updates the bound scene objects (flags only),
// then notifies subscribers, then is written to the preferences store and flushed.
//
// A subscriber that throws does not leave the store behind memory: the operation finishes its
// remaining steps (the write and flush above all) and then hands the first failure on to its caller.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Signal.h"
#include "karv/base/KarvName.h"
#include "karv/state/ResumePositionSaver.h"
#include "karv/state/RoomConfiguration.h"
#include "karv/state/StateBinder.h"
#include "karv/base/Observable.h"

namespace Karv {

class RoomModel {
 public:
  static constexpr const char* NUMBER_SUFFIX = "_number";
  static constexpr const char* CUSTOM_SUFFIX = "_custom";

  // Restores the saved room when GameSettings::load is set, otherwise starts a new game (which
  // resets the stored room state). A duplicate flag or item name throws std::invalid_argument.
  explicit RoomModel(const RoomConfiguration& roomConfiguration);
  RoomModel(const RoomModel&) = delete;
  RoomModel& operator=(const RoomModel&) = delete;

  // ---- flags
  void SetFlag(const std::string& name, bool updateVisible = true, bool notify = true);
  // Sets the flag (notifying) and then shows it, for this scene only; nothing is written.
  void SetFlagWithoutSave(const std::string& name);
  bool GetFlag(const std::string& name) const;
  // Called on every notification of the flag, whatever its value; not called at subscription.
  void SubscribeFlag(const std::string& name, std::function<void()> callback);
  template <Engine::HasLifetimeToken Owner>
  void SubscribeFlag(const Owner* owner, const std::string& name, std::function<void()> callback) {
    if (callback)
      GetFlagObservable(name).Subscribe(
          owner, [callback = std::move(callback)](bool, bool) { callback(); }, false);
  }
  Observable<bool>& GetFlagObservable(const std::string& name);
  void UpdateVisible(const std::string& name);
  // nullptr for a name that is not among the flags.
  StateBinder* GetStateBinder(const std::string& name);
  // Development aid: sets every flag from `first` to `last` in declaration order, without notifying.
  void SetFlagRange(const std::string& first, const std::string& last);
  void DebugLogBindList() const;

  // ---- item counts
  // Picks up one item: its count goes up, the flag is set, the message shown, "Get" played. An item
  // the room does not hold is logged and nothing happens.
  void GetItem(const std::string& item, const std::string& flag, const std::string& messageKey, bool mute = false);
  void GetItemWithoutUpdate(const std::string& itemName);
  // Uses one (or, with useAll, every) item, and deselects it once none is left. There is no lower
  // bound: using one of an item that is not held leaves its count at -1.
  void UseItem(const std::string& item, bool useAll = false);
  void IncrementNumber(const std::string& name);
  void DecrementNumber(const std::string& name);
  void SetNumber(const std::string& name, int value);
  int GetNumber(const std::string& name) const;
  int GetItemCount(const std::string& item) const { return GetNumber(item); }
  bool IsItemPossessed(const std::string& name) const { return GetNumber(name) > 0; }
  // Called at once with (count, count), then on every change.
  void SubscribeItemCount(const std::string& name, Observable<int>::Callback callback);
  // The same, ending when `owner` (a component or scene object) is destroyed.
  template <Engine::HasLifetimeToken Owner>
  void SubscribeItemCount(const Owner* owner, const std::string& name, Observable<int>::Callback callback) {
    NumberOrOrphan(name).Subscribe(owner, std::move(callback), true);
  }
  bool IsItemSelected(const std::string& item) const { return itemSelected.GetValue() == item; }
  bool IsItemSelectedWithTag(const std::string& tag) const;
  const std::string& SelectedItemName() const { return itemSelected.GetValue(); }

  // ---- custom states
  void SetCustom(const std::string& name, int value, bool notify = true);
  int GetCustom(const std::string& name) const;
  void NotifyCustom(const std::string& name);
  void SubscribeCustom(const std::string& name, Observable<int>::Callback callback, bool callOnChanged = true);
  void SubscribeCustom(const std::string& name, Observable<int>::SingleCallback callback, bool callOnChanged = true);
  template <Engine::HasLifetimeToken Owner, class F>
  void SubscribeCustom(const Owner* owner, const std::string& name, F&& callback, bool callOnChanged = true) {
    CustomOrOrphan(name).Subscribe(owner, std::forward<F>(callback), callOnChanged);
  }

  // ---- navigation and messages
  void MoveFace(const std::string& face) { currentFace.SetValue(face); }
  void ShowInputView(const std::string& inputView) { inputViewed.SetValue(inputView); }
  void ShowItem(const std::string& item) { itemViewed.SetValue(item); }
  void CloseItemView() { itemViewed.SetValue(""); }
  // Shows the message of `key` in the current language, with "{0}", "{1}", ... replaced by the
  // values when any are given. The key "" does nothing at all.
  void ShowMessage(const std::string& key, const std::vector<std::string>& values = {});
  template <class... V>
  requires(sizeof...(V) > 0 && (std::is_convertible_v<const V&, std::string> &&
                                ...)) void ShowMessage(const std::string& key, const V&... values) {
    ShowMessage(key, std::vector<std::string>{std::string(values)...});
  }
  // After a language switch: the message still shown is written again in the language now set.
  void RefreshMessage();

  // ---- persistence
  void LoadKeys();
  // Resets the stored room state, resume face included (new game, escape); the flags in memory stay
  // as they are. The application-level keys (PrefsManager) are left alone.
  void DeleteKeys();

  // ---- the escape
  // Raised once the player has walked out, after the stored room is erased and input is frozen:
  // the scene flow reports the completion and leaves for the end screen. Subscriptions end with
  // the model or their owner.
  Engine::Signal<>& Escaped() { return escaped; }

  // ---- enumeration forms
  template <NamedEnum E>
  void SetFlag(E name, bool updateVisible = true, bool notify = true) {
    SetFlag(NameOf(name), updateVisible, notify);
  }
  template <NamedEnum E>
  bool GetFlag(E name) const {
    return GetFlag(NameOf(name));
  }
  template <NamedEnum E>
  void SubscribeFlag(E name, std::function<void()> callback) {
    SubscribeFlag(NameOf(name), std::move(callback));
  }
  template <NamedEnum E>
  Observable<bool>& GetFlagObservable(E name) {
    return GetFlagObservable(NameOf(name));
  }
  template <NamedEnum E>
  void UpdateVisible(E name) {
    UpdateVisible(NameOf(name));
  }
  template <NamedEnum E>
  StateBinder* GetStateBinder(E name) {
    return GetStateBinder(NameOf(name));
  }
  template <NamedEnum E>
  void SetFlagRange(E first, E last) {
    SetFlagRange(NameOf(first), NameOf(last));
  }
  template <NamedEnum I, NamedEnum F>
  void GetItem(I item, F flag, const std::string& messageKey, bool mute = false) {
    GetItem(NameOf(item), NameOf(flag), messageKey, mute);
  }
  template <NamedEnum E>
  void UseItem(E item, bool useAll = false) {
    UseItem(NameOf(item), useAll);
  }
  template <NamedEnum E>
  int GetItemCount(E item) const {
    return GetNumber(NameOf(item));
  }
  template <NamedEnum E>
  bool IsItemSelected(E item) const {
    return IsItemSelected(NameOf(item));
  }
  template <NamedEnum E>
  bool IsItemSelectedWithTag(E tag) const {
    return IsItemSelectedWithTag(NameOf(tag));
  }
  template <NamedEnum E>
  void SetCustom(E name, int value, bool notify = true) {
    SetCustom(NameOf(name), value, notify);
  }
  template <NamedEnum E>
  int GetCustom(E name) const {
    return GetCustom(NameOf(name));
  }
  template <NamedEnum E>
  void NotifyCustom(E name) {
    NotifyCustom(NameOf(name));
  }
  template <NamedEnum E, class F>
  void SubscribeCustom(E name, F&& callback, bool callOnChanged = true) {
    SubscribeCustom(NameOf(name), std::forward<F>(callback), callOnChanged);
  }
  template <Engine::HasLifetimeToken Owner, NamedEnum E>
  void SubscribeFlag(const Owner* owner, E name, std::function<void()> callback) {
    SubscribeFlag(owner, NameOf(name), std::move(callback));
  }
  template <Engine::HasLifetimeToken Owner, NamedEnum E, class F>
  void SubscribeCustom(const Owner* owner, E name, F&& callback, bool callOnChanged = true) {
    SubscribeCustom(owner, NameOf(name), std::forward<F>(callback), callOnChanged);
  }
  template <Engine::HasLifetimeToken Owner, NamedEnum E>
  void SubscribeItemCount(const Owner* owner, E name, Observable<int>::Callback callback) {
    SubscribeItemCount(owner, NameOf(name), std::move(callback));
  }
  template <NamedEnum E>
  void MoveFace(E face) {
    MoveFace(NameOf(face));
  }
  template <NamedEnum E>
  void ShowInputView(E inputView) {
    ShowInputView(NameOf(inputView));
  }
  template <NamedEnum E>
  void ShowItem(E item) {
    ShowItem(NameOf(item));
  }

  // The flag names in declaration order.
  const std::vector<std::string>& Keys() const { return keys; }
  bool HasFlag(const std::string& name) const { return flagStates.count(name) != 0; }
  bool HasItem(const std::string& name) const { return numberStates.count(name) != 0; }
  bool HasCustom(const std::string& name) const { return customStates.count(name) != 0; }
  // Distinguishes this model from any other built in the run (caches keyed by model use it).
  std::uint64_t Serial() const { return serial; }

  // Read-only properties: callers subscribe to them and set them, but cannot replace them.
  Observable<std::string> currentFace;
  Observable<std::string> currentMessage{""};
  Observable<std::string> itemSelected{""};
  Observable<std::string> inputViewed{""};
  Observable<std::string> itemViewed{""};
  Observable<bool> roomViewUpButtonVisible{false};
  Observable<bool> tutorialVisible{true};

  const RoomConfiguration roomConfiguration;

 private:
  Engine::Signal<> escaped;
  // What the current message was made from, so that a language switch can re-say it.
  std::string messageKey;
  std::vector<std::string> messageValues;
  std::string messageText;
  Observable<bool>* FindFlag(const std::string& name);
  const Observable<bool>* FindFlag(const std::string& name) const;
  Observable<int>* FindNumber(const std::string& name, bool log = true);
  const Observable<int>* FindNumber(const std::string& name) const;
  Observable<int>* FindCustom(const std::string& name);
  const Observable<int>* FindCustom(const std::string& name) const;
  void WriteNumber(const std::string& name, int value);
  // The driver's `state` lines: flags set, items held, custom states, face and open input view.
  std::vector<std::string> StateLines() const;
  // Observables handed out for names the model does not hold, so that a content error costs a
  // log line rather than a crash; they belong to nothing and are never stored.
  template <class T>
  Observable<T>& Orphan(std::deque<Observable<T>>& pool) {
    return pool.emplace_back();
  }
  // A name the room does not hold is logged; its subscriber gets a value of its own that never moves.
  Observable<int>& NumberOrOrphan(const std::string& name);
  Observable<int>& CustomOrOrphan(const std::string& name);

  std::unordered_map<std::string, Observable<bool>> flagStates;
  std::unordered_map<std::string, Observable<int>> numberStates;
  std::unordered_map<std::string, StateBinder> binders;
  std::unordered_map<std::string, Observable<int>> customStates;
  std::vector<std::string> keys;
  ResumePositionSaver resumePosition;
  std::deque<Observable<bool>> orphanFlags;
  std::deque<Observable<int>> orphanNumbers;
  std::uint64_t serial;
  // Lives as long as the model: the driver's `state` registration ends with it.
  std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace Karv
