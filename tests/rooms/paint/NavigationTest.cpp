// The room's navigation as the scene builds it: every button of every face leads to a face of the
// room (or back to the previous one), and none is a dead end; the close-ups lead back where the
// room's face table says.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/SceneObject.h"
#include "karv/room/RoomFace.h"
#include "karv/room/RoomView.h"
#include "rooms/paint/content/Enums.h"
#include "tests/rooms/paint/PaintRoom.h"

namespace {

using namespace Paint;

// Loads the room scene and checks the navigation targets stored on its face components, without
// tapping a button. Faces are looked up by their enum name under the room view, so the enum and
// the scene's object names have to agree. One test walks the enum for missing or unknown targets,
// the other compares the close-ups with a fixed table.
const std::string ROOM_VIEW = "Canvas/Stage/RoomView/";

// Null means that either the object or its RoomFace component is missing; callers assert on it
// before reading a target.
Karv::RoomFace* FaceOf(Faces face) {
  Engine::SceneObject* object = Engine::Headless::Find(ROOM_VIEW + Karv::NameOf(face));
  return object ? object->GetComponent<Karv::RoomFace>() : nullptr;
}

class PaintNavigation : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(PaintTest::LoadRoomScene(stage)); }
  PaintTest::GameAssets assets;
  Engine::Headless stage;
};

TEST_F(PaintNavigation, EveryButtonLeadsToAFaceAndNoFaceIsADeadEnd) {
  const auto names = Karv::NamesOf<Faces>();
  std::set<std::string> faces(names.begin(), names.end());
  // The previous face is a target without being a face of the room, so it is added to the accepted
  // names by hand.
  faces.insert(Karv::NameOf(Karv::PrimitiveFaces::PreviousFace));
  // Relies on the enum running without gaps from 0 to DoorPanel. A face added after DoorPanel is
  // not visited until this bound is moved.
  for (int f = 0; f <= static_cast<int>(Faces::DoorPanel); ++f) {
    const Faces face = static_cast<Faces>(f);
    SCOPED_TRACE(Karv::NameOf(face));
    Karv::RoomFace* room = FaceOf(face);
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->left.HasValue() || room->right.HasValue() || room->back.HasValue()) << "a dead end";
    EXPECT_FALSE(room->up.HasValue());
    // Empty targets are skipped here, since a face need not have all three; the check above
    // already asks for at least one.
    for (const Karv::FaceTarget* target : {&room->left, &room->right, &room->back})
      if (target->HasValue()) {
        EXPECT_EQ(faces.count(target->Text()), 1u) << target->Text();
      }
  }
}

TEST_F(PaintNavigation, CloseUpsLeadBackAsTheFaceTableSays) {
  const std::string previous = Karv::NameOf(Karv::PrimitiveFaces::PreviousFace);
  // The rows with the previous face are close-ups with no fixed way back: the colour panel, for
  // example, opens from the door and from the exit wall. A new close-up needs its own row to be
  // checked here.
  const std::pair<Faces, std::string> table[] = {
      {Faces::DeskZoom, "Desk"},           {Faces::SubRoomLightBlue, "Door"},  {Faces::SubRoomOrange, "Door"},
      {Faces::SubRoomYellow, "Door"},      {Faces::SubRoomGreen, "Door"},      {Faces::SubRoomBlue, "Door"},
      {Faces::ColorSampleInput, "Closet"}, {Faces::ClosetOpened, "Closet"},    {Faces::WaterVessel, "ClosetOpened"},
      {Faces::Tablet, "SubRoomLightBlue"}, {Faces::BoxShelf, "Shelf"},         {Faces::BrushStand, previous},
      {Faces::ColorPanel, previous},       {Faces::LightSwitch, "Door"},       {Faces::DeskStencil, "DeskZoom"},
      {Faces::DeskSpray, "DeskStencil"},   {Faces::WallPictogram, "WallExit"}, {Faces::DoorPanel, previous},
  };
  for (const auto& [face, back] : table) {
    SCOPED_TRACE(Karv::NameOf(face));
    Karv::RoomFace* room = FaceOf(face);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->back.Text(), back);
    EXPECT_FALSE(room->left.HasValue());
    EXPECT_FALSE(room->right.HasValue());
  }
}

}  // namespace
