// The boxes as drawn: a paper card over a dimmed stage, in both languages. Set KARV_BOX_SHOTS to a
// folder to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Renderer.h"
#include "engine/scene/SceneLoader.h"
#include "karv/dialogs/AlertBoxManager.h"
#include "karv/dialogs/AttDeniedMessageBox.h"
#include "karv/dialogs/AttRequestMessageBox.h"
#include "karv/dialogs/DialogBox.h"
#include "karv/dialogs/PolicyBox.h"
#include "karv/settings/GameSettings.h"
#include "tests/karv/dialogs/BoxFixture.h"

using namespace Karv;

namespace {

struct Drawing : BoxTest::BoxFixture {
  Engine::Color Draw(const std::string& name, int x, int y) {
    Engine::Renderer renderer;
    renderer.SetBackground({0.94f, 0.9f, 0.85f, 1});
    renderer.Render();
    if (const char* folder = std::getenv("KARV_BOX_SHOTS")) {
      EXPECT_TRUE(renderer.SavePng((std::filesystem::path(folder) / (name + ".png")).string()));
    }
    return renderer.PixelAt(x, y);
  }
};

bool Near(Engine::Color c, float r, float g, float b) {
  return std::abs(c.r - r) < 0.06f && std::abs(c.g - g) < 0.06f && std::abs(c.b - b) < 0.06f;
}

}  // namespace

TEST_F(Drawing, TheCardIsPaperAndTheStageAroundItIsDimmedInBothLanguages) {
  for (LanguageType language : {LanguageType::Ja, LanguageType::En}) {
    Load("Main");
    GameSettings::language = language;
    const std::string suffix = language == LanguageType::En ? "_en" : "_ja";
    AlertBoxManager::CreatePolicyBox()->Show([] {});
    AlertBoxManager::CreateDialogBox()->Show(
        "ゲームを終了しますか？", "Do you want to quit?", "はい", "Yes", "いいえ", "No", [] {}, [] {});
    Settle();
    // The card's paper (#fbf8f1) at the dialog's centre line, left of the message.
    EXPECT_TRUE(Near(Draw("dialog" + suffix, 90, 600), 0xfb / 255.f, 0xf8 / 255.f, 0xf1 / 255.f));
    // Outside every card, the stage is darker than its own colour under the shade.
    Engine::Color outside = Draw("dialog" + suffix, 20, 1250);
    EXPECT_LT(outside.r, 0.75f);
    if (language == LanguageType::En) {
      Tap("Stage/DialogBox/Window/Mob/Choice2");
      Settle();
      EXPECT_TRUE(Near(Draw("policy_en", 60, 640), 0xfb / 255.f, 0xf8 / 255.f, 0xf1 / 255.f));
    }
  }
}

TEST_F(Drawing, TheTrackingBoxesShowTheirCardsInBothLanguages) {
  for (LanguageType language : {LanguageType::Ja, LanguageType::En}) {
    Load("Main");
    GameSettings::language = language;
    const std::string suffix = language == LanguageType::En ? "_en" : "_ja";
    Engine::SceneObject* request =
        Engine::Templates::Instantiate("templates/alert_box/AttRequestMessageBox.xml", Find("Stage"));
    ASSERT_NE(request, nullptr);
    request->GetComponent<AttRequestMessageBox>()->Show([] {});
    Settle();
    // Paper at the card's left margin, beside the sketch of the system's question.
    EXPECT_TRUE(Near(Draw("tracking_request" + suffix, 70, 640), 0xfb / 255.f, 0xf8 / 255.f, 0xf1 / 255.f));
    Tap("Stage/AttRequestMessageBox/Window/Next");
    Settle();
    Engine::SceneObject* denied =
        Engine::Templates::Instantiate("templates/alert_box/AttDeniedMessageBox.xml", Find("Stage"));
    ASSERT_NE(denied, nullptr);
    denied->GetComponent<AttDeniedMessageBox>()->Show();
    Settle();
    EXPECT_TRUE(Near(Draw("tracking_denied" + suffix, 70, 640), 0xfb / 255.f, 0xf8 / 255.f, 0xf1 / 255.f));
  }
}
