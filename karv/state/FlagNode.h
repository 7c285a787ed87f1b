// A boolean expression over a room's flags. Faces build small trees once while they are set up and
// bind scene objects to them; a node may be shared by several bindings, so nodes are handled
// through shared pointers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "karv/base/KarvName.h"

namespace Karv {

class RoomModel;
class StateBinder;

enum class FlagOp { AND = 0, OR = 1, NOT = 2, ID = 3 };

class FlagNode;
using FlagNodePtr = std::shared_ptr<FlagNode>;

class FlagNode {
 public:
  FlagNode(FlagOp op, FlagNodePtr left, FlagNodePtr right);
  explicit FlagNode(std::string flagName);
  template <NamedEnum E>
  explicit FlagNode(E flag) : FlagNode(NameOf(flag)) {}

  static FlagNodePtr Id(const std::string& flag);
  static FlagNodePtr Not(const std::string& flag);
  static FlagNodePtr Not(FlagNodePtr node);
  static FlagNodePtr And(FlagNodePtr a, FlagNodePtr b);
  static FlagNodePtr And(const std::string& a, const std::string& b);
  static FlagNodePtr Or(FlagNodePtr a, FlagNodePtr b);
  static FlagNodePtr Or(const std::string& a, const std::string& b);
  // Two or more nodes joined to the right: A or (B or (C ...)). Fewer than two is a caller error;
  // one node is answered as itself and none as nullptr, each with an error logged.
  static FlagNodePtr Or(const std::vector<FlagNodePtr>& nodes);

  template <NamedEnum E>
  static FlagNodePtr Id(E flag) {
    return Id(NameOf(flag));
  }
  template <NamedEnum E>
  static FlagNodePtr Not(E flag) {
    return Not(NameOf(flag));
  }
  template <NamedEnum E>
  static FlagNodePtr And(E a, E b) {
    return And(NameOf(a), NameOf(b));
  }
  template <NamedEnum E>
  static FlagNodePtr Or(E a, E b) {
    return Or(NameOf(a), NameOf(b));
  }

  // The expression's value over the model's current flags; AND and OR short-circuit.
  bool Eval(const RoomModel& roomModel) const;

  // The binders of every ID leaf in pre-order, once per occurrence, appended to `list`, which is
  // answered. If any leaf names a flag that the model does not hold, nothing is appended (and the
  // name is logged): binding the expression then binds nothing.
  std::vector<StateBinder*>& GetBindersInTree(std::vector<StateBinder*>& list, RoomModel& roomModel);
  std::vector<StateBinder*> GetBindersInTree(RoomModel& roomModel);

  FlagOp op;
  FlagNodePtr left;
  FlagNodePtr right;
  std::string flagName;

 private:
  bool CollectBinders(std::vector<StateBinder*>& list, RoomModel& roomModel);

  // The binder of `flagName`, looked up once per model. A tree may outlive one room scene and be
  // evaluated against the next one, so the cache remembers which model it belongs to.
  StateBinder* binder = nullptr;
  std::uint64_t binderModel = 0;
};

}  // namespace Karv
