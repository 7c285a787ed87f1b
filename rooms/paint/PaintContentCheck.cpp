// The paint room's tables for the content check (paint_escape --check-content): its message keys,
// its object-path tables, its faces and its code locks, all as generated from its assets.
#include "karv/check/ContentCheck.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"

namespace Paint {

namespace {

Karv::ContentCheckRoom PaintContent() {
  Karv::ContentCheckRoom room;
  room.messageKeys = Karv::ContentCheckRoom::Keys(MessageKey::ALL);
  room.objectPathTables = KARV_ALL_OBJECT_PATHS;
  room.faces = Karv::NamesOf<Faces>();
  room.inputViews = Karv::NamesOf<InputViews>();
  return room;
}

const Karv::ContentCheckRegistration registration(PaintContent);

}  // namespace

}  // namespace Paint
