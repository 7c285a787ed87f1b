// The hint window: shows the entry of the room's hint asset that matches the player's progress. The
// first entry whose flag is still unset (and whose extra condition holds) is the hint; seeing a new
// one costs a rewarded advertisement, and the entry last paid for reopens freely until progress
// moves on. The window raises the frame rate while it is open. A body too long for the window shows
// a pulsing "last" button that jumps to its end, until the player scrolls or taps it.
//
// The window's parts are found below its object by the paths of the *_PATH constants; the scene's
// "HintButton" opens it. MobHint and WebHint are its two layouts.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/tween/Tween.h"
#include "karv/hints/HintData.h"
#include "karv/views/View.h"
#include "karv/dialogs/IBackClosable.h"

namespace Engine {
class Image;
class ScrollView;
class SceneObject;
class Text;
}  // namespace Engine

namespace Karv {

class UIEffect;

class Hint : public View, public IBackClosable {
 public:
  static constexpr const char* HINT_PATH = "Window/HintContent/ScrollView/Viewport/Content/Hint";
  static constexpr const char* TITLE_PATH = "Window/HintContent/Title";
  static constexpr const char* SCROLL_VIEW_PATH = "Window/HintContent/ScrollView";
  static constexpr const char* PICTURES_PATH = "Window/HintContent/ScrollView/Viewport/Content/HintPicturesContainer";
  static constexpr const char* LAST_BUTTON_PATH = "Window/HintContent/LastButton";
  static constexpr const char* VIEWPORT_PATH = "Window/HintContent/ScrollView/Viewport";
  static constexpr const char* CONTENT_PATH = "Window/HintContent/ScrollView/Viewport/Content";
  // Below this vertical scroll position (1 = top) the player has started reading on.
  static constexpr float LAST_BUTTON_HIDE_POSITION = 0.99f;

  void Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) override;
  // The initialisation both layouts share: finds the parts, wires the last button, the scroll view's
  // press and release and the hint button, hides the window, collects the pictures and switches the
  // hint button on when a hint can be had.
  void InitWindow(RoomModel& roomModel);

  // The entry for the room's state now; the empty record when none applies or the asset has a
  // content error on the way to it (logged with the asset's name and line).
  HintData GetHint() const;
  // The hint button's tap.
  void HintClick();
  // Fills the window with the entry: its title in bold above the body, its picture if it has one.
  void SetHint(const HintData& data);
  // Asks for the rewarded advertisement (or, in skip mode, does without) and grants the entry.
  virtual void PlayRewardAndShowHint(std::int32_t newHintIndex);
  // Shows the window at once and raises the frame rate; Close hides it and restores the rate that was
  // in force when it was shown.
  virtual void Show();
  virtual void Close();
  // Open while it can be seen; the back key closes it as its close button does.
  bool IsOpenForBackKey() const override;
  void CloseForBackKey() override { Close(); }
  virtual void GoToLast();
  virtual void HideLastButton();
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  // Whether the content is taller than the viewport.
  bool IsScrollable() const;

  // The last button's rule, while the window is open.
  void Update() override;
  void UpdateLanguage() override;

  std::int32_t CurrentIndex() const { return currentIndex; }
  bool IsShown() const { return shown; }
  bool ShouldShowLastButton() const { return shouldShowLastButton; }
  int PreviousFrameRate() const { return previousFrameRate; }

 protected:
  // Visible at once (alpha 1, active) without touching the frame rate.
  void MakeVisible();
  RoomModel* Model() const { return roomModel; }
  Engine::ScrollView* ScrollRect() const { return scrollRect; }
  std::int32_t currentIndex = -1;

 private:
  void SetTitle();
  void OpenNotReadyAlert();
  void OpenAdDialog(std::int32_t newHintIndex);

  Engine::Text* hint = nullptr;
  Engine::Text* title = nullptr;
  UIEffect* effect = nullptr;
  Engine::ScrollView* scrollRect = nullptr;
  RoomModel* roomModel = nullptr;
  std::unordered_map<std::string, Engine::SceneObject*> hintPictures;
  Engine::SceneObject* hintPicturesContainer = nullptr;
  Engine::Image* lastButton = nullptr;
  Engine::TweenPtr lastButtonTween;
  Engine::SceneObject* viewport = nullptr;
  Engine::SceneObject* content = nullptr;
  int previousFrameRate = 0;
  bool shouldShowLastButton = false;
  // Whether Show has run since the last Close: a second Show keeps the rate remembered by the first.
  bool shown = false;
};

}  // namespace Karv
