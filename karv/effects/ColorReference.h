// A picture whose colour is a ColorDefiner's: it registers with the definer when it starts.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace Karv {

class ColorDefiner;

class ColorReference : public Engine::Component {
 public:
  void DescribeFields(Engine::Fields& fields) override;
  // Registers with the definer, if one is named, and takes its colour.
  void Start() override;
  // The image takes the definer's colour; nothing without a definer.
  void UpdateColor();

  ColorDefiner* Definer() const;

 private:
  Engine::ObjectRef colorDefiner;
};

}  // namespace Karv
