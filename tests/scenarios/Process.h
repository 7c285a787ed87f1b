// Runs the real game executable as a child process and collects what it printed.
#pragma once

#include <string>
#include <vector>

struct ProcessResult {
  int exitCode = -1;      // -1 when it did not exit normally
  std::string output;     // standard output
  std::string errors;     // standard error
  long maxResidentKb = 0;
  double wallSeconds = 0;
};

// Starts `argv[0]` with the given arguments and extra environment ("NAME=value", replacing any
// variable of that name), waits for it and answers what it did.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});

// A child started in the background (a display server): it is stopped when this goes away.
class BackgroundProcess {
 public:
  // Starts the program; `readyFd` (if >= 0) is the number of a descriptor in the child that it
  // writes to once ready; Ready() reads that line.
  BackgroundProcess(const std::vector<std::string>& argv, int readyFd);
  ~BackgroundProcess();
  bool Started() const { return pid > 0; }
  // Blocks until the child writes its ready line (or exits); answers that line.
  std::string Ready();

 private:
  int pid = -1;
  int readPipe = -1;
};

// The lines of `text`.
std::vector<std::string> Lines(const std::string& text);
