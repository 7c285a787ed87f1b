// spritebounds ASSETS OUT: writes, in the sprite-bounds cache's own lines, the bounds of every SVG
// document of the asset folder and of every element of it that has an id, as the desktop renderer
// measures them. The browser build reads the file instead of measuring: its layout then matches
// the desktop's to the unit.
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/SpriteBoundsCache.h"
#include "engine/render/SvgLibrary.h"

namespace fs = std::filesystem;

namespace {
void CollectIds(const pugi::xml_node& node, std::vector<std::string>& ids) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    if (const char* id = child.attribute("id").value(); *id) ids.emplace_back(id);
    CollectIds(child, ids);
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: spritebounds ASSETS OUT\n";
    return 2;
  }
  const fs::path root = argv[1];
  Engine::Assets::SetRoot(root.string());
  Engine::Preferences::OpenInMemory();  // measures, keeps nothing beside a saved game
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().extension() == ".svg")
      files.push_back(fs::relative(entry.path(), root).generic_string());
  std::sort(files.begin(), files.end());

  Engine::SpriteBoundsCache hashes;
  std::ofstream out(argv[2], std::ios::binary);
  int count = 0, failed = 0;
  for (const std::string& file : files) {
    pugi::xml_document doc;
    if (!doc.load_file((root / file).c_str())) {
      std::cerr << "spritebounds: " << file << " is not a readable SVG document\n";
      ++failed;
      continue;
    }
    std::vector<std::string> sprites{file};
    std::vector<std::string> ids;
    CollectIds(doc, ids);
    for (const std::string& id : ids) sprites.push_back(file + "#" + id);
    const std::uint64_t hash = hashes.ContentHash(file);
    for (const std::string& sprite : sprites) {
      Engine::Rect bounds;
      if (!Engine::SpriteBoundsCache::Writable(sprite) || !Engine::SvgLibrary::Instance().Bounds(sprite, bounds))
        continue;
      out << Engine::SpriteBoundsCache::LineOf(sprite, hash, bounds);
      ++count;
    }
  }
  out.close();
  if (!out) {
    std::cerr << "spritebounds: cannot write " << argv[2] << "\n";
    return 1;
  }
  std::cout << "spritebounds: " << count << " sprites of " << files.size() << " documents\n";
  return failed ? 1 : 0;
}
