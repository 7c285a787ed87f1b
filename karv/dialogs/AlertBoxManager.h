// Makes the game's modal boxes from their templates, under the scene's "Stage", and keeps the stack of
// boxes on screen: the one on top is the focus box, the only one the back key reaches. One back press
// acts once: on the focus box, or (no box open) on the scene's quit listener, and on nothing while the
// stage is frozen or a box is fading.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "karv/base/SingletonBehaviour.h"

namespace Engine {
class SceneObject;
}

namespace Karv {

class AlertBox;
class AppAlertBox;
class DialogBox;
class MessageAlertBox;
class PolicyBox;
class RoomModel;
class SettingsBox;

class AlertBoxManager : public SingletonBehaviour<AlertBoxManager> {
 public:
  // Each creator copies its template under "Stage" and answers the new box, not yet shown (the caller
  // calls its Show). nullptr, logged, when there is no manager, no stage or the template is broken.
  static DialogBox* CreateDialogBox();
  static PolicyBox* CreatePolicyBox();
  // The box knows the room model of the room scene, when one is being played.
  static SettingsBox* CreateSettingsBox();
  static MessageAlertBox* CreateMessageAlertBox();
  static MessageAlertBox* CreateMessageAlertBoxWithoutButton();
  static AppAlertBox* CreateAppAlertBox();

  static void SetFocusBox(const Engine::SceneObject* box);
  // Pops the top of the stack.
  static void CloseFocusBox();
  // Takes this box off the stack, wherever it is (a box closing under another one).
  static void RemoveFocusBox(const Engine::SceneObject* box);
  // True when no box is open or this one is on top. Boxes destroyed since they were pushed (with
  // their scene, say) no longer count.
  static bool IsFocusBox(const Engine::SceneObject* box);
  static int OpenBoxCount();

  // A box fading in or out: the back key waits until the fade is over.
  static void BeginFade(const Engine::SceneObject* box);
  static void EndFade(const Engine::SceneObject* box);
  static bool IsAnyBoxFading();

  // Whether `box` (or, for nullptr, the quit listener, which is never on the stack) gets the back key
  // pressed in this frame. Answers true at most once per frame, so that a box that closes does not
  // hand the same press to the box below it or to the quit listener.
  static bool TakeBackKey(const Engine::SceneObject* box);

  // The room scene's model, for the settings box. It is forgotten when that scene unloads.
  static void InjectRoomModel(RoomModel& roomModel);
  static RoomModel* GetRoomModel();

  // Asks "Do you want to quit?"; "Yes" quits the application.
  static DialogBox* ShowQuitDialog();
  // Ends the program cleanly: the preferences store is written, then the device is asked to quit,
  // which ends the frame loop after this frame.
  static void QuitApplication();

  void DescribeFields(Engine::Fields& fields) override;

  // The stack, the fades, the room model and the back-key bookkeeping start over (tests, with the rest).
  static void Reset();

 private:
  template <class T>
  static T* Create(Engine::TemplateRef AlertBoxManager::*which, const char* what);

  Engine::TemplateRef dialogBox{"templates/alert_box/DialogBox.xml"};
  Engine::TemplateRef policyBox{"templates/alert_box/PolicyBox.xml"};
  Engine::TemplateRef settingsBox{"templates/alert_box/SettingsBox.xml"};
  Engine::TemplateRef messageAlertBox{"templates/alert_box/MessageAlertBox.xml"};
  Engine::TemplateRef messageAlertBoxWithoutButton{"templates/alert_box/MessageAlertBoxWithoutButton.xml"};
  Engine::TemplateRef appAlertBox{"templates/alert_box/AppAlertBox.xml"};
};

}  // namespace Karv
