/*
 * Checks when an observable value calls its subscribers, with which arguments and in which order.
 * The tests subscribe lambdas that record their calls, change the value or call Notify, then
 * compare the record. A false as the last argument of Subscribe leaves out the call made at once
 * on subscribing, so that the record holds later passes only. The last test puts a real scene in
 * the world, to show that a subscription tied to a component or scene object goes when that object
 * is destroyed.
 */
#include "karv/base/Observable.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/core/Reset.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Karv::Observable;

// Recorded calls as (now, before) pairs, the new value first, as the two-argument callbacks
// receive them.
template <class T>
using Calls = std::vector<std::pair<T, T>>;

TEST(ObservableTest, SetValueNotifiesEvenWhenTheValueIsUnchanged) {
  Observable<bool> flag(false);
  Calls<bool> calls;
  flag.Subscribe([&](bool now, bool before) { calls.emplace_back(now, before); }, false);
  flag.SetValue(false);
  flag.SetValue(true);
  flag.SetValue(true);
  EXPECT_EQ(calls, (Calls<bool>{{false, false}, {true, false}, {true, true}}));
}

TEST(ObservableTest, SilentSetThenNotifyPassesTheCurrentValueTwice) {
  Observable<int> count(3);
  Calls<int> a, b;
  count.Subscribe([&](int now, int before) { a.emplace_back(now, before); }, false);
  count.Subscribe([&](int now, int before) { b.emplace_back(now, before); }, false);
  // The old value 3 is gone by the time Notify runs, so the pair is (7, 7) and not (7, 3).
  count.SetValue(7, false);
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(count.GetValue(), 7);
  count.Notify();
  EXPECT_EQ(a, (Calls<int>{{7, 7}}));
  EXPECT_EQ(b, (Calls<int>{{7, 7}}));
}

TEST(ObservableTest, SubscribersAreCalledInSubscriptionOrderOncePerRegistration) {
  Observable<std::string> text;
  std::string order;
  auto a = [&](const std::string&, const std::string&) { order += "A"; };
  text.Subscribe(a, false);
  text.Subscribe([&](const std::string&) { order += "B"; }, false);
  text.Subscribe(a, false);
  text.SetValue("x");
  text.Notify();
  // One "ABA" from SetValue and one from Notify: subscribing the same lambda twice makes two
  // entries, which are not merged.
  EXPECT_EQ(order, "ABAABA");
}

TEST(ObservableTest, ImmediateCallGoesToTheNewSubscriberOnly) {
  // An empty string observable: the one-argument form gets "", the two-argument form ("", "").
  Observable<std::string> text;
  std::vector<std::string> first;
  Calls<std::string> second;
  text.Subscribe([&](const std::string& now) { first.push_back(now); });
  EXPECT_EQ(first, std::vector<std::string>{""});
  text.Subscribe([&](const std::string& now, const std::string& before) { second.emplace_back(now, before); });
  EXPECT_EQ(first.size(), 1u) << "the earlier subscriber must not be called again";
  EXPECT_EQ(second, (Calls<std::string>{{"", ""}}));

  int silent = 0;
  text.Subscribe([&](const std::string&) { ++silent; }, false);
  EXPECT_EQ(silent, 0);
  text.SetValue("door");
  EXPECT_EQ(first.back(), "door");
  EXPECT_EQ(second.back(), (std::pair<std::string, std::string>{"door", ""}));
  EXPECT_EQ(silent, 1);
}

TEST(ObservableTest, EmptyEntriesAreSkipped) {
  Observable<int> count;
  int calls = 0;
  // These two are subscribed without false, so the immediate call has to skip an empty callback as
  // well as the later passes. They still count as entries, hence 3 subscribers below.
  count.Subscribe(Observable<int>::Callback{});
  count.Subscribe(Observable<int>::SingleCallback{});
  count.Subscribe([&](int) { ++calls; }, false);
  count.SetValue(1);
  count.Notify();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(count.SubscriberCount(), 3u);
}

TEST(ObservableTest, AThrowingSubscriberEndsThePassAfterTheValueIsStored) {
  Observable<int> count(1);
  std::string order;
  count.Subscribe([&](int) { order += "A"; }, false);
  count.Subscribe(
      [&](int) {
        order += "B";
        throw std::runtime_error("broken view");
      },
      false);
  count.Subscribe([&](int) { order += "C"; }, false);
  EXPECT_THROW(count.SetValue(5), std::runtime_error);
  // The value is not rolled back by the throw. The subscriber after the throwing one gets no call
  // in either pass.
  EXPECT_EQ(count.GetValue(), 5);
  EXPECT_EQ(order, "AB");
  EXPECT_THROW(count.Notify(), std::runtime_error);
  EXPECT_EQ(order, "ABAB");
}

TEST(ObservableTest, ASubscriptionMadeDuringANotificationWaitsForTheNextPass) {
  Observable<int> count;
  int late = 0;
  bool subscribed = false;
  count.Subscribe(
      [&](int) {
        // Only the first pass subscribes, so the 64 calls expected below all come from one batch.
        if (subscribed) return;
        subscribed = true;
        // Enough subscriptions to make any contiguous storage move the callback that is running.
        for (int i = 0; i < 64; ++i) count.Subscribe([&](int) { ++late; }, false);
      },
      false);
  count.SetValue(1);
  EXPECT_EQ(late, 0);
  count.SetValue(2);
  EXPECT_EQ(late, 64);
}

TEST(ObservableTest, ANestedSetKeepsEachPassConsistent) {
  // A subscriber that writes the observable again: the outer pass goes on with its own values.
  Observable<int> count;
  Calls<int> seen;
  count.Subscribe(
      [&](int now, int) {
        if (now == 1) count.SetValue(2);
      },
      false);
  count.Subscribe([&](int now, int before) { seen.emplace_back(now, before); }, false);
  count.SetValue(1);
  // SetValue(1) calls the first subscriber, which sets 2. That inner pass reaches the recorder
  // first with (2, 1), then the outer pass goes on with (1, 0), although the stored value is
  // already 2.
  EXPECT_EQ(seen, (Calls<int>{{2, 1}, {1, 0}}));
  EXPECT_EQ(count.GetValue(), 2);
}

}  // namespace

namespace {

class ObservableView : public Engine::Component {};

}  // namespace

TEST(ObservableTest, AViewsSubscriptionEndsWithTheView) {
  Observable<int> count(1);
  Calls<int> seen;
  auto scene = std::make_unique<Engine::Scene>("Test");
  Engine::SceneObject* object = scene->CreateRoot("View");
  ObservableView* view = object->AddComponent<ObservableView>();
  Engine::World::AddScene(std::move(scene));

  // The immediate call is left on here and gives the first pair, (1, 1).
  count.Subscribe(view, [&](int now, int before) { seen.emplace_back(now, before); });
  // Tied to the scene object instead of a component. The -1 marks the calls of this one-argument
  // form in the shared record.
  count.Subscribe(
      object, [&](int now) { seen.emplace_back(now, -1); }, false);
  count.SetValue(2);
  EXPECT_EQ(seen, (Calls<int>{{1, 1}, {2, 1}, {2, -1}}));
  EXPECT_EQ(count.SubscriberCount(), 2u);

  object->Destroy();
  Engine::World::FlushDestroyed();
  count.SetValue(3);
  EXPECT_EQ(seen.size(), 3u) << "a destroyed view must not be called";
  // Read after SetValue(3), so this does not pin whether the entries go at the flush or during the
  // next pass.
  EXPECT_EQ(count.SubscriberCount(), 0u);
  Engine::ResetAll();
}
