// The title screen's escape-rate graph: waiting dots until the statistics server has told how many
// players started and how many escaped, then a ring filled by their share, the percentage and the
// two counts. Without an answer the dots stay; with no server to ask there is nothing to wait for, and
// the ring stays empty with "-" for the share, as for zero plays.
#pragma once

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Timers.h"
#include "engine/core/Component.h"

namespace Karv {

class CounterGraph : public Engine::Component {
 public:
  static constexpr double DOT_SECONDS = 0.25;
  static constexpr const char* TITLE_SCENE = "Title";

  void DescribeFields(Engine::Fields& fields) override;
  // Dots, ring and counts hidden, then the counts are asked for (or, with no server, ShowNoCounts).
  void Start() override;

  // 0.25 s (real time) from now: a dot more, or none again after three; then again.
  void Wait(int count);
  // The heading in the language now set.
  void UpdateLanguage();
  // Shows the counts. Zero plays leave the ring empty and the percentage "-"; more escapes than
  // plays (counts taken at different moments) fill the ring and read 100 %.
  void OnCounts(int plays, int completes);
  // No dots: the ring empty and "-", without counts, since no server keeps any.
  void ShowNoCounts();

  // "12.5<size=20>%</size>" for 25 escapes of 200 plays.
  static std::string PercentText(int plays, int completes);
  // The share of plays that escaped, 0 to 1.
  static float Share(int plays, int completes);

 private:
  void Step(int count);
  // The dots stop; the ring shows `fill` with the percentage text `percent`.
  void ShowRing(const std::string& percent, float fill);
  Engine::ObjectRef title, waitText, circle, per, rate;
  Engine::TimerHandle wait_;
};

}  // namespace Karv
