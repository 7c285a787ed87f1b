/*
 * Turns a state number into a picture and a rotation for one bucket. Init looks up the image and
 * the transform before the base class takes over the state, so that OnStateChanged finds them
 * ready. Missing parts are logged and then skipped.
 */
#include "rooms/paint/inputs/buttons/BucketInputButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Image.h"

namespace Paint {

void BucketInputButton::Init(Karv::Observable<int>& observable, int, const std::string& sound) {
  image = Object() ? Object()->GetComponent<Engine::Image>() : nullptr;
  rect = Object() ? &Object()->Rect() : nullptr;
  if (!image) Engine::Log::Error("Image is not attached to any gameobjects");
  if (sprites.size() <= FIRST_TURNED_STATE)
    Engine::Log::Error((Object() ? Object()->Path() : std::string("BucketInputButton")) + " needs three pictures.");
  StateInputButton::Init(observable, STATE_COUNT, sound);
}

void BucketInputButton::OnStateChanged(int state) {
  StateInputButton::OnStateChanged(state);
  if (!image || !rect || state < 0 || state >= STATE_COUNT) return;
  // States 2 to 5 share picture 2 and differ only in their turn.
  const auto picture = static_cast<std::size_t>(state < FIRST_TURNED_STATE ? state : FIRST_TURNED_STATE);
  if (picture < sprites.size()) image->SetSprite(sprites[picture]);
  // A turn left by an earlier state has to be undone here. From state 2 on the angles are 0, 90,
  // 180 and 270: state 3 gives 3 * 90 - 180 = 90.
  if (state < FIRST_TURNED_STATE) rect->SetLocalRotation(0);
  else rect->SetWorldRotation(static_cast<float>(state * 90 - 180));
}

void BucketInputButton::DescribeFields(Engine::Fields& f) {
  StateInputButton::DescribeFields(f);
  f.Add("sprites", sprites);
}

ENGINE_REGISTER_COMPONENT(BucketInputButton);

}  // namespace Paint
