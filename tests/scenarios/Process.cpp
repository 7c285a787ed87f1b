/*
 * Starts child programs with posix_spawn and connects them to the parent through pipes. A
 * foreground run goes in a fixed order: spawn, close the parent's write ends, read both outputs to
 * their end, then reap the child for its exit status and resource usage. A background child
 * instead has its output discarded and may report readiness over one pipe; the object owns that
 * pipe's read end and the process id until its destructor stops the child.
 */
#include "tests/scenarios/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <sstream>

extern char** environ;

namespace {

// Inherited entries whose name appears in `extra` are dropped before `extra` is appended, so the
// child never sees both values: with LD_DEBUG=files in `extra`, an inherited LD_DEBUG=all is left
// out.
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

// The pointers borrow the strings' own buffers, so `strings` must outlive the spawn call and stay
// unchanged until then. The closing null is the end mark that argv and envp need.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Reads both pipes to their end without letting either fill up.
void Drain(int outFd, int errFd, std::string& out, std::string& err) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  int open = 2;
  char buffer[4096];
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? out : err).append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        // poll ignores negative descriptors, so a finished pipe no longer wakes the loop while the
        // other is still being read.
        fds[i].fd = -1;
        --open;
      }
    }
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
  // While the parent holds a write end, the pipes never report end of file and Drain would not
  // return.
  close(outPipe[1]);
  close(errPipe[1]);
  if (rc != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    result.errors = "cannot start " + args[0] + ": " + std::strerror(rc);
    return result;
  }
  Drain(outPipe[0], errPipe[0], result.output, result.errors);
  int status = 0;
  rusage usage{};
  // Reaping comes after draining, since a child blocked on a full pipe could not exit.
  wait4(pid, &status, 0, &usage);
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.maxResidentKb = usage.ru_maxrss;
  // A child ended by a signal keeps the default exit code of -1.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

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
  // Unlike RunProcess, this searches PATH, so a bare program name works.
  int rc = posix_spawnp(&child, args[0].c_str(), &actions, nullptr, argp.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copy closed, a child that exits early gives Ready() an end of file instead
  // of an endless wait.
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
  if (pid > 0) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
}

std::string BackgroundProcess::Ready() {
  std::string line;
  char ch;
  while (readPipe >= 0 && read(readPipe, &ch, 1) == 1 && ch != '\n') line += ch;
  return line;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}
