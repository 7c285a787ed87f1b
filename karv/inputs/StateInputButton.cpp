/*
 * Lets buttons step an integer observable and show its state. A tap does not draw: it writes the
 * stepped value, and the subscription made in StateInputButton::Init passes the change to
 * OnStateChanged, which draws it. The same drawing therefore follows a change made elsewhere. The
 * variants differ in what they show: one child object out of several, a sprite, a text or the
 * number itself.
 */
#include "karv/inputs/StateInputButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/services/SoundManager.h"

namespace Karv {

namespace {

// A state the variant has nothing to show for is a fault of the lock's content, not of the player.
bool Showable(const StateInputButton& button, int state, std::size_t count) {
  // The sign is tested first, because a negative state cast to size_t would become a huge number.
  if (state >= 0 && static_cast<std::size_t>(state) < count) return true;
  Engine::Log::Error((button.Object() ? button.Object()->Path() : std::string("a state button")) + " has no state " +
                     std::to_string(state) + ".");
  return false;
}

int Stepped(int value, int step, int count) {
  // Adding count before the second remainder keeps a step back in range: 0 with step -1 and 10
  // states gives -1 + 10 = 9, while 9 with step 1 gives 0. Without a positive count the value runs
  // on unbounded.
  return count > 0 ? ((value + step) % count + count) % count : value + step;
}

}  // namespace

void StateInputButton::Init(Observable<int>& observable, int count, const std::string& sound) {
  // Only the address is kept, so the observable has to outlive the button's use of it.
  stateObservable = &observable;
  stateCount = count;
  clickSound = sound;
  observable.Subscribe(this, [this](const int& state) { OnStateChanged(state); });
}

void StateInputButton::Next() {
  if (stateObservable) stateObservable->SetValue(Stepped(stateObservable->GetValue(), 1, stateCount));
}

StateInputButton* StateInputButton::SetStateCount(int value) {
  stateCount = value;
  return this;
}

StateInputButton* StateInputButton::SetClickSound(const std::string& value) {
  clickSound = value;
  return this;
}

void StateInputButton::DescribeFields(Engine::Fields& f) {
  RoomClip::DescribeFields(f);
  f.Add("extent", extent);
}

void StatePickButton::Init(Observable<int>& observable, int count, const std::string& sound) {
  states.clear();
  // A child that is not found still takes its place in the list, so that index and state stay
  // equal.
  for (int s = 0; s < count; ++s) states.push_back(FindObject(target + std::to_string(s)));
  // Subscribing comes last, since OnStateChanged reads the list filled above.
  StateInputButton::Init(observable, count, sound);
}

void StatePickButton::OnStateChanged(int state) {
  // The result is not needed: a state outside the list is logged, and the loop then matches no
  // child and hides them all.
  Showable(*this, state, states.size());
  for (std::size_t s = 0; s < states.size(); ++s)
    if (states[s]) states[s]->SetActive(static_cast<int>(s) == state);
}

void StatePickButton::DescribeFields(Engine::Fields& f) {
  StateInputButton::DescribeFields(f);
  f.Add("target", target);
}

void StateSymbolButton::Init(Observable<int>& observable, int, const std::string& sound) {
  image = Object() ? Object()->GetComponent<Engine::Image>() : nullptr;
  if (!image) Engine::Log::Error((Object() ? Object()->Path() : std::string("a symbol button")) + " has no image.");
  // The count passed in is ignored; the number of sprites sets where the state wraps, so stepping
  // stays within what can be shown.
  StateInputButton::Init(observable, static_cast<int>(sprites.size()), sound);
}

void StateSymbolButton::OnStateChanged(int state) {
  if (image && Showable(*this, state, sprites.size())) image->SetSprite(sprites[static_cast<std::size_t>(state)]);
}

void StateSymbolButton::DescribeFields(Engine::Fields& f) {
  StateInputButton::DescribeFields(f);
  f.Add("sprites", sprites);
}

void TextStateInputButton::Init(Observable<int>& observable, int, const std::string& sound) {
  text = Object() ? Object()->GetComponentInChildren<Engine::Text>(true) : nullptr;
  if (!text) Engine::Log::Error((Object() ? Object()->Path() : std::string("a text button")) + " has no text.");
  // As with the sprites, the symbol list decides the state count, whatever the caller passes.
  StateInputButton::Init(observable, static_cast<int>(symbols.size()), sound);
}

void TextStateInputButton::OnStateChanged(int state) {
  if (text && Showable(*this, state, symbols.size())) text->SetText(symbols[static_cast<std::size_t>(state)]);
}

void TextStateInputButton::DescribeFields(Engine::Fields& f) {
  StateInputButton::DescribeFields(f);
  f.Add("symbols", symbols);
}

void NumberUpDownUnit::Init(Observable<int>& observable, int count, const std::string& sound) {
  // Must come before any tap, because the handlers below use stateObservable without a null test.
  StateInputButton::Init(observable, count, sound);
  auto turn = [this](int step) {
    // The step is fixed when the handler is made, but stateCount is read at each tap, so a later
    // SetStateCount takes effect.
    return [this, step] {
      stateObservable->SetValue(Stepped(stateObservable->GetValue(), step, stateCount));
      SoundManager::Play("Click");
    };
  };
  AddOnClick("NumberDownButton", turn(-1));
  AddOnClick("NumberUpButton", turn(1));
}

void NumberUpDownUnit::OnStateChanged(int state) {
  const std::string shown = std::to_string(state);
  BehaviourExtension::SetText(*this, "NumberText", shown, shown);
}

ENGINE_REGISTER_COMPONENT(StateInputButton);
ENGINE_REGISTER_COMPONENT(StatePickButton);
ENGINE_REGISTER_COMPONENT(StateSymbolButton);
ENGINE_REGISTER_COMPONENT(TextStateInputButton);
ENGINE_REGISTER_COMPONENT(NumberUpDownUnit);

}  // namespace Karv
