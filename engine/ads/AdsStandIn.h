// The local stand-in for a mobile ads service: it serves our own house cards instead of
// advertisements, on the frame loop's clock, and has switches that make loads or shows fail with a
// given error or take a given time, so the game's handling of each outcome can be tested.
//
// Completions and load events never arrive during the call that asked for them: they run from the
// Update of the stand-in's host object (in World::OverlayScene()) on a later frame, once the
// real-time clock has reached their delay. Cards are roots of the overlay scene, drawn over every
// scene; full-screen cards come after the banners.
#pragma once

#include <functional>
#include <string>

#include "engine/ads/AdTypes.h"
#include "engine/ads/HouseCardTexts.h"

namespace Engine {

class SceneObject;

class AdsStandIn {
 public:
  // Loads of `kind` fail with this error: the next `times` loads, or every load until cleared
  // (times < 0).
  static void SetLoadFailure(AdKind kind, int code, const std::string& message, int times = -1);
  static void ClearLoadFailure(AdKind kind);
  // Loads of `kind` complete `seconds` (real time) after they were asked for (default 0: the next
  // frame).
  static void SetLoadDelay(AdKind kind, double seconds);
  // Shows of `kind` fail with this error (the failed-to-show event, on a later frame).
  static void SetShowFailure(AdKind kind, int code, const std::string& message, int times = -1);
  static void ClearShowFailure(AdKind kind);
  // Seconds the rewarded card counts down before granting its reward (default 5).
  static void SetRewardCountdown(double seconds);
  static double RewardCountdown();
  static void SetReward(const Reward& reward);
  static const Reward& GetReward();
  // Seconds MobileAds::Initialize takes (default 0: the next frame).
  static void SetInitializeDelay(double seconds);
  // When on (the default), loads fail with a network error while the device reports no network,
  // as they would on a phone.
  static void SetFollowNetwork(bool value);

  // Language of the cards: "ja" (also "ja_JP", "ja-JP") or English for any other code. Until set,
  // the device's. Cards on screen change at once.
  static void SetLanguage(const std::string& code);
  static bool Japanese();

  // What the cards say (until set, the platform's plain texts). Cards on screen change at once.
  static void SetCardTexts(const HouseCardTexts& texts);
  static const HouseCardTexts& CardTexts();
  // The text in the cards' language.
  static const std::string& Pick(const CardText& text);

  // The domain of the errors the stand-in raises: the game's (until set, a plain "ads.stand-in").
  static void SetErrorDomain(const std::string& domain);
  static const std::string& ErrorDomain();
  static AdError Error(int code, const std::string& message);

  // Pixels per dp: set, or (0, the default) the screen width over 360.
  static void SetScreenDensity(float pixelsPerDp);
  static float ScreenDensity();

  // Every switch back to its default; pending completions dropped; cards removed.
  static void Reset();

  // How many loads and shows of `kind` were asked for since the last Reset (tests).
  static int LoadCount(AdKind kind);
  static int ShowCount(AdKind kind);
  // The full-screen card on screen, or nullptr.
  static SceneObject* ShownCard();

  // Runs `task` on the frame loop `seconds` from now (real time), never before the next frame.
  // Used by the ads and the review stand-ins.
  static void Schedule(double seconds, std::function<void()> task);
  // Runs the tasks that are due (the host's Update).
  static void RunDue();
  // Pending scheduled tasks (tests).
  static int PendingTasks();

  // For the stand-in's own classes: the error a load of `kind` meets now, if any, counting the load.
  static bool TakeLoadFailure(AdKind kind, const std::string& adUnitId, LoadAdError& error);
  static bool TakeShowFailure(AdKind kind, AdError& error);
  static void NoteShow(AdKind kind);
  static double LoadDelay(AdKind kind);
  static double InitializeDelay();
  // Re-sets the texts of the cards on screen after a language change.
  static void RefreshCards();
};

}  // namespace Engine
