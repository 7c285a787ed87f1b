/*
 * Runs child processes for the tests on fork and exec, and builds on them a statistics server, a
 * private PostgreSQL, one-shot commands and a raw TCP client. Children start in Spawn, which ties
 * their life to the forking thread, and are reaped in WaitFor, whose -2 lets the callers go over
 * to SIGKILL. ServerProcess learns its port from the child's first output line, while Postgres
 * picks one with FreePort and keeps it, so that Start after Stop still fits the connection strings
 * handed out. The shared PostgreSQL sits in file-level variables filled at the first Shared()
 * call; StopShared() must end it.
 */
#include "tests/server/ServerHarness.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string_view>
#include <thread>
#include <utility>

namespace StatsTest {

namespace {

constexpr uid_t UNPRIVILEGED = 65534;  // nobody: PostgreSQL refuses to run as root

using Clock = std::chrono::steady_clock;

// The pointers lead into the strings' own buffers, so `strings` must outlive the result and stay
// unchanged. The closing nullptr is the end mark execv looks for.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Forks and execs `argv` with standard output to `outFd` and standard error to `errFd`; the child
// gets `deathSignal` when this thread ends, however it ends.
pid_t Spawn(std::vector<std::string> argv, int outFd, int errFd, int deathSignal) {
  // Built before the fork: another thread may hold the heap's lock at that moment, and a child
  // that allocated memory before its exec could then hang.
  auto args = Pointers(argv);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // Set before the parent is checked. A parent that died earlier sends no signal any more, so the
  // check finds it; one that dies later is covered by the signal.
  prctl(PR_SET_PDEATHSIG, deathSignal);
  if (getppid() != parent) _exit(127);  // the parent is already gone
  const int null = open("/dev/null", O_RDONLY);
  // Standard input is at its end from the start, so a program that asks a question cannot hang the
  // run.
  dup2(null, 0);
  dup2(outFd, 1);
  dup2(errFd, 2);
  // With the root as working folder and no PATH search in execv, programs and files in `argv` need
  // absolute paths.
  if (chdir("/") != 0) _exit(127);
  execv(args[0], args.data());
  // Reached when execv fails. _exit skips the exit handlers and stdio buffers copied from the test
  // process, which would otherwise run or be written a second time.
  _exit(127);
}

// Waits at most `seconds` for the child; answers its exit code, -1 after a signal, -2 if still running.
int WaitFor(pid_t pid, double seconds) {
  // Even with 0 seconds the loop looks once, which Postgres::Start uses to ask whether the child
  // has ended. Any answer from a finished child has reaped it, so its pid must not be waited for
  // again. A waitpid error gives -2 as well.
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0 || Clock::now() > end) return -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The command prefix that runs a program as the unprivileged user when we are root.
std::vector<std::string> AsUnprivileged(std::vector<std::string> argv, const char* deathSignal = nullptr) {
  // For root, {initdb, -D, x} becomes setpriv with user and group 65534, then "--", then initdb -D
  // x. Otherwise the command stays as it is, and the signal set in Spawn is enough.
  if (geteuid() != 0) return argv;
  std::vector<std::string> out = {"/usr/bin/setpriv", "--reuid=" + std::to_string(UNPRIVILEGED),
                                  "--regid=" + std::to_string(UNPRIVILEGED), "--clear-groups"};
  // Changing the user clears the death signal; setpriv sets it again afterwards.
  if (deathSignal != nullptr) out.insert(out.end(), {"--pdeathsig", deathSignal});
  // Ends setpriv's own options; without it, setpriv would try to read those of the program.
  out.push_back("--");
  out.insert(out.end(), argv.begin(), argv.end());
  return out;
}

// Gives two digits a byte, high half first: 0xa7 becomes "a7", and 16 bytes make 32 characters.
// Having hex digits alone, the result needs no quoting in a connection string.
std::string RandomHex(int bytes) {
  std::random_device device;
  std::string out;
  static const char* HEX = "0123456789abcdef";
  for (int i = 0; i < bytes; ++i) {
    const unsigned v = device() & 0xff;
    out += HEX[v >> 4];
    out += HEX[v & 15];
  }
  return out;
}

// Picks the greatest path, compared as text, among the folders that hold an initdb. With `ec`
// given, a missing parent folder makes an empty loop instead of an exception, and the empty path
// is what Init reports.
fs::path PostgresBin() {
  fs::path best;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    const fs::path bin = entry.path() / "bin";
    if (fs::exists(bin / "initdb") && (best.empty() || bin > best)) best = bin;
  }
  return best;
}

// Keeps the last 2000 bytes, where a failed start tells its reason: of 2500 bytes the first 500
// go.
std::string Tail(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::string all = text.str();
  return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

}  // namespace

int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still 0 here, which asks the kernel for a free one; getsockname then tells which.
  // Once the socket is closed the port is not reserved, so it should be used soon.
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

CommandResult RunCommand(const std::vector<std::string>& argv) {
  CommandResult result;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return result;
  const pid_t pid = Spawn(argv, pipeFds[1], pipeFds[1], SIGKILL);
  // The parent's writing end must go, or the read loop would wait for an end of file that cannot
  // come while this process holds the pipe open.
  close(pipeFds[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  // The output is read to its end before the wait: a child blocked on a full pipe would not exit.
  // The 60 seconds thus start when the output ends.
  result.exitCode = WaitFor(pid, 60);
  return result;
}

SharedCertificateFiles& SharedCertificate() {
  // Made once, at the first call, and removed with its folder at exit. Its members are set in
  // declaration order, so the folder exists before openssl writes there; `made` tells whether that
  // worked.
  static SharedCertificateFiles files;
  return files;
}

bool MakeCertificate(const fs::path& certFile, const fs::path& keyFile) {
  // The key stays unencrypted (-nodes) because nobody could type a passphrase. The address stands
  // in subjectAltName, where clients look for it, and CA:TRUE lets the certificate serve as its
  // own authority.
  const auto result = RunCommand({"/usr/bin/openssl",
                                  "req",
                                  "-x509",
                                  "-newkey",
                                  "ec",
                                  "-pkeyopt",
                                  "ec_paramgen_curve:P-256",
                                  "-nodes",
                                  "-days",
                                  "2",
                                  "-subj",
                                  "/CN=127.0.0.1",
                                  "-addext",
                                  "subjectAltName=IP:127.0.0.1",
                                  "-addext",
                                  "basicConstraints=critical,CA:TRUE",
                                  "-keyout",
                                  keyFile.string(),
                                  "-out",
                                  certFile.string()});
  return result.exitCode == 0;
}

bool ServerBuilt() { return std::string_view(STATS_SERVER_EXE) != ""; }

ServerProcess::ServerProcess(const std::vector<std::string>& args, const fs::path& logFile,
                             const std::vector<std::string>& wrapper)
    : logFile(logFile) {
  // `pid` stays -1 and `port` 0, so Started() is false and Stop() does nothing.
  if (!ServerBuilt()) return;
  std::vector<std::string> argv = wrapper;
  argv.push_back(STATS_SERVER_EXE);
  argv.insert(argv.end(), args.begin(), args.end());
  bool hasPort = false;
  for (const auto& a : args) hasPort = hasPort || a == "--port";
  if (!hasPort) argv.insert(argv.end(), {"--port", "0"});
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  const int logFd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  pid = Spawn(argv, pipeFds[1], logFd, SIGKILL);
  close(pipeFds[1]);
  close(logFd);
  // The first line on standard output names the address taken.
  std::string line;
  // The line may come in pieces, so reading goes on to its newline, to the end of the output (a
  // child that refused to start) or for 20 seconds. Without an address the port stays 0, but the
  // pid is kept so that the child is still reaped.
  const auto end = Clock::now() + std::chrono::seconds(20);
  while (line.find('\n') == std::string::npos && Clock::now() < end) {
    pollfd p{pipeFds[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
  }
  close(pipeFds[0]);
  // The number after the last colon is the port; atoi stops at the newline, so a line ending in
  // ":40123" gives 40123.
  const auto colon = line.rfind(':');
  if (line.rfind("listening on ", 0) == 0 && colon != std::string::npos) port = std::atoi(line.c_str() + colon + 1);
}

// Gives the server no chance to shut down in order. A test that wants that calls Stop(SIGTERM)
// first, after which this does nothing.
ServerProcess::~ServerProcess() { Stop(SIGKILL); }

std::string ServerProcess::Log() const {
  std::ifstream in(logFile);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A server that ignores the signal for 20 seconds is killed, and the answer is then -1. The port
// is forgotten too, so a caller that still needs it must copy it beforehand.
int ServerProcess::Stop(int signal) {
  if (pid <= 0) return -2;
  kill(pid, signal);
  int code = WaitFor(pid, 20);
  if (code == -2) {
    kill(pid, SIGKILL);
    code = WaitFor(pid, 20);
  }
  pid = -1;
  port = 0;
  return code;
}

// ---- raw clients

RawClient::RawClient(int port, const std::string& from) {
  // Close-on-exec keeps the connection out of programs spawned later; a copy held there would
  // leave it open after this client closes it.
  fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  inet_pton(AF_INET, from.c_str(), &address.sin_addr);
  // Binding to `from` with port 0 fixes the source address and leaves the source port to the
  // kernel. The same struct is then refilled with the destination.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    fd = -1;
    return;
  }
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    fd = -1;
  }
}

RawClient::~RawClient() {
  if (fd >= 0) close(fd);
}

bool RawClient::Send(std::string_view bytes) {
  while (fd >= 0 && !bytes.empty()) {
    // MSG_NOSIGNAL turns a connection closed by the server into a false answer; the SIGPIPE sent
    // otherwise would end the test process. A partial send goes round again with the rest.
    const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return fd >= 0;
}

bool RawClient::ReceiveUntil(Clock::time_point end) {
  if (fd < 0 || closed) return false;
  // Rounded up, so that a last 0.3 ms still waits 1 ms and 0 means that the time is really up.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
  if (left <= 0) return false;
  pollfd p{fd, POLLIN, 0};
  // Nothing came, yet the answer is true: the caller's next call finds the time used up and ends
  // the loop.
  if (poll(&p, 1, static_cast<int>(left)) <= 0) return true;
  char buffer[4096];
  const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
  // An orderly end (0) and an error such as a reset (-1) both count as closed.
  if (n <= 0) closed = true;
  else pending.append(buffer, static_cast<size_t>(n));
  return !closed;
}

namespace {
Clock::time_point After(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}
}  // namespace

std::string RawClient::ReadUntilClosed(double seconds) {
  const auto end = After(seconds);
  while (ReceiveUntil(end)) {
  }
  // Hands over what was gathered and leaves `pending` empty, so a later call does not repeat it.
  return std::exchange(pending, {});
}

std::string RawClient::StatusLine(double seconds) {
  const auto end = After(seconds);
  while (pending.find("\r\n\r\n") == std::string::npos && ReceiveUntil(end)) {
  }
  const auto head = pending.find("\r\n\r\n");
  if (head == std::string::npos) return "";
  // The answers here are short texts with a length: drop this one whole.
  const auto length = pending.find("Content-Length: ");
  // A length counts only inside the head, and 16 is the size of "Content-Length: ". With the head
  // ending at 60 and a length of 5, 60 + 4 + 5 = 69 bytes are dropped, and the next call starts at
  // the following answer.
  const std::size_t body = length != std::string::npos && length < head ? std::stoul(pending.substr(length + 16)) : 0;
  const std::string line = pending.substr(0, pending.find("\r\n"));
  pending.erase(0, std::min(pending.size(), head + 4 + body));
  return line;
}

// ---- PostgreSQL

namespace {
Postgres* sharedPostgres = nullptr;
std::string sharedProblem;
// Set before the attempt, so that a failed start is not repeated by each test that asks, and not
// reset by StopShared(). No lock guards these three: Shared() belongs on the main thread, which
// also has to outlive the server it forks.
bool sharedTried = false;
}  // namespace

Postgres* Postgres::Shared() {
  if (!sharedTried) {
    sharedTried = true;
    auto* instance = new Postgres();
    if (instance->Init(sharedProblem)) sharedPostgres = instance;
    else delete instance;
  }
  return sharedPostgres;
}

const std::string& Postgres::Problem() { return sharedProblem; }

void Postgres::StopShared() {
  delete sharedPostgres;
  sharedPostgres = nullptr;
}

// Runs before `dir` is destroyed, so the server has ended when its data folder is removed.
Postgres::~Postgres() { Stop(); }

bool Postgres::Init(std::string& error) {
  bin = PostgresBin();
  if (bin.empty()) {
    error = "no PostgreSQL server programs under /usr/lib/postgresql (scripts/deps.sh installs them)";
    return false;
  }
  if (dir.Path().empty()) {
    error = "cannot make a temporary folder";
    return false;
  }
  password = RandomHex(16);
  const fs::path passwordFile = dir.Path() / "password";
  // The unnamed stream closes at the end of this statement, so the password is in the file before
  // initdb reads it.
  std::ofstream(passwordFile) << password << "\n";
  if (geteuid() == 0 && (chown(dir.Path().c_str(), UNPRIVILEGED, UNPRIVILEGED) != 0 ||
                         chown(passwordFile.c_str(), UNPRIVILEGED, UNPRIVILEGED) != 0)) {
    error = "cannot hand the temporary folder to the unprivileged user";
    return false;
  }
  const auto init = RunCommand(AsUnprivileged({(bin / "initdb").string(), "-D", (dir.Path() / "data").string(), "-U",
                                               "stats", "--pwfile=" + passwordFile.string(), "-A", "scram-sha-256",
                                               "-E", "UTF8", "--no-sync", "--no-instructions"}));
  if (init.exitCode != 0) {
    error = "initdb failed (exit " + std::to_string(init.exitCode) + "): " + init.output;
    return false;
  }
  // Chosen once and kept over Stop() and Start(), because the strings from ConnectionString carry
  // it.
  port = FreePort();
  return Start(error);
}

bool Postgres::Start(std::string& error) {
  const fs::path log = dir.Path() / "postgres.log";
  const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (geteuid() == 0 && fchown(logFd, UNPRIVILEGED, UNPRIVILEGED) != 0) {
    close(logFd);
    error = "cannot hand the log to the unprivileged user";
    return false;
  }
  // SIGQUIT is PostgreSQL's immediate shutdown, in which the main process also ends its sessions.
  // It is named twice: Spawn's setting holds without root, setpriv's after the change of user. The
  // socket folder (-k) is the test's own, so no system folder has to be writable.
  pid = Spawn(AsUnprivileged({(bin / "postgres").string(), "-D", (dir.Path() / "data").string(), "-p",
                              std::to_string(port), "-k", dir.Path().string(), "-c", "listen_addresses=127.0.0.1", "-c",
                              "max_connections=300", "-c", "shared_buffers=64MB"},
                             "SIGQUIT"),
              logFd, logFd, SIGQUIT);
  close(logFd);
  const std::string probe = ConnectionString("postgres") + " connect_timeout=2";
  const auto end = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < end) {
    // PQping asks whether connections are accepted, so a server still starting up does not pass
    // for ready.
    if (PQping(probe.c_str()) == PQPING_OK) return true;
    if (WaitFor(pid, 0) != -2) break;  // it ended
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  error = "the PostgreSQL server did not come up; its log ends:\n" + Tail(log);
  Stop();
  return false;
}

void Postgres::Stop() {
  if (pid <= 0) return;
  kill(pid, SIGINT);  // fast shutdown: ends the sessions, writes a checkpoint
  if (WaitFor(pid, 20) == -2) {
    kill(pid, SIGKILL);
    WaitFor(pid, 20);
  }
  pid = -1;
}

std::string Postgres::ConnectionString(const std::string& database) const {
  return "host=127.0.0.1 port=" + std::to_string(port) + " user=stats password=" + password + " dbname=" + database;
}

std::string Postgres::NewDatabase() {
  const std::string name = "counts" + std::to_string(++databases);
  // A failed connection needs no check of its own: PQexec on it gives no PGRES_COMMAND_OK, and the
  // answer is an empty string. The counter has moved on by then, so a name is not tried twice.
  PGconn* connection = PQconnectdb(ConnectionString("postgres").c_str());
  PGresult* result = PQexec(connection, ("CREATE DATABASE " + name).c_str());
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  PQclear(result);
  PQfinish(connection);
  return ok ? ConnectionString(name) : std::string();
}

}  // namespace StatsTest
