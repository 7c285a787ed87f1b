// The room's texts as the game reads them: every message in both languages, found through the
// manager set of the room scene; the sounds the room names; and hints that cover the whole game.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "karv/hints/Hint.h"
#include "karv/state/RoomModel.h"
#include "karv/room/RoomZoomFace.h"
#include "karv/settings/GameSettings.h"
#include "karv/services/TextAssetManager.h"
#include "rooms/paint/Configuration.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/Sounds.h"
#include "tests/rooms/paint/PaintRoom.h"

namespace {

using namespace Paint;

// The room's messages, grouped as the room uses them.
const std::vector<std::string> ROOM_KEYS = {"first",
                                            "locked1",
                                            "locked2",
                                            "sub_room_white.hint",
                                            "fluorescent_hint",
                                            "subroom.painted",
                                            "door.paint",
                                            "door.light_off",
                                            "door.light_hint",
                                            "door.wall_pictogram",
                                            "door.pictogram_painted",
                                            "door.opened",
                                            "water_vessel.vessel",
                                            "water_vessel.washed",
                                            "water_vessel.red_water_hint",
                                            "water_vessel.red_water_note",
                                            "water_vessel.blue_water_hint",
                                            "water_vessel.blue_water_note",
                                            "desk.air_conditioner_on",
                                            "desk.air_conditioner_high",
                                            "desk.air_conditioner_middle",
                                            "desk.air_conditioner_low",
                                            "desk_stencil.reset",
                                            "desk_stencil.spray",
                                            "desk_stencil.select_rotation",
                                            "desk.spray",
                                            "desk_spray.screw",
                                            "desk_drawer.key_stained",
                                            "tablet.circles",
                                            "tablet.no_response",
                                            "tablet.draw",
                                            "light_switch.none",
                                            "light_switch.put",
                                            "wall_pictogram.screw",
                                            "get.item.palette",
                                            "get.item.red_paint",
                                            "get.item.color_sample",
                                            "get.item.paint_tube",
                                            "get.item.battery",
                                            "get.item.temperature_paint",
                                            "get.item.tablet_pen",
                                            "get.item.light_switch",
                                            "get.item.blue_paint",
                                            "get.item.yellow_paint",
                                            "get.item.green_paint",
                                            "get.item.brush_hint",
                                            "get.item.drawer_key_stained",
                                            "get.item.stencil",
                                            "get.item.stencil_hint",
                                            "get.item.crayon_box",
                                            "get.item.crayons",
                                            "get.item.screwdriver",
                                            "get.item.white_spray",
                                            "get.item.pictogram_stencil",
                                            "zoom.item.palette",
                                            "zoom.item.red_paint",
                                            "zoom.item.color_sample",
                                            "zoom.item.color_sample.hint",
                                            "zoom.item.palette_washed",
                                            "zoom.item.paint_tube",
                                            "zoom.item.paint_tube_squeeze",
                                            "zoom.item.battery",
                                            "zoom.item.temperature_paint",
                                            "zoom.item.temperature_paint.touch",
                                            "zoom.item.temperature_paint.high",
                                            "zoom.item.remote",
                                            "zoom.item.remote.no_battery",
                                            "zoom.item.remote.one_battery",
                                            "zoom.item.remote.put_battery",
                                            "zoom.item.tablet_pen",
                                            "zoom.item.tablet_pen.button",
                                            "zoom.item.light_switch",
                                            "zoom.item.blue_paint",
                                            "zoom.item.yellow_paint",
                                            "zoom.item.green_paint",
                                            "zoom.item.brush_hint",
                                            "zoom.item.drawer_key_stained",
                                            "zoom.item.drawer_key",
                                            "zoom.item.stencil",
                                            "zoom.item.stencil_hint",
                                            "zoom.item.crayon_box",
                                            "zoom.item.crayon_box.empty",
                                            "zoom.item.crayon_box.put",
                                            "zoom.item.crayon_box.rotate",
                                            "zoom.item.crayons",
                                            "zoom.item.screwdriver",
                                            "zoom.item.white_spray",
                                            "zoom.item.pictogram_stencil"};

// The room's messages are MessageKey's constants; besides them the asset holds only the messages of
// the generic close-up faces, which their scenes name.
TEST(PaintTexts, MessageKeysAreTheRoomsMessagesAndThoseItsZoomFacesName) {
  // The list's length is fixed so that a key lost from or added to it by mistake is reported here,
  // before the comparisons below become hard to read. A new message of the room has to be added to
  // the list and to this number.
  ASSERT_EQ(ROOM_KEYS.size(), 88u);
  const std::set<std::string> room(ROOM_KEYS.begin(), ROOM_KEYS.end());
  // Keys that the asset has beyond the room's list. They are not accepted as they are: the end of
  // the test compares them with the keys that two zoom faces of the scene really name.
  std::set<std::string> extra;
  for (const char* key : MessageKey::ALL)
    if (!room.count(key)) extra.insert(key);
  // A vector, not a set, because order and repeats matter. Once the extra keys are removed, what
  // is left must equal ROOM_KEYS entry by entry: a key missing from ALL leaves 87 entries, one
  // listed twice leaves 89, and two exchanged keys keep the length at 88 but still fail.
  std::vector<std::string> keys(std::begin(MessageKey::ALL), std::end(MessageKey::ALL));
  std::erase_if(keys, [&](const std::string& key) { return extra.count(key) > 0; });
  EXPECT_EQ(keys, ROOM_KEYS) << "every message of the room, once, in the asset's order";
  // Two samples of how a constant's name follows from its key, with the dots turned into
  // underscores. STREQ compares the characters; comparing the pointers would say nothing about the
  // text.
  EXPECT_STREQ(MessageKey::sub_room_white_hint, "sub_room_white.hint");
  EXPECT_STREQ(MessageKey::zoom_item_color_sample_hint, "zoom.item.color_sample.hint");

  // The rest needs the real scene, since the zoom faces get their keys from it and not from the
  // code.
  PaintTest::GameAssets assets;
  Engine::Headless stage;
  ASSERT_TRUE(PaintTest::LoadRoomScene(stage));
  // The keys found on the two faces. A face that is missing, has no RoomZoomFace or has an empty
  // key adds nothing, so an extra key that neither face names fails the comparison at the end.
  std::set<std::string> named;
  for (Faces face : {Faces::Bucket, Faces::BrushStand})
    if (Engine::SceneObject* object = Engine::Headless::Find("Canvas/Stage/RoomView/" + Karv::NameOf(face)))
      if (auto* zoom = object->GetComponent<Karv::RoomZoomFace>(); zoom && !zoom->messageKey.empty())
        named.insert(zoom->messageKey);
  // The sets must match both ways: a key in the asset that no zoom face names is left over, and a
  // key that a face names but the asset's extras lack has no text of its own there.
  EXPECT_EQ(extra, named);
}

TEST(PaintTexts, EveryItemDescriptionAndPickupHasItsMessage) {
  // Only the configuration is built here; no scene is loaded. The keys are in a set, so the count
  // is 1 for a known key and 0 for one without a message, and the failure names the item
  // concerned.
  const std::set<std::string> keys(std::begin(MessageKey::ALL), std::end(MessageKey::ALL));
  // Named or made from the item's name: a close-up's base answers a tap with it, gadget or not.
  for (const Karv::ItemData& item : MakeRoomConfiguration().itemData)
    EXPECT_EQ(keys.count(item.descriptionKey), 1u) << item.name;
}

TEST(PaintTexts, TheRoomSceneFindsEveryMessageInBothLanguages) {
  PaintTest::GameAssets assets;
  Engine::Headless stage;
  // Capturing begins before the scene is loaded, so that errors while the text assets are read are
  // seen by the checks at the end and not just those from looking messages up.
  Engine::LogCapture log;
  ASSERT_TRUE(PaintTest::LoadRoomScene(stage));
  // The language is a global setting that other tests in the same process would inherit, so it is
  // kept here and put back after the loops. Between the two there are only EXPECT checks, which do
  // not leave the test; an ASSERT in the loops could skip the restoring.
  const Karv::LanguageType before = Karv::GameSettings::language;
  std::map<std::string, std::string> japanese;
  // Japanese has to come first, because the English round compares with the texts stored by it. In
  // the other order the map would hand out empty strings, and the check for different texts would
  // pass for any English text that is not empty.
  for (Karv::LanguageType language : {Karv::LanguageType::Ja, Karv::LanguageType::En}) {
    Karv::GameSettings::language = language;
    for (const char* key : MessageKey::ALL) {
      // The manager is asked again after the language is changed, with the scene still loaded, so
      // this also checks that a lookup follows the setting without a reload.
      const std::string text = Karv::TextAssetManager::GetMessage(key);
      EXPECT_FALSE(text.empty()) << key;
      if (language == Karv::LanguageType::Ja) {
        japanese[key] = text;
      } else {
        // Equal texts are taken as a message left untranslated, so even a short message has to
        // differ between the two languages.
        EXPECT_NE(text, japanese[key]) << key << ": the same text in both languages";
        // The pattern is two characters, a backslash and the letter n, not a line break. Finding
        // it would mean that an escape from the asset reached the player unconverted. Real line
        // breaks are allowed.
        EXPECT_EQ(text.find("\\n"), std::string::npos) << key;
      }
    }
  }
  Karv::GameSettings::language = before;
  // Both checks look for words from the log's error messages, so if those messages are reworded
  // the strings here have to follow, or the checks no longer find anything.
  EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "unknown message key"));
  EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "text asset"));
}

TEST(PaintTexts, EverySoundTheRoomPlaysIsAClipOfTheGame) {
  // The twenty names are written out rather than taken from Sounds, so that dropping a constant is
  // noticed. The comparison goes one way: each name here must be a constant and have a .wav file
  // of the same spelling, while a constant missing from this list is not reported.
  const std::vector<std::string> room = {
      "Accept",  "AirConditioner", "Card",      "Click", "Drawer",   "EntranceDoor", "Get",
      "OpenBox", "OpenCover",      "PaintDoor", "Put",   "PutHeavy", "PutLight",     "Remote",
      "Screw",   "Spray",          "Switch",    "Tube",  "Unlock",   "Water"};
  const std::set<std::string> sounds(std::begin(Sounds::ALL), std::end(Sounds::ALL));
  for (const std::string& name : room) {
    EXPECT_EQ(sounds.count(name), 1u) << name;
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(GAME_ASSETS_DIR) + "/sounds/" + name + ".wav")) << name;
  }
  // A sample that a constant's value is its own name, which is also the file's name without its
  // extension.
  EXPECT_STREQ(Sounds::PaintDoor, "PaintDoor");
}

// The test has two halves. The first reads the hints file as data and checks the entries' names,
// texts and conditions. The second plays the flags in order on the room's model and asks the real
// hint window, so it covers the choice between entries, which the file alone cannot show.
TEST(PaintHints, TheHintWindowHasTheNextStepAtEveryStepFromTheFirstTapToTheEscape) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((std::string(GAME_ASSETS_DIR) + "/texts/hints.xml").c_str()));
  // The nodes are collected from any depth of the file. They are handles into the document, so doc
  // has to stay alive while they are used.
  std::vector<pugi::xml_node> hints;
  for (const pugi::xpath_node& n : doc.select_nodes("//hint")) hints.push_back(n.node());
  // Without this, a file with no entries would get through the loop below with nothing checked.
  ASSERT_FALSE(hints.empty());

  const auto flags = Karv::NamesOf<Flags>();
  const std::set<std::string> flagSet(flags.begin(), flags.end());
  // The values besides flags that a condition may refer to. A hint that uses another one needs its
  // name added here.
  const std::set<std::string> customs{"AirConditionerTemperature", "DoorPaintState"};
  std::set<std::string> covered;
  for (const pugi::xml_node& hint : hints) {
    const std::string name = hint.attribute("name").value();
    SCOPED_TRACE(name);
    EXPECT_EQ(flagSet.count(name), 1u) << "not a flag of the room";
    // Several entries may carry the same flag, for instance with different conditions. The set
    // merges them, so the comparison after the loop asks for at least one entry per flag, not
    // exactly one.
    covered.insert(name);
    // Four texts per entry: title and content, in Japanese and in English. In pugixml a missing
    // child reads as an empty string, so an element left out fails in the same way as an empty
    // one.
    for (const char* part : {"title", "content"})
      for (const char* language : {"ja", "en"})
        EXPECT_STRNE(hint.child(part).child_value(language), "") << part << " " << language;
    // The condition is optional: if any part of the chain is missing, pugixml returns an empty
    // node, which counts as false, and the entry is passed over.
    if (pugi::xml_node neq = hint.child("condition").child("neq")) {
      EXPECT_EQ(customs.count(neq.attribute("key").value()), 1u);
      const std::string value = neq.attribute("value").value();
      // Only plain digits are accepted: "2" passes, while "-1" and "HIGH" fail. The check for an
      // empty value is needed because all_of is true for an empty range.
      EXPECT_TRUE(!value.empty() && std::all_of(value.begin(), value.end(), ::isdigit)) << value;
    }
  }
  // Every flag is some entry's, so no step of any order of play is left without a hint.
  EXPECT_EQ(covered, flagSet);

  // The solution path, with the temperature at each of its settings along the way.
  const std::vector<Flags> path = {Flags::First,
                                   Flags::GetItemPalette,
                                   Flags::BucketInputUnlocked,
                                   Flags::GetItemRedPaint,
                                   Flags::DoorPaintedRed,
                                   Flags::GradationInputUnlocked,
                                   Flags::GetItemColorSample,
                                   Flags::ColorSampleInputUnlocked,
                                   Flags::GetItemPaletteWashed,
                                   Flags::ColorWaterInput1Unlocked,
                                   Flags::GetItemPaintTube,
                                   Flags::PaletteInputUnlocked,
                                   Flags::GetItemTemperaturePaint,
                                   Flags::PaintTubeHintShown,
                                   Flags::PaintTubeInputUnlocked,
                                   Flags::GetItemBatteryCloset,
                                   Flags::DoorPaintedTemperature,
                                   Flags::HistoryInputUnlocked,
                                   Flags::GetItemBatteryBoxShelf,
                                   Flags::PutBatteries,
                                   Flags::AirConditionerPowerOn,
                                   Flags::GetItemBrushHint,
                                   Flags::BrushInputUnlocked,
                                   Flags::GetItemDrawerKeyStained,
                                   Flags::GetItemTabletPen,
                                   Flags::TabletPenInputUnlocked,
                                   Flags::GetItemLightSwitch,
                                   Flags::PutItemLightSwitch,
                                   Flags::FluorescenceInputUnlocked,
                                   Flags::GetItemBluePaint,
                                   Flags::DoorPaintedBlue,
                                   Flags::PictogramInputUnlocked,
                                   Flags::GetItemYellowPaint,
                                   Flags::DoorPaintedYellow,
                                   Flags::GetItemCrayonBox,
                                   Flags::GetItemGreenPaint,
                                   Flags::GetItemDrawerKey,
                                   Flags::DeskDrawerRightUnlocked,
                                   Flags::GetItemStencil,
                                   Flags::ColorWaterInput2Unlocked,
                                   Flags::GetItemStencilHint,
                                   Flags::StencilHintShown,
                                   Flags::StencilInputUnlocked,
                                   Flags::GetItemCrayons,
                                   Flags::PutItemCrayons,
                                   Flags::DoorPaintedGreen,
                                   Flags::CrayonInputUnlocked,
                                   Flags::GetItemScrewdriver,
                                   Flags::GetItemWhiteSpray,
                                   Flags::GetItemPictogramStencil,
                                   Flags::DoorPaintedPictogram,
                                   Flags::DoorOpened};
  // The path has to take in all the flags, or the walk would end with steps still open. The size
  // alone does not rule out one flag listed twice in place of another; the walk shows that, as the
  // window would then have to offer a step already taken.
  ASSERT_EQ(path.size(), flags.size());

  // The room's own hint window chooses, on the room's model, as the flags are set one by one.
  PaintTest::GameAssets assets;
  Engine::Headless stage;
  // In place before the scene is loaded, so that errors from reading the hints count as well.
  Engine::LogCapture log;
  ASSERT_TRUE(PaintTest::LoadRoomScene(stage));
  Karv::RoomModel* model = PaintTest::LoadedModel();
  ASSERT_NE(model, nullptr);
  Engine::SceneObject* canvas = Engine::Headless::Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  // The window is found through the canvas and asked directly. It is never opened here, so the
  // test covers what it chooses and not how it shows it.
  Karv::Hint* window = canvas->GetComponentInChildren<Karv::Hint>(true);
  ASSERT_NE(window, nullptr);
  // The hint is checked before its flag is set: with nothing played it must be First's, once First
  // is set it must be GetItemPalette's, and so on. A hint that lags behind or runs ahead therefore
  // fails at the step where it happens.
  for (Flags next : path) {
    // Hints may depend on the air conditioner, so each step is tried at all three settings. The
    // hint's text may vary with the temperature, but its name must stay that of the next step.
    for (int temperature :
         {AirConditionerTemperature::LOW, AirConditionerTemperature::MIDDLE, AirConditionerTemperature::HIGH}) {
      model->SetCustom(CustomFlags::AirConditionerTemperature, temperature);
      // The hint is about the next step, not one already done or one further on.
      EXPECT_EQ(window->GetHint().name, Karv::NameOf(next)) << "at temperature " << temperature;
    }
    // Set only after the three temperatures have been tried; any earlier, and the window would
    // already be choosing the hint for the following step.
    model->SetFlag(next);
  }
  // With all flags set there is no next step, and the window must say so with an empty hint rather
  // than repeat the last one. The temperature is still HIGH here, from the last round of the loop.
  EXPECT_TRUE(window->GetHint().Empty());
  EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "hint"));
}

}  // namespace
