// The bounds of sprites as SvgLibrary measured them, kept on disk beside the saved game, so that
// laying out a scene needs no SVG library: loading librsvg and the stack under it costs more than the
// rest of a headless start, and only drawing needs it. An entry holds for the content it was measured
// on (a hash of the whole file) and the measure it was made by, so an edited picture is measured
// again. Nothing else depends on the file: a missing, unwritable or damaged one only costs the
// measuring again.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Math.h"

namespace Engine {

class SpriteBoundsCache {
 public:
  // Far above any real cache (a line is some hundred bytes: this holds over 100000 sprites).
  static constexpr std::uintmax_t MAX_FILE_BYTES = 16u << 20;
  // The measure the kept bounds were made by: raised whenever SvgLibrary measures the same content
  // differently, so that figures of an earlier measure are measured again (and pictures cut to
  // them are not shown again). Lines of an earlier measure are dropped without a word.
  static constexpr const char* MEASURE = "B2";

  // The file entries are read from and appended to ("": nothing is kept). Reads it when it changes.
  void Use(const std::string& path);
  const std::string& Path() const { return path; }

  // The bounds stored for `sprite` ("art/x.svg#Id" or "art/x.svg") if its file is unchanged since.
  bool Find(const std::string& sprite, Rect& bounds);
  // Keeps the bounds of `sprite` as measured on the file's current content.
  void Store(const std::string& sprite, Rect bounds);
  // Forgets what was read and the hashes of the files (the asset folder changed).
  void Clear();

  // The hash of the asset file's content (0 when it cannot be read), once per file and process.
  std::uint64_t ContentHash(const std::string& file);

  // A line of the file (with its end), and an entry read back from one (without it): false for a
  // damaged line. Apart from the file, for the fuzz target.
  static std::string LineOf(const std::string& sprite, std::uint64_t hash, Rect bounds);
  static bool ParseLine(const std::string& line, std::string& sprite, std::uint64_t& hash, Rect& bounds);
  // Whether a sprite's name reads back the same from its line (no tab or line end in it, a file
  // before any "#" and an id after it).
  static bool Writable(const std::string& sprite);

 private:
  void Read();
  void SetAside(const std::string& problem);
  void Rewrite();

  std::string path;
  bool read = false;
  std::map<std::string, std::pair<std::uint64_t, Rect>> entries;  // sprite -> content hash, bounds
  std::map<std::string, std::uint64_t> hashes;                    // file -> hash of its content now
};

}  // namespace Engine
