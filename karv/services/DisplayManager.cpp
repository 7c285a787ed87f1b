/*
 * Scales the canvas and sizes the stage to the screen, by one of two fittings chosen by the
 * platform. Awake makes the first fit, Update repeats it when the screen's size differs from the
 * last one fitted, and SetBannerHeight repeats it through the registered manager. Platform, banner
 * height and registration are shared by the whole process, while the stage and the fitted size
 * belong to each manager.
 */
#include "karv/services/DisplayManager.h"

#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "karv/services/BehaviourExtension.h"

namespace Karv {

namespace {
#ifdef __EMSCRIPTEN__
constexpr DisplayPlatform BUILD_PLATFORM = DisplayPlatform::Web;
#else
constexpr DisplayPlatform BUILD_PLATFORM = DisplayPlatform::Mob;
#endif
DisplayPlatform platform = BUILD_PLATFORM;
float bannerHeight = 0;
DisplayManager* registered = nullptr;
// Expires with the registered component, so that Registered() can answer nullptr instead of a
// dangling pointer.
std::weak_ptr<void> registeredToken;

const Engine::ResetRegistration reset(Engine::ResetStage::Game, "display manager", [] {
  bannerHeight = 0;
  platform = BUILD_PLATFORM;
  registered = nullptr;
  registeredToken.reset();
});
}  // namespace

void DisplayManager::Awake() {
  // The latest manager to awake takes over the registration.
  registered = this;
  registeredToken = Token();
  // The stage below this canvas, else the scene's.
  stage = Object() ? Object()->FindDescendant("Stage") : nullptr;
  if (!stage) stage = Engine::World::FindByName("Stage");
  if (!stage) Engine::Log::Error("Stage is not found.");
  Adjust();
}

void DisplayManager::Update() {
  if (Engine::Screen::Width() != fittedWidth || Engine::Screen::Height() != fittedHeight) Adjust();
}

void DisplayManager::Adjust() {
  if (GetPlatform() == DisplayPlatform::Web) AdjustWebGL();
  else AdjustScale();
}

DisplayPlatform DisplayManager::GetPlatform() { return platform; }
// Nothing is fitted again here: a manager already awake keeps its layout until its next Adjust.
void DisplayManager::SetPlatform(DisplayPlatform value) { platform = value; }

bool DisplayManager::RemoveUnlessOn(DisplayPlatform owner, Engine::SceneObject* part) {
  if (!part || GetPlatform() == owner) return false;
  BehaviourExtension::DisableAndDestroy(part);
  return true;
}

void DisplayManager::OnDestroy() {
  // A manager that has been replaced must not wipe its successor's registration when it is
  // destroyed later.
  if (registered == this) {
    registered = nullptr;
    registeredToken.reset();
  }
}

void DisplayManager::DescribeFields(Engine::Fields& f) {
  f.Add("mob-width", mobWidth).Add("mob-height", mobHeight).Add("web-width", webWidth).Add("web-height", webHeight);
}

Engine::CanvasScaler* DisplayManager::Scaler() const {
  auto* scaler = GetComponent<Engine::CanvasScaler>();
  if (!scaler) Engine::Log::Error("CanvasScaler is not attached to any gameobjects");
  return scaler;
}

// With a 720 x 1280 design, a 1080 x 1920 screen and b = 96, f is 0.9 and 1728 pixels of height
// remain; 1728 / 1080 = 1.6 is below 1280 / 720 = 1.78, so height limits and the factor is 1728 /
// 1280 = 1.35. On 1080 x 2400 without banners the ratio is 2.22, so width limits: 1080 / 720 =
// 1.5.
float DisplayManager::ScaleFactorFor(float w, float h, float b, float designWidth, float designHeight) {
  const float f = 1.0f - 2.0f * b / h;
  if (f * h / w < designHeight / designWidth) return f * h / designHeight;
  return w / designWidth;
}

void DisplayManager::AdjustScale() {
  // Recorded before anything can fail, so that a missing scaler is logged once per size change and
  // not on every Update.
  fittedWidth = Engine::Screen::Width();
  fittedHeight = Engine::Screen::Height();
  auto* scaler = Scaler();
  // ScaleFactorFor divides by both sizes, so a screen without an area is left unscaled.
  if (scaler && fittedWidth > 0 && fittedHeight > 0) {
    scaler->SetScaleFactor(ScaleFactorFor(static_cast<float>(fittedWidth), static_cast<float>(fittedHeight),
                                          bannerHeight, mobWidth, mobHeight));
    scaler->Apply();
  }
  // After the canvas took its new size: a stage stretched over it keeps the design size.
  if (stage) stage->Rect().SetSize({mobWidth, mobHeight});
}

void DisplayManager::AdjustWebGL() {
  fittedWidth = Engine::Screen::Width();
  fittedHeight = Engine::Screen::Height();
  if (auto* scaler = Scaler()) {
    scaler->mode = Engine::CanvasScaler::Mode::ScaleWithScreenSize;
    // Height alone decides: a screen 900 pixels high gets 900 / 720 = 1.25 whatever its width.
    scaler->matchWidthOrHeight = 1;
    scaler->referenceResolution = {webWidth, webHeight};
    scaler->Apply();
  }
  if (stage) stage->Rect().SetSize({webWidth, webHeight});
}

void DisplayManager::SetHighFrameRate() { Engine::Time::SetTargetFrameRate(HIGH_FRAME_RATE); }
void DisplayManager::SetLowFrameRate() { Engine::Time::SetTargetFrameRate(LOW_FRAME_RATE); }

void DisplayManager::SetBannerHeight(float pixels) {
  // Stored even when no manager is registered; the next one's first fit then uses it.
  bannerHeight = pixels;
  // The web layout fits the page's height whatever the banners (a page shows none).
  if (auto* manager = Registered()) manager->Adjust();
}

float DisplayManager::BannerHeight() { return bannerHeight; }

DisplayManager* DisplayManager::Registered() { return registeredToken.expired() ? nullptr : registered; }

ENGINE_REGISTER_COMPONENT(DisplayManager);
ENGINE_REGISTER_COMPONENT(OrientationManager);

}  // namespace Karv
