// What the paint room's game shows of itself besides the room: its name, the identifier the stores
// know it by, the painter's studio on the card a returning player sees, and its paint.
#include "karv/settings/RoomIdentity.h"
#include "rooms/paint/gadgets/PaintFadeMaterial.h"

namespace Paint {

namespace {

Karv::RoomIdentity PaintIdentity() {
  Karv::RoomIdentity identity{
      .windowTitle = "Paint Escape", .titleName = "PAINT ROOM", .applicationIdentifier = "com.karv.paintroom"};
  identity.houseCards.appOpenBody = {"画家のアトリエが\nあなたを待っています。",
                                     "The painter's studio\nis waiting for you."};
  identity.registerMaterials = RegisterPaintFadeMaterial;
  return identity;
}

const Karv::RoomIdentityRegistration registration(PaintIdentity);

}  // namespace

}  // namespace Paint
