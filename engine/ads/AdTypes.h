// Value types of the advertising service: requests, sizes, positions, rewards, errors and the small
// multicast event the advertisements raise. The service itself is a local stand-in (AdsStandIn.h).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// The four kinds of advertisement, for the stand-in's switches and counters.
enum class AdKind { Banner, Interstitial, Rewarded, AppOpen };
const char* AdKindName(AdKind kind);

// A request for one advertisement. No targeting: the game only ever sends the default one.
struct AdRequest {
  std::vector<std::string> keywords;
};

enum class AdPosition { Top, Bottom };

// A banner size in density-independent units (dp). Pixels are dp times the screen density
// (AdsStandIn::ScreenDensity(), by default the screen width over 360: a phone is 360 dp wide).
struct AdSize {
  int width = 320;
  int height = 50;
  // Passed as a width: the full width of the screen.
  static constexpr int FULL_WIDTH = -1;

  static AdSize Banner() { return {320, 50}; }
  // The anchored adaptive banner for portrait screens at `width` dp (FULL_WIDTH: the screen's
  // width): width × 50 / 320 rounded, kept between 50 and 90 dp high.
  static AdSize GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(int width);

  bool operator==(const AdSize&) const = default;
};

// What the player earned by watching a rewarded advertisement.
struct Reward {
  std::string Type = "hint";
  double Amount = 1;
};

// The state of the service after initialisation, per adapter (the stand-in has one).
struct InitializationStatus {
  std::map<std::string, bool> adapterReady;
  bool IsReady() const;
};

// An error of the service: a code (the ERROR_CODE_ constants) and a message for the log.
class AdError {
 public:
  static constexpr int ERROR_CODE_INTERNAL_ERROR = 0;
  static constexpr int ERROR_CODE_INVALID_REQUEST = 1;
  static constexpr int ERROR_CODE_NETWORK_ERROR = 2;
  static constexpr int ERROR_CODE_NO_FILL = 3;
  // Showing: the advertisement was shown before (each is shown once).
  static constexpr int ERROR_CODE_AD_REUSED = 4;
  // Showing: the advertisement was destroyed.
  static constexpr int ERROR_CODE_AD_NOT_READY = 5;
  // Showing: another full-screen advertisement is on screen.
  static constexpr int ERROR_CODE_ANOTHER_AD_SHOWING = 6;

  AdError() = default;
  // The domain names the service that raised it (AdsStandIn::ErrorDomain() for the stand-in's).
  AdError(int code, std::string message, std::string domain)
      : code(code), message(std::move(message)), domain(std::move(domain)) {}

  int GetCode() const { return code; }
  const std::string& GetMessage() const { return message; }
  const std::string& GetDomain() const { return domain; }
  // "Code: 3, Message: No fill."
  std::string ToString() const;

 private:
  int code = ERROR_CODE_INTERNAL_ERROR;
  std::string message;
  std::string domain;
};

// An error of a load request.
class LoadAdError : public AdError {
 public:
  using AdError::AdError;
  LoadAdError() = default;
  explicit LoadAdError(const AdError& error) : AdError(error) {}
};

// A list of handlers called in order of subscription. A handler may subscribe further handlers or
// drop the advertisement that raised the event: the handlers present when it was raised all run.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;
  void Add(Handler handler) { handlers.push_back(std::move(handler)); }
  AdEvent& operator+=(Handler handler) {
    Add(std::move(handler));
    return *this;
  }
  void Clear() { handlers.clear(); }
  int Count() const { return static_cast<int>(handlers.size()); }
  void Invoke(Args... args) const {
    auto current = handlers;
    for (auto& h : current)
      if (h) h(args...);
  }

 private:
  std::vector<Handler> handlers;
};

}  // namespace Engine
