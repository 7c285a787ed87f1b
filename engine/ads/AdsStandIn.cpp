/*
 * Simulates the advertising service locally: configured failures and delays decide how loads and
 * shows turn out, and completions arrive later through a task queue. Everything shares one state
 * record, which the setters write and the loading and showing paths consult. Schedule puts work in
 * the queue and makes sure a host object exists in the overlay scene; the host's per-frame update
 * calls RunDue, which runs what has come due. Setting the language or texts also refreshes the
 * cards on screen. Reset takes down the cards and host, then restores the defaults under a new
 * generation number, which stops a batch of tasks still running.
 */
#include "engine/ads/AdsStandIn.h"
#include "engine/core/Reset.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/ads/FullScreenAd.h"
#include "engine/ads/HouseCards.h"
#include "engine/ads/MobileAds.h"
#include "engine/ads/Review.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"

namespace Engine {

namespace {

struct Failure {
  bool on = false;
  int code = 0;
  std::string message;
  int remaining = -1;  // < 0: until cleared
};

struct KindState {
  Failure load;
  Failure show;
  double loadDelay = 0;
  int loads = 0;
  int shows = 0;
};

// The due time is on the real clock; the asking frame keeps a task from running in the frame that
// scheduled it, and the order number settles equal due times.
struct Task {
  std::int64_t dueNanos;
  std::int64_t askedFrame;
  std::uint64_t order;
  std::function<void()> run;
};

struct StandInState {
  // Indexed by the integer value of AdKind, so a fifth kind would need a larger array.
  KindState kinds[4];
  double rewardCountdown = 5;
  Reward reward;
  double initializeDelay = 0;
  bool followNetwork = true;
  std::string language;  // "" until set: the device's
  HouseCardTexts texts;
  std::string errorDomain = "ads.stand-in";
  // Zero means derived from the screen width; see ScreenDensity.
  float density = 0;
  std::vector<Task> tasks;
  std::uint64_t nextOrder = 0;
  SceneObject* host = nullptr;
  // Tells whether the host still exists. The raw pointer beside it is not cleared when the scene
  // is torn down, so it must not be followed once this has expired.
  std::weak_ptr<void> hostToken;
  // Reset drops pending work; a task that outlives it must not run.
  std::uint64_t generation = 0;
  bool initialized = false;
  bool initializing = false;
  std::vector<std::function<void(const InitializationStatus&)>> initCompletions;
};

// Made at first use. Reset assigns into this same object, so references to it stay valid across a
// reset.
StandInState& State() {
  static StandInState state;
  return state;
}

// The cards (and, if asked, the host) on screen. Looked for in the loaded scenes rather than through
// World::OverlayScene(), which would make an overlay scene where none is (before the first card,
// or after the scenes were cleared).
std::vector<SceneObject*> CardRoots(bool withHost) {
  // A separate list lets Reset remove roots from their scenes without disturbing the loops that
  // found them.
  std::vector<SceneObject*> roots;
  for (auto& scene : World::Scenes())
    for (auto& root : scene->Roots())
      if (root->GetComponent<HouseBanner>() || root->GetComponent<HouseCard>() ||
          (withHost && root.get() == State().host))
        roots.push_back(root.get());
  return roots;
}

KindState& Kind(AdKind kind) { return State().kinds[static_cast<int>(kind)]; }

// Uses up one occurrence of a configured failure. With remaining at 2, the first call leaves 1,
// the second reaches 0 and switches it off, and the third returns false. A negative count is not
// decremented and so lasts until cleared. When false is returned, code and message are untouched.
bool Take(Failure& f, int& code, std::string& message) {
  if (!f.on) return false;
  code = f.code;
  message = f.message;
  if (f.remaining > 0 && --f.remaining == 0) f.on = false;
  return true;
}

// Runs the stand-in's scheduled work once a frame.
class AdsStandInHost : public Component {
 public:
  void Update() override { AdsStandIn::RunDue(); }
};

void EnsureHost() {
  StandInState& s = State();
  if (s.host && !s.hostToken.expired()) return;
  if (s.host) {
    // The overlay scene was torn down (World::Clear): what was pending belonged to the world that
    // went with it, and its callbacks may point into it.
    Log::Info("Ads stand-in: the overlay scene went away; " + std::to_string(s.tasks.size()) +
              " pending completion(s) dropped");
    s.tasks.clear();
    // RunDue may already have moved tasks out of the list, where clearing cannot reach them; the
    // new number makes it stop before the next one.
    ++s.generation;
  }
  s.host = World::OverlayScene()->CreateRoot("AdsStandIn");
  s.host->AddComponent<AdsStandInHost>();
  s.hostToken = s.host->Token();
}

}  // namespace

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
    case AdKind::AppOpen: return "app open";
  }
  return "?";
}

void AdsStandIn::SetLoadFailure(AdKind kind, int code, const std::string& message, int times) {
  // Zero times stores the failure switched off, and a negative number keeps it until it is
  // cleared.
  Kind(kind).load = {times != 0, code, message, times};
}
void AdsStandIn::ClearLoadFailure(AdKind kind) { Kind(kind).load = {}; }
void AdsStandIn::SetLoadDelay(AdKind kind, double seconds) { Kind(kind).loadDelay = std::max(0.0, seconds); }
void AdsStandIn::SetShowFailure(AdKind kind, int code, const std::string& message, int times) {
  Kind(kind).show = {times != 0, code, message, times};
}
void AdsStandIn::ClearShowFailure(AdKind kind) { Kind(kind).show = {}; }
void AdsStandIn::SetRewardCountdown(double seconds) { State().rewardCountdown = std::max(0.0, seconds); }
double AdsStandIn::RewardCountdown() { return State().rewardCountdown; }
void AdsStandIn::SetReward(const Reward& reward) { State().reward = reward; }
const Reward& AdsStandIn::GetReward() { return State().reward; }
void AdsStandIn::SetInitializeDelay(double seconds) { State().initializeDelay = std::max(0.0, seconds); }
double AdsStandIn::InitializeDelay() { return State().initializeDelay; }
void AdsStandIn::SetFollowNetwork(bool value) { State().followNetwork = value; }

void AdsStandIn::SetLanguage(const std::string& code) {
  std::string lang = Device::LanguageOfLocale(code);  // "ja_JP" and "ja-JP" read as "ja"
  // An empty language means following the device, so an unrecognised code is stored as English
  // instead.
  State().language = lang.empty() ? "en" : lang;
  RefreshCards();
}

void AdsStandIn::SetCardTexts(const HouseCardTexts& texts) {
  State().texts = texts;
  RefreshCards();
}

const HouseCardTexts& AdsStandIn::CardTexts() { return State().texts; }

const std::string& AdsStandIn::Pick(const CardText& text) { return Japanese() ? text.ja : text.en; }

void AdsStandIn::SetErrorDomain(const std::string& domain) { State().errorDomain = domain; }
const std::string& AdsStandIn::ErrorDomain() { return State().errorDomain; }
AdError AdsStandIn::Error(int code, const std::string& message) { return AdError(code, message, ErrorDomain()); }

bool AdsStandIn::Japanese() {
  const std::string& lang = State().language;
  return (lang.empty() ? Device::Get().SystemLanguage() : lang) == "ja";
}

void AdsStandIn::SetScreenDensity(float pixelsPerDp) { State().density = std::max(0.0f, pixelsPerDp); }

float AdsStandIn::ScreenDensity() {
  if (State().density > 0) return State().density;
  float width = static_cast<float>(Screen::Width());
  // A screen 720 pixels wide gives 2 pixels per dp. Without a width the answer is 1, which keeps
  // divisions by the density valid.
  return width > 0 ? width / 360.0f : 1.0f;
}

void AdsStandIn::Reset() {
  StandInState& s = State();
  if (auto ad = FullScreenAd::Showing()) ad->Destroy();
  // The host is recognised by comparing with the state's pointer, so this has to come before the
  // state is replaced.
  for (SceneObject* c : CardRoots(true)) c->GetScene()->RemoveRoot(c);  // the removed tree is destroyed here
  // Carried over the assignment below, which would otherwise set it back to 0 and could let a
  // running batch mistake the new state for its own.
  std::uint64_t generation = s.generation + 1;
  s = StandInState();
  s.generation = generation;
  ReviewStandIn::Reset();
}

// The completion is not called from here: even with no delay it waits for a later frame. Once
// initialised, further calls skip the configured delay.
void MobileAds::Initialize(std::function<void(const InitializationStatus&)> completion) {
  StandInState& s = State();
  s.initCompletions.push_back(std::move(completion));
  if (s.initializing) return;
  s.initializing = true;
  AdsStandIn::Schedule(s.initialized ? 0 : s.initializeDelay, [] {
    StandInState& st = State();
    st.initialized = true;
    st.initializing = false;
    // Taken out before any is called, so a completion that calls Initialize again starts a new
    // round instead of growing the list being walked.
    auto completions = std::move(st.initCompletions);
    st.initCompletions.clear();
    Log::Info("Ads stand-in initialised: house cards in place of advertisements");
    InitializationStatus status;
    status.adapterReady["HouseCards"] = true;
    for (auto& c : completions)
      if (c) c(status);
  });
}

bool MobileAds::IsInitialized() { return State().initialized; }

// No adapters counts as not ready, and a single unready one is enough to fail.
bool InitializationStatus::IsReady() const {
  if (adapterReady.empty()) return false;
  for (auto& [name, ready] : adapterReady)
    if (!ready) return false;
  return true;
}

AdSize AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
  // Any width of zero or less is treated as the full width, not just FULL_WIDTH.
  if (width == FULL_WIDTH || width <= 0)
    width = static_cast<int>(std::lround(Screen::Width() / AdsStandIn::ScreenDensity()));
  if (width <= 0) width = 360;
  int height = static_cast<int>(std::lround(width * 50.0 / 320.0));
  // A width of 360 gives 56.25, rounded to 56; 200 gives 31, raised to 50; 640 gives 100, lowered
  // to 90.
  return {width, std::clamp(height, 50, 90)};
}

std::string AdError::ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }

int AdsStandIn::LoadCount(AdKind kind) { return Kind(kind).loads; }
int AdsStandIn::ShowCount(AdKind kind) { return Kind(kind).shows; }

SceneObject* AdsStandIn::ShownCard() {
  auto ad = FullScreenAd::Showing();
  return ad ? ad->Card() : nullptr;
}

void AdsStandIn::Schedule(double seconds, std::function<void()> task) {
  StandInState& s = State();
  // Must come before the push: when the old host is gone this empties the list, and would take the
  // new task with it.
  EnsureHost();
  std::int64_t delay = std::llround(std::max(0.0, seconds) * 1e9);
  s.tasks.push_back({Time::RealNanos() + delay, Time::FrameCount(), s.nextOrder++, std::move(task)});
}

void AdsStandIn::RunDue() {
  StandInState& s = State();
  std::uint64_t generation = s.generation;
  std::int64_t now = Time::RealNanos();
  std::int64_t frame = Time::FrameCount();
  std::vector<Task> due;
  // Tasks still waiting stay in front and the rest are moved out before any runs, so a task may
  // schedule more work without changing the batch being walked. One asked for in frame 10 with no
  // delay runs in frame 11 at the earliest.
  auto split = std::stable_partition(s.tasks.begin(), s.tasks.end(),
                                     [&](const Task& t) { return !(t.dueNanos <= now && t.askedFrame < frame); });
  std::move(split, s.tasks.end(), std::back_inserter(due));
  s.tasks.erase(split, s.tasks.end());
  // Due time comes before asking order: a 1 second task asked for just after a 3 second one runs
  // first, even if both have come due by the same frame.
  std::sort(due.begin(), due.end(), [](const Task& a, const Task& b) {
    return a.dueNanos != b.dueNanos ? a.dueNanos < b.dueNanos : a.order < b.order;
  });
  for (Task& t : due) {
    if (State().generation != generation) return;  // a completion reset the stand-in
    if (t.run) t.run();
  }
}

int AdsStandIn::PendingTasks() { return static_cast<int>(State().tasks.size()); }

// Counts the attempt whether or not it fails. A configured failure is looked at first, so it is
// used up even when the identifier is empty or the network is down. Returning false leaves the
// error as it was.
bool AdsStandIn::TakeLoadFailure(AdKind kind, const std::string& adUnitId, LoadAdError& error) {
  KindState& k = Kind(kind);
  ++k.loads;
  int code = 0;
  std::string message;
  if (Take(k.load, code, message)) {
    error = LoadAdError(Error(code, message));
    return true;
  }
  if (adUnitId.empty()) {
    error =
        LoadAdError(Error(AdError::ERROR_CODE_INVALID_REQUEST, "Invalid request: the ad unit identifier is empty."));
    return true;
  }
  if (State().followNetwork && !Device::Get().IsNetworkReachable()) {
    error = LoadAdError(Error(AdError::ERROR_CODE_NETWORK_ERROR, "Network error: the network is not reachable."));
    return true;
  }
  return false;
}

// Unlike the load check this counts nothing; shows are counted through NoteShow.
bool AdsStandIn::TakeShowFailure(AdKind kind, AdError& error) {
  int code = 0;
  std::string message;
  if (!Take(Kind(kind).show, code, message)) return false;
  error = Error(code, message);
  return true;
}

void AdsStandIn::NoteShow(AdKind kind) { ++Kind(kind).shows; }

double AdsStandIn::LoadDelay(AdKind kind) { return Kind(kind).loadDelay; }

void AdsStandIn::RefreshCards() {
  for (SceneObject* root : CardRoots(false)) {
    if (auto* b = root->GetComponent<HouseBanner>()) b->ApplyLanguage();
    if (auto* c = root->GetComponent<HouseCard>()) c->ApplyLanguage();
  }
}

}  // namespace Engine

namespace {
// Whatever links this module is reset with it (Engine::ResetAll).
const Engine::ResetRegistration resetAds(Engine::ResetStage::Services, "ads", [] { Engine::AdsStandIn::Reset(); });
}  // namespace
