/*
 * Looks up a numbered row of objects once in Init, then switches them all from one mask per
 * SetVisible call.
 */
#include "karv/effects/VisibleCode.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Karv {

void VisibleCode::Init(const std::string& target, int count, std::vector<std::uint32_t> masks) {
  codes = std::move(masks);
  sceneObjects.clear();
  for (int i = 0; i < count; ++i) {
    std::string path = target + std::to_string(i);
    Engine::SceneObject* found = Object()->Find(path);
    if (!found) Engine::Log::Error(path + " is not found.");
    // A missing object is stored too, so that later ones keep the index that matches their mask
    // bit.
    sceneObjects.push_back(found);
  }
}

void VisibleCode::SetVisible(int state) {
  if (state < 0 || state >= stateCount()) {
    Engine::Log::Error(Object()->Path() + ": VisibleCode has no state " + std::to_string(state));
    return;
  }
  const std::uint32_t mask = codes[static_cast<std::size_t>(state)];
  // Mask 5 (binary 101) shows objects 0 and 2. Objects from 32 on stay hidden, since shifting a
  // 32-bit value that far is undefined.
  for (std::size_t i = 0; i < sceneObjects.size(); ++i)
    if (Engine::SceneObject* o = sceneObjects[i].Get()) o->SetActive(i < 32 && ((mask >> i) & 1u) != 0);
}

ENGINE_REGISTER_COMPONENT(VisibleCode);

}  // namespace Karv
