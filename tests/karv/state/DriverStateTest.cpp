// The driver's `state` command over the test room's model.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/loop/Driver.h"
#include "tests/karv/state/RoomFixture.h"

namespace {

using TestRoom::CustomFlags;
using TestRoom::Faces;
using TestRoom::Flags;
using TestRoom::InputViews;
using TestRoom::Items;

// No model is handed to the driver, so the report comes from whichever room model is alive at the
// moment of the call.
std::string State() {
  Engine::Driver driver;
  std::ostringstream out;
  driver.Execute("state", out);
  return out.str();
}

class DriverStateTest : public RoomFixture {};

TEST_F(DriverStateTest, ListsWhatIsSetHeldAndOnScreenWhileTheModelLives) {
  EXPECT_EQ(State(), " custom Dial 2\n face Front\nok\n");
  model->SetFlag(Flags::DoorOpened);
  model->SetFlag(Flags::BoxOpened);
  model->GetItemWithoutUpdate("Coin");
  model->GetItemWithoutUpdate("Coin");
  model->GetItemWithoutUpdate("Key");
  model->UseItem(Items::Key);  // used up: no longer held
  model->SetCustom(CustomFlags::Dial, 5);
  model->MoveFace(Faces::Back);
  model->ShowInputView(InputViews::DoorLock);
  // The flags come out as BoxOpened then DoorOpened although DoorOpened was set first. Two pickups
  // leave Coin at 2, while Key went from 1 to 0 and so gets no line.
  EXPECT_EQ(State(),
            " flag BoxOpened\n flag DoorOpened\n item Coin 2\n custom Dial 5\n face Back\n input DoorLock\nok\n");

  model.reset();
  EXPECT_EQ(State(), "ok\n");
}

}  // namespace
