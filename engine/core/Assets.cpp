#include "engine/core/Assets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace Engine {

namespace {
// The largest picture or text of a game is a few megabytes; a file far larger is not an asset.
constexpr std::uintmax_t MAX_ASSET_BYTES = 64u * 1024u * 1024u;

std::string& RootSlot() {
  static std::string root;
  return root;
}
bool searched = false;
std::string& EnvironmentName() {
  static std::string name;
  return name;
}

std::string Search() {
  if (!EnvironmentName().empty())
    if (const char* env = std::getenv(EnvironmentName().c_str()); env && *env && fs::is_directory(env)) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path dir = exe.parent_path();
    for (int i = 0; i < 4 && !dir.empty(); ++i, dir = dir.parent_path())
      if (fs::is_directory(dir / "assets")) return (dir / "assets").string();
  }
#ifdef PROJECT_SOURCE_TREE
  // A developer's build folder outside the tree still finds the tree it was built from.
  if (fs::is_directory(fs::path(PROJECT_SOURCE_TREE) / "assets"))
    return (fs::path(PROJECT_SOURCE_TREE) / "assets").string();
#endif
  return "";
}
}  // namespace

void Assets::SetEnvironmentName(const std::string& name) { EnvironmentName() = name; }

void Assets::SetRoot(const std::string& dir) {
  RootSlot() = dir;
  searched = true;
}

const std::string& Assets::Root() {
  if (!searched) {
    searched = true;
    RootSlot() = Search();
    if (RootSlot().empty())
      Log::Error("the assets folder was not found (use --assets DIR" +
                 (EnvironmentName().empty() ? std::string() : " or " + EnvironmentName()) + ")");
  }
  return RootSlot();
}

std::string Assets::Resolve(const std::string& relative) {
  fs::path p(relative);
  if (p.is_absolute()) {
    Log::Error("asset path must be relative: " + relative);
    return "";
  }
  for (const auto& part : p)
    if (part == "..") {
      Log::Error("asset path leaves the assets folder: " + relative);
      return "";
    }
  const fs::path full = fs::path(Root()) / p;
  // A symbolic link inside the folder may point anywhere: what it leads to must be inside too.
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(full, ec);
  const fs::path realRoot = fs::weakly_canonical(Root(), ec);
  if (!ec && !real.empty()) {
    const auto [rootEnd, realEnd] = std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
    if (rootEnd != realRoot.end()) {
      Log::Error("asset path leads out of the assets folder through a symbolic link: " + relative + " (to " +
                 real.string() + ")");
      return "";
    }
  }
  return full.string();
}

bool Assets::ReadText(const std::string& relative, std::string& out) {
  std::string path = Resolve(relative);
  if (path.empty()) return false;
  // Opened without blocking and checked before reading: a FIFO or a device in a file's place would
  // otherwise stop the game at the open or feed it for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    Log::Error("cannot read " + path + ": " + std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Log::Error("cannot read " + path + ": it is not a regular file");
    return false;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > MAX_ASSET_BYTES) {
    ::close(fd);
    Log::Error("cannot read " + path + ": it is too large (" + std::to_string(st.st_size) + " bytes)");
    return false;
  }
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  int error = 0;
  while (got < text.size()) {
    const ssize_t r = ::read(fd, text.data() + got, text.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) error = errno;
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  ::close(fd);
  if (error != 0) {
    Log::Error("cannot read " + path + ": " + std::strerror(error));
    return false;
  }
  text.resize(got);  // a file that shrank while read gives what it still held
  out = std::move(text);
  return true;
}

}  // namespace Engine
