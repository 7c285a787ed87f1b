// A view that shows exactly one of its units (named children carrying an IPickable) according to a
// text observable of the room model, and hides the others. Showing a unit sets the frame rate the
// unit asks for; the rate in force when the view went from showing nothing to showing a unit is kept,
// so that a window's close button can restore it.
#pragma once

#include <map>
#include <string>

#include "engine/core/SceneObject.h"
#include "karv/base/Observable.h"
#include "karv/views/View.h"

namespace Karv {

class IPickable;

class PickView : public View {
 public:
  // Every direct child that carries an IPickable, in order: deactivated, initialised with the model
  // and recorded under its name. Other children are left alone.
  void Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) override;

  // Follows `unitNames` (which must outlive this view, as the room model does) with the unit
  // switcher; with `callOnChanged` the named unit is shown at once. The subscription ends with this
  // view.
  void SetUnitNameObservable(Observable<std::string>& unitNames, bool callOnChanged = true);

  // Hooks run by the switcher around each change: the name closed ("" when nothing was shown) and
  // the name shown.
  virtual void OnShow(const std::string& unitName) { (void)unitName; }
  virtual void OnClose(const std::string& unitName) { (void)unitName; }

  // The unit recorded under `name`, or nullptr.
  Engine::SceneObject* GetUnit(const std::string& name) const;
  IPickable* GetPickable(const std::string& name) const;
  const std::map<std::string, Engine::SceneObject*>& Units() const { return units; }
  int PreviousFrameRate() const { return previousFrameRate; }

  // The first unit whose object carries a T, or nullptr.
  template <class T>
  T* FindUnitComponent() const {
    for (const auto& [name, unit] : units)
      if (T* found = unit->template GetComponent<T>()) return found;
    return nullptr;
  }

 protected:
  // Deactivates `unit`, initialises its pickable with the model and records it under `name`.
  void AddUnit(const std::string& name, Engine::SceneObject* unit, RoomModel& roomModel);
  Observable<std::string>* FollowedObservable() const { return observable; }

  // Owned by the scene tree: the units are this view's children and go with it.
  std::map<std::string, Engine::SceneObject*> units;
  Observable<std::string>* observable = nullptr;
  int previousFrameRate = 30;

 private:
  void SwitchUnit(const std::string& newName, const std::string& oldName);
};

}  // namespace Karv
