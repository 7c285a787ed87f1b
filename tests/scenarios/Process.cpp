/*
 * Starts child programs with posix_spawn, wires their standard streams to pipes or /dev/null, and
 * gathers what they write and how they end. One path runs a child to completion, one keeps it in
 * the background until the object goes away, and one exchanges lines with it while it runs. The
 * first and last share ReadAvailable, which polls both output pipes together and marks an ended
 * one with -1. The parent closes its copies of the child's pipe ends right after spawning, since
 * end of file arrives only when no writer is left.
 */
#include "tests/scenarios/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>

extern char** environ;

namespace {

// Names are compared up to the '=', so an extra "A=2" drops an inherited "A=1" but leaves "AB=1"
// alone. Extras are appended as given, without checking them against each other.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& x : extra)
      if (x.substr(0, x.find('=')) == name) replaced = true;
    if (!replaced) env.push_back(entry);
  }
  for (const auto& x : extra) env.push_back(x);
  return env;
}

// The result points into the buffers of `strings`, so that vector must outlive the spawn call and
// stay unchanged until then. The closing null is how posix_spawn finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// One wait of at most `millis` (-1: as long as it takes) on whichever of the two pipes is still open,
// appending what came; a pipe that ended is closed and set to -1. False once both have ended.
bool ReadAvailable(int& outFd, int& errFd, std::string& out, std::string& err, int millis) {
  if (outFd < 0 && errFd < 0) return false;
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};  // a closed one (-1) is skipped
  // An interrupted wait counts as still open, so callers simply try again; any other poll error
  // ends their loops.
  if (poll(fds, 2, millis) < 0) return errno == EINTR;
  char buffer[4096];
  for (int i = 0; i < 2; ++i) {
    int& fd = i == 0 ? outFd : errFd;
    // A hangup can arrive with text still in the pipe, so it leads to a read as well; the pipe is
    // closed only once read stops returning bytes.
    if (fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      (i == 0 ? out : err).append(buffer, static_cast<size_t>(n));
    } else {
      close(fd);
      fd = -1;
    }
  }
  return outFd >= 0 || errFd >= 0;
}

// Reads both pipes to their end without letting either fill up.
void Drain(int outFd, int errFd, std::string& out, std::string& err) {
  // The descriptors are this function's own copies: they are closed here, and the caller's numbers
  // are stale afterwards.
  while (ReadAvailable(outFd, errFd, out, err, -1)) {
  }
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
  ProcessResult result;
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  posix_spawn_file_actions_addclose(&actions, errPipe[0]);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> args = argv, env = MergedEnvironment(environment);
  auto argp = Pointers(args), envp = Pointers(env);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(outPipe[1]);
  close(errPipe[1]);
  // posix_spawn returns the error number itself, which is why strerror gets rc and not errno.
  if (rc != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    result.errors = "cannot start " + args[0] + ": " + std::strerror(rc);
    return result;
  }
  // Draining comes before waiting: a child with more output than a pipe holds would block in its
  // write and never exit.
  Drain(outPipe[0], errPipe[0], result.output, result.errors);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.maxResidentKb = usage.ru_maxrss;
  // A child ended by a signal skips this and keeps the default -1.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

// With a negative `readyFd` no pipe is made, readPipe stays -1 and Ready() returns an empty string
// at once. `pid` is set only after a successful start, which is what Started() reports.
BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv, int readyFd) {
  int p[2] = {-1, -1};
  if (readyFd >= 0 && pipe(p) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (readyFd >= 0) {
    // The read end goes first: it may have the very number the write end is given.
    posix_spawn_file_actions_addclose(&actions, p[0]);
    posix_spawn_file_actions_adddup2(&actions, p[1], readyFd);
  }
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = argv;
  auto argp = Pointers(args);
  pid_t child = -1;
  // Unlike the other two launches, this one looks up a bare program name in PATH and passes the
  // environment on unchanged.
  int rc = posix_spawnp(&child, args[0].c_str(), &actions, nullptr, argp.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (readyFd >= 0) close(p[1]);
  if (rc != 0) {
    if (readyFd >= 0) close(p[0]);
    return;
  }
  pid = child;
  readPipe = p[0];
}

BackgroundProcess::~BackgroundProcess() {
  if (readPipe >= 0) close(readPipe);
  // The guard matters: kill with -1 would signal every process this one is allowed to reach.
  if (pid > 0) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
}

// Reads a byte at a time so that nothing after the line break is consumed. If the child ends
// first, the partial line is returned.
std::string BackgroundProcess::Ready() {
  std::string line;
  char ch;
  while (readPipe >= 0 && read(readPipe, &ch, 1) == 1 && ch != '\n') line += ch;
  return line;
}

TalkingProcess::TalkingProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
  // A line sent to a child that has just ended must fail, not end the test.
  signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  // Close-on-exec keeps the parent's ends out of the child; holding the write end of its own
  // input, it would never see that input end. The dup2 copies on 0, 1 and 2 do not inherit the
  // flag.
  if (pipe2(in, O_CLOEXEC) != 0) return;
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  // The child hears signals as a player's program would, whatever the test runner ignores.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGINT, SIGTERM}) sigaddset(&defaults, s);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // The signal set is ignored without this flag. Ignored signals stay ignored across exec,
  // including the SIGPIPE setting made above.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  std::vector<std::string> args = argv, env = MergedEnvironment(environment);
  auto argp = Pointers(args), envp = Pointers(env);
  pid_t child = -1;
  const int rc = posix_spawn(&child, args[0].c_str(), &actions, &attributes, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  for (int fd : {in[0], out[1], err[1]}) close(fd);
  // Stored even when the start failed, so the destructor closes them and Finish can still return
  // the message in errText.
  input = in[1];
  output = out[0];
  errors = err[0];
  if (rc != 0) {
    errText = "cannot start " + args[0] + ": " + std::strerror(rc);
    return;
  }
  pid = child;
}

TalkingProcess::~TalkingProcess() {
  for (int fd : {input, output, errors})
    if (fd >= 0) close(fd);
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

bool TalkingProcess::Send(const std::string& line) {
  if (input < 0) return false;
  const std::string text = line + "\n";
  return write(input, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

bool TalkingProcess::Pump(int millis) { return ReadAvailable(output, errors, outText, errText, millis); }

// Only finished lines count. With "ab\ncd" and a count of 2, "ab" is taken, linesTaken becomes 3,
// and "cd" waits for its line break, in this call or a later one.
std::vector<std::string> TalkingProcess::ReadLines(int count, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::vector<std::string> lines;
  for (;;) {
    size_t lineEnd;
    while (static_cast<int>(lines.size()) < count && (lineEnd = outText.find('\n', linesTaken)) != std::string::npos) {
      lines.push_back(outText.substr(linesTaken, lineEnd - linesTaken));
      linesTaken = lineEnd + 1;
    }
    // A false Pump has added no text, so returning without another search loses no line.
    if (static_cast<int>(lines.size()) == count || std::chrono::steady_clock::now() > end || !Pump(20)) return lines;
  }
}

void TalkingProcess::Signal(int signal) {
  if (pid > 0) kill(pid, signal);
}

ProcessResult TalkingProcess::Finish(double seconds, bool keepInput) {
  if (!keepInput && input >= 0) {
    close(input);
    input = -1;
  }
  ProcessResult result;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  pid_t done = 0;
  while (pid > 0 && (done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end) Pump(20);
  // Zero from waitpid means the child was still running at the deadline.
  if (pid > 0 && done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    result.exitCode = -2;
  } else if (done == pid && WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  }
  // The child has been reaped and its number may be reused, so Signal and the destructor must no
  // longer act on it.
  pid = -1;
  // What it wrote last; a descendant that kept the pipes open does not hold us.
  const auto drained = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (Pump(20) && std::chrono::steady_clock::now() < drained) {
  }
  // This is the whole output, including lines ReadLines has already handed out.
  result.output = outText;
  result.errors = errText;
  return result;
}

// A final line break adds no empty entry: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}
