// Fits the stage, designed once at a fixed size, to any screen while leaving room for an advertising
// banner at the top and at the bottom; holds the two frame-rate switches. One per scene, on the
// object that carries the canvas scaler. The platform is the phone on the desktop and the web in a
// browser build: each layout's own objects remove themselves when they are initialised on the other
// (RemoveUnlessOn).
#pragma once

#include "engine/core/Component.h"

namespace Engine {
class CanvasScaler;
class SceneObject;
}  // namespace Engine

namespace Karv {

enum class DisplayPlatform { Web = 0, Mob = 1 };

class DisplayManager : public Engine::Component {
 public:
  static constexpr int HIGH_FRAME_RATE = 60;
  static constexpr int LOW_FRAME_RATE = 30;

  float mobWidth = 720, mobHeight = 1280;
  float webWidth = 1280, webHeight = 720;

  // Registers itself as the manager the banners report to, finds "Stage" and scales it.
  void Awake() override;
  // A screen whose size changed (a resized window) is fitted again.
  void Update() override;
  void OnDestroy() override;
  void DescribeFields(Engine::Fields& fields) override;

  // The phone layout: the stage at its design size, as large as fits whole between the banners.
  void AdjustScale();
  void AdjustMob() { AdjustScale(); }
  // The web layout: the canvas follows the screen's height against the web design size.
  void AdjustWebGL();

  static void SetHighFrameRate();
  static void SetLowFrameRate();
  // The layout in use: Web in a browser build, Mob otherwise, unless SetPlatform said another
  // (tests play the web layout headless); the game's reset brings the build's own back.
  static DisplayPlatform GetPlatform();
  static void SetPlatform(DisplayPlatform platform);
  // Removes (deactivates and destroys) a part that belongs to `platform`'s layout alone when another
  // platform is in use; answers whether it was removed. Nothing happens to nullptr.
  static bool RemoveUnlessOn(DisplayPlatform platform, Engine::SceneObject* part);

  // The banners' height in screen pixels (the larger of the two; 0 until they are loaded). Setting it
  // fits the registered manager's stage again.
  static void SetBannerHeight(float pixels);
  static float BannerHeight();
  // The manager of the current scene that banner changes reach, or nullptr.
  static DisplayManager* Registered();

  // The canvas scale factor for a screen of w x h pixels with banners of b pixels.
  static float ScaleFactorFor(float w, float h, float b, float designWidth, float designHeight);

  Engine::SceneObject* Stage() const { return stage; }

 private:
  Engine::CanvasScaler* Scaler() const;
  // The fitting of the platform in use.
  void Adjust();
  Engine::SceneObject* stage = nullptr;
  int fittedWidth = 0, fittedHeight = 0;
};

// Kept for scenes that carry it: removes itself as soon as it starts.
class OrientationManager : public Engine::Component {
 public:
  void Start() override { Destroy(); }
};

}  // namespace Karv
