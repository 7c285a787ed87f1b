// A lock box on a face: its closed object ("…Rect"), which is also its tap region, its open object
// ("…Opened") holding what is inside, and its lock's front ("…InputDisplay"), shown while the lock is
// shut. Every box of the room works this way; a face holds its boxes as members, wires each in its
// Init and, whenever it is shown, shows each as its lock leaves it (Restore).
#pragma once

#include <functional>
#include <vector>

#include "karv/room/RoomFace.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/Sounds.h"

namespace Karv {
class RoomModel;
}

namespace Paint {

class LockBox {
 public:
  // The paths come from the face's object-path table; the box lives no longer than `face`.
  LockBox(Karv::RoomFace& face, const char* closed, const char* opened, const char* display)
      : face(face), closed(closed), opened(opened), display(display) {}
  LockBox(const LockBox&) = delete;
  LockBox& operator=(const LockBox&) = delete;

  // A tap on the closed box opens it once `unlocked` is set, else shows the input view `lock`. When
  // the lock opens behind its view, the `clues` the player holds are used up and, after the accept
  // jingle, `open` runs (by default Open(); a face that opens something with the box passes its own).
  // The subscription ends with the face.
  void Wire(Karv::RoomModel& roomModel, InputViews lock, Flags unlocked, std::vector<Items> clues = {},
            std::function<void()> open = nullptr);

  // Shows the closed object (or, while `tappable` is false, not even that) and hides the open one.
  void Close(bool tappable = true) const;
  // Shows the open object in place of the closed one, with `sound` (a drawer slides, a box creaks).
  void Open(const char* sound = Sounds::OpenBox) const;
  // The box as its lock leaves it: open (silently) once the lock is open, so that the box looks the
  // same after Continue as when the player left it; else closed.
  void Restore() const;
  // The box open or closed, silently: for a box that opens by something else than a lock of its own.
  void ShowOpened(bool open) const;

 private:
  Karv::RoomFace& face;
  const char* closed;
  const char* opened;
  const char* display;
  Karv::RoomModel* model = nullptr;
  Flags unlockFlag{};
};

}  // namespace Paint
