// An app-open advertisement: loaded on request, shown only while fresh (under 4 hours since it
// loaded) and never twice at once; after each show or failed show the next one is loaded. Nothing in
// this room starts it.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/ads/FullScreenAd.h"
#include "engine/core/Fields.h"
#include "karv/base/SingletonBehaviour.h"

namespace Karv {

class AppOpenAdManager : public SingletonBehaviour<AppOpenAdManager> {
 public:
  static constexpr std::chrono::hours MAX_AD_AGE{4};

  std::string androidAdUnitId, iosAdUnitId;
  std::string adUnitId;

  void DescribeFields(Engine::Fields& fields) override;
  void OnDestroy() override;

  void StartLoading();
  void LoadAd();
  // An advertisement is held and it loaded less than MAX_AD_AGE ago (device UTC clock).
  bool IsAdAvailable() const;
  void ShowAdIfAvailable();

  bool IsShowingAd() const { return isShowingAd; }

 private:
  void DropAd();

  std::shared_ptr<Engine::AppOpenAd> ad;
  bool isShowingAd = false;
  std::chrono::system_clock::time_point loadTime;
};

}  // namespace Karv
