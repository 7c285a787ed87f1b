/*
 * Creates the manager set under a static flag that all creators of the run share. Awake
 * instantiates the template, has the scene manager keep the result across scene changes, and only
 * then sets the flag, so a failed attempt leaves it false.
 */
#include "karv/scenes/ManagerMasterCreator.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"

namespace Karv {

// created is private and the header befriends this struct by name; the reset lambda below reaches
// the flag through it.
struct ManagerMasterCreatorReset {
  static void Run() { ManagerMasterCreator::created = false; }
};

namespace {
const Engine::ResetRegistration resetCreated(Engine::ResetStage::Game, "manager set",
                                             [] { ManagerMasterCreatorReset::Run(); });
}

void ManagerMasterCreator::DescribeFields(Engine::Fields& f) { f.Add("manager-master", managerMaster); }

void ManagerMasterCreator::Awake() {
  CheckInstance();
  if (created) return;
  if (managerMaster.Empty()) {
    Engine::Log::Error(Object()->Path() + ": ManagerMasterCreator has no manager-master template");
    return;
  }
  // A template that cannot be read is logged by Templates; a later scene's creator tries again.
  Engine::SceneObject* managers = Engine::Templates::Instantiate(managerMaster);
  if (!managers) return;
  Engine::SceneManager::DontDestroyOnLoad(managers);
  created = true;
}

ENGINE_REGISTER_COMPONENT(ManagerMasterCreator);

}  // namespace Karv
