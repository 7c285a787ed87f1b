// The room scene's controller: the curtain that uncovers the room when the scene starts and covers
// it before the scene is left, and the lookups of the scene's main views.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "karv/services/SceneController.h"

namespace Karv {

class UIEffect;
class RoomModel;
class RoomView;
class ItemView;
class ItemBox;

class MainController : public SceneController {
 public:
  static constexpr const char* CURTAIN_NAME = "Curtain";
  static constexpr const char* ROOM_VIEW_PATH = "Stage/RoomView";
  static constexpr const char* ITEM_VIEW_PATH = "Stage/ItemView";
  static constexpr float ESCAPE_DELAY_SECONDS = 1.0f;
  static constexpr const char* END_SCENE = "End";

  // Uncovers the room.
  void Start() override;
  // The tutorial and every view of the scene write their fixed texts in the language now set.
  void UpdateLanguage() override;

  // The curtain at full opacity at once, then faded out (hidden when done).
  static void FadeIn();
  // The curtain hidden at once, then faded in (blocking input); `finish` runs once it is opaque.
  // Without a room scene's controller or its curtain, `finish` runs at once, so that the caller's
  // scene change still happens.
  static void FadeOut(std::function<void()> finish = nullptr);

  // What follows the player's walking out of `model` (its Escaped): the completion is reported to
  // the statistics server (whose answer the end screen shows) and, ESCAPE_DELAY_SECONDS later on
  // real time, the curtain falls and "End" loads.
  static void FollowEscape(RoomModel& model);
  // What reports the completion instead of the statistics client. Cleared with the other module
  // state.
  static void SetCompletionSender(std::function<void()> sender);

  // The current room scene's controller, or nullptr (logged) when the scene's controller is another.
  static MainController* Current();

  // The room view at "Stage/RoomView", the item view at "Stage/ItemView", the first inventory bar
  // below the controller; nullptr when missing. Templates so that this header needs only the
  // classes' names: callers include the class they ask for.
  template <class T = RoomView>
  static T* roomView() {
    return At<T>(ROOM_VIEW_PATH);
  }
  template <class T = ItemView>
  static T* itemView() {
    return At<T>(ITEM_VIEW_PATH);
  }
  template <class T = ItemBox>
  static T* itemBox() {
    MainController* c = Current();
    return c ? c->Object()->template GetComponentInChildren<T>() : nullptr;
  }

  // The curtain's fade, looked up by name on first use and kept while it lives. The lookup sees
  // active objects only: the scene file has the curtain active, and the start uses it first.
  UIEffect* Curtain();

 private:
  template <class T>
  static T* At(const std::string& path) {
    MainController* c = Current();
    Engine::SceneObject* object = c ? c->Object()->Find(path) : nullptr;
    return object ? object->template GetComponent<T>() : nullptr;
  }
  Engine::Handle<UIEffect> curtain;
};

}  // namespace Karv
