// A page-by-page animation on one image: each page is a picture placed at a position of its own,
// turned forward or backward at a fixed interval of real time (a paint coat being brushed on, a
// drawer sliding out).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Timers.h"
#include "engine/core/Component.h"

namespace Engine {
class Image;
}

namespace Karv {

class Flipbook : public Engine::Component {
 public:
  void DescribeFields(Engine::Fields& fields) override;

  // `positions`: x0, y0, x1, y1, ... one pair per page, in the drawing's coordinates (y down); page
  // k goes to the anchored position (xk, -yk). No page shown yet, and no size.
  void Init(const std::vector<int>& positions);
  // Shows the pages 0 .. lastPage - 1 (-1: all), the first at once and one every `interval`
  // seconds; the last stays on screen and `finish` runs lastPage x interval seconds after the start.
  void Play(float interval, std::function<void()> finish = nullptr, int lastPage = -1);
  // From the last page back to the first, which stays; `finish` runs (pages - 1) x interval
  // seconds after the start.
  void Reverse(float interval, std::function<void()> finish = nullptr);
  void ShowFisrtPage();
  void ShowLastPage();
  // Whether a page has been shown since Init (a reverse play ends unplayed).
  bool Played() const { return page != -1; }
  void Finish();

  int Page() const { return page; }
  int PageCount() const { return static_cast<int>(sprites.size()); }

 private:
  // Ends a play in progress: a new one, or a page shown at once, replaces it.
  void Stop();
  void StepForward(int lastPage);
  void StepBackward();
  void ShowPage(int index);
  Engine::Image* PageImage() const;

  std::vector<Engine::AssetRef> sprites;
  int page = -1;
  float interval = 0;
  std::function<void()> finish;
  std::vector<Engine::Vector2> positions;
  Engine::TimerHandle step;
};

}  // namespace Karv
