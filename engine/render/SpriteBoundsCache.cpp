#include "engine/render/SpriteBoundsCache.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

// One line per entry, fields separated by tabs: "B", the content hash (hex), the file, the id ("" for
// the whole document), x, y, width, height. Later lines replace earlier ones for the same sprite.
constexpr char TAG[] = "B";
// Lines appended for sprites measured again (their pictures changed) are dropped by rewriting the
// file once they outnumber the live entries by this much.
constexpr std::size_t SPARE_LINES = 256;

std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash | 1;  // never 0, which stands for "cannot be read"
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

bool ParseFloat(const std::string& text, float& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtof(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(value);
}

std::string FileOf(const std::string& sprite) { return sprite.substr(0, sprite.find('#')); }

std::string LineOf(const std::string& sprite, std::uint64_t hash, Rect r) {
  const std::size_t mark = sprite.find('#');
  char hex[17], numbers[96];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  // %.9g gives every float back exactly.
  std::snprintf(numbers, sizeof numbers, "%.9g\t%.9g\t%.9g\t%.9g", r.x, r.y, r.width, r.height);
  return std::string(TAG) + '\t' + hex + '\t' + FileOf(sprite) + '\t' +
         (mark == std::string::npos ? "" : sprite.substr(mark + 1)) + '\t' + numbers + '\n';
}

bool SameRect(Rect a, Rect b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; }

}  // namespace

void SpriteBoundsCache::Use(const std::string& newPath) {
  if (newPath == path) return;
  path = newPath;
  entries.clear();
  read = false;
}

void SpriteBoundsCache::Clear() {
  entries.clear();
  hashes.clear();
  read = false;
}

std::uint64_t SpriteBoundsCache::ContentHash(const std::string& file) {
  auto it = hashes.find(file);
  if (it != hashes.end()) return it->second;
  std::string text;
  std::uint64_t hash = Assets::ReadText(file, text) ? Fnv1a(text) : 0;
  hashes[file] = hash;
  return hash;
}

void SpriteBoundsCache::Read() {
  read = true;
  if (path.empty()) return;
  std::ifstream in(path);
  std::string line;
  std::size_t lines = 0, damaged = 0;
  while (std::getline(in, line)) {
    ++lines;
    std::vector<std::string> f = SplitTabs(line);
    Rect r;
    char* end = nullptr;
    std::uint64_t hash = f.size() == 8 ? std::strtoull(f[1].c_str(), &end, 16) : 0;
    if (f.size() != 8 || f[0] != TAG || hash == 0 || end != f[1].c_str() + f[1].size() || f[2].empty() ||
        !ParseFloat(f[4], r.x) || !ParseFloat(f[5], r.y) || !ParseFloat(f[6], r.width) || !ParseFloat(f[7], r.height)) {
      ++damaged;
      continue;
    }
    entries[f[3].empty() ? f[2] : f[2] + "#" + f[3]] = {hash, r};
  }
  in.close();
  if (damaged > 0)
    Log::Warning("The sprite bounds kept in " + path + " had " + std::to_string(damaged) +
                 " damaged lines; those sprites are measured again.");
  if (lines > entries.size() + SPARE_LINES || damaged > 0) Rewrite();
}

// The live entries alone, through a temporary file, so that a reader never sees half a file.
void SpriteBoundsCache::Rewrite() {
  std::string text;
  for (const auto& [sprite, entry] : entries) text += LineOf(sprite, entry.first, entry.second);
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "w");
  if (file == nullptr) return;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) == 0 && written && std::rename(temporary.c_str(), path.c_str()) == 0) return;
  std::remove(temporary.c_str());
}

bool SpriteBoundsCache::Find(const std::string& sprite, Rect& bounds) {
  if (path.empty()) return false;
  if (!read) Read();
  auto it = entries.find(sprite);
  if (it == entries.end() || it->second.first != ContentHash(FileOf(sprite))) return false;
  bounds = it->second.second;
  return true;
}

void SpriteBoundsCache::Store(const std::string& sprite, Rect bounds) {
  if (path.empty() || sprite.find_first_of("\t\n\r") != std::string::npos) return;
  if (!read) Read();
  const std::uint64_t hash = ContentHash(FileOf(sprite));
  if (hash == 0) return;
  auto it = entries.find(sprite);
  if (it != entries.end() && it->second.first == hash && SameRect(it->second.second, bounds)) return;
  entries[sprite] = {hash, bounds};
  // One appended line each: a process that dies mid-line leaves one damaged line, nothing more.
  const std::string line = LineOf(sprite, hash, bounds);
  if (std::FILE* file = std::fopen(path.c_str(), "a")) {
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
  }
}

}  // namespace Engine
