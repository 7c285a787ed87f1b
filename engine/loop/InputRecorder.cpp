#include "engine/loop/InputRecorder.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

// Window pixels to a tenth, without trailing zeros: "12", "12.5".
std::string Pixel(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", std::round(value * 10) / 10);
  std::string s = text;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  if (s == "-0") s = "0";
  return s;
}

}  // namespace

InputRecorder::InputRecorder(const std::string& file, const std::string& program) : out(file, std::ios::trunc) {
  if (!out) return;
  width = Screen::Width();
  height = Screen::Height();
  out << "# What a player did, recorded by " << program << " --record: taps, drags, the back key and the\n"
      << "# time between them. Replay it at the size it was recorded at:\n"
      << "#   " << program << " --headless --size " << width << "x" << height << " --script THIS_FILE\n"
      << "# size " << width << "x" << height << "\n";
  out.flush();
  replayNanos = Time::RealNanos();
  listening = Input::InputReceived().ConnectScoped([this](Input::Received what, Vector2 p) { Record(what, p); });
}

void InputRecorder::WriteWaitUntilNow() {
  const std::int64_t gap = Time::RealNanos() - replayNanos;
  // A wait plays whole frames: less than half of one is the same frame.
  if (gap * 2 < Time::FrameStepNanos()) return;
  // Whole milliseconds, rounded down: a wait plays frames until at least its time has passed.
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(gap / 1000000) / 1e3);
  out << "wait " << text << "\n";
  replayNanos += gap;
}

void InputRecorder::WriteSizeIfChanged() {
  if (Screen::Width() == width && Screen::Height() == height) return;
  width = Screen::Width();
  height = Screen::Height();
  // A window resized while recording: what follows is in its new pixels.
  out << "# size " << width << "x" << height << "\n";
}

void InputRecorder::Record(Input::Received what, Vector2 worldPoint) {
  if (!out) return;
  // A move or release that no recorded press began (the pointer was down before) says nothing.
  if ((what == Input::Received::Move || what == Input::Received::Release) && !down) return;
  WriteWaitUntilNow();
  WriteSizeIfChanged();
  const Vector2 p = Input::WorldToWindow(worldPoint);
  const std::string at = Pixel(p.x) + " " + Pixel(p.y);
  switch (what) {
    case Input::Received::Press:
      out << "press " << at << "\n";
      down = true;
      break;
    case Input::Received::Move: out << "move " << at << "\n"; break;
    case Input::Received::Release:
      out << "release " << at << "\n";
      down = false;
      break;
    case Input::Received::Back: out << "key back\n"; break;
  }
  out.flush();
  replayNanos += Time::FrameStepNanos();
}

void InputRecorder::Finish() {
  if (!out) return;
  listening.Disconnect();
  WriteWaitUntilNow();
  out.flush();
}

}  // namespace Engine
