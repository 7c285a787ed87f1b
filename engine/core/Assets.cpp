#include "engine/core/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace Engine {

namespace {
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
  if (fs::is_directory(fs::path(PROJECT_SOURCE_TREE) / "assets")) return (fs::path(PROJECT_SOURCE_TREE) / "assets").string();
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
    if (RootSlot().empty()) Log::Error("the assets folder was not found (use --assets DIR" +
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
  return (fs::path(Root()) / p).string();
}

bool Assets::ReadText(const std::string& relative, std::string& out) {
  std::string path = Resolve(relative);
  if (path.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("cannot read " + path);
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace Engine
