// The sheet of paper on the desk's stencil stand and the ways it gets sprayed: the stencil laid on it
// in one of four turns and sprayed over (StencilArrange), or the bare sheet sprayed all over
// (StencilArrangeSprayOnly); the chooser of the stencil's turn (StencilRotationSelect). The desk, its
// close-up and the stand each show the same sheet; the stand keeps what has been sprayed on it and
// the other two copy that whenever they are shown.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/tween/Sequence.h"
#include "karv/views/RoomClip.h"

namespace Engine {
class Image;
class SceneObject;
}  // namespace Engine

namespace Paint {

// One way of spraying the sheet: the stencil lying on it ("Stencil", only on the stand), the paint
// that went through ("SprayShape" with "SprayMasked") and the mist of the spray ("SprayOver").
class StencilArrange : public Engine::Component {
 public:
  static constexpr const char* STENCIL = "Stencil";
  static constexpr const char* SPRAY_SHAPE = "SprayShape";
  static constexpr const char* SPRAY_MASKED = "SprayShape/SprayMasked";
  static constexpr const char* SPRAY_OVER = "SprayOver";
  static constexpr float PUT_SECONDS = 0.5f;
  static constexpr float MIST_SECONDS = 0.5f;
  static constexpr float SETTLE_SECONDS = 0.5f;

  void Init();
  // Shows the paint exactly when `painted`; the stencil is put away and the mist cleared.
  void UpdateVisible(bool painted);
  // The stencil is laid on, then sprayed over (calling `onSpray` as the can hisses), and the sheet
  // then shows the paint as `painted` says.
  virtual Engine::SequencePtr PlaySpray(std::function<void()> onSpray, bool painted);
  virtual std::string getMessage() const;

  Engine::SceneObject* stencil = nullptr;
  Engine::SceneObject* sprayShape = nullptr;
  Engine::SceneObject* sprayMasked = nullptr;
  Engine::Image* sprayOver = nullptr;

 protected:
  // The mist thickening over the sheet, then the paint as `painted` says.
  Engine::SequencePtr AppendMist(Engine::SequencePtr sequence, bool painted);
};

// The bare sheet sprayed: no stencil is laid first, and the whole sheet turns white.
class StencilArrangeSprayOnly : public StencilArrange {
 public:
  Engine::SequencePtr PlaySpray(std::function<void()> onSpray, bool painted) override;
  std::string getMessage() const override;
};

class StencilPaper : public Karv::RoomClip {
 public:
  static constexpr int STENSIL_ARRANGE_COUNT = 5;
  static constexpr const char* ARRANGE_PREFIX = "StencilArrange";
  using Painted = std::array<bool, STENSIL_ARRANGE_COUNT>;

  using RoomClip::Init;
  void Init();
  void UpdateVisible(const Painted& isSprayPainted);
  // The arrangement `index` (0 to 4), or nullptr.
  StencilArrange* GetStencilArrange(int index) const;

  std::array<StencilArrange*, STENSIL_ARRANGE_COUNT> stencilArranges{};
};

// A small chooser of the stencil's turn: four buttons "Buttons/StencilRotationButton" + 0 to 3 and
// the text "Label".
class StencilRotationSelect : public Karv::RoomClip {
 public:
  static constexpr int ROTATION_COUNT = 4;
  static constexpr const char* BUTTON_PREFIX = "Buttons/StencilRotationButton";
  static constexpr const char* LABEL = "Label";

  using RoomClip::Init;
  // Each button calls `onSelected` with its turn and closes the chooser; the chooser starts closed.
  void Init(std::function<void(int)> onSelected);
  void Show();
  void Close();
  bool IsShown() const;
};

}  // namespace Paint
