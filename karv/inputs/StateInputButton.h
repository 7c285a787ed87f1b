// A control that steps one unit of a position-wise checker through a fixed number of states, and
// its ready-made kinds: a pick of state children, a picture per state, a symbol per state, and a
// number wheel. Every control shows the unit's state from the moment it is bound and again at every
// change, whoever changes the unit.
#pragma once

#include <string>
#include <vector>

#include "karv/base/Observable.h"
#include "karv/views/RoomClip.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Karv {

class StateInputButton : public RoomClip {
 public:
  using RoomClip::Init;
  // Keeps the three and shows the unit's state at once and on every change. The tap sound itself
  // is the binding checker's business.
  virtual void Init(Observable<int>& stateObservable, int stateCount = 0, const std::string& clickSound = "Click");
  // One state on: (value + 1) modulo the count, or simply + 1 with a count of 0.
  virtual void Next();
  // Shows the state; nothing in the base.
  virtual void OnStateChanged(int state) { (void)state; }

  StateInputButton* SetStateCount(int value);
  StateInputButton* SetClickSound(const std::string& value);

  int StateCount() const { return stateCount; }
  const std::string& ClickSound() const { return clickSound; }
  Observable<int>* StateObservable() const { return stateObservable; }

  // `extent`, after the clip's own fields.
  void DescribeFields(Engine::Fields& fields) override;

  // Enlargement of the tap area on every side, in layout units.
  int extent = 0;

 protected:
  int stateCount = 0;
  std::string clickSound;
  Observable<int>* stateObservable = nullptr;
};

// Makes child `target` + s active for state s and every other state child inactive.
class StatePickButton : public StateInputButton {
 public:
  using StateInputButton::Init;
  void Init(Observable<int>& stateObservable, int stateCount = 0, const std::string& clickSound = "Click") override;
  void OnStateChanged(int state) override;
  void DescribeFields(Engine::Fields& fields) override;

  std::string target = "State";

 private:
  std::vector<Engine::SceneObject*> states;
};

// Shows picture s on its own image; as many states as pictures.
class StateSymbolButton : public StateInputButton {
 public:
  using StateInputButton::Init;
  void Init(Observable<int>& stateObservable, int stateCount = 0, const std::string& clickSound = "Click") override;
  void OnStateChanged(int state) override;
  void DescribeFields(Engine::Fields& fields) override;

  std::vector<std::string> sprites;

 private:
  Engine::Image* image = nullptr;
};

// Shows symbol s in the first text below it; as many states as symbols.
class TextStateInputButton : public StateInputButton {
 public:
  using StateInputButton::Init;
  void Init(Observable<int>& stateObservable, int stateCount = 0, const std::string& clickSound = "Click") override;
  void OnStateChanged(int state) override;
  void DescribeFields(Engine::Fields& fields) override;

  std::vector<std::string> symbols;

 private:
  Engine::Text* text = nullptr;
};

// A number wheel: its child "NumberText" shows the state in decimal, "NumberDownButton" and
// "NumberUpButton" turn it one down or up (wrapping with a count above 0), each with "Click".
class NumberUpDownUnit : public StateInputButton {
 public:
  using StateInputButton::Init;
  void Init(Observable<int>& stateObservable, int stateCount = 0, const std::string& clickSound = "Click") override;
  void OnStateChanged(int state) override;
};

}  // namespace Karv
