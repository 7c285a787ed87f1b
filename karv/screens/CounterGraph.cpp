/*
 * Takes the graph from waiting to a final ring. While waiting, Wait and Step call each other
 * through one timer at a time; ShowRing ends that by cancelling the timer. OnCounts and
 * ShowNoCounts both go through ShowRing, so zero plays and a missing server give the same empty
 * ring and differ only in the counts below it. Objects that cannot be found are skipped without a
 * log entry.
 */
#include "karv/screens/CounterGraph.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "karv/ads/WhileAlive.h"
#include "karv/network/CounterAPI.h"
#include "karv/settings/LanguageUtils.h"

namespace Karv {

namespace {
Engine::Text* TextOf(const Engine::ObjectRef& ref) {
  Engine::SceneObject* object = ref.Get();
  return object ? object->GetComponentInChildren<Engine::Text>(true) : nullptr;
}
void SetTextOf(const Engine::ObjectRef& ref, const std::string& value) {
  if (Engine::Text* text = TextOf(ref)) text->SetText(value);
}
void SetActive(const Engine::ObjectRef& ref, bool active) {
  if (Engine::SceneObject* object = ref.Get()) object->SetActive(active);
}
}  // namespace

void CounterGraph::DescribeFields(Engine::Fields& f) {
  f.Add("title", title).Add("wait-text", waitText).Add("circle", circle).Add("per", per).Add("rate", rate);
}

void CounterGraph::Start() {
  SetTextOf(waitText, "");
  SetActive(circle, false);
  SetActive(rate, false);
  if (!CounterAPI::HasServer()) {
    ShowNoCounts();
    return;
  }
  Wait(0);
  CounterAPI::RequestGetPlayAndComplete(
      WhileAlive(*this, [this](int plays, int completes) { OnCounts(plays, completes); }));
}

void CounterGraph::Wait(int count) {
  wait_ = Engine::Timers::After(
      *this, DOT_SECONDS, [this, count] { Step(count); }, Engine::TimerClock::Real);
}

void CounterGraph::Step(int count) {
  Engine::Text* text = TextOf(waitText);
  int next = count + 1;
  // From an empty text, counts 0, 1 and 2 give one, two and three dots; count 3 clears them and
  // starts over at 0.
  if (count > 2) {
    if (text) text->SetText("");
    next = 0;
  } else if (text) {
    text->SetText(text->GetText() + ".");
  }
  Wait(next);
}

void CounterGraph::UpdateLanguage() { SetTextOf(title, LanguageUtils::Select("脱出率", "Escaping Rate")); }

float CounterGraph::Share(int plays, int completes) {
  // Guards the division below. With 25 escapes of 200 plays the share is 0.125; 210 of 200 would
  // be 1.05 and is cut to 1.
  if (plays <= 0) return 0;
  return std::clamp(static_cast<float>(static_cast<double>(completes) / plays), 0.0f, 1.0f);
}

std::string CounterGraph::PercentText(int plays, int completes) {
  if (plays <= 0) return "-";
  char digits[32];
  // Clamped before printing, so the longest result is "100.0", well within the buffer. 2 of 3
  // prints as "66.7".
  std::snprintf(digits, sizeof digits, "%.1f", std::clamp(static_cast<double>(completes) / plays * 100, 0.0, 100.0));
  return std::string(digits) + "<size=20>%</size>";
}

void CounterGraph::OnCounts(int plays, int completes) {
  // An answer that arrives when another scene is active is dropped.
  if (Engine::SceneManager::ActiveSceneName() != TITLE_SCENE) return;
  ShowRing(PercentText(plays, completes), Share(plays, completes));
  SetActive(rate, true);
  SetTextOf(rate, "<color=\"#327F32\">" + std::to_string(completes) + "</color><size=13>/" + std::to_string(plays) +
                      "</size>");
}

void CounterGraph::ShowNoCounts() {
  ShowRing(PercentText(0, 0), 0);
  SetActive(rate, false);
}

void CounterGraph::ShowRing(const std::string& percent, float fill) {
  // Cancelled first: a step still pending would go on adding dots to the hidden text and
  // scheduling the next one.
  wait_.Cancel();
  SetActive(waitText, false);
  SetActive(circle, true);
  SetTextOf(per, percent);
  if (Engine::SceneObject* object = circle.Get())
    if (auto* image = object->GetComponent<Engine::Image>()) image->SetFillAmount(fill);
}

ENGINE_REGISTER_COMPONENT(CounterGraph);

}  // namespace Karv
