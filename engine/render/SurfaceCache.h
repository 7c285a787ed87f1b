// Rasterised pictures (sprites at one pixel size, laid-out texts in one colour) kept by key, least
// recently used first out once the total exceeds a memory budget. Rasterising an SVG costs far more
// than compositing it, so a still frame must never rasterise anything.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

namespace Engine {

class SurfaceCache {
 public:
  explicit SurfaceCache(std::size_t budgetBytes = 128u << 20) : budget(budgetBytes) {}
  ~SurfaceCache();
  SurfaceCache(const SurfaceCache&) = delete;
  SurfaceCache& operator=(const SurfaceCache&) = delete;

  // The surface stored under `key` (marked as most recently used), or nullptr. The cache keeps its
  // reference; the pointer is good until the next Put.
  cairo_surface_t* Get(const std::string& key);
  // Stores a surface (the cache takes over the caller's reference) and evicts the least recently used
  // entries beyond the budget; the newest entry always stays, even when it alone exceeds the budget.
  cairo_surface_t* Put(const std::string& key, cairo_surface_t* surface);

  // Frames are counted: an entry remembers the frame it was last got or put in.
  void NextFrame() { ++frame; }
  bool Contains(const std::string& key) const { return index.count(key) != 0; }
  // Whether `key` was got or put since the last NextFrame.
  bool UsedThisFrame(const std::string& key) const;

  void SetBudget(std::size_t bytes);
  std::size_t Budget() const { return budget; }
  std::size_t Bytes() const { return bytes; }
  std::size_t Count() const { return entries.size(); }
  void Clear();

 private:
  struct Entry {
    std::string key;
    cairo_surface_t* surface;
    std::size_t bytes;
    std::uint64_t used;  // frame
  };
  void Trim();
  std::list<Entry> entries;  // most recent first
  std::unordered_map<std::string, std::list<Entry>::iterator> index;
  std::size_t budget;
  std::size_t bytes = 0;
  std::uint64_t frame = 0;
};

}  // namespace Engine
