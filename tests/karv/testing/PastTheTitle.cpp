/*
 * Prepares a run that skips the title screen by setting the device's language, saving consent and
 * holding back the ads service.
 */
#include "tests/karv/testing/PastTheTitle.h"

#include <memory>

#include "engine/ads/AdsStandIn.h"
#include "engine/device/Device.h"
#include "karv/settings/PrefsManager.h"

namespace KarvTest {

void PassTheTitle(const std::string& language) {
  auto device = std::make_unique<Engine::RecordingDevice>();
  device->language = language;
  // The language is set before this move, which leaves `device` empty.
  Engine::Device::Set(std::move(device));
  Karv::PrefsManager::SavePolicyAccepted();
  constexpr double NEVER = 1e9;
  Engine::AdsStandIn::SetInitializeDelay(NEVER);
}

}  // namespace KarvTest
