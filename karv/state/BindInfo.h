// One scene object bound to a flag expression: shown while the expression holds, hidden otherwise.
#pragma once

#include <memory>
#include <string>

#include "karv/state/FlagNode.h"

namespace Engine {
class SceneObject;
}

namespace Karv {

class RoomModel;

class BindInfo {
 public:
  BindInfo(Engine::SceneObject* sceneObject, FlagNodePtr flagNode);
  virtual ~BindInfo() = default;

  // Sets the object active exactly when the expression evaluates to true. An object destroyed
  // since it was bound is left alone.
  virtual void UpdateVisible(const RoomModel& roomModel);
  // The object's name ("null" once it has been destroyed).
  std::string ToString() const;

  // nullptr once the object has been destroyed.
  Engine::SceneObject* GetSceneObject() const;
  const FlagNodePtr& GetFlagNode() const { return flagNode; }

 private:
  Engine::SceneObject* sceneObject;
  // Scene objects are destroyed with their scene or by content; the binder must not touch one then.
  std::weak_ptr<void> alive;
  FlagNodePtr flagNode;
};

}  // namespace Karv
