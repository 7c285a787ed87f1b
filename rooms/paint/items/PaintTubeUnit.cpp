/*
 * Colours one tube's pictures and plays its paint running out as a timed sequence. Init has to
 * come before PlaySqueeze, because it stores the length that the sequence counts to and hides the
 * marks and blob that the sequence then reveals.
 */
#include "rooms/paint/items/PaintTubeUnit.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "karv/services/SoundManager.h"
#include "rooms/paint/content/Sounds.h"

namespace Paint {

namespace {
std::string Mark(int i) { return PaintTubeUnit::LENGTH_PREFIX + std::to_string(i); }
}  // namespace

void PaintTubeUnit::Init(int paintLength) {
  UpdateColor();
  length = paintLength;
  SetShown(PAINT, false);
  for (int i = 1; i <= MAX_LENGTH; ++i) SetShown(Mark(i), false);
}

void PaintTubeUnit::UpdateColor() {
  if (!Object()) return;
  auto paint = [this](const std::string& path) {
    Engine::SceneObject* found = Object()->Find(path);
    Engine::Image* image = found ? found->GetComponent<Engine::Image>() : nullptr;
    if (image) image->SetColor(color);
    else Engine::Log::Error(Object()->Name() + "/" + path + " has no image.");
  };
  paint(PAINT);
  // Starts at 0, unlike the loop in Init: the band takes the colour too but is never hidden.
  for (int i = 0; i <= MAX_LENGTH; ++i) paint(Mark(i) + "/Label");
}

Engine::SequencePtr PaintTubeUnit::PlaySqueeze() {
  // Set before the sequence runs, so Squeezed() is already true during the animation.
  squeezed = true;
  auto sequence = Engine::Tweens::Sequence();
  for (int i = 1; i <= length; ++i) {
    sequence->AppendCallback([this, i] {
      SetShown(Mark(i), true);
      if (i == length) {
        SetShown(PAINT, true);
        Karv::SoundManager::Play(Sounds::Tube);
      }
    });
    // The last mark is followed by a pause too: length 3 shows marks at 0, 0.1 and 0.2 s and ends
    // at 0.3 s.
    sequence->AppendInterval(STEP_SECONDS);
  }
  return sequence->SetLink(Object());
}

void PaintTubeUnit::SetShown(const std::string& path, bool shown) const {
  if (Engine::SceneObject* found = Object() ? Object()->Find(path) : nullptr) found->SetActive(shown);
}

void PaintTubeUnit::DescribeFields(Engine::Fields& fields) { fields.Add("color", color); }

ENGINE_REGISTER_COMPONENT(PaintTubeUnit);

}  // namespace Paint
