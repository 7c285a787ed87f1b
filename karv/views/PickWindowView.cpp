/*
 * Opens and closes the window on this object from the hooks that the unit switcher runs. The close
 * button goes the long way round, through the followed name, and never touches the window
 * directly.
 */
#include "karv/views/PickWindowView.h"

#include "engine/core/Actions.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "karv/views/WindowView.h"

namespace Karv {

WindowView* PickWindowView::Window() const {
  auto* window = GetComponent<WindowView>();
  if (!window) Engine::Log::Error("WindowView is not attached to any gameobjects");
  return window;
}

void PickWindowView::OnShow(const std::string&) {
  if (auto* window = Window()) window->Show();
}

void PickWindowView::OnClose(const std::string&) {
  if (auto* window = Window()) window->Close();
}

void PickWindowView::OnCloseClick() {
  Engine::Time::SetTargetFrameRate(previousFrameRate);
  // Emptying the name makes the switcher close the shown unit, and OnClose then closes the window.
  if (observable) observable->SetValue("");
}

bool PickWindowView::IsOpenForBackKey() const { return observable && !observable->GetValue().empty(); }

ENGINE_REGISTER_COMPONENT(PickWindowView);
ENGINE_REGISTER_ACTION(PickWindowView, OnCloseClick);

}  // namespace Karv
