// Something over the room that the back key closes, as the platform's convention has it, before the
// key asks whether to quit: the item and input windows, the hint window, the tutorial. The scene's
// quit listener closes the topmost one that is open (the last drawn), the same way its own close
// button does; a dialog box open over it takes the key first (AlertBoxManager).
#pragma once

namespace Karv {

class IBackClosable {
 public:
  virtual ~IBackClosable() = default;
  virtual bool IsOpenForBackKey() const = 0;
  virtual void CloseForBackKey() = 0;
};

}  // namespace Karv
