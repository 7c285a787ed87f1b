/*
 * Ties a scene object's active state to a flag expression. The object is reached through
 * GetSceneObject, which asks the weak token first, so the raw pointer is not followed once the
 * object is gone.
 */
#include "karv/state/BindInfo.h"

#include "engine/core/SceneObject.h"

namespace Karv {

BindInfo::BindInfo(Engine::SceneObject* object, FlagNodePtr node)
    : sceneObject(object), alive(object ? object->Token() : std::weak_ptr<void>()), flagNode(std::move(node)) {}

Engine::SceneObject* BindInfo::GetSceneObject() const { return alive.expired() ? nullptr : sceneObject; }

void BindInfo::UpdateVisible(const RoomModel& roomModel) {
  Engine::SceneObject* object = GetSceneObject();
  if (!object || !flagNode) return;
  object->SetActive(flagNode->Eval(roomModel));
}

std::string BindInfo::ToString() const {
  Engine::SceneObject* object = GetSceneObject();
  return object ? object->Name() : "null";
}

}  // namespace Karv
