/*
 * Connects the tablet's bar and its two canvases to the room's state. Init wires the buttons, taps
 * and callbacks; OnShow then picks targetCanvas from the unlock flag, and until that has happened
 * undo and redo have nothing to act on. Whatever changes a canvas is followed by UpdateBar, which
 * asks the target what it can still do. Pen drawing, by tap or by drag, first goes through
 * TakePenMode.
 */
#include "rooms/paint/gadgets/TabletDisplay.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "karv/items/ItemView.h"
#include "karv/scenes/MainController.h"
#include "karv/services/SceneController.h"
#include "karv/services/SoundManager.h"
#include "karv/state/FlagNode.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/Sounds.h"
#include "rooms/paint/items/ItemZoomTabletPen.h"

namespace Paint {

namespace {
constexpr const char* HISTORY_CANVAS = "HistoryInputCanvas";
constexpr const char* PEN_CANVAS = "TabletPenHintCanvas";
constexpr const char* UNDO_BUTTON = "Bar/UndoButton";
constexpr const char* REDO_BUTTON = "Bar/RedoButton";
}  // namespace

void TabletButton::Awake() {
  button = GetComponent<Engine::Button>();
  Engine::SceneObject* arrowObject = Object()->Find("Arrow");
  arrow = arrowObject ? arrowObject->GetComponent<Engine::Image>() : nullptr;
}

// The arrow is dimmed along with the button's own state, to half alpha when disabled.
void TabletButton::SetInteractable(bool interactable) {
  if (button) button->SetInteractable(interactable);
  SetAlpha(interactable ? 1 : DISABLED_ALPHA);
}

void TabletButton::SetAlpha(float alpha) {
  if (arrow) arrow->SetAlpha(alpha);
}

void TabletButton::AddOnClick(std::function<void()> action) {
  if (button) button->AddListener(std::move(action));
}

void TabletDisplay::Init(Karv::RoomModel& model) {
  roomModel = &model;
  undoButton = Find<TabletButton>(UNDO_BUTTON);
  redoButton = Find<TabletButton>(REDO_BUTTON);
  if (undoButton)
    undoButton->AddOnClick([this] {
      if (targetCanvas) targetCanvas->Undo();
      UpdateBar();
    });
  if (redoButton)
    redoButton->AddOnClick([this] {
      if (targetCanvas) targetCanvas->Redo();
      UpdateBar();
    });
  AddOnClick(HISTORY_CANVAS, [this] { roomModel->ShowMessage(MessageKey::tablet_circles); });
  AddOnClick(PEN_CANVAS, [this] { UsePen(); });
  historyHintCanvas = Find<HistoryHintCanvas>(HISTORY_CANVAS);
  tabletPenHintCanvas = Find<TabletPenHintCanvas>(PEN_CANVAS);
  if (historyHintCanvas) historyHintCanvas->UpdateVisible();
  if (tabletPenHintCanvas) {
    tabletPenHintCanvas->Init();
    // A finger holding the pen draws its own line, in the mode the pen's lamp selects.
    tabletPenHintCanvas->canDrawByHand = [this] { return TakePenMode(); };
    // A drag adds points without passing through the bar's buttons, so the canvas has to report
    // them for undo to become available.
    tabletPenHintCanvas->onStroke = [this] { UpdateBar(); };
  }
  // The two canvases are bound to the same flag, one of them negated, so the conditions can't both
  // hold at once.
  Bind(PEN_CANVAS, Flags::HistoryInputUnlocked, model);
  Bind(HISTORY_CANVAS, Karv::FlagNode::Not(Flags::HistoryInputUnlocked), model);
}

// The flag is read here and not in UpdateBar, so the bar keeps its target until the next OnShow.
// Hiding the pen clears away one left visible on the sheet.
void TabletDisplay::OnShow() {
  if (roomModel && roomModel->GetFlag(Flags::HistoryInputUnlocked)) {
    targetCanvas = tabletPenHintCanvas;
    if (tabletPenHintCanvas) tabletPenHintCanvas->HidePen();
  } else {
    targetCanvas = historyHintCanvas;
  }
  UpdateBar();
}

void TabletDisplay::UpdateBar() {
  if (undoButton) undoButton->SetInteractable(targetCanvas && targetCanvas->CanUndo());
  if (redoButton) redoButton->SetInteractable(targetCanvas && targetCanvas->CanRedo());
}

const TabletPenHintCanvas::LineMode& TabletDisplay::GetLineMode(int mode) {
  return tabletPenHintCanvas->GetLineMode(mode);
}

// This is a test with a side effect: when the pen is selected it also sets the lamp and the line's
// width and colour. As canDrawByHand it runs at the start of each stroke, so a lamp changed
// between strokes takes effect on the next one.
bool TabletDisplay::TakePenMode() {
  if (!roomModel->IsItemSelected(Items::TabletPen)) return false;
  auto* items = Karv::MainController::itemView<Karv::ItemView>();
  auto* pen = items ? items->GetItemZoom<ItemZoomTabletPen>() : nullptr;
  // Without the pen's zoom view, lamp 0 and its entry in `modes` are used.
  const int lampIndex = pen ? pen->lampIndex : 0;
  tabletPenHintCanvas->SetPenMode(lampIndex, pen ? pen->mode : ItemZoomTabletPen::modes[lampIndex]);
  return true;
}

void TabletDisplay::UsePen() {
  if (!TakePenMode()) {
    roomModel->ShowMessage(MessageKey::tablet_no_response);
    return;
  }
  Karv::SoundManager::Play(Sounds::PutLight);
  // The freeze lasts until the drawing completes, and its matching Resume is in the OnComplete
  // callback below.
  Karv::SceneController::Freeze();
  tabletPenHintCanvas->PlayDraw()->OnComplete([this] {
    Karv::SceneController::Resume();
    // PlayDraw adds its points through AddPoint, which does not call onStroke, so the bar is
    // brought up to date here.
    UpdateBar();
    roomModel->ShowMessage(MessageKey::tablet_draw);
  });
}

ENGINE_REGISTER_COMPONENT(TabletButton);
ENGINE_REGISTER_COMPONENT(TabletDisplay);

}  // namespace Paint
