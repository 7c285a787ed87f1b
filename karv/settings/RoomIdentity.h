// What a room's game shows of itself besides the room: its window's title, the room's name on the
// title screen, the identifier the stores know it by, the folder of its saved game, the domain of its
// advertising errors, its house cards and its drawing effects. The room's library declares it once:
//
//   Karv::RoomIdentity PaintIdentity() {
//     Karv::RoomIdentity identity{
//         .windowTitle = "Paint Escape", .titleName = "PAINT ROOM", .applicationIdentifier = "com.karv.paintroom"};
//     identity.registerMaterials = RegisterPaintFadeMaterial;
//     return identity;
//   }
//   const Karv::RoomIdentityRegistration identity(PaintIdentity);
//
// The game reads it before it opens the saved game. A room states only what differs from the
// framework's: everything else has its value here.
#pragma once

#include <functional>
#include <string>

#include "engine/ads/HouseCardTexts.h"

namespace Engine {
class MaterialRegistry;
}

namespace Karv {

struct RoomIdentity {
  // The maker's house cards: every room's, unless it says otherwise.
  static Engine::HouseCardTexts MakerHouseCards();

  // The game's name on its window: "Paint Escape".
  std::string windowTitle;
  // The room's name on the title screen, under the "escape game" line: "PAINT ROOM".
  std::string titleName;
  // The application's identifier in the stores: "com.karv.paintroom".
  std::string applicationIdentifier;
  // The saved game's folder below the user's data folder. Empty: the game executable's name, which
  // the build makes of the room's (paint_escape), so that two rooms never share a saved game.
  std::string dataFolder{};
  // The domain of the advertising errors.
  std::string adErrorDomain = "com.karv.ads";
  // What the ads stand-in's house cards say.
  Engine::HouseCardTexts houseCards = MakerHouseCards();
  // Adds the room's drawing effects to a renderer's registry (none when empty).
  std::function<void(Engine::MaterialRegistry&)> registerMaterials{};

  // What keeps a game from starting on it, one "field: why" line each; "" when nothing does.
  std::string Problems() const;
  // The identifier to the device, the error domain and the card texts to the ads stand-in.
  void HandToPlatform() const;
  // The folder of the saved game of the executable named `executable`.
  std::string DataFolderFor(const std::string& executable) const;

  // The identity the room's library registered; nullptr when none did. Made on the first call.
  static const RoomIdentity* Registered();
};

// The room's registration, made by a static initialiser in the room's library (see above). A build
// registers one room; a second registration replaces the first.
class RoomIdentityRegistration {
 public:
  explicit RoomIdentityRegistration(std::function<RoomIdentity()> describe);
};

}  // namespace Karv
