// What the drawing tablet shows on its screen. Before the history lock opens, six circles whose
// drawing order can be stepped back and forth (the lock's code); afterwards a blank sheet the tablet
// pen draws on, in the colour and thickness its lamp selects (the tablet-pen lock's code). Undo and
// redo of the tablet's bar act on whichever canvas is in use.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {
class LineRenderer;
class SceneObject;
}  // namespace Engine

namespace Paint {

class IPaintCanvas {
 public:
  virtual ~IPaintCanvas() = default;
  virtual void Init() = 0;
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  virtual bool CanUndo() const = 0;
  virtual bool CanRedo() const = 0;
};

class HistoryHintCanvas : public Engine::Component, public IPaintCanvas {
 public:
  // The order the circles were drawn in, by circle number: also the history lock's code.
  static inline const std::vector<int> key{4, 1, 5, 0, 3, 2};
  static constexpr const char* CIRCLE_PREFIX = "Grid/Circle";

  void Init() override { UpdateVisible(); }
  void Undo() override;
  void Redo() override;
  bool CanUndo() const override { return historyIndex > 0; }
  bool CanRedo() const override { return historyIndex < static_cast<int>(key.size()); }
  // The first `historyIndex` circles of `key` are drawn, the others not.
  void UpdateVisible();

  // How many circles are drawn; scene-only, so a restart shows all six again.
  int historyIndex = 6;
};

class TabletPenHintCanvas : public Engine::Component, public IPaintCanvas, public Engine::IDragHandler {
 public:
  struct LineMode {
    int width = 0;  // 0 thin, 1 thick
    Engine::Color color;
  };
  // Line widths in the canvas's own units.
  static constexpr float THICK_WIDTH = 15;
  static constexpr float THIN_WIDTH = 5;
  static constexpr float DRAW_SECONDS = 1;
  static constexpr const char* LAMP_PREFIX = "Lamp";
  static constexpr int LAMP_COUNT = 4;

  void Init() override;
  // Clears the sheet at once; the cleared line is kept for redo until something new is drawn.
  void Undo() override;
  void Redo() override;
  bool CanUndo() const override { return !points.empty(); }
  bool CanRedo() const override { return points.empty() && !undone.empty(); }

  // 0 thin red, 1 thick red, 2 thin blue, 3 thick blue, 4 thin yellow, 5 thick yellow.
  const LineMode& GetLineMode(int mode);
  // Lights lamp `lampIndex` of the pen picture and sets the line to mode `mode`.
  void SetPenMode(int lampIndex, int mode);
  // The pen glides, trembling, from "PenStart" to "PenEnd" and leaves its line; the sheet is
  // cleared first.
  Engine::SequencePtr PlayDraw();
  // A point in the canvas's own space, appended to the line.
  void AddPoint(float x, float y);
  void ShowPen();
  void HidePen();

  // With the pen held, a drag draws a line of its own: the stroke that starts at the press replaces
  // what was on the sheet. `canDrawByHand` says whether the pen is held now.
  void OnDrag(Engine::PointerEvent& event) override;
  void Update() override;
  std::function<bool()> canDrawByHand;
  // Runs after each point a finger adds, so the bar can follow.
  std::function<void()> onStroke;

  void DescribeFields(Engine::Fields& fields) override;

  Engine::LineRenderer* lineRenderer = nullptr;
  std::vector<Engine::Vector3> points;
  Engine::SceneObject* penPivot = nullptr;
  Engine::SceneObject* penDrawing = nullptr;
  Engine::SceneObject* penStart = nullptr;
  Engine::SceneObject* penEnd = nullptr;
  Engine::Color colorRed{0xd8 / 255.0f, 0x45 / 255.0f, 0x3b / 255.0f, 1};
  Engine::Color colorBlue{0x2f / 255.0f, 0x6f / 255.0f, 0xd1 / 255.0f, 1};
  Engine::Color colorYellow{0xf2 / 255.0f, 0xcf / 255.0f, 0x3a / 255.0f, 1};

 private:
  void ShowPoints();
  void AddWorldPoint(Engine::Vector2 world);

  std::vector<LineMode> _lineModes;
  std::vector<Engine::Vector3> undone;
  // The press the current stroke began with; a drag from another press starts a new stroke.
  std::optional<Engine::Vector2> strokePress;
  bool strokeArmed = false;
};

}  // namespace Paint
