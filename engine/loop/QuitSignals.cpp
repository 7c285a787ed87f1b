#include "engine/loop/QuitSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "engine/core/Reset.h"

namespace Engine {

namespace {

// Written by the handler, on whichever thread the signal lands: only lock-free atomics and write()
// are safe there.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);
int wakeRead = -1, wakeWrite = -1;

void OnQuitSignal(int signal) {
  const int savedErrno = errno;
  received.store(signal);
  if (wakeWrite >= 0 && ::write(wakeWrite, "q", 1) < 0) {
    // Non-blocking: a pipe already full is awake enough.
  }
  errno = savedErrno;
}

const ResetRegistration resetQuitSignals(ResetStage::Services, "quit signals", [] { QuitSignals::Reset(); });

}  // namespace

void QuitSignals::Install() {
  if (wakeRead >= 0) return;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  wakeRead = fds[0];
  wakeWrite = fds[1];
  struct sigaction action = {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted calls resume: the pipe, not EINTR, is what wakes a waiting read.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT}) sigaction(signal, &action, nullptr);
}

int QuitSignals::Received() { return received.load(); }

int QuitSignals::WakeDescriptor() { return wakeRead; }

void QuitSignals::Reset() {
  received.store(0);
  if (wakeRead < 0) return;
  char drained[64];
  while (::read(wakeRead, drained, sizeof drained) > 0) {
  }
}

SignalAwareInput::SignalAwareInput(int fd) : std::istream(nullptr), buffer(fd) { rdbuf(&buffer); }

SignalAwareInput::Buffer::int_type SignalAwareInput::Buffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  for (;;) {
    // Checked before every wait; a signal that comes after the check leaves the pipe readable.
    if (QuitSignals::Received()) return traits_type::eof();
    pollfd fds[2] = {{fd, POLLIN, 0}, {QuitSignals::WakeDescriptor(), POLLIN, 0}};
    const int ready = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return traits_type::eof();
    }
    if (fds[1].fd >= 0 && (fds[1].revents & POLLIN)) return traits_type::eof();
    if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    const ssize_t n = ::read(fd, data, sizeof data);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return traits_type::eof();
    setg(data, data, data + n);
    return traits_type::to_int_type(*gptr());
  }
}

}  // namespace Engine
