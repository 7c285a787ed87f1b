// The demo scene's one behaviour: each tap on a button whose on-click names DemoPainter.Paint gives
// the door the next coat of paint and updates the counter line.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class DemoPainter : public Engine::Component {
 public:
  void DescribeFields(Engine::Fields& fields) override;
  void Start() override;
  // The next colour, and the counter line that tells it.
  void Paint();
  int Coats() const { return coats; }

 private:
  void ShowCounter();
  Engine::ObjectRef door, counter;
  std::vector<Engine::Color> colors;
  std::vector<std::string> names;
  int coats = 0;
};
