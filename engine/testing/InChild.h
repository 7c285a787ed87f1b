// Runs a piece of a test in a child process that an alarm ends, so that code which would wait for
// ever (on a FIFO, a device) fails the test instead of hanging it. Header only, like TempDir.h.
//
//   EXPECT_EQ(Engine::InChild([&] { return Load(fifo) ? 1 : 0; }), 0);
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "engine/core/Log.h"

namespace Engine {

// The child's exit code (what `body` answered), or 128 + the signal that ended it (SIGALRM, 142,
// after `seconds`). The child leaves by _exit: nothing of the parent's is flushed or destroyed twice.
inline int InChild(const std::function<int()>& body, unsigned seconds = 10) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(seconds);
    Log::SetEcho(false);
    ::_exit(body());
  }
  if (child < 0) return -1;
  int status = 0;
  pid_t waited;
  do waited = ::waitpid(child, &status, 0);
  while (waited < 0 && errno == EINTR);
  if (waited < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace Engine
