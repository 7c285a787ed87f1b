/*
 * Gives each tube its length by index and squeezes it on a tap, holding the scene frozen until the
 * animation is over.
 */
#include "rooms/paint/items/ItemZoomPaintTube.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "karv/services/SceneController.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/items/PaintTubeUnit.h"

namespace Paint {

void ItemZoomPaintTube::Init(Karv::RoomModel& roomModel) {
  Karv::RoomModel* model = &roomModel;
  for (std::size_t i = 0; i < LENGTHS.size(); ++i) {
    const std::string path = UNIT_PREFIX + std::to_string(i);
    PaintTubeUnit* unit = Find<PaintTubeUnit>(path);
    // A missing tube does not shift the others: the unit numbered 2 still gets the length at index
    // 2.
    if (!unit) continue;
    unit->Init(LENGTHS[i]);
    AddOnClick(path, [model, unit] {
      // Seen once is enough: a restart keeps the hint, though the tubes are full again.
      model->SetFlag(Flags::PaintTubeHintShown);
      // Comes before Freeze, since this way out has no animation whose end would call Resume.
      if (unit->Squeezed()) return;
      Karv::SceneController::Freeze();
      unit->PlaySqueeze()->OnComplete([model] {
        model->ShowMessage(MessageKey::zoom_item_paint_tube_squeeze);
        Karv::SceneController::Resume();
      });
    });
  }
}

ENGINE_REGISTER_COMPONENT(ItemZoomPaintTube);

}  // namespace Paint
