/*
 * Points back at the previously shown face, then wires the background tap if there is a message.
 */
#include "karv/room/RoomZoomFace.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/state/RoomModel.h"
#include "karv/room/RoomView.h"

namespace Karv {

void RoomZoomFace::Init(RoomModel& roomModel) {
  back = PrimitiveFaces::PreviousFace;
  if (messageKey.empty()) return;
  RoomModel* model = &roomModel;
  // The key is read at tap time, so a later change to messageKey counts.
  AddOnClick(BASE, [this, model] { model->ShowMessage(messageKey); });
}

void RoomZoomFace::DescribeFields(Engine::Fields& f) {
  RoomFace::DescribeFields(f);
  f.Add("message-key", messageKey);
}

ENGINE_REGISTER_COMPONENT(RoomZoomFace);

}  // namespace Karv
