// The paint room's tables for the content check (paint_escape --check-content): its message keys,
// its object-path tables, its faces and its code locks, all as generated from its assets.
#include <iterator>

#include "karv/check/ContentCheck.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"

namespace Paint {

namespace {

Karv::ContentCheckRoom PaintContent() {
  Karv::ContentCheckRoom room;
  room.messageKeys.assign(std::begin(MessageKey::ALL), std::end(MessageKey::ALL));
#define PAINT_TABLE(Table) KARV_OBJECT_PATHS(Table),
  room.objectPathTables = {OBJECT_PATH_TABLES(PAINT_TABLE)};
#undef PAINT_TABLE
  room.faces = Karv::NamesOf(Faces::Door, Faces::DoorPanel);
  room.inputViews = Karv::NamesOf(InputViews::BucketInput, InputViews::CrayonInput);
  return room;
}

const Karv::ContentCheckRegistration registration(PaintContent);

}  // namespace

}  // namespace Paint
