/*
 * Keeps surfaces in a list ordered by last use, a map from key to list node and a running byte
 * total, which must change together. Lookups and insertions put a node at the front, and eviction
 * takes from the back. Each entry holds one reference, dropped when it is replaced, evicted or
 * cleared.
 */
#include "engine/render/SurfaceCache.h"

namespace Engine {

namespace {
std::size_t SizeOf(cairo_surface_t* s) {
  // Other kinds of surface have no stride or height to ask for, so they count as a flat 64 bytes.
  if (cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return 64;
  return static_cast<std::size_t>(cairo_image_surface_get_stride(s)) *
             static_cast<std::size_t>(cairo_image_surface_get_height(s)) +
         64;
}
}  // namespace

SurfaceCache::~SurfaceCache() { Clear(); }

cairo_surface_t* SurfaceCache::Get(const std::string& key) {
  auto it = index.find(key);
  if (it == index.end()) return nullptr;
  // Splicing relinks the node without invalidating the iterator held in the index.
  entries.splice(entries.begin(), entries, it->second);
  it->second->used = frame;
  return it->second->surface;
}

bool SurfaceCache::UsedThisFrame(const std::string& key) const {
  auto it = index.find(key);
  return it != index.end() && it->second->used == frame;
}

cairo_surface_t* SurfaceCache::Put(const std::string& key, cairo_surface_t* surface) {
  auto it = index.find(key);
  if (it != index.end()) {
    bytes -= it->second->bytes;
    cairo_surface_destroy(it->second->surface);
    entries.erase(it->second);
    index.erase(it);
  }
  std::size_t size = SizeOf(surface);
  entries.push_front({key, surface, size, frame});
  index[key] = entries.begin();
  bytes += size;
  Trim();
  return surface;
}

void SurfaceCache::SetBudget(std::size_t value) {
  budget = value;
  Trim();
}

void SurfaceCache::Trim() {
  while (bytes > budget && entries.size() > 1) {
    Entry& last = entries.back();
    bytes -= last.bytes;
    cairo_surface_destroy(last.surface);
    // Must come before pop_back, which destroys the key read here.
    index.erase(last.key);
    entries.pop_back();
  }
}

void SurfaceCache::Clear() {
  for (Entry& e : entries) cairo_surface_destroy(e.surface);
  entries.clear();
  index.clear();
  bytes = 0;
}

}  // namespace Engine
