/*
 * Keeps what the tablet's two canvases show and how undo and redo change it. The history canvas
 * only moves an index along a fixed order of circles. The pen canvas holds a list of points that
 * comes either from the PlayDraw animation or from a finger's drag; both go through AddPoint, and
 * ShowPoints hands the whole list to the line renderer after a change. Its Init must run first,
 * since it finds the renderer and the pen's parts.
 */
#include "rooms/paint/gadgets/TabletCanvas.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/LineRenderer.h"

namespace Paint {

// The guards here and in Redo keep historyIndex between 0 and the length of `key`.
void HistoryHintCanvas::Undo() {
  if (!CanUndo()) return;
  --historyIndex;
  UpdateVisible();
}

void HistoryHintCanvas::Redo() {
  if (!CanRedo()) return;
  ++historyIndex;
  UpdateVisible();
}

void HistoryHintCanvas::UpdateVisible() {
  // With historyIndex at 4, circles 4, 1, 5 and 0 are enabled and circles 3 and 2 are not.
  for (int i = 0; i < static_cast<int>(key.size()); ++i) {
    Engine::SceneObject* circle = Object()->Find(CIRCLE_PREFIX + std::to_string(key[i]));
    Engine::Image* image = circle ? circle->GetComponent<Engine::Image>() : nullptr;
    if (image) image->SetEnabled(i < historyIndex);
  }
}

void TabletPenHintCanvas::DescribeFields(Engine::Fields& fields) {
  fields.Add("color-red", colorRed).Add("color-blue", colorBlue).Add("color-yellow", colorYellow);
}

void TabletPenHintCanvas::Init() {
  lineRenderer = GetComponent<Engine::LineRenderer>();
  penPivot = Object()->Find("PenDrawingCanvas/PenPivot");
  penDrawing = penPivot ? penPivot->Find("PenDrawing") : nullptr;
  penStart = Object()->Find("PenDrawingCanvas/PenStart");
  penEnd = Object()->Find("PenDrawingCanvas/PenEnd");
}

// The table is filled once, on the first call, from the colours held at that moment. Colours run
// outside and widths inside, so the index is colour * 2 + width: mode 3 is the second colour,
// blue, with width 1. A mode outside 0 to 5 makes at() throw.
const TabletPenHintCanvas::LineMode& TabletPenHintCanvas::GetLineMode(int mode) {
  if (_lineModes.empty())
    for (Engine::Color color : {colorRed, colorBlue, colorYellow})
      for (int width : {0, 1}) _lineModes.push_back({width, color});
  return _lineModes.at(static_cast<std::size_t>(mode));
}

void TabletPenHintCanvas::SetPenMode(int lampIndex, int mode) {
  if (penDrawing)
    for (int i = 0; i < LAMP_COUNT; ++i)
      if (Engine::SceneObject* lamp = penDrawing->Find(LAMP_PREFIX + std::to_string(i)))
        lamp->SetActive(i == lampIndex);
  const LineMode& lineMode = GetLineMode(mode);
  if (!lineRenderer) return;
  // The line renderer's width is in scene units; the sheet's widths are in its own.
  const float width = (lineMode.width == 1 ? THICK_WIDTH : THIN_WIDTH) * Rect().LossyScale().x;
  lineRenderer->SetStartWidth(width);
  lineRenderer->SetEndWidth(width);
  lineRenderer->SetStartColor(lineMode.color);
  lineRenderer->SetEndColor(lineMode.color);
}

Engine::SequencePtr TabletPenHintCanvas::PlayDraw() {
  namespace Tweens = Engine::Tweens;
  auto sequence = Tweens::Sequence();
  if (!penPivot || !penDrawing || !penStart || !penEnd) return sequence;
  // Clearing waits for the sequence to start, so building it changes nothing on the sheet. Undo
  // moves the old line into `undone`, which is then emptied so that redo cannot bring that line
  // back.
  sequence->AppendCallback([this] {
    ShowPen();
    Undo();
    undone.clear();
    penPivot->Rect().SetLocalPosition(penStart->Rect().LocalPosition());
  });
  sequence->Append(
      Tweens::MoveLocal(penPivot, penEnd->Rect().LocalPosition(), DRAW_SECONDS)->SetEase(Engine::Ease::Linear));
  // The shake moves the pen inside its pivot while the pivot glides, so the two motions add up
  // instead of fighting over one position.
  sequence->Join(Tweens::ShakePosition(penDrawing, DRAW_SECONDS, 3, 10, 90, false, false));
  sequence->AppendCallback([this] { HidePen(); });
  // The tip is the pivot's position plus the pen's shaken offset: 100 and 2 give a point at 102,
  // which is how the tremble gets into the line. A hidden pen leaves no points.
  sequence->OnUpdate([this] {
    if (!penDrawing->ActiveSelf()) return;
    const Engine::Vector2 pivot = penPivot->Rect().LocalPosition();
    const Engine::Vector2 tip = penDrawing->Rect().AnchoredPosition();
    AddPoint(pivot.x + tip.x, pivot.y + tip.y);
  });
  return sequence;
}

void TabletPenHintCanvas::AddPoint(float x, float y) {
  points.emplace_back(x, y, -1.0f);
  ShowPoints();
}

void TabletPenHintCanvas::Undo() {
  // An undo on an empty sheet leaves `undone` alone, so it does not lose the line kept for redo.
  if (!points.empty()) undone = std::move(points);
  points.clear();
  ShowPoints();
}

void TabletPenHintCanvas::Redo() {
  if (!CanRedo()) return;
  points = std::move(undone);
  undone.clear();
  ShowPoints();
}

void TabletPenHintCanvas::ShowPen() {
  if (penDrawing) penDrawing->SetActive(true);
}

void TabletPenHintCanvas::HidePen() {
  if (penDrawing) penDrawing->SetActive(false);
}

// A stroke is known by its press position, and canDrawByHand is asked once per press: a press
// refused at first stays refused for the rest of that drag. The first accepted event adds two
// points, the press and the current position, so the line begins where the finger went down.
void TabletPenHintCanvas::OnDrag(Engine::PointerEvent& event) {
  const bool newPress =
      !strokePress || strokePress->x != event.pressPosition.x || strokePress->y != event.pressPosition.y;
  if (newPress) {
    strokePress = event.pressPosition;
    strokeArmed = canDrawByHand && canDrawByHand();
    if (!strokeArmed) return;
    points.clear();
    undone.clear();
    AddWorldPoint(event.pressPosition);
  }
  if (strokeArmed) AddWorldPoint(event.position);
}

void TabletPenHintCanvas::Update() {
  // Forgetting the press on release lets a second press on exactly the same spot count as a new
  // stroke.
  if (!Engine::Input::IsPointerDown()) strokePress.reset();
}

void TabletPenHintCanvas::AddWorldPoint(Engine::Vector2 world) {
  const Engine::Vector2 local = Rect().WorldToLocal(world);
  AddPoint(local.x, local.y);
  if (onStroke) onStroke();
}

void TabletPenHintCanvas::ShowPoints() {
  if (!lineRenderer) return;
  std::vector<Engine::Vector2> positions;
  positions.reserve(points.size());
  for (const Engine::Vector3& p : points) positions.emplace_back(p.x, p.y);
  lineRenderer->SetPoints(std::move(positions));
}

ENGINE_REGISTER_COMPONENT(HistoryHintCanvas);
ENGINE_REGISTER_COMPONENT(TabletPenHintCanvas);

}  // namespace Paint
