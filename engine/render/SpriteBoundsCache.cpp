#include "engine/render/SpriteBoundsCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/prefs/DurableReplace.h"

namespace Engine {

namespace {

// One line per entry, fields separated by tabs: the measure's tag (MEASURE), the content hash (hex),
// the file, the id ("" for the whole document), x, y, width, height, and the check (hex) of the line
// before its tab. Later lines replace earlier ones for the same sprite.
constexpr const char* TAG = SpriteBoundsCache::MEASURE;
// Lines appended for sprites measured again (their pictures changed) are dropped by rewriting the
// file once they outnumber the live entries by this much.
constexpr std::size_t SPARE_LINES = 256;

// As a line's check it finds every changed byte: each step is one-to-one for a given byte.
std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string Hex(std::uint64_t value) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(value));
  return hex;
}

// Exactly the sixteen digits Hex writes.
bool ParseHex(const std::string& text, std::uint64_t& value) {
  if (text.size() != 16 || text.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
  value = std::strtoull(text.c_str(), nullptr, 16);
  return true;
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

bool SameRect(Rect a, Rect b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; }

// A tag of an earlier measure: "B" followed by digits or nothing, not the current one.
bool EarlierMeasure(const std::string& tag) {
  if (tag == TAG || tag.empty() || tag[0] != 'B') return false;
  for (std::size_t i = 1; i < tag.size(); ++i)
    if (tag[i] < '0' || tag[i] > '9') return false;
  return true;
}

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
  std::uint64_t hash = Assets::ReadText(file, text) ? Fnv1a(text) | 1 : 0;  // never 0, "cannot be read"
  hashes[file] = hash;
  return hash;
}

std::string SpriteBoundsCache::LineOf(const std::string& sprite, std::uint64_t hash, Rect r) {
  const std::size_t mark = sprite.find('#');
  char numbers[96];
  // %.9g gives every float back exactly.
  std::snprintf(numbers, sizeof numbers, "%.9g\t%.9g\t%.9g\t%.9g", r.x, r.y, r.width, r.height);
  const std::string line = std::string(TAG) + '\t' + Hex(hash) + '\t' + FileOf(sprite) + '\t' +
                           (mark == std::string::npos ? "" : sprite.substr(mark + 1)) + '\t' + numbers;
  return line + '\t' + Hex(Fnv1a(line)) + '\n';
}

bool SpriteBoundsCache::ParseLine(const std::string& line, std::string& sprite, std::uint64_t& hash, Rect& r) {
  const std::size_t last = line.rfind('\t');
  std::uint64_t check = 0;
  if (last == std::string::npos || !ParseHex(line.substr(last + 1), check) || check != Fnv1a(line.substr(0, last)))
    return false;
  const std::vector<std::string> f = SplitTabs(line.substr(0, last));
  if (f.size() != 8 || f[0] != TAG || !ParseHex(f[1], hash) || hash == 0 || f[2].empty() ||
      f[2].find('#') != std::string::npos || !ParseFloat(f[4], r.x) || !ParseFloat(f[5], r.y) ||
      !ParseFloat(f[6], r.width) || !ParseFloat(f[7], r.height))
    return false;
  sprite = f[3].empty() ? f[2] : f[2] + "#" + f[3];
  return Writable(sprite);
}

bool SpriteBoundsCache::Writable(const std::string& sprite) {
  const std::size_t mark = sprite.find('#');
  return sprite.find_first_of("\t\n\r") == std::string::npos && mark != 0 && !sprite.empty() &&
         (mark == std::string::npos || mark + 1 < sprite.size());
}

void SpriteBoundsCache::Read() {
  read = true;
  if (path.empty()) return;
  // A link is never followed: the file is this cache's own, written in place, and a link may lead
  // to a FIFO or a device that would stop the start or feed it for ever.
  const RegularFile file = RegularFile::ReadWhole(path, MAX_FILE_BYTES, RegularFile::Links::Refuse);
  if (file.outcome == RegularFile::Outcome::Missing) return;
  if (!file.Read()) return SetAside(file.Problem());
  std::size_t lines = 0, damaged = 0, earlier = 0;
  for (std::size_t start = 0; start < file.text.size();) {
    std::size_t end = file.text.find('\n', start);
    if (end == std::string::npos) end = file.text.size();
    ++lines;
    const std::string line = file.text.substr(start, end - start);
    start = end + 1;
    // Figures of an earlier measure are no damage: they are measured again without a word.
    if (EarlierMeasure(line.substr(0, line.find('\t')))) {
      ++earlier;
      continue;
    }
    std::string sprite;
    std::uint64_t hash = 0;
    Rect r;
    if (ParseLine(line, sprite, hash, r)) entries[sprite] = {hash, r};
    else ++damaged;
  }
  if (damaged > 0)
    Log::Warning("The sprite bounds kept in " + path + " had " + std::to_string(damaged) +
                 " damaged lines; those sprites are measured again.");
  if (lines > entries.size() + SPARE_LINES || damaged > 0 || earlier > 0) Rewrite();
}

// Out of the way, unread, under one name (a later damaged file takes its place): what was there is
// kept for a person to look at, and the cache is built anew as sprites are measured.
void SpriteBoundsCache::SetAside(const std::string& problem) {
  const std::string aside = path + ".damaged";
  std::error_code ignored;
  std::filesystem::remove_all(aside, ignored);
  if (std::rename(path.c_str(), aside.c_str()) == 0)
    Log::Warning("The sprite bounds kept in " + path + " cannot be used (" + problem + "); it was set aside as " +
                 aside + " and is built anew.");
  else
    Log::Warning("The sprite bounds kept in " + path + " cannot be used (" + problem + ") nor set aside (" +
                 std::strerror(errno) + "); sprites are measured in every run.");
}

// The live entries alone, through a temporary file, so that a reader never sees half a file.
void SpriteBoundsCache::Rewrite() {
  std::string text;
  for (const auto& [sprite, entry] : entries) text += LineOf(sprite, entry.first, entry.second);
  std::string error;
  bool replaced = false;
  Store::ReplaceDurably(path, text, "", error, replaced);  // failing, it costs the measuring again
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
  if (path.empty() || !Writable(sprite)) return;
  if (!read) Read();
  const std::uint64_t hash = ContentHash(FileOf(sprite));
  if (hash == 0) return;
  auto it = entries.find(sprite);
  if (it != entries.end() && it->second.first == hash && SameRect(it->second.second, bounds)) return;
  entries[sprite] = {hash, bounds};
  // One appended line each: a process that dies mid-line leaves one damaged line, nothing more.
  // Appended only to a regular file of its own, without waiting on whatever else is in the way.
  const std::string line = LineOf(sprite, hash, bounds);
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const ssize_t written = ::write(fd, line.data(), line.size());
    (void)written;  // a short line is a damaged one, said and dropped by the next read
  }
  ::close(fd);
}

}  // namespace Engine
