/*
 * Plays a list of items, each a tween or a callback with a start time, as one tween. The building
 * calls place items on the timeline and lengthen its duration. GotoPosition then splits each
 * frame's step into loops, and Advance plays the items of one loop in time order, moving child
 * tweens by their own GotoPosition. Children get no clock of their own from the sequence: their
 * parent pointer marks them as driven from here, and killing or releasing the sequence does the
 * same to them.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

SequencePtr Sequence::Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }

// Checks a tween and takes it over; a refusal leaves the tween as it was. An endless tween is cut
// to one loop, because the sequence needs a finite length for it.
bool Sequence::Adopt(const TweenPtr& tween) {
  if (killed) return false;
  if (!tween) {
    Log::Warning("A missing tween cannot be added to a sequence");
    return false;
  }
  if (!tween->IsActive()) {
    Log::Warning("A killed tween cannot be added to a sequence");
    return false;
  }
  if (tween->parent) {
    Log::Warning("A tween that is already in a sequence cannot be added to another");
    return false;
  }
  // Walks from this sequence up through its parents, so that a cycle through several levels is
  // refused as well as direct nesting in itself.
  for (const Tween* s = this; s; s = s->parent)
    if (s == tween.get()) {
      Log::Warning("A sequence cannot contain itself");
      return false;
    }
  tween->parent = this;
  if (tween->loops < 0) {
    Log::Warning("A tween inside a sequence cannot loop without end; it plays once");
    tween->loops = 1;
  }
  // It may have been made a while ago: the sequence decides when it plays.
  tween->ResetTimeline();
  tween->playing = true;
  return true;
}

// The length, with delay and loops, is read once, after Adopt has made it finite. Changing the
// tween's duration, delay or loops later does not move the pieces or lengthen the sequence, so set
// them before adding it.
bool Sequence::AddTween(std::int64_t start, const TweenPtr& tween) {
  if (!Adopt(tween)) return false;
  Item item;
  item.start = start;
  item.length = tween->FullNanos();
  item.tween = tween;
  items.push_back(std::move(item));
  SetDurationNanos(std::max(DurationNanos(), start + items.back().length));
  return true;
}

// The start is noted for Join: after Append of a 2 s tween to an empty sequence, a joined 3 s
// tween also starts at 0, and the next Append starts at 3. Intervals and callbacks leave the note
// alone, so a Join after them still goes with the last appended tween.
SequencePtr Sequence::Append(const TweenPtr& tween) {
  std::int64_t start = DurationNanos();
  if (AddTween(start, tween)) lastAppendStart = start;
  return Self();
}

SequencePtr Sequence::Join(const TweenPtr& tween) {
  AddTween(lastAppendStart, tween);
  return Self();
}

SequencePtr Sequence::Insert(float atSeconds, const TweenPtr& tween) {
  AddTween(ToNanos(atSeconds), tween);
  return Self();
}

SequencePtr Sequence::AppendInterval(float seconds) {
  if (!killed) SetDurationNanos(DurationNanos() + ToNanos(seconds));
  return Self();
}

SequencePtr Sequence::PrependInterval(float seconds) {
  if (killed) return Self();
  std::int64_t shift = ToNanos(seconds);
  for (auto& item : items) item.start += shift;
  // Moves along with the items, or a later Join would start too early by the interval.
  lastAppendStart += shift;
  SetDurationNanos(DurationNanos() + shift);
  return Self();
}

// A callback has no length, so the duration stays as it is and the next appended piece starts at
// the same time.
SequencePtr Sequence::AppendCallback(Callback callback) {
  if (killed) return Self();
  Item item;
  item.start = DurationNanos();
  item.callback = std::move(callback);
  items.push_back(std::move(item));
  return Self();
}

SequencePtr Sequence::InsertCallback(float atSeconds, Callback callback) {
  if (killed) return Self();
  Item item;
  item.start = ToNanos(atSeconds);
  item.callback = std::move(callback);
  items.push_back(std::move(item));
  SetDurationNanos(std::max(DurationNanos(), item.start));
  return Self();
}

SequencePtr Sequence::SetLoops(int count, LoopType type) {
  if (type == LoopType::Yoyo) {
    Log::Warning("A sequence cannot play backwards; its loops restart instead");
    type = LoopType::Restart;
  }
  Tween::SetLoops(count, type);
  return Self();
}
SequencePtr Sequence::SetDelay(float seconds) {
  Tween::SetDelay(seconds);
  return Self();
}
SequencePtr Sequence::SetUpdate(bool ignoreTimeScale) {
  Tween::SetUpdate(ignoreTimeScale);
  return Self();
}
SequencePtr Sequence::SetAutoKill(bool value) {
  Tween::SetAutoKill(value);
  return Self();
}
SequencePtr Sequence::SetLink(SceneObject* object, LinkBehaviour behaviour) {
  Tween::SetLink(object, behaviour);
  return Self();
}
SequencePtr Sequence::SetTarget(const void* id) {
  Tween::SetTarget(id);
  return Self();
}
SequencePtr Sequence::SetTarget(const Component* component) {
  Tween::SetTarget(component);
  return Self();
}
SequencePtr Sequence::SetTarget(const SceneObject* object) {
  Tween::SetTarget(object);
  return Self();
}
SequencePtr Sequence::OnStart(Callback callback) {
  Tween::OnStart(std::move(callback));
  return Self();
}
SequencePtr Sequence::OnUpdate(Callback callback) {
  Tween::OnUpdate(std::move(callback));
  return Self();
}
SequencePtr Sequence::OnStepComplete(Callback callback) {
  Tween::OnStepComplete(std::move(callback));
  return Self();
}
SequencePtr Sequence::OnComplete(Callback callback) {
  Tween::OnComplete(std::move(callback));
  return Self();
}

// With a tween from 0 to 0.4 s, a callback at 0.4 and a tween from 0.4 to 1.2, a step from 0 to 1
// stops at 0.4 and 1. At 0.4 the first tween ends, the callback fires and the second tween starts;
// at 1 the second is moved to 0.6. Pieces due at the same stop run in the order they were added.
void Sequence::Advance(std::int64_t a, std::int64_t b, std::int64_t finalLocal, std::int64_t overshootBase) {
  std::vector<std::int64_t> stops;
  for (const auto& item : items) {
    if (item.start > a && item.start < b) stops.push_back(item.start);
    std::int64_t end = item.start + item.length;
    if (item.tween && end > a && end < b) stops.push_back(end);
  }
  std::sort(stops.begin(), stops.end());
  stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
  stops.push_back(b);

  // Pieces added by a callback on the way join from the next frame on.
  const std::size_t count = items.size();
  for (std::int64_t x : stops) {
    // Items are reached by index and checked against the current size, because a callback may add
    // to the vector and invalidate references into it.
    for (std::size_t i = 0; i < count && i < items.size(); ++i) {
      if (killed) return;
      if (x < items[i].start) continue;
      if (!items[i].tween) {
        if (items[i].fired) continue;
        items[i].fired = true;
        // Copied out, since the vector may move its items while the callback runs.
        Callback callback = items[i].callback;
        Fire(callback, overshootBase + finalLocal - x);
        continue;
      }
      TweenPtr child = items[i].tween;
      if (!child->IsActive() || child->complete || child->TargetGone()) continue;
      std::int64_t local = std::min(x - items[i].start, items[i].length);
      // A child already at this position is left alone, so its onUpdate does not repeat at every
      // later stop. One that has not started goes through even at 0, to run its start.
      if (child->started && child->position == local) continue;
      // The child reads this as its base, so its callbacks learn how far the frame runs on past
      // this stop.
      TweenManager::Overshoot() = overshootBase + finalLocal - x;
      child->GotoPosition(local);
    }
  }
}

void Sequence::RewindPieces() {
  // Goes from last to first, so that when several pieces change the same value, the earliest one
  // resets it last and its start value stands.
  for (std::size_t i = items.size(); i-- > 0;) {
    if (items[i].tween) {
      if (items[i].tween->IsActive()) items[i].tween->ResetTimeline();
    } else {
      items[i].fired = false;
    }
  }
}

// Moves the whole sequence to a time that includes the delay. The request may lie past the end:
// the position is clamped, while the excess is passed to callbacks as overshoot. Going back
// rewinds to 0 and plays forward again from there.
void Sequence::GotoPosition(std::int64_t requested) {
  if (killed) return;
  const std::int64_t base = TweenManager::Overshoot();
  const std::int64_t full = FullNanos();
  std::int64_t pos = requested < 0 ? 0 : requested;
  if (full >= 0 && pos > full) pos = full;
  if (complete) {
    position = pos;
    return;
  }
  std::int64_t from = position;
  if (pos < from) {
    ResetTimeline();
    from = 0;
  }
  position = pos;
  const std::int64_t wait = delayNanos;
  if (pos < wait) return;
  if (!started) {
    started = true;
    Fire(onStart, base + requested - wait);
    if (killed) return;
  }
  const std::int64_t dur = DurationNanos();
  const std::int64_t t1 = pos - wait;
  const std::int64_t finalT = requested - wait;  // where this frame really ends
  bool ended = false;
  // With no length the loops cannot be told apart by time, so a finite sequence runs all that
  // remain in this call and an endless one runs one per call, which keeps the loop from never
  // ending.
  if (dur == 0) {
    // Only callbacks (or empty): every frame is one whole loop.
    int runs = loops < 0 ? 1 : loops - completedLoops;
    for (int r = 0; r < runs; ++r) {
      if (completedLoops > 0) RewindPieces();
      Advance(0, 0, 0, base + finalT);
      if (killed) return;
      ++completedLoops;
      Fire(onStepComplete, base + finalT);
      if (killed || position != pos) return;
    }
    ended = loops >= 0;
  } else {
    // With 1 s loops, a step from 0.8 to 2.3 plays 0.8 to 1, then 0 to 1, then 0 to 0.3, rewinding
    // the pieces between loops. A step that ends exactly on a boundary still makes a pass from 0
    // to 0, which plays what starts the next loop.
    std::int64_t t0 = std::max<std::int64_t>(from - wait, 0);
    while (true) {
      const std::int64_t loopStart = static_cast<std::int64_t>(completedLoops) * dur;
      const std::int64_t a = std::max<std::int64_t>(t0 - loopStart, 0);
      const std::int64_t b = std::min(t1 - loopStart, dur);
      Advance(a, b, finalT - loopStart, base);
      // A changed position means a callback restarted or moved the sequence, and going on would
      // overwrite that.
      if (killed || position != pos) return;
      if (b < dur) break;
      ++completedLoops;
      Fire(onStepComplete, base + finalT - (loopStart + dur));
      if (killed || position != pos) return;
      if (loops >= 0 && completedLoops >= loops) {
        ended = true;
        break;
      }
      RewindPieces();
      t0 = loopStart + dur;
    }
  }
  Fire(onUpdate, base + requested - pos);
  if (killed || position != pos) return;
  if (ended) {
    // Set before the callback, so that a Restart inside it clears the flag and the check below
    // leaves the sequence alive.
    complete = true;
    Fire(onComplete, base + requested - full);
    if (killed || !complete) return;
    // A nested sequence stays alive for the next loop of its parent, which kills it in the end.
    if (AutoKills() && !IsNested()) Kill();
  }
}

// Leaves started set, so onStart does not fire again after a restart.
void Sequence::ResetTimeline() {
  position = 0;
  completedLoops = 0;
  complete = false;
  RewindPieces();
}

void Sequence::OnKilled() {
  for (auto& item : items)
    if (item.tween && item.tween->IsActive()) item.tween->Kill();
}

// The items are moved out first, so the sequence holds none while its children are released. Their
// parent pointers are cleared because a child held elsewhere may outlive the sequence.
void Sequence::Release() {
  std::vector<Item> old;
  old.swap(items);
  for (auto& item : old)
    if (item.tween) {
      item.tween->parent = nullptr;
      item.tween->Release();
    }
  Tween::Release();
}

}  // namespace Engine
