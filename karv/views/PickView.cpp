/*
 * Shows at most one of its registered units at a time, following an observable that holds the
 * unit's name. Init collects the direct children that are pickable, and each later change of the
 * name runs SwitchUnit, which closes the old unit before it opens the new one.
 */
#include "karv/views/PickView.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "karv/views/IPickable.h"
#include "karv/services/DisplayManager.h"

namespace Karv {

namespace {
IPickable* PickableOf(const Engine::SceneObject& object) { return object.GetComponent<IPickable>(); }
}  // namespace

void PickView::Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) {
  (void)roomConfiguration;
  if (!Object()) return;
  for (const auto& child : Object()->Children())
    if (PickableOf(*child)) AddUnit(child->Name(), child.get(), roomModel);
}

void PickView::AddUnit(const std::string& name, Engine::SceneObject* unit, RoomModel& roomModel) {
  IPickable* pickable = unit ? PickableOf(*unit) : nullptr;
  if (!pickable) return;
  // Hidden before its Init, so a unit stays out of sight until its name is chosen.
  unit->SetActive(false);
  pickable->Init(roomModel);
  // A repeated name replaces the earlier entry.
  units[name] = unit;
}

void PickView::SetUnitNameObservable(Observable<std::string>& unitNames, bool callOnChanged) {
  observable = &unitNames;
  unitNames.Subscribe(
      this, [this](const std::string& newName, const std::string& oldName) { SwitchUnit(newName, oldName); },
      callOnChanged);
}

Engine::SceneObject* PickView::GetUnit(const std::string& name) const {
  auto found = units.find(name);
  return found == units.end() ? nullptr : found->second;
}

IPickable* PickView::GetPickable(const std::string& name) const {
  Engine::SceneObject* unit = GetUnit(name);
  return unit ? PickableOf(*unit) : nullptr;
}

void PickView::SwitchUnit(const std::string& newName, const std::string& oldName) {
  if (!oldName.empty()) {
    if (Engine::SceneObject* old = GetUnit(oldName)) {
      old->SetActive(false);
      PickableOf(*old)->OnClose();
    }
  }
  // Runs even when no unit was shown before, with "" as the name.
  OnClose(oldName);
  if (newName.empty()) return;

  Engine::SceneObject* unit = GetUnit(newName);
  if (!unit) {
    // A name the room's content got wrong: the view stays empty rather than showing a stale unit.
    Engine::Log::Error(newName + " is not found.");
    return;
  }
  // Not null, since AddUnit registers only objects that have a pickable.
  IPickable* pickable = PickableOf(*unit);
  unit->SetActive(true);
  OnShow(newName);
  pickable->OnShow();
  pickable->OnShow(oldName);
  // Noted only when coming from "", and before the unit's own wish is applied: going from "" to A
  // to B keeps the rate noted at A.
  if (oldName.empty()) previousFrameRate = Engine::Time::TargetFrameRate();
  if (auto high = pickable->IsHighFPS()) {
    if (*high) DisplayManager::SetHighFrameRate();
    else DisplayManager::SetLowFrameRate();
  }
}

}  // namespace Karv
