/*
 * Keeps the description of the room a build is made for and hands its parts to the device and
 * advertisement layers. A registration stores a function; the first Registered call runs it, and
 * later calls answer the same object. HandToPlatform does not consult Problems, so a caller who
 * wants the values checked must ask first.
 */
#include "karv/settings/RoomIdentity.h"

#include <cctype>
#include <memory>
#include <optional>
#include <utility>

#include "engine/ads/AdsStandIn.h"
#include "engine/device/Device.h"
#ifdef __EMSCRIPTEN__
#include "engine/device/web/BrowserDevice.h"
#endif

namespace Karv {

namespace {

// A function-local static exists from its first use, so a registration object at namespace scope
// elsewhere can fill it whatever the order of static initialisation.
std::function<RoomIdentity()>& Describe() {
  static std::function<RoomIdentity()> describe;
  return describe;
}

// Made once from the registration: the identity is the build's, not state of a run.
std::optional<RoomIdentity>& Made() {
  static std::optional<RoomIdentity> identity;
  return identity;
}

// "a.room-1" passes; ".room" and "room." do not. The cast matters because std::isalnum is
// undefined for negative char values.
bool IsStoreIdentifier(const std::string& text) {
  if (text.empty() || text.front() == '.' || text.back() == '.') return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
  return true;
}

// Empty text passes too: an empty dataFolder is allowed, as DataFolderFor then answers the
// executable's name.
bool IsFolderName(const std::string& text) {
  return text != "." && text != ".." && text.find_first_of("/\\") == std::string::npos;
}

}  // namespace

Engine::HouseCardTexts RoomIdentity::MakerHouseCards() {
  Engine::HouseCardTexts texts;
  texts.banner = {"脱出ゲーム、新しい部屋を制作中！", "New escape rooms on the way!"};
  texts.interstitialTitle = {"カーヴの脱出ゲーム", "Karv Escape Games"};
  texts.interstitialBody = {"新しい部屋を制作中です。\nお楽しみに！", "New rooms are on their way.\nStay tuned!"};
  texts.rewardedBody = {"カーヴの脱出ゲームは\nみなさんの応援で作られています。",
                        "Karv escape games are made\nwith your support."};
  return texts;
}

// An empty answer means nothing was found; otherwise there is one line per problem, without a
// trailing line break.
std::string RoomIdentity::Problems() const {
  std::string problems;
  auto add = [&problems](const std::string& line) { problems += (problems.empty() ? "" : "\n") + line; };
  if (windowTitle.empty()) add("windowTitle: not given (the game's name on its window)");
  if (titleName.empty()) add("titleName: not given (the room's name on the title screen)");
  if (applicationIdentifier.empty())
    add("applicationIdentifier: not given (the identifier the stores know the game by)");
  else if (!IsStoreIdentifier(applicationIdentifier))
    add("applicationIdentifier: \"" + applicationIdentifier +
        "\" is no store identifier (letters, digits, '.', '_', '-')");
  if (!dataFolder.empty() && !IsFolderName(dataFolder))
    add("dataFolder: \"" + dataFolder + "\" is not the name of one folder");
  return problems;
}

void RoomIdentity::HandToPlatform() const {
#ifdef __EMSCRIPTEN__
  Engine::Device::Set(std::make_unique<Engine::BrowserDevice>(applicationIdentifier));
#else
  Engine::Device::Set(std::make_unique<Engine::SystemDevice>(applicationIdentifier));
#endif
  Engine::AdsStandIn::SetErrorDomain(adErrorDomain);
  Engine::AdsStandIn::SetCardTexts(houseCards);
}

std::string RoomIdentity::DataFolderFor(const std::string& executable) const {
  return dataFolder.empty() ? executable : dataFolder;
}

// nullptr when nothing was registered; the test of Describe() matters because calling an empty
// std::function throws.
const RoomIdentity* RoomIdentity::Registered() {
  if (!Made() && Describe()) Made() = Describe()();
  return Made() ? &*Made() : nullptr;
}

// The latest registration wins. Dropping the identity already made lets the next Registered call
// run the new function, and ends the life of the object earlier pointers lead to.
RoomIdentityRegistration::RoomIdentityRegistration(std::function<RoomIdentity()> describe) {
  Describe() = std::move(describe);
  Made().reset();
}

}  // namespace Karv
