// The settings: sound on or off, Japanese or English, the tutorial again (in the room scene), the
// privacy policy, and revoking consent where it was given. Made anew each time it opens.
#pragma once

#include <string>

#include "karv/dialogs/AlertBox.h"

namespace Karv {

class RoomModel;

class SettingsBox : public AlertBox {
 public:
  void Show() override;
  // The title and every row's label in the current language, and the language row's value.
  void UpdateLanguage();
  // "OFF" when muted, "ON" otherwise.
  void UpdateSonud();

  void ClickSound();
  // Switches the language, and has the scene's own texts and the open views follow.
  void LanguageClick();
  // Asks whether to revoke consent; yes stores the revocation and quits.
  void PolicyClick();
  void OpenPolicyClick();
  // Shows the room's tutorial again and closes the box.
  void TutorialClick();

  void InjectRoomModel(RoomModel& model) { roomModel = &model; }

 private:
  // Removes a row the box does not offer here, and the window's room for it.
  void DeleteMenu(const std::string& name);

  RoomModel* roomModel = nullptr;
};

}  // namespace Karv
