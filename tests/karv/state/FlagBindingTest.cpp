// Flag expressions and the binders that keep bound scene objects' visibility in step with flags.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "karv/state/FlagNode.h"
#include "karv/state/StateBinder.h"
#include "tests/karv/state/RoomFixture.h"

namespace {

using Karv::FlagNode;
using Karv::FlagNodePtr;
using Karv::FlagOp;
using TestRoom::Flags;

// Binds as a face does: the object joins the binder of every leaf of the expression. Answers
// whether it was bound anywhere.
bool Bind(Karv::RoomModel& model, Engine::SceneObject& object, const FlagNodePtr& expression) {
  // The whole list is gathered before the first AddTarget. An expression with an unknown flag in
  // it gives an empty list, so the object joins no binder at all rather than only those of its
  // known leaves.
  std::vector<Karv::StateBinder*> binders = expression->GetBindersInTree(model);
  for (Karv::StateBinder* binder : binders) binder->AddTarget(&object, expression, model);
  return !binders.empty();
}

using FlagBindingTest = RoomFixture;

TEST_F(FlagBindingTest, EvaluatesExpressionsOverTheCurrentFlags) {
  struct Case {
    const char* what;
    FlagNodePtr expression;
    std::set<Flags> set;
    bool expected;
  };
  const Flags A = Flags::BoxOpened, B = Flags::GetItemKey, C = Flags::DoorUnlocked;
  // In the nested case A and B are set: Not(B) is false and C is unset, so the Or is false and the
  // And with it. In the last case both operands are true, yet an operator value that Eval does not
  // know still gives false.
  const std::vector<Case> cases = {
      {"Id unset", FlagNode::Id(A), {}, false},
      {"Id set", FlagNode::Id(A), {A}, true},
      {"node of a flag", std::make_shared<FlagNode>(A), {A}, true},
      {"Not flag", FlagNode::Not(A), {}, true},
      {"Not node", FlagNode::Not(FlagNode::Not(A)), {A}, true},
      {"And one", FlagNode::And(A, B), {A}, false},
      {"And both", FlagNode::And(A, B), {A, B}, true},
      {"Or none", FlagNode::Or(A, B), {}, false},
      {"Or right", FlagNode::Or(A, B), {B}, true},
      {"Or list last", FlagNode::Or({FlagNode::Id(A), FlagNode::Id(B), FlagNode::Id(C)}), {C}, true},
      {"Or list none", FlagNode::Or({FlagNode::Id(A), FlagNode::Id(B), FlagNode::Id(C)}), {}, false},
      {"nested", FlagNode::And(FlagNode::Id(A), FlagNode::Or(FlagNode::Not(B), FlagNode::Id(C))), {A, B}, false},
      {"unknown operator",
       std::make_shared<FlagNode>(static_cast<FlagOp>(9), FlagNode::Id(A), FlagNode::Id(A)),
       {A},
       false},
  };
  for (const Case& c : cases) {
    // Each case gets its own store and model, so the flags set for one cannot decide the result of
    // the next.
    Engine::Preferences::OpenInMemory();
    auto fresh = TestRoom::NewModel(false);
    for (Flags f : c.set) fresh->SetFlag(f);
    EXPECT_EQ(c.expression->Eval(*fresh), c.expected) << c.what;
  }
}

TEST_F(FlagBindingTest, AndAndOrShortCircuit) {
  // A leaf of an unknown flag logs when it is read: it must not be read past a decided operand.
  Engine::LogCapture log;
  model->SetFlag(Flags::BoxOpened);
  // GetItemKey is unset and already decides the And; BoxOpened is set and already decides the Or.
  // In both the right operand must stay unread.
  EXPECT_FALSE(FlagNode::And(FlagNode::Id(Flags::GetItemKey), FlagNode::Id("Nowhere"))->Eval(*model));
  EXPECT_TRUE(FlagNode::Or(FlagNode::Id(Flags::BoxOpened), FlagNode::Id("Nowhere"))->Eval(*model));
  // This has to be checked before the next expression, which reads the unknown flag on purpose and
  // logs an error.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << log.Dump();
  // With the left operand false the Or depends on its right one. The unknown flag is read, logged
  // and counted as false.
  EXPECT_FALSE(FlagNode::Or(FlagNode::Id(Flags::GetItemKey), FlagNode::Id("Nowhere"))->Eval(*model));
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Unkown flag name: Nowhere"));
}

TEST_F(FlagBindingTest, OrOverAListJoinsToTheRight) {
  // Only the shape of the tree is checked and nothing is evaluated, so the names need not be flags
  // of the room.
  FlagNodePtr a = FlagNode::Id("A"), b = FlagNode::Id("B"), c = FlagNode::Id("C");
  FlagNodePtr two = FlagNode::Or({a, b});
  EXPECT_EQ(two->op, FlagOp::OR);
  EXPECT_EQ(two->left, a);
  EXPECT_EQ(two->right, b);
  // Three operands become a OR (b OR c). The nodes passed in are linked into the tree themselves,
  // which is why comparing the pointers works.
  FlagNodePtr three = FlagNode::Or({a, b, c});
  EXPECT_EQ(three->left, a);
  ASSERT_EQ(three->right->op, FlagOp::OR);
  EXPECT_EQ(three->right->left, b);
  EXPECT_EQ(three->right->right, c);
}

TEST_F(FlagBindingTest, NotBindingHidesOnSetWithVisibilityUpdateOnly) {
  Engine::SceneObject& key = Object("Front/BoxOpened/Key");
  ASSERT_TRUE(Bind(*model, key, FlagNode::Not(Flags::GetItemKey)));
  EXPECT_TRUE(key.ActiveSelf());
  // The second argument switches off the visibility update: the flag changes in the model, but its
  // binder does not run.
  model->SetFlag(Flags::GetItemKey, false);
  EXPECT_TRUE(key.ActiveSelf()) << "set without visibility update";
  // Running the binder by itself catches up with the flag set above: Not(true) is false, so the
  // key is hidden.
  model->UpdateVisible(Flags::GetItemKey);
  EXPECT_FALSE(key.ActiveSelf());

  Engine::SceneObject& box = Object("Front/Box");
  ASSERT_TRUE(Bind(*model, box, FlagNode::Not(Flags::BoxOpened)));
  model->SetFlag(Flags::BoxOpened);
  EXPECT_FALSE(box.ActiveSelf());
}

TEST_F(FlagBindingTest, AndBindingFollowsEitherFlag) {
  Engine::SceneObject& door = Object("Front/DoorOpened");
  // The door becomes a target of both flags' binders, and binding evaluates the expression at
  // once. That is why it is hidden before any flag is set.
  ASSERT_TRUE(Bind(*model, door, FlagNode::And(Flags::DoorUnlocked, Flags::GetItemKey)));
  EXPECT_FALSE(door.ActiveSelf());
  model->SetFlag(Flags::DoorUnlocked);
  EXPECT_FALSE(door.ActiveSelf());
  model->SetFlag(Flags::GetItemKey);
  EXPECT_TRUE(door.ActiveSelf()) << "the second flag's binder re-evaluates the whole expression";
}

TEST_F(FlagBindingTest, OrBindingIsRegisteredInBothBinders) {
  for (Flags which : {Flags::BoxOpened, Flags::GetItemCoin}) {
    Engine::Preferences::OpenInMemory();
    auto fresh = TestRoom::NewModel(false);
    // Both passes use the same shelf, and the first one leaves it shown. Binding it to the new
    // model evaluates the Or over unset flags and hides it again, so the check after Bind holds on
    // the second pass too.
    Engine::SceneObject& shelf = Object("Back/Shelf");
    ASSERT_TRUE(Bind(*fresh, shelf, FlagNode::Or(Flags::BoxOpened, Flags::GetItemCoin)));
    EXPECT_FALSE(shelf.ActiveSelf());
    EXPECT_EQ(fresh->GetStateBinder(Flags::BoxOpened)->Targets().size(), 1u);
    EXPECT_EQ(fresh->GetStateBinder(Flags::GetItemCoin)->Targets().size(), 1u);
    fresh->SetFlag(which);
    EXPECT_TRUE(shelf.ActiveSelf()) << KarvName(which);
  }
}

TEST_F(FlagBindingTest, BindingAnotherObjectReEvaluatesTheEarlierOnes) {
  Engine::SceneObject& box = Object("Front/Box");
  Engine::SceneObject& coin = Object("Back/Coin");
  ASSERT_TRUE(Bind(*model, box, FlagNode::Not(Flags::BoxOpened)));
  box.SetActive(false);  // a face hiding a bound object by hand
  // Adding a target makes the binder evaluate all its targets, not only the new one. BoxOpened is
  // still unset, so the box comes back although no flag changed; hiding a bound object by hand
  // does not last beyond the next binding.
  ASSERT_TRUE(Bind(*model, coin, FlagNode::Not(Flags::BoxOpened)));
  EXPECT_TRUE(box.ActiveSelf());
  // Targets are listed in the order they were bound, with a separator after the last one as well.
  EXPECT_EQ(model->GetStateBinder("BoxOpened")->ToString(), "Binder BoxOpened(targets: [Box, Coin, ])");
}

TEST_F(FlagBindingTest, BinderTexts) {
  EXPECT_EQ(Karv::StateBinder("DoorOpened").ToString(), "Binder DoorOpened(targets: [])");
  EXPECT_EQ(Karv::StateBinder().ToString(), "Binder (targets: [])");
  ASSERT_TRUE(Bind(*model, Object("Front/Door"), FlagNode::Not(Flags::DoorOpened)));
  ASSERT_TRUE(Bind(*model, Object("Front/DoorOpened"), FlagNode::Id(Flags::DoorOpened)));
  EXPECT_EQ(model->GetStateBinder(Flags::DoorOpened)->ToString(), "Binder DoorOpened(targets: [Door, DoorOpened, ])");

  Engine::LogCapture log;
  model->DebugLogBindList();
  // A binder exists for every flag of the room, with or without targets, so the log has one line
  // per flag.
  EXPECT_EQ(log.Count(Engine::LogLevel::Info), TestRoom::FLAG_COUNT);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Binder DoorOpened(targets: [Door, DoorOpened, ])"));
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Binder First(targets: [])"));
}

TEST_F(FlagBindingTest, BindersAreListedInPreOrderOncePerOccurrence) {
  // The left operand is visited before the right: BoxOpened, then GetItemKey and BoxOpened from
  // inside the Or. Repeated binders are kept.
  FlagNodePtr twice = FlagNode::And(FlagNode::Id(Flags::BoxOpened), FlagNode::Or(Flags::GetItemKey, Flags::BoxOpened));
  std::vector<Karv::StateBinder*> binders = twice->GetBindersInTree(*model);
  std::vector<std::string> names;
  for (auto* b : binders) names.push_back(b->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"BoxOpened", "GetItemKey", "BoxOpened"}));

  // Listed twice, the object is a target of that binder twice, and both entries follow the flag.
  Engine::SceneObject& lamp = Object("Back/Shelf/Lamp");
  ASSERT_TRUE(Bind(*model, lamp, twice));
  EXPECT_EQ(model->GetStateBinder(Flags::BoxOpened)->Targets().size(), 2u);
  // With BoxOpened alone the tree reads true AND (false OR true), so the lamp is shown without
  // GetItemKey.
  model->SetFlag(Flags::BoxOpened);
  EXPECT_TRUE(lamp.ActiveSelf());
}

TEST_F(FlagBindingTest, ALeafOfAnUnknownFlagBindsNothing) {
  Engine::LogCapture log;
  Engine::SceneObject& box = Object("Front/Box");
  // The left leaf is a known flag, yet the failed lookup of the right one keeps the box out of the
  // BoxOpened binder as well.
  EXPECT_FALSE(Bind(*model, box, FlagNode::And(FlagNode::Id(Flags::BoxOpened), FlagNode::Id("Missing"))));
  EXPECT_TRUE(model->GetStateBinder(Flags::BoxOpened)->Targets().empty());
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Unkown flag name: Missing"));

  // The list form appends to what the caller has and hands the same list back.
  std::vector<Karv::StateBinder*> list{nullptr};
  // Binding the result by reference lets the next check compare addresses and so prove that no
  // copy was returned.
  auto& answered = FlagNode::Or(Flags::GetItemKey, Flags::BoxOpened)->GetBindersInTree(list, *model);
  EXPECT_EQ(&answered, &list);
  EXPECT_EQ(list, (std::vector<Karv::StateBinder*>{nullptr, model->GetStateBinder(Flags::GetItemKey),
                                                   model->GetStateBinder(Flags::BoxOpened)}));
  FlagNode::Not(FlagNode::Id("Missing"))->GetBindersInTree(list, *model);
  EXPECT_EQ(list.size(), 3u) << "a failed lookup appends nothing";
}

TEST_F(FlagBindingTest, ATreeSharedByTwoRoomScenesFindsEachModelsBinder) {
  FlagNodePtr shared = FlagNode::Not(Flags::BoxOpened);
  ASSERT_EQ(shared->GetBindersInTree(*model).at(0), model->GetStateBinder(Flags::BoxOpened));
  // The first model and its binders are gone before the second lookup. A binder pointer remembered
  // in the shared tree would dangle here, so the lookup has to go through the model passed in.
  model.reset();
  auto next = TestRoom::NewModel(false);
  EXPECT_EQ(shared->GetBindersInTree(*next).at(0), next->GetStateBinder(Flags::BoxOpened));
}

TEST_F(FlagBindingTest, ADestroyedObjectIsLeftAlone) {
  Engine::SceneObject& front = Object("Front");
  Engine::SceneObject* door = front.Find("Door");
  ASSERT_TRUE(Bind(*model, *door, FlagNode::Not(Flags::DoorOpened)));
  // Detach hands over the ownership and reset ends the object, while the binder still lists it as
  // a target.
  door->Detach().reset();
  model->SetFlag(Flags::DoorOpened);  // must not touch the freed object (the sanitizer build checks)
  // The entry stays in the target list and is printed as null; it is not removed when its object
  // goes.
  EXPECT_EQ(model->GetStateBinder(Flags::DoorOpened)->ToString(), "Binder DoorOpened(targets: [null, ])");
}

}  // namespace

namespace {

KARV_NAMED_ENUM(Spaced, Alpha, Beta, Gamma)

TEST(KarvNameTest, NamedEnumerationsGiveTheirIdentifierTexts) {
  EXPECT_EQ(KarvName(Spaced::Alpha), "Alpha");
  EXPECT_EQ(KarvName(Spaced::Beta), "Beta");
  EXPECT_EQ(KarvName(Spaced::Gamma), "Gamma");
  // The values run from 0 to 2, so 3 has no identifier and gives an empty text rather than a
  // failure.
  EXPECT_EQ(KarvName(static_cast<Spaced>(3)), "");
  EXPECT_EQ(Karv::NamesOf<Spaced>(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(Karv::NameOf(TestRoom::Tags::Metal), "Metal");
  EXPECT_EQ(Karv::NameOf(TestRoom::Flags::DoorOpened), "DoorOpened");
}

}  // namespace
