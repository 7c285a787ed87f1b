// Runs the real game executable as a child process and collects what it printed.
#pragma once

#include <string>
#include <vector>

struct ProcessResult {
  int exitCode = -1;   // -1 when it did not exit normally
  std::string output;  // standard output
  std::string errors;  // standard error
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

// A child the test talks to while it runs: the test writes its standard input, reads its standard
// output line by line and may signal it; standard error is collected. A child still running when
// this goes away is killed.
class TalkingProcess {
 public:
  TalkingProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});
  ~TalkingProcess();
  TalkingProcess(const TalkingProcess&) = delete;
  TalkingProcess& operator=(const TalkingProcess&) = delete;
  bool Started() const { return pid > 0; }
  // Writes `line` and a line break to its standard input.
  bool Send(const std::string& line);
  // The next `count` lines of its standard output; fewer when it ends or `seconds` pass first.
  std::vector<std::string> ReadLines(int count, double seconds);
  void Signal(int signal);
  // Closes its standard input unless `keepInput`, waits at most `seconds` for it to end and answers
  // what it did; one that has not ended by then is killed and answers the exit code -2.
  ProcessResult Finish(double seconds, bool keepInput = false);

 private:
  // Reads what is there (waiting at most `millis`); false once both outputs have ended.
  bool Pump(int millis);

  int pid = -1;
  int input = -1, output = -1, errors = -1;
  std::string outText, errText;
  size_t linesTaken = 0;  // bytes of outText already answered as lines
};

// The lines of `text`.
std::vector<std::string> Lines(const std::string& text);
