// A fresh folder of a test's own under the system's temporary folder ($TMPDIR, else /tmp), removed
// with everything in it when this goes away, so that a test run leaves nothing behind. A person who
// wants to look at what the tests drew sets KEEP_TEST_FILES: the folders then stay, and each
// says where it is. Header only, so that tests which link none of the engine (the statistics
// server's) use the same one.
//
//   Engine::TempDir dir("scene-test");
//   std::ofstream(dir / "scene.xml") << xml;
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Engine {

class TempDir {
 public:
  // `label` begins the folder's name, so that a folder left by a crashed run names its maker. A
  // `base` other than the temporary folder is for a folder another user must reach.
  explicit TempDir(const std::string& label = "test", std::filesystem::path base = {}) {
    std::error_code error;
    if (base.empty()) base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / (label + "-XXXXXX")).string();
    // Never a relative path: a test that went on without its folder would write where it runs.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder in " + base.string());
    path = pattern;
  }
  ~TempDir() {
    if (const char* keep = std::getenv("KEEP_TEST_FILES"); keep && *keep) {
      std::fprintf(stderr, "kept %s\n", path.c_str());
      return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path / name; }

 private:
  std::filesystem::path path;
};

}  // namespace Engine
