// The demo scene's one behaviour: each tap on one of its buttons gives the door the next coat of
// paint and updates the counter line.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class DemoPainter : public Engine::Component {
 public:
  void Configure(const Engine::Properties& values) override;
  void Start() override;
  // The next colour, and the counter line that tells it.
  void Paint();
  int Coats() const { return coats; }

 private:
  void ShowCounter();
  std::string doorPath, counterPath;
  std::vector<std::string> buttonPaths;
  std::vector<Engine::Color> colors;
  std::vector<std::string> names;
  int coats = 0;
};
