// The device of a browser page: the language the browser prefers, addresses opened in a new tab
// (never in the game's own), the browser's idea of being online, and no quitting (a page is left
// by the player, not by the game).
#pragma once

#include "engine/device/Device.h"

namespace Engine {

class BrowserDevice : public IDevice {
 public:
  explicit BrowserDevice(std::string applicationIdentifier = "")
      : applicationIdentifier(std::move(applicationIdentifier)) {}
  std::string SystemLanguage() const override;
  std::string ApplicationIdentifier() const override { return applicationIdentifier; }
  bool OpenUrl(const std::string& url) override;
  void Quit() override { Device::RequestQuit(); }
  bool IsNetworkReachable() const override;
  std::chrono::system_clock::time_point UtcNow() const override { return std::chrono::system_clock::now(); }
  void SetApplicationIdentifier(std::string value) { applicationIdentifier = std::move(value); }

 private:
  std::string applicationIdentifier;
};

}  // namespace Engine
