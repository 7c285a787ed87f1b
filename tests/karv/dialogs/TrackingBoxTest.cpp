// The two boxes around the system's tracking question.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/scene/SceneLoader.h"
#include "karv/dialogs/AlertBoxManager.h"
#include "karv/dialogs/AttDeniedMessageBox.h"
#include "karv/dialogs/AttRequestMessageBox.h"
#include "karv/settings/GameSettings.h"
#include "tests/karv/dialogs/BoxFixture.h"

using namespace Karv;
using BoxTest::BoxFixture;

namespace {

// Makes each tracking box from its template under the stage, shows it, and drives it through taps
// and the back key until it is gone. Make gives null when the template yields no object or the
// object lacks the expected component, so each test asserts the pointer before it calls Show. The
// request box reports through the action given to Show; the denied notice takes none.
template <class Box>
Box* Make(const std::string& file) {
  Engine::SceneObject* copy = Engine::Templates::Instantiate("templates/alert_box/" + file, BoxFixture::Find("Stage"));
  return copy ? copy->GetComponent<Box>() : nullptr;
}

using TrackingBoxes = BoxFixture;

TEST_F(TrackingBoxes, TheRequestIgnoresTheBackKeyAndNextAsksTheSystemOnce) {
  GameSettings::language = LanguageType::En;
  auto* box = Make<AttRequestMessageBox>("AttRequestMessageBox.xml");
  ASSERT_NE(box, nullptr);
  int asked = 0;
  box->Show([&] { ++asked; });
  Settle();
  EXPECT_EQ(TextOf("Stage/AttRequestMessageBox/Window/Title"), "Ads Settings");
  EXPECT_EQ(TextOf("Stage/AttRequestMessageBox/Window/Next/Text"), "Next");
  // Each language has its own picture, and exactly one of the two may be active.
  EXPECT_TRUE(Find("Stage/AttRequestMessageBox/Window/ImageEn")->ActiveSelf());
  EXPECT_FALSE(Find("Stage/AttRequestMessageBox/Window/ImageJa")->ActiveSelf());

  // The arrow keeps moving toward its mark and starts over.
  Engine::SceneObject* arrow = Find("Stage/AttRequestMessageBox/Window/Arrow");
  const float start = arrow->Rect().AnchoredPosition().x;
  stage->RunFor(0.4);
  const float midway = arrow->Rect().AnchoredPosition().x;
  EXPECT_GT(midway, start);
  // Strictly below the mark: after 0.4 seconds the arrow must be on its way, neither at rest nor
  // arrived.
  EXPECT_LT(midway, AttRequestMessageBox::ARROW_X);

  PressBack();
  Settle();
  // Fatal on failure, because the tap on Next needs the box to be there.
  ASSERT_NE(Find("Stage/AttRequestMessageBox"), nullptr) << "the back key must not skip the system's question";

  Tap("Stage/AttRequestMessageBox/Window/Next");
  Settle();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Find("Stage/AttRequestMessageBox"), nullptr);
  EXPECT_EQ(AlertBoxManager::OpenBoxCount(), 0);
}

TEST_F(TrackingBoxes, TheDeniedNoticeSaysWhereToAllowTrackingAndClosesByItsButton) {
  auto* box = Make<AttDeniedMessageBox>("AttDeniedMessageBox.xml");
  ASSERT_NE(box, nullptr);
  box->Show();  // Japanese by default
  Settle();
  EXPECT_EQ(TextOf("Stage/AttDeniedMessageBox/Window/Title"), "広告の設定");
  // Only this fragment is looked for, tags included, so the wording around it can change freely.
  EXPECT_NE(TextOf("Stage/AttDeniedMessageBox/Window/Text").find("<b>トラッキング</b>が許可されていません。"),
            std::string::npos);
  Tap("Stage/AttDeniedMessageBox/Window/CloseButton");
  Settle();
  EXPECT_EQ(Find("Stage/AttDeniedMessageBox"), nullptr);
}

}  // namespace
