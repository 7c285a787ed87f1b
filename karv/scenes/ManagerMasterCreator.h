// Makes the manager set (sound, texts, dialogs, object assets, statistics, advertising) once per run,
// from the template named in the scene, and keeps it across every scene change. Each scene may hold
// one, so that any scene can be the first; only the first of the run creates anything.
#pragma once

#include "engine/core/Fields.h"
#include "karv/base/SingletonBehaviour.h"

namespace Karv {

class ManagerMasterCreator : public SingletonBehaviour<ManagerMasterCreator> {
 public:
  void DescribeFields(Engine::Fields& fields) override;
  // The singleton check, then the manager set, unless a creator of this run made it already.
  void Awake() override;

  // Whether the manager set of this run exists.
  static bool Created() { return created; }

 private:
  Engine::TemplateRef managerMaster;
  static inline bool created = false;
  friend struct ManagerMasterCreatorReset;
};

}  // namespace Karv
