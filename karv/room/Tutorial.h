// The how-to-play overlay of the room scene. It follows the room model's `tutorialVisible`: shown
// by itself the first time a device enters the room, closed by the player, opened again from the
// settings. Its object carries a fade (UIEffect) and the two texts "TextEn" and "TextJa"; it is
// active in the scene file (with alpha 0), since the decision is taken when it starts.
#pragma once

#include "karv/views/View.h"
#include "karv/dialogs/IBackClosable.h"

namespace Engine {
class SceneObject;
}

namespace Karv {

class UIEffect;

class Tutorial : public View, public IBackClosable {
 public:
  // Finds the texts, shows the current language's, and follows `tutorialVisible` from now on.
  void Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) override;
  // Once every view of the scene is initialised: hidden at once if it was shown on this device
  // before (test mode forgets that), else marked as shown and faded in.
  void Start() override;

  static bool IsTutorualShown();
  void OnShow();
  void OnClose();
  // The player closes the overlay (named in the scene as "Tutorial.Close").
  void Close();
  // Open while `tutorialVisible`; the back key closes it as its button does.
  bool IsOpenForBackKey() const override;
  void CloseForBackKey() override { Close(); }
  void UpdateLanguage() override;

 private:
  UIEffect* Effect() const;
  Engine::SceneObject* textEn = nullptr;
  Engine::SceneObject* textJa = nullptr;
  RoomModel* roomModel = nullptr;
};

}  // namespace Karv
