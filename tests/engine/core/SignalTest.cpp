/*
 * Checks how a signal keeps its subscribers: who is called, in which order, and when a
 * subscription ends. Subscribers append to a string, so one comparison shows both the calls and
 * their order. A subscription can last as long as the signal, a scene object, a token or a
 * Connection. The later tests change, break or destroy the signal from inside its own callbacks.
 */
#include "engine/core/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/Reset.h"

using namespace Engine;

namespace {

struct SignalTest : ::testing::Test {
  void TearDown() override { ResetAll(); }
};

}  // namespace

TEST_F(SignalTest, SubscriptionsEndWithTheirOwner) {
  Signal<int> signal;
  std::string seen;
  auto scene = std::make_unique<Scene>("Test");
  SceneObject* view = scene->CreateRoot("View");
  Scene* loaded = World::AddScene(std::move(scene));
  // Any shared pointer can stand for an owner; only its lifetime matters, not the value.
  auto token = std::make_shared<int>(0);

  signal.Connect([&](int n) { seen += "always" + std::to_string(n) + " "; });
  signal.Connect(view, [&](int n) { seen += "object" + std::to_string(n) + " "; });
  signal.Connect(std::weak_ptr<void>(token), [&](int n) { seen += "token" + std::to_string(n) + " "; });
  {
    Connection scoped = signal.ConnectScoped([&](int n) { seen += "scoped" + std::to_string(n) + " "; });
    signal.Emit(1);
  }
  view->Destroy();
  World::FlushDestroyed();
  token.reset();
  signal.Emit(2);
  // Each of the other three owners ended between the two passes, in its own way.
  EXPECT_EQ(seen, "always1 object1 token1 scoped1 always2 ");
  EXPECT_EQ(signal.Count(), 1u);

  // An owner that is already gone subscribes nothing.
  std::weak_ptr<void> gone;
  signal.Connect(gone, [&](int) { seen += "late"; });
  signal.Emit(3);
  EXPECT_EQ(signal.Count(), 1u);
  EXPECT_EQ(seen.find("late"), std::string::npos);
  (void)loaded;
}

TEST_F(SignalTest, ConnectingAndDisconnectingDuringAPassIsSafe) {
  Signal<> signal;
  std::string order;
  Connection second;
  int added = 0;
  signal.Connect([&] {
    order += "A";
    second.Disconnect();  // not yet called in this pass: it must not be
    // Only the first pass adds subscribers, so the second finds a fixed number. Adding 64 makes
    // the list grow while it is being walked.
    if (added++ == 0)
      for (int i = 0; i < 64; ++i) signal.Connect([&] { order += "n"; });
  });
  second = signal.ConnectScoped([&] { order += "B"; });
  Connection self;
  self = signal.ConnectScoped([&] {
    order += "C";
    self.Disconnect();  // the running callback stays alive until it returns
    order += "c";
  });
  signal.Emit();
  EXPECT_EQ(order, "ACc");
  order.clear();
  signal.Emit();
  // Subscribers added during a pass are first called in the next one.
  EXPECT_EQ(order, "A" + std::string(64, 'n'));
  EXPECT_EQ(signal.Count(), 65u);
}

TEST_F(SignalTest, ThrowsEndThePassOrAreLoggedAndTheRestStillRun) {
  Signal<> signal;
  std::string order;
  signal.Connect([&] { order += "A"; });
  signal.Connect([&] {
    order += "B";
    throw std::runtime_error("broken listener");
  });
  signal.Connect([&] { order += "C"; });
  // Plain Emit lets the exception out, so C is not reached.
  EXPECT_THROW(signal.Emit(), std::runtime_error);
  EXPECT_EQ(order, "AB");

  order.clear();
  LogCapture log;
  signal.EmitGuarded("a test listener");
  EXPECT_EQ(order, "ABC");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "a test listener: broken listener")) << log.Dump();
}

TEST_F(SignalTest, ASubscriberMayDestroyTheSignal) {
  auto signal = std::make_unique<Signal<>>();
  int later = 0;
  // Destroys the signal while its own callback is running; the pass must stop without touching it
  // again.
  Connection handle = signal->ConnectScoped([&] { signal.reset(); });
  signal->Connect([&] { ++later; });
  signal->Emit();
  EXPECT_EQ(later, 0);
  EXPECT_FALSE(handle.Connected());
  handle.Disconnect();  // outliving the signal is fine
}
