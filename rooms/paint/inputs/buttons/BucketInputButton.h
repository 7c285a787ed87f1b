// A bucket of the bucket lock. Six looks: picture 0 and picture 1 upright, then picture 2 turned a
// quarter at a time (upright, lying with its opening to the left, upside down, lying with its
// opening to the right). The turn is measured in the scene, whatever the panel around it does.
#pragma once

#include <string>
#include <vector>

#include "karv/inputs/StateInputButton.h"
#include "rooms/paint/content/Sounds.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace Paint {

class BucketInputButton : public Karv::StateInputButton {
 public:
  static constexpr int STATE_COUNT = 6;
  // The first state drawn as a turn of picture 2.
  static constexpr int FIRST_TURNED_STATE = 2;

  using StateInputButton::Init;
  // The count handed in is ignored: a bucket always has six looks.
  void Init(Karv::Observable<int>& stateObservable, int stateCount = 0,
            const std::string& clickSound = Sounds::Click) override;
  void OnStateChanged(int state) override;
  void DescribeFields(Engine::Fields& fields) override;

  // At least three pictures: empty, full, and the one that is turned.
  std::vector<std::string> sprites;
  Engine::Image* image = nullptr;
  Engine::RectTransform* rect = nullptr;
};

}  // namespace Paint
