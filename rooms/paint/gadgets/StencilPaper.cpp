/*
 * Shows the sheet's paint, plays its spraying as a tween sequence, and runs the chooser of the
 * stencil's turn. StencilPaper::Init finds the arrangements and initialises them, and until then
 * their part pointers are null and calls on them change nothing visible. Both kinds of PlaySpray
 * end in the shared AppendMist, whose last step calls UpdateVisible, so a played spraying leaves
 * the same picture as setting the state directly.
 */
#include "rooms/paint/gadgets/StencilPaper.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/services/SoundManager.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/Sounds.h"

namespace Paint {

namespace {

void SetActive(const Engine::Handle<Engine::SceneObject>& object, bool active) {
  if (auto* o = object.Get()) o->SetActive(active);
}

// The error names the path relative to `me`. A null result is kept by the callers, which test it
// before use, so a scene lacking a part still runs without it.
Engine::SceneObject* FindPart(const Engine::Component& me, const std::string& path) {
  Engine::SceneObject* found = me.Object() ? me.Object()->Find(path) : nullptr;
  if (!found) Engine::Log::Error(path + " is not found.");
  return found;
}

}  // namespace

void StencilArrange::Init() {
  // Only the stand shows the stencil lying on the sheet; the desk and its close-up have none.
  stencil = Object() ? Object()->Find(STENCIL) : nullptr;
  sprayShape = FindPart(*this, SPRAY_SHAPE);
  sprayMasked = FindPart(*this, SPRAY_MASKED);
  Engine::SceneObject* over = FindPart(*this, SPRAY_OVER);
  sprayOver = over ? over->GetComponent<Engine::Image>() : nullptr;
  UpdateVisible(false);
}

void StencilArrange::UpdateVisible(bool painted) {
  if (stencil) stencil->SetActive(false);
  if (sprayShape) sprayShape->SetActive(painted);
  if (sprayMasked) sprayMasked->SetActive(painted);
  // The mist is made transparent rather than inactive, because AppendMist fades this same image up
  // to 1 and needs it to start from 0.
  if (sprayOver) sprayOver->SetColor({1, 1, 1, 0});
}

// Without a mist image the fade is left out, but the pause and the final callback still run, so
// the paint appears after 0.5 s instead of 1 s.
Engine::SequencePtr StencilArrange::AppendMist(Engine::SequencePtr sequence, bool painted) {
  if (sprayOver) sequence->Append(Engine::Tweens::Fade(sprayOver, 1, MIST_SECONDS));
  // The callback runs later, when this component may already be gone; the handle then tests false
  // and nothing is touched.
  Engine::Handle<StencilArrange> self(this);
  return sequence->AppendInterval(SETTLE_SECONDS)->AppendCallback([self, painted] {
    if (self) self->UpdateVisible(painted);
  });
}

// Counted from the start: the stencil is laid at 0 s, `onSpray` runs at 0.5 s, the mist is full at
// 1 s, and at 1.5 s the stencil and mist go and the paint shows.
Engine::SequencePtr StencilArrange::PlaySpray(std::function<void()> onSpray, bool painted) {
  Engine::Handle<Engine::SceneObject> laid(stencil);
  auto sequence = Engine::Tweens::Sequence()
                      ->AppendCallback([laid] {
                        SetActive(laid, true);
                        Karv::SoundManager::Play(Sounds::Put);
                      })
                      ->AppendInterval(PUT_SECONDS)
                      ->AppendCallback(std::move(onSpray));
  return AppendMist(sequence, painted);
}

std::string StencilArrange::getMessage() const { return MessageKey::desk_stencil_spray; }

// With no stencil to lay, `onSpray` runs at 0 s, the mist is full at 0.5 s and the paint shows at
// 1 s.
Engine::SequencePtr StencilArrangeSprayOnly::PlaySpray(std::function<void()> onSpray, bool painted) {
  return AppendMist(Engine::Tweens::Sequence()->AppendCallback(std::move(onSpray)), painted);
}

std::string StencilArrangeSprayOnly::getMessage() const { return MessageKey::desk_spray; }

void StencilPaper::Init() {
  for (int i = 0; i < STENSIL_ARRANGE_COUNT; ++i) {
    auto* arrange = Find<StencilArrange>(ARRANGE_PREFIX + std::to_string(i));
    // The slot number is the child's suffix, so a missing child leaves a null in its own slot and
    // the others keep their index.
    stencilArranges[static_cast<std::size_t>(i)] = arrange;
    if (arrange) arrange->Init();
  }
}

void StencilPaper::UpdateVisible(const Painted& isSprayPainted) {
  for (std::size_t i = 0; i < stencilArranges.size(); ++i)
    if (stencilArranges[i]) stencilArranges[i]->UpdateVisible(isSprayPainted[i]);
}

StencilArrange* StencilPaper::GetStencilArrange(int index) const {
  if (index < 0 || index >= STENSIL_ARRANGE_COUNT) return nullptr;
  return stencilArranges[static_cast<std::size_t>(index)];
}

void StencilRotationSelect::Init(std::function<void(int)> onSelected) {
  Close();
  for (int t = 0; t < ROTATION_COUNT; ++t)
    AddOnClick(BUTTON_PREFIX + std::to_string(t), [this, onSelected, t] {
      // The callback runs before closing, so IsShown still holds inside it, and a Show called from
      // it is undone by the Close that follows.
      if (onSelected) onSelected(t);
      Close();
    });
}

void StencilRotationSelect::Show() {
  Karv::BehaviourExtension::SetText(*this, LABEL, MessageKey::desk_stencil_select_rotation);
  if (Object()) Object()->SetActive(true);
}

void StencilRotationSelect::Close() {
  if (Object()) Object()->SetActive(false);
}

bool StencilRotationSelect::IsShown() const { return Object() && Object()->ActiveSelf(); }

ENGINE_REGISTER_COMPONENT(StencilArrange);
ENGINE_REGISTER_COMPONENT(StencilArrangeSprayOnly);
ENGINE_REGISTER_COMPONENT(StencilPaper);
ENGINE_REGISTER_COMPONENT(StencilRotationSelect);

}  // namespace Paint
