// What the house cards say. The platform's texts are plain ("Advertisement"); the game hands in its
// own (AdsStandIn::SetCardTexts), since what a house card advertises is the game's business.
#pragma once

#include <string>

namespace Engine {

// One text in the two languages the cards speak.
struct CardText {
  std::string ja;
  std::string en;
};

struct HouseCardTexts {
  CardText banner{"広告", "Advertisement"};
  CardText interstitialTitle{"広告", "Advertisement"};
  CardText interstitialBody{"", ""};
  CardText appOpenTitle{"おかえりなさい！", "Welcome back!"};
  CardText appOpenBody{"", ""};
  CardText rewardedTitle{"ご覧いただきありがとうございます", "Thanks for watching"};
  CardText rewardedBody{"", ""};
  CardText skip{"スキップ", "Skip"};
  CardText rewardEarned{"報酬を獲得しました！", "Reward earned!"};
  // "{seconds}" stands for the seconds left.
  CardText rewardCountdown{"報酬まであと {seconds} 秒", "Reward in {seconds} s"};
};

}  // namespace Engine
