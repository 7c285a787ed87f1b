/*
 * Builds small expression trees over flag names and evaluates them. The builders wrap names in ID
 * leaves and join them under NOT, AND and OR nodes; Eval walks the tree against a model's current
 * flags, while GetBindersInTree gathers the binders behind the leaves, all of them or none.
 */
#include "karv/state/FlagNode.h"

#include "engine/core/Log.h"
#include "karv/state/RoomModel.h"
#include "karv/state/StateBinder.h"

namespace Karv {

FlagNode::FlagNode(FlagOp nodeOp, FlagNodePtr l, FlagNodePtr r) : op(nodeOp), left(std::move(l)), right(std::move(r)) {}

FlagNode::FlagNode(std::string flag) : op(FlagOp::ID), flagName(std::move(flag)) {}

FlagNodePtr FlagNode::Id(const std::string& flag) { return std::make_shared<FlagNode>(flag); }

FlagNodePtr FlagNode::Not(const std::string& flag) { return Not(Id(flag)); }

FlagNodePtr FlagNode::Not(FlagNodePtr node) {
  return std::make_shared<FlagNode>(FlagOp::NOT, std::move(node), nullptr);
}

FlagNodePtr FlagNode::And(FlagNodePtr a, FlagNodePtr b) {
  return std::make_shared<FlagNode>(FlagOp::AND, std::move(a), std::move(b));
}

FlagNodePtr FlagNode::And(const std::string& a, const std::string& b) { return And(Id(a), Id(b)); }

FlagNodePtr FlagNode::Or(FlagNodePtr a, FlagNodePtr b) {
  return std::make_shared<FlagNode>(FlagOp::OR, std::move(a), std::move(b));
}

FlagNodePtr FlagNode::Or(const std::string& a, const std::string& b) { return Or(Id(a), Id(b)); }

FlagNodePtr FlagNode::Or(const std::vector<FlagNodePtr>& nodes) {
  if (nodes.size() < 2) {
    Engine::Log::Error("FlagNode.Or needs at least two nodes, got " + std::to_string(nodes.size()));
    return nodes.empty() ? nullptr : nodes.front();
  }
  // Built from the right so that the list A, B, C reads A or (B or C).
  FlagNodePtr joined = Or(nodes[nodes.size() - 2], nodes.back());
  // With A, B, C, D the start is C or D; i then takes 1 and 0, adding B and then A on the left.
  // The test compares i before lowering it, so the unsigned index cannot wrap inside the body.
  for (std::size_t i = nodes.size() - 2; i-- > 0;) joined = Or(nodes[i], joined);
  return joined;
}

bool FlagNode::Eval(const RoomModel& roomModel) const {
  switch (op) {
    case FlagOp::ID: return roomModel.GetFlag(flagName);
    // A missing child makes NOT false rather than true.
    case FlagOp::NOT: return left && !left->Eval(roomModel);
    case FlagOp::AND: return left && right && left->Eval(roomModel) && right->Eval(roomModel);
    case FlagOp::OR: return (left && left->Eval(roomModel)) || (right && right->Eval(roomModel));
  }
  return false;
}

std::vector<StateBinder*>& FlagNode::GetBindersInTree(std::vector<StateBinder*>& list, RoomModel& roomModel) {
  // Gathered apart from the caller's list, so a failure at a later leaf leaves that list
  // untouched.
  std::vector<StateBinder*> found;
  if (CollectBinders(found, roomModel)) list.insert(list.end(), found.begin(), found.end());
  return list;
}

std::vector<StateBinder*> FlagNode::GetBindersInTree(RoomModel& roomModel) {
  std::vector<StateBinder*> list;
  GetBindersInTree(list, roomModel);
  return list;
}

bool FlagNode::CollectBinders(std::vector<StateBinder*>& list, RoomModel& roomModel) {
  if (op == FlagOp::ID) {
    // Models are told apart by serial number, not by address, since a later model may sit where an
    // earlier one was. A failed lookup leaves the binder null and is tried again next time.
    if (!binder || binderModel != roomModel.Serial()) {
      binder = roomModel.GetStateBinder(flagName);
      binderModel = roomModel.Serial();
    }
    if (!binder) {
      Engine::Log::Error("Unkown flag name: " + flagName);
      return false;
    }
    list.push_back(binder);
  }
  if (left && !left->CollectBinders(list, roomModel)) return false;
  if (right && !right->CollectBinders(list, roomModel)) return false;
  return true;
}

}  // namespace Karv
