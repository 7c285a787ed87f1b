// The room's identity: what a game cannot start without, and what it hands to the platform.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ads/AdsStandIn.h"
#include "engine/device/Device.h"
#include "karv/settings/RoomIdentity.h"

namespace {

using Karv::RoomIdentity;

RoomIdentity Attic() {
  RoomIdentity identity;
  identity.windowTitle = "Attic Escape";
  identity.titleName = "ATTIC";
  identity.applicationIdentifier = "com.example.attic";
  return identity;
}

TEST(RoomIdentity, EachFieldAGameCannotStartWithoutIsNamed) {
  struct Case {
    const char* what;
    // Applied to a fresh sample for each row, so a row states only its difference and cannot
    // affect the next.
    std::function<void(RoomIdentity&)> change;
    std::string problems;
  };
  // An unset data folder is no problem, as the first row shows, but a given one must name a single
  // folder: a path with a slash is refused, and so is ".." on its own. Several problems are joined
  // by line breaks in a fixed order, with none after the last.
  const std::vector<Case> cases = {
      {"complete", [](RoomIdentity&) {}, ""},
      {"its own data folder", [](RoomIdentity& r) { r.dataFolder = "attic_saves"; }, ""},
      {"no window title", [](RoomIdentity& r) { r.windowTitle.clear(); },
       "windowTitle: not given (the game's name on its window)"},
      {"no title-screen name", [](RoomIdentity& r) { r.titleName.clear(); },
       "titleName: not given (the room's name on the title screen)"},
      {"no identifier", [](RoomIdentity& r) { r.applicationIdentifier.clear(); },
       "applicationIdentifier: not given (the identifier the stores know the game by)"},
      {"an identifier with a space", [](RoomIdentity& r) { r.applicationIdentifier = "com.example attic"; },
       "applicationIdentifier: \"com.example attic\" is no store identifier (letters, digits, '.', '_', '-')"},
      {"a data folder that climbs out", [](RoomIdentity& r) { r.dataFolder = "../paint_escape"; },
       "dataFolder: \"../paint_escape\" is not the name of one folder"},
      {"a data folder of dots", [](RoomIdentity& r) { r.dataFolder = ".."; },
       "dataFolder: \"..\" is not the name of one folder"},
      {"nothing stated", [](RoomIdentity& r) { r = RoomIdentity(); },
       "windowTitle: not given (the game's name on its window)\n"
       "titleName: not given (the room's name on the title screen)\n"
       "applicationIdentifier: not given (the identifier the stores know the game by)"},
  };
  for (const Case& c : cases) {
    RoomIdentity identity = Attic();
    c.change(identity);
    EXPECT_EQ(identity.Problems(), c.problems) << c.what;
  }
}

TEST(RoomIdentity, TwoRoomsThatNameNoDataFolderKeepTheirGamesApart) {
  // Without a folder of its own the room gets the name passed in, so rooms stay apart as long as
  // their callers pass different names. A stated folder wins over that name, as the last check
  // shows.
  EXPECT_EQ(Attic().DataFolderFor("attic_escape"), "attic_escape");
  EXPECT_NE(Attic().DataFolderFor("attic_escape"), RoomIdentity().DataFolderFor("paint_escape"));
  RoomIdentity named = Attic();
  named.dataFolder = "attic_saves";
  EXPECT_EQ(named.DataFolderFor("attic_escape"), "attic_saves");
}

TEST(RoomIdentity, ThePlatformLearnsTheIdentifierAndTheCardsTheRoomChanged) {
  RoomIdentity identity = Attic();
  // Replaces one text of the set; the banner checked below must keep its default.
  identity.houseCards.appOpenBody = {"屋根裏が待っています。", "The attic is waiting."};
  identity.HandToPlatform();
  EXPECT_EQ(Engine::Device::Get().ApplicationIdentifier(), "com.example.attic");
  // The error domain does not follow the room's identifier.
  EXPECT_EQ(Engine::AdsStandIn::ErrorDomain(), "com.karv.ads");
  const Engine::HouseCardTexts& cards = Engine::AdsStandIn::CardTexts();
  EXPECT_EQ(cards.appOpenBody.en, "The attic is waiting.");
  EXPECT_EQ(cards.banner.en, "New escape rooms on the way!") << "the maker's, which the room left alone";
  // Both resets keep the sample's cards and identifier from reaching tests that run later in the
  // same process.
  Engine::AdsStandIn::Reset();
  Engine::Device::Reset();
}

TEST(RoomIdentity, TheRegisteredIdentityIsTheLastRoomsRegistration) {
  EXPECT_EQ(RoomIdentity::Registered(), nullptr) << "this test links no room";
  const Karv::RoomIdentityRegistration first(Attic);
  // Stops the test here on null, because the next line dereferences the pointer.
  ASSERT_NE(RoomIdentity::Registered(), nullptr);
  EXPECT_EQ(RoomIdentity::Registered()->windowTitle, "Attic Escape");
  // The first registration is still alive at this point, so the later one must replace it and not
  // wait for it to end.
  const Karv::RoomIdentityRegistration second([] {
    RoomIdentity cellar = Attic();
    cellar.windowTitle = "Cellar Escape";
    return cellar;
  });
  EXPECT_EQ(RoomIdentity::Registered()->windowTitle, "Cellar Escape");
}

}  // namespace
