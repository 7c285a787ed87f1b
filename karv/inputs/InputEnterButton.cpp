#include "karv/inputs/InputEnterButton.h"

#include "engine/core/Actions.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/tween/Tweens.h"
#include "karv/services/SoundManager.h"

namespace Karv {

void InputEnterButton::Click() { SoundManager::Play(clickSound); }

void InputEnterButton::PlayFailed() {
  // A shake killed with every other tween (a scene change) is made anew rather than restarted dead.
  if (tweener && tweener->IsActive()) {
    if (!tweener->IsPlaying()) tweener->Restart();
    return;
  }
  tweener = Engine::Tweens::PunchPosition(Object(), {-SHAKE_DISTANCE, 0}, SHAKE_SECONDS, SHAKE_VIBRATO, 1, false)
                ->SetAutoKill(false)
                ->SetTarget(this);
}

void InputEnterButton::DescribeFields(Engine::Fields& f) { f.Add("click-sound", clickSound); }

void InputEnterButton::OnDestroy() {
  if (tweener) tweener->Kill();
  tweener.reset();
}

ENGINE_REGISTER_COMPONENT(InputEnterButton);
ENGINE_REGISTER_ACTION(InputEnterButton, Click);

}  // namespace Karv
