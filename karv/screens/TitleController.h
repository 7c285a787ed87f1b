// The title screen: New (after a warning when a saved game would be lost) or Continue, the game's
// title, and the escape-rate graph. Leaving fades the screen out, drops the statistics client's
// pending requests and loads the loading screen.
#pragma once

#include <string>

#include "engine/core/Fields.h"
#include "karv/services/SceneController.h"

namespace Karv {

class TitleController : public SceneController {
 public:
  static constexpr const char* WEB_UI_PATH = "Stage/WebUI";
  static constexpr const char* NEXT_SCENE = "Loading";

  // The room's name, under the "escape game" line; when the scene gives none, the one the room's
  // identity declares (so that every room's game shows the framework's title scene).
  std::string title;

  void DescribeFields(Engine::Fields& fields) override;
  // The controller's set-up; the web layout's controls go.
  void Awake() override;
  // The device's language, the texts, and Continue only while a resumable game exists.
  void Start() override;
  // "New", "Continue", "GameTitle", the policy link and the graph's heading in the language now set.
  void UpdateLanguage() override;

  // A new game: at once without a saved one, else after the player confirms losing it.
  void NewClick();
  // Resumes the saved game, with an interstitial advertisement if one is ready.
  void ContinueClick();
  // The maker's privacy-policy page in the browser.
  void PolicyClick();
  // The web layout's "app version" button: the box that points web players to the phone app.
  void AppClick();
  // Fades the screen out; then the statistics client's pending requests stop (a new game's play is
  // reported after that) and the loading screen comes.
  void StartLoading();

 private:
  void StartNewGame();
  std::string RoomName() const;
  bool leaving = false;
  bool reportPlay = false;
};

}  // namespace Karv
