// The end screen: its texts in both languages, the rank line added once the server's answer is
// there (and never for an answer that is not a rank), its links, the review request and the other
// games shown for this store.
#include <vector>

#include "engine/ads/Review.h"
#include "engine/ui/CanvasGroup.h"
#include "karv/screens/EndController.h"
#include "karv/screens/OtherApps.h"
#include "karv/settings/GameSettings.h"
#include "tests/karv/screens/ScreenStage.h"

using Karv::EndController;

namespace {

// Plays the end scene on a headless stage and checks what the player can read and tap there. A run
// is built in two steps: Prepare sets up a fresh stage, device and log, and Show loads the scene.
// Whatever the scene must find on arrival, such as the language, an early answer or a refused
// review, is set between them. The server's answer comes in through the static SetResponse, so a
// test can give it before or after the screen exists. Results are read back by object path.
struct EndScreen : ScreenStage {
  static std::string Counter() { return TextAt("Card/Counter"); }
};

TEST_F(EndScreen, FadesInWithItsTextsInTheDevicesLanguage) {
  struct Case {
    std::string language, counter, thanks, rate, others, news;
  };
  const std::vector<Case> cases = {
      {"ja", "脱出成功！\n",
       "プレイいただきありがとうございます！\n楽しんでいただけましたら、是非レビューをお願いします！", "レビューする",
       "他のゲームで遊ぶ", "新作情報など"},
      {"en", "Completed!\n", "Thank you for playing!\nWe'd love to get your feedback.", "<size=17>Rate this app</size>",
       "Play More Games", "News and More"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    Prepare(c.language);
    // Has to follow Prepare, which installs the recording device whose language is picked up here.
    Karv::GameSettings::SetToSystemLanguage();  // as the title screen left it
    Show("End");
    auto* canvas = Engine::Headless::Find("Canvas")->GetComponent<Engine::CanvasGroup>();
    // Show has run one frame, so the fade must still be in its lower half; a quarter of a second
    // later it must be complete.
    EXPECT_LT(canvas->Alpha(), 0.5f);
    stage->RunFor(0.25);
    EXPECT_FLOAT_EQ(canvas->Alpha(), 1);
    EXPECT_EQ(Counter(), c.counter) << "no answer, no rank line";
    EXPECT_EQ(TextAt("Card/Thanks"), c.thanks);
    EXPECT_EQ(TextAt("RateButton/Rate"), c.rate);
    EXPECT_EQ(TextAt("OthersButton/Others"), c.others);
    EXPECT_EQ(TextAt("NewsRow/News"), c.news);
    // Looks for the object itself, not its visibility: the web controls must be gone from the
    // scene, not just hidden.
    EXPECT_EQ(Engine::Headless::Find("Canvas/Stage/WebUI"), nullptr);
  }
}

TEST_F(EndScreen, TheRankLineIsAddedOnceWhenTheAnswerArrivesLate) {
  Prepare("en");
  // Prepare sets only the device's language, so the game's own setting is stated here.
  Karv::GameSettings::language = Karv::LanguageType::En;
  Show("End");
  stage->RunFor(2);
  ASSERT_EQ(Counter(), "Completed!\n");
  // The screen has already run for two seconds, so it must still be looking for an answer; one
  // more frame is enough to show it.
  EndController::SetResponse("3");
  stage->RunFrames(1);
  EXPECT_EQ(Counter(), "Completed!\nYou are the <size=40>3</size>rd person who escaped from this room.");
  stage->RunFor(1);
  EXPECT_EQ(Counter(), "Completed!\nYou are the <size=40>3</size>rd person who escaped from this room.")
      << "added once, not on every frame";
}

TEST_F(EndScreen, RankLinesInBothLanguagesWithTheirOrdinals) {
  struct Case {
    std::string answer, line;
    // English is the default, so only the Japanese row names its language.
    Karv::LanguageType language = Karv::LanguageType::En;
  };
  // The last digit alone does not decide the ordinal: 21 takes "st", but 11, 12, 13 and 113 take
  // "th". The row with a line break shows that one trailing newline is accepted and left out of
  // the text.
  const std::vector<Case> cases = {
      {"1", "You are the <size=40>1</size>st person who escaped from this room."},
      {"2", "You are the <size=40>2</size>nd person who escaped from this room."},
      {"4", "You are the <size=40>4</size>th person who escaped from this room."},
      {"11", "You are the <size=40>11</size>th person who escaped from this room."},
      {"12", "You are the <size=40>12</size>th person who escaped from this room."},
      {"13", "You are the <size=40>13</size>th person who escaped from this room."},
      {"21", "You are the <size=40>21</size>st person who escaped from this room."},
      {"113", "You are the <size=40>113</size>th person who escaped from this room."},
      {"1234\n", "You are the <size=40>1234</size>th person who escaped from this room."},
      {"3", "<size=40>3</size>人目の脱出者です。", Karv::LanguageType::Ja},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Prepare();
    Karv::GameSettings::language = c.language;
    EndController::SetResponse(c.answer);  // answered before the screen came
    Show("End");
    EXPECT_EQ(Counter(), (c.language == Karv::LanguageType::En ? "Completed!\n" : "脱出成功！\n") + c.line);
  }
}

TEST_F(EndScreen, AnAnswerThatIsNoRankAddsNoLineAndIsReportedOnce) {
  // Signs, inner spaces and trailing letters are refused, as is 0, since ranks start at 1.
  // 2147483648 is one more than an int holds, and the last entry is a full-width digit, not an
  // ASCII one.
  for (const std::string answer : {"", "abc", "12x", "3 4", "-3", "+3", "0", "99999999999", "2147483648", "３"}) {
    SCOPED_TRACE("\"" + answer + "\"");
    Prepare("en");
    Karv::GameSettings::language = Karv::LanguageType::En;
    Show("End");
    EndController::SetResponse(answer);
    stage->RunFor(1);
    EXPECT_EQ(Counter(), "Completed!\n");
    // The screen runs for a second after the answer, so a count of one means that a refused answer
    // is used up and not parsed again on the next frame.
    EXPECT_EQ(log->Count(Engine::LogLevel::Warning), 1) << log->Dump();
    EXPECT_TRUE(log->Contains(Engine::LogLevel::Warning, "is not a number")) << log->Dump();
    EXPECT_EQ(log->Count(Engine::LogLevel::Error), 0) << log->Dump();
  }
  // The largest accepted rank, one below the overflowing entry in the list above.
  EXPECT_EQ(EndController::ParseRank("2147483647"), 2147483647);
}

TEST_F(EndScreen, ItsButtonsOpenTheStoreTheDeveloperPageAndTheNewsAccounts) {
  Open("End");
  stage->RunFor(0.3);
  const Karv::KarvSettings& settings = Karv::KarvSettingManager::GetSettings();
  for (const char* button :
       {"RateButton", "OthersButton", "OtherApps/App0", "NewsRow/TwitterButton", "NewsRow/LineButton"})
    Tap(button);
  // The addresses come in the order of the taps. The developer page appears twice because
  // OthersButton and the first game's tile both lead there, and the store address is the
  // configured page with the application identifier appended.
  EXPECT_EQ(device->openedUrls,
            (std::vector<std::string>{settings.storePageUrl + device->applicationIdentifier, settings.developerPageUrl,
                                      settings.developerPageUrl, settings.twitterUrl, settings.lineUrl}));
}

TEST_F(EndScreen, TheReviewIsAskedForHalfASecondInAndAFailedRequestIsLeftAlone) {
  Open("End");
  // The looks at 0.4 and about 0.7 seconds lie on either side of the half second, so the test does
  // not depend on the exact frame.
  stage->RunFor(0.4);
  EXPECT_EQ(Engine::ReviewStandIn::LaunchCount(), 0);
  stage->RunFor(0.3);
  EXPECT_EQ(Engine::ReviewStandIn::LaunchCount(), 1);

  Prepare();
  // Set after Prepare, so that it belongs to the new run, and before Show, so that it is in place
  // when the request is made. The count expected below is 0 again although the first run ended at
  // 1.
  Engine::ReviewStandIn::SetRequestFailure("Review is not available");
  Show("End");
  stage->RunFor(1);
  EXPECT_EQ(Engine::ReviewStandIn::LaunchCount(), 0);
  EXPECT_EQ(log->Count(Engine::LogLevel::Error), 0) << log->Dump();
}

TEST_F(EndScreen, TheOtherGamesShownAreTheOnesTheAndroidListNames) {
  Open("End");
  EXPECT_TRUE(Shown("OtherApps/App0"));
  EXPECT_TRUE(Shown("OtherApps/App1"));
  EXPECT_TRUE(Shown("OtherApps/App2"));
  EXPECT_FALSE(Shown("OtherApps/App3"));

  // A shorter list hides what it leaves out; an entry that is not there is reported.
  ASSERT_TRUE(stage->LoadXml(R"(<scene><object name="Canvas"><object name="Stage">
      <object name="Apps"><OtherApps apps="A; B; Missing" android-visible="false"/>
        <object name="A"/><object name="B"/></object></object></object></scene>)"));
  stage->RunFrames(1);
  // Both objects are named in the list, so it is the false android-visible that hides them. The
  // third name has no object; its error gives the parent's path plus the name, without the space
  // that follows the semicolon.
  EXPECT_FALSE(Shown("Apps/A"));
  EXPECT_FALSE(Shown("Apps/B"));
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Error, "Canvas/Stage/Apps/Missing is not found.")) << log->Dump();
}

}  // namespace
