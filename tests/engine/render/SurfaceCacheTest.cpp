#include <gtest/gtest.h>

#include "engine/render/SurfaceCache.h"

using Engine::SurfaceCache;

namespace {
// A 16 x 16 ARGB32 surface: 1024 bytes of pixels (plus the cache's per-entry overhead).
cairo_surface_t* Square() { return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16); }
}  // namespace

TEST(SurfaceCache, EvictsTheLeastRecentlyUsedBeyondTheBudget) {
  SurfaceCache cache(3 * 1100);
  cache.Put("a", Square());
  cache.Put("b", Square());
  cache.Put("c", Square());
  ASSERT_NE(cache.Get("a"), nullptr);  // a is now the most recent; b the least
  cache.Put("d", Square());
  EXPECT_EQ(cache.Get("b"), nullptr);
  EXPECT_NE(cache.Get("a"), nullptr);
  EXPECT_NE(cache.Get("c"), nullptr);
  EXPECT_NE(cache.Get("d"), nullptr);
  EXPECT_LE(cache.Bytes(), cache.Budget());

  cache.SetBudget(10);
  EXPECT_EQ(cache.Count(), 1u) << "the newest entry stays even when alone it is over budget";
  cache.Put("d", Square());  // replacing a key releases the old surface
  EXPECT_EQ(cache.Count(), 1u);
}
