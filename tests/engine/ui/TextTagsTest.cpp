/*
 * Checks the tag handling of text without a window: stripping markup down to what a reader sees,
 * and splitting text into lines whose start positions leave the tags out.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"

using Engine::Text;

// What a reader sees must match what the renderer draws: only well-formed tags vanish.
TEST(TextTags, StripTagsRemovesExactlyTheDrawnTags) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"<b>Bold</b> and <i>it</i>", "Bold and it"},
      {"<size=20>big</size>", "big"},
      {"<size=\"20.5\">big</size>", "big"},
      {"<color=#0044cc>blue</color>", "blue"},
      {"<color=\"#e0703a\">accent</color>", "accent"},
      {"<color=#fff>short</color><color=#11223344>alpha</color>", "shortalpha"},
      {"<size=0>zero</size>", "<size=0>zero"},
      {"<size=big>x</size>", "<size=big>x"},
      {"<color=red>x</color>", "<color=red>x"},
      {"<color=#12345>x", "<color=#12345>x"},
      {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
      {"<u>under</u>", "<u>under</u>"},
      {"open <b", "open <b"},
      {"</b>stray", "stray"},
      {"脱出<b>ゲーム</b>", "脱出ゲーム"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text::StripTags(c.in), c.out) << c.in;
}

TEST(TextTags, LinesWithoutALayoutServiceBreakAtNewlinesCountingCodePoints) {
  Text::SetLayoutService(nullptr);
  Text text;
  text.SetText("<b>あい</b>\nうえ\nabc");
  auto lines = text.GetLines();
  ASSERT_EQ(lines.size(), 3u);
  // Two kana plus the newline put the second line at 3, and three more put the last at 6. Neither
  // the tags nor the extra bytes of UTF-8 count.
  EXPECT_EQ(lines[1].startCharIdx, 3);
  EXPECT_EQ(lines[2].startCharIdx, 6);
}
