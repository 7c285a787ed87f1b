/*
 * Checks the language helpers: choosing between Japanese and English text, English ordinal
 * suffixes, and the line breaks that keep Japanese stops and commas off the start of a line. The
 * break tests use a layout of fixed width, so the place of each wrap can be counted by hand.
 * Language and layout service are global state that the tests set themselves; the FixJa fixture
 * resets the engine around each of its tests.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "karv/settings/GameSettings.h"
#include "karv/settings/LanguageUtils.h"
#include "tests/karv/utils/FixedWidthLayout.h"
#include "engine/core/Reset.h"

using namespace Karv;

TEST(LanguageUtils, SelectFollowsTheLanguage) {
  // The reset makes Japanese the current language, which the first check relies on.
  GameSettings::Reset();
  EXPECT_EQ(LanguageUtils::Select("はい", "Yes"), "はい");
  GameSettings::language = LanguageType::En;
  EXPECT_EQ(LanguageUtils::Select("はい", "Yes"), "Yes");
  GameSettings::language = static_cast<LanguageType>(5);  // anything but Ja reads English
  EXPECT_EQ(LanguageUtils::Select("はい", "Yes"), "Yes");
  GameSettings::Reset();
}

TEST(LanguageUtils, SuffixCases) {
  std::pair<const char*, const char*> cases[] = {
      {"1", "st"},
      {"2", "nd"},
      {"3", "rd"},
      {"4", "th"},
      {"11", "th"},
      {"12", "th"},
      {"13", "th"},
      {"14", "th"},
      {"21", "st"},
      {"22", "nd"},
      {"103", "rd"},
      {"101", "st"},
      {"111", "th"},
      {"112", "th"},
      {"1013", "th"},
      {"0", "th"},
      {"", "th"},
      {"12a", "th"},
      // full-width digits, as Japanese input methods write them
      {"\xEF\xBC\x92", "nd"},
      {"\xEF\xBC\x91\xEF\xBC\x91", "th"},
      {"\xEF\xBC\x92\xEF\xBC\x91", "st"},
  };
  // The last two digits decide first: 112 ends in 12 and takes "th" although its last digit is 2,
  // while 101 ends in 01 and takes "st". Empty text and text that isn't purely a number, such as
  // "12a", fall back to "th".
  for (auto [number, suffix] : cases) EXPECT_EQ(LanguageUtils::Suffix(number), suffix) << "number: " << number;
  // The suffix is English whatever the language: the Japanese rank line has no use for it.
  GameSettings::language = LanguageType::Ja;
  EXPECT_EQ(LanguageUtils::Suffix("2"), "nd");
}

namespace {

struct FixJa : ::testing::Test {
  Engine::Text* text = nullptr;
  void SetUp() override {
    Engine::ResetAll();
    auto scene = std::make_unique<Engine::Scene>("Test");
    // The pointer is taken before the scene moves into the world. It stays valid because the move
    // hands over ownership and leaves the scene's objects where they are.
    text = scene->CreateRoot("Caption")->AddComponent<Engine::Text>();
    Engine::World::AddScene(std::move(scene));
  }
  void TearDown() override {
    Engine::Text::SetLayoutService(nullptr);
    Engine::ResetAll();
  }
};

// Removes the line breaks so that a result can be compared with its input: if they match, the fix
// added breaks and neither lost nor reordered a character.
std::string WithoutBreaks(std::string s) {
  std::erase(s, '\n');
  return s;
}

}  // namespace

TEST_F(FixJa, CharacterBeforeAWrappedFullStopMovesDownWithIt) {
  Engine::Text::SetLayoutService(FixedWidthLayout(5));
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"あいうえお。かきく", "あいうえ\nお。かきく"},
      {"あいうえお、かきく", "あいうえ\nお、かきく"},
      {"あいうえ。かきく", "あいうえ。かきく"},                  // the stop ends the first line
      {"あいう\n。えお", "あいう\n。えお"},                      // a break of the text's own stays
      {"<b>あいうえお</b>。かき", "<b>あいうえ\nお</b>。かき"},  // tags are not laid-out characters
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageUtils::FixJaPeriodNewLine(c.in, *text), c.out) << "input: " << c.in;
    // The call both returns the fixed string and leaves it in the component, so callers need no
    // SetText afterwards.
    EXPECT_EQ(text->GetText(), c.out) << "the component shows the answer";
  }
}

TEST_F(FixJa, EveryWrappedMarkIsFixedAndNoLineStartsWithOne) {
  // Moving one mark down shifts the characters after it, so a later mark that sat inside a line
  // can come to start one. Checking the final layout as a whole covers such knock-on wraps.
  Engine::Text::SetLayoutService(FixedWidthLayout(4));
  std::string in = "あいうえ。かきくけこさし、すせそたちつ。てと";
  std::string out = LanguageUtils::FixJaPeriodNewLine(in, *text);
  EXPECT_EQ(WithoutBreaks(out), in);
  // A longer result proves that at least one break was added, so the input did need fixing.
  EXPECT_GT(out.size(), in.size());
  text->SetText(out);
  // startCharIdx counts laid-out characters, so it has to index the text without tags, and in
  // UTF-32, where a kana is one element instead of three bytes.
  std::u32string plain = Utf32(text->PlainText());
  for (const Engine::TextLineInfo& line : text->GetLines()) {
    // A line may start at the end of the text, where there is no character to read.
    if (static_cast<size_t>(line.startCharIdx) >= plain.size()) continue;
    char32_t first = plain[line.startCharIdx];
    EXPECT_TRUE(first != U'。' && first != U'、') << "a line starts with a mark in: " << out;
  }
}

TEST_F(FixJa, EnglishIsUntouchedAndAOneCharacterBoxEnds) {
  Engine::Text::SetLayoutService(FixedWidthLayout(5));
  GameSettings::language = LanguageType::En;
  EXPECT_EQ(LanguageUtils::FixJaPeriodNewLine("あいうえお。かきく", *text), "あいうえお。かきく");
  // The component was never given the text, so English returns before any layout work.
  EXPECT_EQ(text->GetText(), "");  // not even laid out

  GameSettings::language = LanguageType::Ja;
  Engine::Text::SetLayoutService(FixedWidthLayout(1));
  // With one character per line, a mark starts a line wherever the breaks go. The call must still
  // end and must keep the characters intact.
  std::string out = LanguageUtils::FixJaPeriodNewLine("あ。い、", *text);  // cannot be satisfied
  EXPECT_EQ(WithoutBreaks(out), "あ。い、");
}
