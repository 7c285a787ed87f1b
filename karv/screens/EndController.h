// The end screen: "Completed!", the player's rank among all escapers once the statistics server has
// answered the escape (the answer may come after the screen has started), thanks, and the links to
// rate the application, to the maker's other games and to its news. It also asks the store for an
// in-app review.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Timers.h"
#include "karv/services/SceneController.h"

namespace Engine {
class ReviewManager;
}

namespace Karv {

class EndController : public SceneController {
 public:
  static constexpr const char* WEB_UI_PATH = "Stage/WebUI";
  static constexpr const char* COUNTER_PATH = "Counter";
  static constexpr double REVIEW_DELAY_SECONDS = 0.5;

  EndController();
  ~EndController() override;

  // The controller's set-up; the web layout's controls go.
  void Awake() override;
  // Fades the screen in, sets its texts, and asks for a review 0.5 s (real time) later.
  void Start() override;
  // Adds the rank line once the server has answered.
  void Update() override;

  // The application's page in the store, the maker's developer page, its Twitter and LINE accounts.
  void Rate();
  void PlayMore();
  void OpenTwitter();
  void OpenLine();

  // Reports the escape to the statistics server; its answer (the rank) is kept for the end screen.
  static void SendComplete();
  // The server's answer to the escape: kept for the end screen, whichever scene is on.
  static void SetResponse(const std::string& body);
  static const std::string& Response() { return response; }
  static bool HasResponsed() { return hasResponsed; }
  // The rank in a server's answer: a positive decimal integer, spaces and line ends around it
  // allowed; nothing for anything else (words, a sign, a number beyond 32 bits, zero).
  static std::optional<int> ParseRank(const std::string& body);
  // The line added under "Completed!" for rank `n`, in the language now set.
  static std::string RankLine(int n);

  bool RankLineAdded() const { return setCompleteRank; }

 private:
  friend struct EndControllerReset;
  void SetTexts();
  void RequestReview();

  bool setCompleteRank = false;
  std::unique_ptr<Engine::ReviewManager> review;
  Engine::TimerHandle reviewDelay;
  static inline std::string response;
  static inline bool hasResponsed = false;
};

}  // namespace Karv
