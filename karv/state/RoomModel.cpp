/*
 * Holds a room's live state: flags, item counts, custom states, the current face, the selected
 * item and the message. The constructor fills the tables from the configuration, then either loads
 * the stored values or resets them. The saving setters change memory first, let binders and
 * subscribers react, and then write the preferences; an exception from a reaction is held back
 * until the remaining steps are done. Unknown names are logged and otherwise ignored, and
 * subscriptions to them go to an orphan observable.
 */
#include "karv/state/RoomModel.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/loop/Driver.h"
#include "engine/prefs/Preferences.h"
#include "karv/settings/GameSettings.h"
#include "karv/services/SoundManager.h"
#include "karv/services/TextAssetManager.h"
#include "karv/base/TextUtil.h"

namespace Karv {

namespace {

// Starts at 1 because a fresh FlagNode carries 0 as its model number. Each model takes the next
// number, which lets a leaf notice that its cached binder belongs to an earlier model.
std::uint64_t nextSerial = 1;

// Keeps the first failure raised by a subscriber while the operation goes on with its remaining
// steps; the operation hands the failure on once its state is complete and stored.
class Failures {
 public:
  template <class F>
  void Run(F&& step) {
    try {
      step();
    } catch (...) {
      // If the first and third steps throw, the caller sees the first exception and the other is
      // dropped.
      if (!first) first = std::current_exception();
    }
  }
  void Rethrow() {
    if (first) std::rethrow_exception(first);
  }

 private:
  std::exception_ptr first;
};

void UnknownFlag(const std::string& name) { Engine::Log::Error("Unkown flag name: " + name); }
void UnknownItem(const std::string& name) { Engine::Log::Error("Unknown item name: " + name); }
void UnknownCustom(const std::string& name) { Engine::Log::Error("Unknown custom state name: " + name); }

[[noreturn]] void ConfigurationError(const std::string& message) {
  Engine::Log::Error(message);
  throw std::invalid_argument(message);
}

}  // namespace

RoomModel::RoomModel(const RoomConfiguration& configuration)
    : roomConfiguration(configuration), resumePosition(configuration.saveFaceNames), serial(nextSerial++) {
  for (const std::string& name : roomConfiguration.stateKeyNames) {
    if (!flagStates.try_emplace(name, false).second) ConfigurationError("Duplicate flag name: " + name);
    // The name is given twice: once as the map key and once to construct the binder.
    binders.try_emplace(name, name);
  }
  for (const ItemData& item : roomConfiguration.itemData)
    if (!numberStates.try_emplace(item.name, 0).second) ConfigurationError("Duplicate item name: " + item.name);
  for (const std::string& name : roomConfiguration.CustomStateOrder())
    customStates.try_emplace(name, roomConfiguration.GetCustomStates().at(name));
  keys = roomConfiguration.stateKeyNames;

  // Subscribed before a face is set below, so that the first face also passes through Save and is
  // stored if the room lists it.
  currentFace.Subscribe([this](const std::string& face) { resumePosition.Save(face); }, false);

  if (GameSettings::load) {
    LoadKeys();
  } else {
    // DeleteKeys removes the stored resume face, so the initial face must be set after it, or its
    // fresh entry would be wiped.
    DeleteKeys();
    currentFace.SetValue(roomConfiguration.initialFace);
  }
  // Added once the tables are filled, since StateLines reads them.
  Engine::Driver::AddStateProvider(lifetime, [this] { return StateLines(); });
}

std::vector<std::string> RoomModel::StateLines() const {
  std::vector<std::string> lines;
  for (const std::string& flag : keys)
    if (GetFlag(flag)) lines.push_back("flag " + flag);
  // Counts of zero or below give no line, whereas custom states are listed whatever their value.
  // Two of an item named Key read "item Key 2".
  for (const ItemData& item : roomConfiguration.itemData)
    if (int count = GetNumber(item.name); count > 0) lines.push_back("item " + item.name + " " + std::to_string(count));
  for (const std::string& name : roomConfiguration.CustomStateOrder())
    lines.push_back("custom " + name + " " + std::to_string(GetCustom(name)));
  if (!currentFace.GetValue().empty()) lines.push_back("face " + currentFace.GetValue());
  if (!inputViewed.GetValue().empty()) lines.push_back("input " + inputViewed.GetValue());
  return lines;
}

// ---- lookups

Observable<bool>* RoomModel::FindFlag(const std::string& name) {
  auto it = flagStates.find(name);
  return it == flagStates.end() ? nullptr : &it->second;
}

const Observable<bool>* RoomModel::FindFlag(const std::string& name) const {
  auto it = flagStates.find(name);
  return it == flagStates.end() ? nullptr : &it->second;
}

// IncrementNumber and DecrementNumber pass false for log because they report an unknown name
// themselves; otherwise it would be logged twice.
Observable<int>* RoomModel::FindNumber(const std::string& name, bool log) {
  auto it = numberStates.find(name);
  if (it != numberStates.end()) return &it->second;
  if (log) UnknownItem(name);
  return nullptr;
}

const Observable<int>* RoomModel::FindNumber(const std::string& name) const {
  auto it = numberStates.find(name);
  if (it != numberStates.end()) return &it->second;
  UnknownItem(name);
  return nullptr;
}

Observable<int>* RoomModel::FindCustom(const std::string& name) {
  auto it = customStates.find(name);
  if (it != customStates.end()) return &it->second;
  UnknownCustom(name);
  return nullptr;
}

const Observable<int>* RoomModel::FindCustom(const std::string& name) const {
  auto it = customStates.find(name);
  if (it != customStates.end()) return &it->second;
  UnknownCustom(name);
  return nullptr;
}

// ---- flags

void RoomModel::SetFlag(const std::string& name, bool updateVisible, bool notify) {
  Observable<bool>* flag = FindFlag(name);
  if (!flag) {
    UnknownFlag(name);
    return;
  }
  // A flag that is already set ends here, without binder update, notification or write. So after
  // SetFlagWithoutSave, a call of SetFlag stores nothing, and objects skipped by an earlier call
  // with updateVisible false need UpdateVisible to catch up.
  if (flag->GetValue()) return;
  // Set silently first, so that the expressions evaluated by the binder see the new value, and
  // notification stays a separate step that the caller can switch off.
  flag->SetValue(true, false);
  Failures failures;
  if (updateVisible) failures.Run([&] { binders.at(name).UpdateVisible(*this); });
  if (notify) failures.Run([&] { flag->Notify(); });
  // Written even when a subscriber failed: the flag is set in memory, and a flag that is already
  // set is never written again, so skipping this would lose it from the saved game for good.
  Engine::Preferences::SetInt(name, 1);
  Engine::Preferences::Save();
  failures.Rethrow();
}

// Changes memory only. There is no check for a flag already set, so a repeated call updates the
// binder again.
void RoomModel::SetFlagWithoutSave(const std::string& name) {
  Observable<bool>* flag = FindFlag(name);
  if (!flag) {
    UnknownFlag(name);
    return;
  }
  // Unlike SetFlag, subscribers hear of the flag before its bound objects follow it.
  Failures failures;
  failures.Run([&] { flag->SetValue(true); });
  failures.Run([&] { binders.at(name).UpdateVisible(*this); });
  failures.Rethrow();
}

bool RoomModel::GetFlag(const std::string& name) const {
  const Observable<bool>* flag = FindFlag(name);
  if (!flag) {
    UnknownFlag(name);
    return false;
  }
  return flag->GetValue();
}

void RoomModel::SubscribeFlag(const std::string& name, std::function<void()> callback) {
  if (!callback) return;
  // Both values handed over by the observable are dropped; a callback that needs the flag's state
  // has to read it itself.
  GetFlagObservable(name).Subscribe([callback = std::move(callback)](bool, bool) { callback(); }, false);
}

Observable<bool>& RoomModel::GetFlagObservable(const std::string& name) {
  if (Observable<bool>* flag = FindFlag(name)) return *flag;
  UnknownFlag(name);
  // The caller gets a usable reference even for an unknown name, but it comes from orphanFlags,
  // not flagStates, so SetFlag does not reach it.
  return Orphan(orphanFlags);
}

void RoomModel::UpdateVisible(const std::string& name) {
  if (StateBinder* binder = GetStateBinder(name)) binder->UpdateVisible(*this);
  else UnknownFlag(name);
}

// FlagNode leaves cache this pointer for as long as they work with this model, so entries of
// binders must not be removed while it lives. An unknown name is not logged here; the callers do
// that.
StateBinder* RoomModel::GetStateBinder(const std::string& name) {
  auto it = binders.find(name);
  return it == binders.end() ? nullptr : &it->second;
}

void RoomModel::SetFlagRange(const std::string& first, const std::string& last) {
  Engine::Log::Warning("!!!TEST SET FLAG RANGE!!!");
  auto position = [this](const std::string& name) -> long {
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == name) return static_cast<long>(i);
    UnknownFlag(name);
    return -1;
  };
  const long from = position(first);
  const long to = position(last);
  if (from < 0 || to < 0) return;
  // The loop runs over a copy, so code reached through SetFlag cannot shift the positions under
  // it.
  const std::vector<std::string> snapshot = keys;
  Failures failures;
  // Both ends are included: positions 2 to 4 set three flags, and a first flag that lies after the
  // last sets none. Bound objects follow, but subscribers are not notified.
  for (long i = from; i <= to; ++i) failures.Run([&] { SetFlag(snapshot[static_cast<std::size_t>(i)], true, false); });
  failures.Rethrow();
}

void RoomModel::DebugLogBindList() const {
  for (const std::string& name : keys) Engine::Log::Info(binders.at(name).ToString());
}

// ---- item counts

void RoomModel::GetItem(const std::string& item, const std::string& flag, const std::string& messageKey, bool mute) {
  // A content error gives up whole: a flag set for an item nobody got would hide it from the room.
  if (!FindNumber(item)) return;
  // Every step runs even if a subscriber of an earlier one fails: a count taken without its flag
  // would leave the item lying in the room to be picked up a second time.
  Failures failures;
  // The count rises before the flag is set, so code reacting to the flag already finds the item
  // held.
  failures.Run([&] { IncrementNumber(item); });
  failures.Run([&] { SetFlag(flag, true, true); });
  failures.Run([&] { ShowMessage(messageKey); });
  if (!mute) failures.Run([] { SoundManager::Play("Get"); });
  failures.Rethrow();
}

// Raises and stores the count alone, without the flag, message and sound of GetItem.
void RoomModel::GetItemWithoutUpdate(const std::string& itemName) { IncrementNumber(itemName); }

void RoomModel::UseItem(const std::string& item, bool useAll) {
  const Observable<int>* count = FindNumber(item);
  if (!count) return;
  // Using one of an item that is not held leaves its count below zero, which shows no icon: a lock
  // that takes back a set of clue items uses each of them whether it is held or not.
  Failures failures;
  failures.Run([&] { useAll ? SetNumber(item, 0) : DecrementNumber(item); });
  // count points at the live observable, so this reads the value after the change: going from 2 to
  // 1 keeps the selection, going from 1 to 0 clears it.
  if (count->GetValue() == 0 && itemSelected.GetValue() == item) failures.Run([&] { itemSelected.SetValue(""); });
  failures.Rethrow();
}

// Increment, decrement and SetNumber all end here, so memory and the saved game change together.
// The value is stored even if a subscriber throws.
void RoomModel::WriteNumber(const std::string& name, int value) {
  Observable<int>* count = FindNumber(name);
  if (!count) return;
  Failures failures;
  failures.Run([&] { count->SetValue(value); });
  // The suffix keeps the key apart from that of a flag with the same name, which is stored under
  // the bare name.
  Engine::Preferences::SetInt(name + NUMBER_SUFFIX, value);
  Engine::Preferences::Save();
  failures.Rethrow();
}

void RoomModel::IncrementNumber(const std::string& name) {
  if (const Observable<int>* count = FindNumber(name, false)) WriteNumber(name, count->GetValue() + 1);
  else UnknownItem(name);
}

void RoomModel::DecrementNumber(const std::string& name) {
  if (const Observable<int>* count = FindNumber(name, false)) WriteNumber(name, count->GetValue() - 1);
  else UnknownItem(name);
}

void RoomModel::SetNumber(const std::string& name, int value) { WriteNumber(name, value); }

// An unknown item reads as 0, just like one that is not held; only the log tells them apart.
int RoomModel::GetNumber(const std::string& name) const {
  const Observable<int>* count = FindNumber(name);
  return count ? count->GetValue() : 0;
}

void RoomModel::SubscribeItemCount(const std::string& name, Observable<int>::Callback callback) {
  NumberOrOrphan(name).Subscribe(std::move(callback), true);
}

Observable<int>& RoomModel::NumberOrOrphan(const std::string& name) {
  Observable<int>* count = FindNumber(name);
  return count ? *count : Orphan(orphanNumbers);
}

Observable<int>& RoomModel::CustomOrOrphan(const std::string& name) {
  Observable<int>* state = FindCustom(name);
  return state ? *state : Orphan(orphanNumbers);
}

bool RoomModel::IsItemSelectedWithTag(const std::string& tag) const {
  return roomConfiguration.HasItemTag(itemSelected.GetValue(), tag);
}

// ---- custom states

void RoomModel::SetCustom(const std::string& name, int value, bool notify) {
  Observable<int>* state = FindCustom(name);
  if (!state) return;
  Failures failures;
  // With notify false the value changes silently but is still stored; NotifyCustom can announce it
  // later, for instance once several states have been set together.
  failures.Run([&] { state->SetValue(value, notify); });
  Engine::Preferences::SetInt(name + CUSTOM_SUFFIX, value);
  Engine::Preferences::Save();
  failures.Rethrow();
}

int RoomModel::GetCustom(const std::string& name) const {
  const Observable<int>* state = FindCustom(name);
  return state ? state->GetValue() : 0;
}

void RoomModel::NotifyCustom(const std::string& name) {
  if (Observable<int>* state = FindCustom(name)) state->Notify();
}

void RoomModel::SubscribeCustom(const std::string& name, Observable<int>::Callback callback, bool callOnChanged) {
  CustomOrOrphan(name).Subscribe(std::move(callback), callOnChanged);
}

void RoomModel::SubscribeCustom(const std::string& name, Observable<int>::SingleCallback callback, bool callOnChanged) {
  CustomOrOrphan(name).Subscribe(std::move(callback), callOnChanged);
}

// ---- messages

void RoomModel::ShowMessage(const std::string& key, const std::vector<std::string>& values) {
  // An empty key leaves the current message standing, so GetItem can be called without a caption.
  if (key.empty()) return;
  std::string text = TextAssetManager::GetMessage(key);
  if (!values.empty()) text = TextUtil::Format(text, values);
  // Key, values and finished text are remembered before the message goes out, so a subscriber that
  // calls RefreshMessage finds them matching.
  messageKey = key;
  messageValues = values;
  messageText = text;
  currentMessage.SetValue(text);
}

void RoomModel::RefreshMessage() {
  // A message written into currentMessage by someone else is not ours to translate.
  if (messageKey.empty() || currentMessage.GetValue() != messageText) return;
  // Copies are passed because ShowMessage takes references and assigns to these same members while
  // it works.
  ShowMessage(std::string(messageKey), std::vector<std::string>(messageValues));
}

// ---- persistence

void RoomModel::LoadKeys() {
  Failures failures;
  const std::vector<std::string> snapshot = keys;
  for (const std::string& name : snapshot) {
    Observable<bool>* flag = FindFlag(name);
    if (!flag) continue;
    // Only a stored 1 counts as set; a missing key reads as 0. Flag subscribers are not notified
    // during loading.
    flag->SetValue(Engine::Preferences::GetInt(name, 0) == 1, false);
    // Flags load one by one, so an expression over A and B may be evaluated before B has its
    // stored value; if it is bound to B's binder too, B's turn evaluates it again.
    failures.Run([&] { binders.at(name).UpdateVisible(*this); });
  }
  for (const ItemData& item : roomConfiguration.itemData) {
    const int value = Engine::Preferences::GetInt(item.name + NUMBER_SUFFIX, 0);
    // A subscriber told of a count here can rely on the flags, but not yet on later items or
    // custom states.
    failures.Run([&] { numberStates.at(item.name).SetValue(value); });
  }
  // A state added to the room after the game was saved reads 0 here, not its initial value:
  // saved games rely on that reading.
  for (const std::string& name : roomConfiguration.CustomStateOrder()) {
    const int value = Engine::Preferences::GetInt(name + CUSTOM_SUFFIX, 0);
    failures.Run([&] { customStates.at(name).SetValue(value); });
  }
  const std::string face = resumePosition.Load(roomConfiguration.initialFace);
  // The face comes last, so code that reacts to it finds flags, counts and custom states already
  // loaded.
  failures.Run([&] { currentFace.SetValue(face); });
  Engine::Log::Info("loaded");
  failures.Rethrow();
}

void RoomModel::DeleteKeys() {
  Failures failures;
  // Resets the stored flags only; those in memory keep their values, which are still false when
  // the constructor calls this.
  for (const std::string& name : keys) Engine::Preferences::SetInt(name, 0);
  for (const ItemData& item : roomConfiguration.itemData) {
    Engine::Preferences::SetInt(item.name + NUMBER_SUFFIX, 0);
    failures.Run([&] { numberStates.at(item.name).SetValue(0); });
  }
  for (const std::string& name : roomConfiguration.CustomStateOrder()) {
    const int initial = roomConfiguration.GetCustomStates().at(name);
    // The initial value is written out because LoadKeys reads a missing state as 0: an initial
    // value of 3 would otherwise come back as 0.
    Engine::Preferences::SetInt(name + CUSTOM_SUFFIX, initial);
    customStates.at(name).SetValue(initial, false);
  }
  // The resume face is room state too: left behind, a later game would resume at a face of this one.
  Engine::Preferences::DeleteKey(ResumePositionSaver::CURRENT_FACE_KEY);
  // One save after all the writes covers flags, counts, custom states and the removed face.
  Engine::Preferences::Save();
  failures.Rethrow();
}

}  // namespace Karv
