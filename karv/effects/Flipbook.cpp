/*
 * Plays a list of sprites as pages, forward or backward, by showing a page and setting a timer for
 * the next step. Starting a play, jumping to a page or calling Init cancels the pending step
 * first, so one chain of steps runs at a time. The shared page index is -1 before the first page.
 */
#include "karv/effects/Flipbook.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteInfo.h"

namespace Karv {

void Flipbook::DescribeFields(Engine::Fields& f) { f.Add("sprites", sprites).Add("positions", positions); }

Engine::Image* Flipbook::PageImage() const {
  auto* image = GetComponent<Engine::Image>();
  if (!image) Engine::Log::Error(Object()->Path() + ": Image is not attached to the flipbook");
  return image;
}

void Flipbook::Init(const std::vector<int>& flat) {
  positions.clear();
  // The list holds x, y pairs, and y changes sign. {10, 20, 30} gives the one position (10, -20),
  // and the 30 is left out.
  for (std::size_t i = 0; i + 1 < flat.size(); i += 2)
    positions.emplace_back(static_cast<float>(flat[i]), static_cast<float>(-flat[i + 1]));
  if (flat.size() % 2 != 0)
    Engine::Log::Warning(Object()->Path() + ": flipbook positions have an odd count; the last is left out");
  Stop();
  page = -1;
  Rect().SetSizeDelta({0, 0});
}

// The play halts on the page it shows, and its callback is not run.
void Flipbook::Stop() { step.Cancel(); }

void Flipbook::Play(float seconds, std::function<void()> done, int lastPage) {
  Stop();
  finish = std::move(done);
  interval = seconds;
  page = -1;
  // More pages than the book has would show pictures that are not there.
  if (lastPage < 0 || lastPage > PageCount()) lastPage = PageCount();
  Object()->SetActive(true);
  StepForward(lastPage);
}

void Flipbook::StepForward(int lastPage) {
  ++page;
  if (page < lastPage) {
    ShowPage(page);
    // The last page also gets its full interval, because the callback waits for the step after it.
    step = Engine::Timers::After(
        *this, interval, [this, lastPage] { StepForward(lastPage); }, Engine::TimerClock::Real);
    return;
  }
  // The index has run one past the end, so it returns to the last page shown. An empty book ends
  // at -1 and finishes within the call to Play.
  page = lastPage - 1;
  Finish();
}

void Flipbook::Reverse(float seconds, std::function<void()> done) {
  Stop();
  finish = std::move(done);
  interval = seconds;
  page = PageCount() - 1;
  if (page >= 0) ShowPage(page);
  StepBackward();
}

void Flipbook::StepBackward() {
  --page;
  if (page >= 0) {
    ShowPage(page);
    step = Engine::Timers::After(
        *this, interval, [this] { StepBackward(); }, Engine::TimerClock::Real);
    return;
  }
  // An empty book starts at -1 and steps to -2, so the index is brought back here.
  page = -1;
  Finish();
}

void Flipbook::ShowFisrtPage() {
  Stop();
  if (PageCount() == 0) return;
  page = 0;
  ShowPage(page);
}

void Flipbook::ShowLastPage() {
  Stop();
  if (PageCount() == 0) return;
  page = PageCount() - 1;
  ShowPage(page);
}

// A copy runs: the callback may start the next play, which replaces `finish`.
void Flipbook::Finish() {
  if (auto callback = finish) callback();
}

void Flipbook::ShowPage(int index) {
  Engine::Image* image = PageImage();
  if (!image || index < 0 || index >= PageCount()) return;
  const std::string& sprite = sprites[static_cast<std::size_t>(index)].Path();
  image->SetSprite(sprite);
  if (index < static_cast<int>(positions.size()))
    Rect().SetAnchoredPosition(positions[static_cast<std::size_t>(index)]);
  else Engine::Log::Warning(Object()->Path() + ": flipbook page " + std::to_string(index) + " has no position");
  Engine::Vector2 size;
  // When the sprite's size is not known, the page keeps the size it had.
  if (Engine::SpriteInfo::NativeSize(sprite, size)) Rect().SetSizeDelta(size);
}

ENGINE_REGISTER_COMPONENT(Flipbook);

}  // namespace Karv
