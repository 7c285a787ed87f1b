/*
 * Forwards sprite queries to two replaceable functions, one for bounds and one for the drawn box.
 * An empty name or an absent provider answers false without touching the output.
 */
#include "engine/ui/SpriteInfo.h"

namespace Engine {

namespace {
// Built on first use, so a provider can be installed during static initialisation of another
// source file.
SpriteInfo::Provider& CurrentProvider() {
  static SpriteInfo::Provider provider;
  return provider;
}
SpriteInfo::DrawnProvider& CurrentDrawnProvider() {
  static SpriteInfo::DrawnProvider provider;
  return provider;
}
}  // namespace

void SpriteInfo::SetProvider(Provider provider) { CurrentProvider() = std::move(provider); }

bool SpriteInfo::Bounds(const std::string& sprite, Rect& bounds) {
  if (!CurrentProvider() || sprite.empty()) return false;
  return CurrentProvider()(sprite, bounds);
}

// Only the size of the bounds is kept; their position in the document is dropped.
bool SpriteInfo::NativeSize(const std::string& sprite, Vector2& size) {
  Rect r;
  if (!Bounds(sprite, r)) return false;
  size = r.Size();
  return true;
}

void SpriteInfo::SetDrawnProvider(DrawnProvider provider) { CurrentDrawnProvider() = std::move(provider); }

bool SpriteInfo::DrawnBounds(const std::string& sprite, Rect& drawn) {
  if (!CurrentDrawnProvider() || sprite.empty()) return false;
  return CurrentDrawnProvider()(sprite, drawn);
}

}  // namespace Engine
