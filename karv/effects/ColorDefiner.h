// One colour shared by several pictures (the room's current paint, say): every ColorReference that
// names this definer takes its colour, now and whenever it changes.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace Karv {

class ColorReference;

class ColorDefiner : public Engine::Component {
 public:
  void DescribeFields(Engine::Fields& fields) override;

  // A reference destroyed since is dropped on the next change.
  void AddReference(ColorReference* reference);
  Engine::Color GetColor() const { return color; }
  // Stores the colour and hands it to every reference, in the order they registered.
  void SetColor(Engine::Color value);

 private:
  Engine::Color color{1, 1, 1, 1};
  std::vector<Engine::Handle<ColorReference>> references;
};

}  // namespace Karv
