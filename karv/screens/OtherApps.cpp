/*
 * Start pairs each path with the Android flag at the same index and switches that entry on or off.
 */
#include "karv/screens/OtherApps.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Karv {

void OtherApps::DescribeFields(Engine::Fields& f) {
  f.Add("apps", apps).Add("android-visible", androidVisible).Add("ios-visible", iosVisible);
}

void OtherApps::Start() {
  for (std::size_t i = 0; i < apps.size() && i < SHOWN_ENTRIES; ++i) {
    Engine::SceneObject* entry = Object()->Find(apps[i]);
    if (!entry) {
      Engine::Log::Error(Object()->Path() + "/" + apps[i] + " is not found.");
      // One missing entry does not keep the later ones from being set.
      continue;
    }
    // With four paths and two flags, entries 2 and 3 are hidden.
    entry->SetActive(i < androidVisible.size() && androidVisible[i]);
  }
}

ENGINE_REGISTER_COMPONENT(OtherApps);

}  // namespace Karv
