// An asset folder for the scene-flow tests and benchmarks: the game's own art, templates, sounds,
// settings, texts and its "Loading" scene, with, when asked, the test room's "Main" scene of
// tests/karv/flow/data. Without a "Main", the loading scene stays and its dots keep counting.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace Flow {

class AssetFolder {
 public:
  explicit AssetFolder(bool withMain, const std::string& label = "flow") {
    namespace fs = std::filesystem;
    const fs::path source = PROJECT_SOURCE_TREE;
    root = fs::temp_directory_path() /
           ("karv_" + label + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    // Copies, not links: the asset reader refuses a link that leads out of its folder.
    for (const char* folder : {"art", "templates", "sounds", "settings", "texts"})
      if (fs::exists(source / "assets" / folder))
        fs::copy(source / "assets" / folder, root / folder, fs::copy_options::recursive);
    fs::copy_file(source / "assets/scenes/Loading.xml", root / "scenes/Loading.xml");
    if (withMain) fs::copy_file(source / "tests/karv/flow/data/Main.xml", root / "scenes/Main.xml");
    fs::copy(source / "tests/karv/flow/data/art", root / "testart", fs::copy_options::recursive);
  }
  ~AssetFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  AssetFolder(const AssetFolder&) = delete;
  AssetFolder& operator=(const AssetFolder&) = delete;

  std::string Path() const { return root.string(); }

 private:
  static inline int counter = 0;
  std::filesystem::path root;
};

}  // namespace Flow
