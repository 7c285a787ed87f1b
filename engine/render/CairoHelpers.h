// Small pieces the renderer's drawing files share: matrices handed to Cairo, checks that keep Cairo's
// context from breaking, and colour keys for the caches.
#pragma once

#include <cairo.h>

#include <string>

#include "engine/core/Math.h"

namespace Engine::RenderDetail {

cairo_matrix_t ToCairo(const Matrix2D& m);
// Cairo refuses singular or non-finite matrices by breaking the whole context, so an object scaled
// to nothing (the start of a pop-in) or with a broken position must be skipped before it gets there.
bool Drawable(const Matrix2D& m);
// Upright and unrotated in device space (y down), so a picture may be put on whole pixels.
bool AxisAligned(const Matrix2D& t);
// "rrggbb" of a colour, the key of a tinted raster.
std::string HexKey(Color c);
bool IsWhite(Color c);
// The raster size in frame pixels of `dst` (local units) drawn through `toDevice`, capped so that a
// broken layout cannot allocate without bound; false when it would cover less than half a pixel.
bool RasterSize(const Matrix2D& toDevice, Rect dst, int& pw, int& ph);
// An object's local space -> frame pixels (y down) for a frame `height` pixels high.
Matrix2D ToDevice(const Matrix2D& world, int height);

}  // namespace Engine::RenderDetail
