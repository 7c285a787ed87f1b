/*
 * Builds the object trees of the banner strip and the full-screen card, and runs the card from
 * opening to end. A rewarded card counts down in Update, then Grant swaps Skip for the close
 * button and pays the reward; other kinds can be closed from the start. A card ends once, through
 * Close, which tells the advertisement, through Dismiss, which does not, or by being torn down
 * with its scene. Texts are filled in by ApplyLanguage, which can be called again when the
 * language or texts change.
 */
#include "engine/ads/HouseCards.h"

#include <cmath>

#include "engine/ads/AdsStandIn.h"
#include "engine/ads/FullScreenAd.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {
// Takes a pointer to a member, such as &HouseCardTexts::skip, so that each call reads the texts
// and language now in force.
const std::string& Pick(CardText HouseCardTexts::*text) { return AdsStandIn::Pick(AdsStandIn::CardTexts().*text); }

// The cards are designed on the phone stage: 720 × 1280 units, fitted whole to the screen.
constexpr float DESIGN_WIDTH = 720;
constexpr float DESIGN_HEIGHT = 1280;
constexpr float CARD_WIDTH = 600;
constexpr float CARD_HEIGHT = 900;
const Color DIM_COLOR{0x0d / 255.0f, 0x14 / 255.0f, 0x30 / 255.0f, 0.85f};
const Color ACCENT_COLOR{0xe0 / 255.0f, 0x70 / 255.0f, 0x3a / 255.0f, 1};

// Fills the parent: the anchors sit on its opposite corners and the zero size delta adds nothing
// to that span.
void Stretch(RectTransform& r) {
  r.SetAnchors({0, 0}, {1, 1});
  r.SetPivot({0.5f, 0.5f});
  r.SetAnchoredPosition({0, 0});
  r.SetSizeDelta({0, 0});
}

// Both anchors are at the parent's centre, so the size delta is the full size and the position is
// an offset from the centre.
void Place(RectTransform& r, Vector2 centre, Vector2 size) {
  r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  r.SetPivot({0.5f, 0.5f});
  r.SetAnchoredPosition(centre);
  r.SetSizeDelta(size);
}

Text* AddText(SceneObject* parent, const char* name, Vector2 centre, Vector2 size, float fontSize, bool bold) {
  SceneObject* o = parent->AddChild(name);
  Place(o->Rect(), centre, size);
  auto* t = o->AddComponent<Text>();
  t->SetFontSize(fontSize);
  t->SetBold(bold);
  t->SetAlignment(TextAnchor::MiddleCenter);
  // Labels take no taps, so one lying over a button does not block it.
  t->SetRaycastTarget(false);
  return t;
}

const char* RootName(AdKind kind) {
  switch (kind) {
    case AdKind::Rewarded: return "HouseRewarded";
    case AdKind::AppOpen: return "HouseAppOpen";
    default: return "HouseInterstitial";
  }
}
}  // namespace

// ---------------------------------------------------------------------------------------------

std::unique_ptr<SceneObject> HouseBanner::Build(AdPosition position, int heightDp) {
  auto root = std::make_unique<SceneObject>(position == AdPosition::Top ? "HouseBannerTop" : "HouseBannerBottom");
  auto* banner = root->AddComponent<HouseBanner>();
  banner->heightDp = heightDp;
  RectTransform& r = root->Rect();
  // Anchors and pivot share this edge, so the strip grows inward from the top (1) or bottom (0) of
  // the screen.
  float edge = position == AdPosition::Top ? 1.0f : 0.0f;
  r.SetAnchors({0, edge}, {1, edge});
  r.SetPivot({0.5f, edge});
  r.SetAnchoredPosition({0, 0});

  SceneObject* background = root->AddChild("Background");
  Stretch(background->Rect());
  auto* image = background->AddComponent<Image>();
  image->SetSprite("art/house/banner.svg");
  // The strip takes the taps that land on it, as a real banner does.
  image->SetRaycastTarget(true);

  SceneObject* label = root->AddChild("Text");
  // The left quarter of the strip is the art's brush and door.
  label->Rect().SetAnchors({0.26f, 0}, {0.97f, 1});
  label->Rect().SetSizeDelta({0, 0});
  banner->text = label->AddComponent<Text>();
  banner->text->SetAlignment(TextAnchor::MiddleLeft);
  banner->text->SetBold(true);
  banner->text->SetRaycastTarget(false);
  // Needs the label to exist: FitHeight sets the font only when the height changes, so a label
  // added after it would keep its default size.
  banner->FitHeight();
  banner->ApplyLanguage();
  return root;
}

void HouseBanner::FitHeight() {
  // Rounded the same way as BannerView's height, so the room the layout leaves matches the strip.
  // With 50 dp at density 3 this gives 150 pixels and a font size of 39.
  float pixels = std::round(heightDp * AdsStandIn::ScreenDensity());
  RectTransform& r = Object()->Rect();
  // Returning here when nothing changed makes repeated calls cheap and avoids marking the world
  // changed.
  if (r.SizeDelta() == Vector2(0, pixels)) return;
  r.SetSizeDelta({0, pixels});
  if (text) text->SetFontSize(std::max(8.0f, pixels * 0.26f));
  World::MarkChanged();
}

void HouseBanner::ApplyLanguage() {
  if (text) text->SetText(Pick(&HouseCardTexts::banner));
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<SceneObject> HouseCard::Build(std::shared_ptr<FullScreenAd> ad,
                                              std::function<void(const Reward&)> onReward) {
  // Read first, because the pointer is moved into the card below.
  AdKind kind = ad->Kind();
  auto root = std::make_unique<SceneObject>(RootName(kind));
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->mode = CanvasScaler::Mode::Fit;
  scaler->referenceResolution = {DESIGN_WIDTH, DESIGN_HEIGHT};
  root->AddComponent<CanvasGroup>();
  auto* card = root->AddComponent<HouseCard>();
  card->ad = std::move(ad);
  card->kind = kind;
  card->onReward = std::move(onReward);
  card->shownAtNanos = Time::RealNanos();
  // Fixed for this card: a later SetRewardCountdown affects only cards built afterwards. Five
  // seconds become 5000000000 nanoseconds.
  card->countdownNanos = std::llround(AdsStandIn::RewardCountdown() * 1e9);

  // The dim layer covers the whole screen and swallows every tap meant for the game below.
  SceneObject* dim = root->AddChild("Dim");
  Stretch(dim->Rect());
  dim->AddComponent<Image>()->SetColor(DIM_COLOR);

  SceneObject* panel = root->AddChild("Card");
  Place(panel->Rect(), {0, 0}, {CARD_WIDTH, CARD_HEIGHT});
  panel->AddComponent<Image>()->SetSprite(kind == AdKind::Rewarded ? "art/house/reward.svg" : "art/house/card.svg");

  // Art layout (card units, y up from the centre): title band 330, picture between 250 and -110,
  // body -225, countdown and skip -380.
  card->title = AddText(panel, "Title", {0, 335}, {390, 110}, 38, true);
  card->body = AddText(panel, "Body", {0, -225}, {520, 170}, 28, false);

  SceneObject* close = panel->AddChild("Close");
  close->Rect().SetAnchors({1, 1}, {1, 1});
  close->Rect().SetPivot({1, 1});
  close->Rect().SetAnchoredPosition({-14, -14});
  close->Rect().SetSizeDelta({88, 88});
  close->AddComponent<Image>()->SetSprite("art/house/close.svg");
  // The button listeners keep a raw pointer, which holds because the buttons are descendants of
  // the object that carries the card.
  HouseCard* self = card;
  close->AddComponent<Button>()->AddListener([self] { self->Close(); });
  card->closeButton = close;

  // Only this kind gets a countdown and a skip button, hence the null checks on those fields
  // elsewhere.
  if (kind == AdKind::Rewarded) {
    card->countdown = AddText(panel, "Countdown", {-70, -380}, {380, 88}, 30, true);
    card->countdown->SetColor(ACCENT_COLOR);
    SceneObject* skip = panel->AddChild("Skip");
    Place(skip->Rect(), {200, -380}, {160, 88});
    // The button has no picture and its label ignores taps, so this graphic gives it an area to be
    // tapped.
    skip->AddComponent<InvisibleGraphic>();
    skip->AddComponent<Button>()->AddListener([self] { self->Close(); });
    card->skipLabel = AddText(skip, "Text", {0, 0}, {160, 88}, 26, false);
    card->skipButton = skip;
    // Hidden until Grant; before that, Skip is the way out.
    close->SetActive(false);
  }
  // Comes last because it writes to the title and body without checking them.
  card->ApplyLanguage();
  return root;
}

void HouseCard::ApplyLanguage() {
  switch (kind) {
    case AdKind::Rewarded:
      title->SetText(Pick(&HouseCardTexts::rewardedTitle));
      body->SetText(Pick(&HouseCardTexts::rewardedBody));
      if (skipLabel) skipLabel->SetText(Pick(&HouseCardTexts::skip));
      // No real count is negative, so this forces the line to be rewritten in the new language
      // even if the second has not changed.
      shownSeconds = -1;
      SetCountdownText();
      break;
    case AdKind::AppOpen:
      title->SetText(Pick(&HouseCardTexts::appOpenTitle));
      body->SetText(Pick(&HouseCardTexts::appOpenBody));
      break;
    default:
      title->SetText(Pick(&HouseCardTexts::interstitialTitle));
      body->SetText(Pick(&HouseCardTexts::interstitialBody));
      break;
  }
}

void HouseCard::SetCountdownText() {
  if (!countdown) return;
  if (granted) {
    countdown->SetText(Pick(&HouseCardTexts::rewardEarned));
    return;
  }
  std::int64_t left = countdownNanos - (Time::RealNanos() - shownAtNanos);
  // Rounds up, so 4.2 seconds left reads 5 and the line reaches 0 only when the time is up. An
  // overdue countdown is held at 0.
  int seconds = static_cast<int>((std::max<std::int64_t>(left, 0) + 999999999) / 1000000000);
  // Update calls this each frame; the text is touched only when the shown second changes.
  if (seconds == shownSeconds) return;
  shownSeconds = seconds;
  std::string n = std::to_string(seconds);
  std::string line = Pick(&HouseCardTexts::rewardCountdown);
  const std::string mark = "{seconds}";
  // Only the first mark is replaced, in a copy; a text without one is shown as it stands.
  if (std::size_t at = line.find(mark); at != std::string::npos) line.replace(at, mark.size(), n);
  countdown->SetText(line);
}

void HouseCard::Update() {
  // With either flag set the countdown is over, so the reward is granted at most once and not
  // after a skip.
  if (kind != AdKind::Rewarded || granted || closed) return;
  if (Time::RealNanos() - shownAtNanos >= countdownNanos) Grant();
  else SetCountdownText();
}

void HouseCard::Grant() {
  // Set before SetCountdownText, which chooses the earned text by this flag.
  granted = true;
  if (skipButton) skipButton->SetActive(false);
  if (closeButton) closeButton->SetActive(true);
  SetCountdownText();
  World::MarkChanged();
  // The reward callback may drop the game's reference to the advertisement; the card keeps it.
  auto keep = ad;
  // Runs after the buttons are swapped, so the callback finds the card in its final state. The
  // reward is read now, not when the advertisement was loaded.
  if (onReward) onReward(AdsStandIn::GetReward());
}

void HouseCard::Close() {
  if (closed) return;
  // Set first, so a second tap does nothing and OnDestroy does not report the card again.
  closed = true;
  Object()->SetActive(false);
  Object()->Destroy();
  World::MarkChanged();
  auto keep = ad;
  // Last, since the closed handler may run any game code; the local pointer keeps the
  // advertisement alive through it.
  if (keep) keep->CardClosed();
}

// Close without the report: FullScreenAd::Destroy calls this and clears its own card pointer
// afterwards.
void HouseCard::Dismiss() {
  if (closed) return;
  closed = true;
  Object()->SetActive(false);
  Object()->Destroy();
  World::MarkChanged();
}

// No closed event is raised on this path; CardGone only clears the advertisement's pointers.
void HouseCard::OnDestroy() {
  // Gone without a close (the scene was torn down): the advertisement is no longer on screen.
  if (ad && !closed) ad->CardGone();
}

}  // namespace Engine
