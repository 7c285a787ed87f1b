// The termination signals (SIGTERM, SIGINT) as quit requests, so that the program ends the way it
// does when its window closes: after the current frame, saving on its way out. A signal handler may
// do next to nothing, so this one only records the signal and writes a byte to a pipe; the frame
// loop polls the record, and a blocking read of commands (SignalAwareInput) waits on the pipe as well,
// so that it ends at once instead of when the next line comes.
#pragma once

#include <istream>
#include <streambuf>

namespace Engine {

class QuitSignals {
 public:
  // Installs the handlers; a second call does nothing. Programs call it, tests need not.
  static void Install();
  // The signal that asked to quit, or 0 while none came.
  static int Received();
  // Readable once a signal came (-1 before Install).
  static int WakeDescriptor();
  // Forgets a signal received (the handlers stay).
  static void Reset();
};

// Lines from a file descriptor (standard input) that end, as at the end of the input, once a quit
// signal came, even while a read is waiting for the next line.
class SignalAwareInput : public std::istream {
 public:
  explicit SignalAwareInput(int fd);

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(int fd) : fd(fd) {}

   protected:
    int_type underflow() override;

   private:
    int fd;
    char data[4096];
  };
  Buffer buffer;
};

}  // namespace Engine
