/*
 * Holds the button's cool-time state and mirrors it in the image's alpha and the graph's fill.
 * SetInCoolTime opens the gate for SetTimerGraphRatio; UnsetInCoolTime closes it, empties the
 * graph and restores full alpha.
 */
#include "karv/hints/WebHintButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace Karv {

void WebHintButton::Start() { FindParts(); }

// Also on first use: the window may reach the button before its first frame.
void WebHintButton::FindParts() {
  if (found) return;
  // Set before the lookups, so a missing graph is logged once.
  found = true;
  image = GetComponent<Engine::Image>();
  Engine::SceneObject* graph = Object()->Find(TIMER_GRAPH);
  timerGraph = graph ? graph->GetComponent<Engine::Image>() : nullptr;
  if (!timerGraph) Engine::Log::Error(Object()->Path() + "/" + TIMER_GRAPH + " is not found.");
}

void WebHintButton::SetInCoolTime() {
  FindParts();
  isCoolTime = true;
  if (image) image->SetAlpha(COOL_TIME_ALPHA);
}

void WebHintButton::SetTimerGraphRatio(float t) {
  FindParts();
  // Ratios that arrive outside cool time are dropped.
  if (isCoolTime && timerGraph) timerGraph->SetFillAmount(t);
}

void WebHintButton::UnsetInCoolTime() {
  FindParts();
  isCoolTime = false;
  if (timerGraph) timerGraph->SetFillAmount(0);
  if (image) image->SetAlpha(1);
}

ENGINE_REGISTER_COMPONENT(WebHintButton);

}  // namespace Karv
