// Rasterised pictures kept on disk beside the saved game, one file each, so that a later run draws
// what it drew before without the libraries that made it: rasterising an SVG or shaping a text
// needs librsvg or Pango and the stack under them, which costs more than all the rest of showing a
// first frame. A key names everything the pixels depend on (the caller puts the content hash of its
// source in it); files a picture depends on besides (the fonts of a text) are stored with their size
// and time and must be unchanged for the picture to be used again. Nothing else depends on these
// files: a missing, unwritable or damaged one only costs drawing the picture again. The folder is
// kept under a size budget, the pictures used longest ago going first.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Engine {

class RasterStore {
 public:
  // The store of this process, kept in the folder of the saved game (nothing kept without one).
  static RasterStore& Shared();

  // The folder pictures are read from and written to ("": nothing is kept).
  void Use(const std::string& folder);
  const std::string& Folder() const { return folder; }
  // Whether pictures are kept at all (callers skip making keys otherwise).
  bool Keeps() const { return !folder.empty(); }

  // Whether a picture of that size, stored with those numbers, is one the caller could have kept
  // under its key. Asked before any pixel is read: a file that claims a size its key does not ask
  // for is damage, and costs neither the memory nor the time of a picture that large.
  using Fits = std::function<bool(int width, int height, const std::vector<std::int32_t>& numbers)>;
  // A picture of exactly that size, kept without numbers (a sprite's key holds its pixel size).
  static Fits Exactly(int width, int height);

  // A new ARGB32 surface (the caller owns it) with the picture stored under `key`, or nullptr when
  // none is stored, one of the files it depends on changed, or its file is damaged or does not fit
  // (said once, and the file is removed). `numbers` receives what was stored with it. Only a regular
  // file is read: a FIFO, a device or a link in a picture's place is damage.
  cairo_surface_t* Find(const std::string& key, const Fits& fits, std::vector<std::int32_t>* numbers = nullptr);
  // Keeps an ARGB32 surface under `key`, with numbers of the caller's and the files it depends on.
  // Answers whether it was written.
  bool Store(const std::string& key, cairo_surface_t* surface, const std::vector<std::int32_t>& numbers = {},
             const std::vector<std::string>& dependsOn = {});

  // Bytes the folder may hold (default 64 MiB); beyond it the least recently used pictures go.
  void SetBudget(std::size_t bytes) { budget = bytes; }
  std::size_t Budget() const { return budget; }

  // The bytes of a kept file, apart from the folder (the fuzz target reads and writes them so).
  // Encode answers "" for a surface that cannot be kept.
  static std::string Encode(const std::string& key, cairo_surface_t* surface, const std::vector<std::int32_t>& numbers,
                            const std::vector<std::string>& dependsOn);
  enum class Reading {
    Picture,    // `surface` (the caller's) and `numbers` are set
    Damaged,    // cut short, changed, not a kept picture, or of a size `fits` refuses
    Elsewhere,  // another key's picture with the same file name, drawn the old way, or no memory now
    Stale,      // a file it depends on changed since
  };
  static Reading Decode(const std::string& bytes, const std::string& key, const Fits& fits, cairo_surface_t*& surface,
                        std::vector<std::int32_t>& numbers);
  // The check every file ends with, of all its bytes before it.
  static std::uint64_t Check(const void* data, std::size_t size);

 private:
  std::string FileFor(const std::string& key) const;
  void Trim(std::size_t added);

  std::string folder;
  std::size_t budget = 64u << 20;
  // Bytes in the folder, counted at the first write of a run (-1: not yet).
  long long held = -1;
  std::set<std::string> reported;
};

}  // namespace Engine
