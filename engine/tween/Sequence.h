// A timeline of tweens, intervals and callbacks. Append places a piece after everything so far,
// Join runs it together with the piece appended last, Insert at a given time. The tweens given to a
// sequence belong to it from then on: it drives them, and they are killed with it.
//   Tweens::Sequence()->Append(fadeOut)->Join(move)->AppendInterval(0.5f)->AppendCallback(done);
// A sequence plays linearly (an ease set on it is ignored) and its loops restart (no yoyo); its
// pieces keep their own eases and loops. Links and targets act on the sequence as a whole. A piece
// whose target has been destroyed is skipped and the rest runs on, so that a sequence that froze
// input still reaches the callback that resumes it.
#pragma once

#include <vector>

#include "engine/tween/Tween.h"

namespace Engine {

class Sequence : public Tween {
 public:
  SequencePtr Append(const TweenPtr& tween);
  SequencePtr Join(const TweenPtr& tween);
  SequencePtr Insert(float atSeconds, const TweenPtr& tween);
  SequencePtr AppendInterval(float seconds);
  // Moves everything already in the sequence later by `seconds`.
  SequencePtr PrependInterval(float seconds);
  SequencePtr AppendCallback(Callback callback);
  SequencePtr InsertCallback(float atSeconds, Callback callback);

  // The settings of Tween, answering the sequence so that sequence calls can follow.
  SequencePtr SetLoops(int count, LoopType type = LoopType::Restart);
  SequencePtr SetDelay(float seconds);
  SequencePtr SetUpdate(bool ignoreTimeScale);
  SequencePtr SetAutoKill(bool value);
  SequencePtr SetLink(SceneObject* object, LinkBehaviour behaviour = LinkBehaviour::PauseOnDisableResumeOnEnable);
  SequencePtr SetTarget(const void* id);
  SequencePtr SetTarget(const Component* component);
  SequencePtr SetTarget(const SceneObject* object);
  SequencePtr OnStart(Callback callback);
  SequencePtr OnUpdate(Callback callback);
  SequencePtr OnStepComplete(Callback callback);
  SequencePtr OnComplete(Callback callback);

  // The number of pieces (tweens and callbacks).
  int PieceCount() const { return static_cast<int>(items.size()); }

  Sequence() = default;

 protected:
  void GotoPosition(std::int64_t position) override;
  void ResetTimeline() override;
  void Release() override;
  void OnKilled() override;

 private:
  struct Item {
    std::int64_t start = 0;
    std::int64_t length = 0;
    TweenPtr tween;     // or
    Callback callback;  // a callback at `start`
    bool fired = false;
  };
  SequencePtr Self();
  bool Adopt(const TweenPtr& tween);
  bool AddTween(std::int64_t start, const TweenPtr& tween);
  // Plays the pieces from a to b (one loop's local time), stopping at every start and end on the
  // way so that pieces and callbacks run in time order. `finalLocal` is where this frame ends.
  void Advance(std::int64_t a, std::int64_t b, std::int64_t finalLocal, std::int64_t overshootBase);
  void RewindPieces();

  std::vector<Item> items;
  std::int64_t lastAppendStart = 0;
};

}  // namespace Engine
