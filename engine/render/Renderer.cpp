#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/CairoHelpers.h"
#include "engine/render/DrawingLibraries.h"
#include "engine/render/PngFile.h"
#include "engine/render/RasterStore.h"
#include "engine/render/RendererImpl.h"
#include "engine/render/SvgLibrary.h"
#include "engine/render/TextLayouts.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Masks.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ShapeMask.h"
#include "engine/ui/SpriteInfo.h"
#include "engine/ui/Text.h"

namespace Engine {

using namespace RenderDetail;

namespace {
const bool servicesInstalled = (Renderer::InstallServices(), true);
}  // namespace

void Renderer::InstallServices() {
  SpriteInfo::SetProvider(
      [](const std::string& sprite, Rect& bounds) { return SvgLibrary::Instance().Bounds(sprite, bounds); });
  Text::SetLayoutService([](const Text& text) { return TextLayouts::Instance().Lines(text); });
  Text::SetMeasureService(
      [](const Text& text, float pixelsPerUnit) { return TextLayouts::Instance().LaidOutSize(text, pixelsPerUnit); });
  ShapeMask::SetAlphaService(
      [](const std::string& sprite, Vector2 fraction) { return SvgLibrary::Instance().AlphaAt(sprite, fraction); });
}

void Renderer::PrepareInBackground() { DrawingLibraries::LoadInBackground(); }

namespace {
// Pictures written to disk at most in one frame, so that keeping them never makes a frame late.
constexpr std::size_t KEEP_PER_FRAME = 4;
// Drawn in this many frames in a row, a picture is on screen to stay.
constexpr int KEEP_AFTER_FRAMES = 3;
}  // namespace

Renderer::Renderer() : impl(std::make_unique<Impl>()) {
  (void)servicesInstalled;
  InstallServices();
}

Renderer::~Renderer() = default;

void Renderer::Render() { impl->Render(); }
bool Renderer::RenderIfChanged() { return impl->RenderIfChanged(); }
bool Renderer::SavePng(const std::string& path) { return impl->SavePng(path); }
void Renderer::SetBackground(Color color) { impl->SetBackground(color); }
Color Renderer::Background() const { return impl->background; }
const std::uint8_t* Renderer::Pixels() const { return impl->Pixels(); }
int Renderer::Stride() const { return impl->Stride(); }
int Renderer::Width() const { return impl->width; }
int Renderer::Height() const { return impl->height; }
Color Renderer::PixelAt(int x, int y) const { return impl->PixelAt(x, y); }
std::int64_t Renderer::DrawCount() const { return impl->drawCount; }
MaterialRegistry& Renderer::Materials() { return impl->materials; }
const MaterialRegistry& Renderer::Materials() const { return impl->materials; }
void Renderer::SetCacheBudget(std::size_t bytes) { impl->cache.SetBudget(bytes); }
const SurfaceCache& Renderer::Cache() const { return impl->cache; }
void Renderer::KeepPictures() { impl->KeepPictures(); }

Renderer::Impl::~Impl() {
  for (ToKeep& k : toKeep) cairo_surface_destroy(k.surface);
  if (cr) cairo_destroy(cr);
  if (surface) cairo_surface_destroy(surface);
}

void Renderer::Impl::SetBackground(Color color) {
  background = color;
  drawn = false;
}

void Renderer::Impl::EnsureSurface() {
  int w = std::max(1, Screen::Width()), h = std::max(1, Screen::Height());
  if (surface && w == width && h == height && cairo_status(cr) == CAIRO_STATUS_SUCCESS) return;
  if (cr && cairo_status(cr) != CAIRO_STATUS_SUCCESS)
    Log::Error(std::string("Drawing failed and starts afresh: ") + cairo_status_to_string(cairo_status(cr)));
  if (cr) cairo_destroy(cr);
  if (surface) cairo_surface_destroy(surface);
  width = w;
  height = h;
  surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    Log::Error("Cannot make a frame of " + std::to_string(w) + " x " + std::to_string(h) +
               " pixels: " + cairo_status_to_string(cairo_surface_status(surface)));
    cairo_surface_destroy(surface);
    width = height = 1;
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  }
  cr = cairo_create(surface);
}

const std::uint8_t* Renderer::Impl::Pixels() const { return surface ? cairo_image_surface_get_data(surface) : nullptr; }
int Renderer::Impl::Stride() const { return surface ? cairo_image_surface_get_stride(surface) : 0; }

Color Renderer::Impl::PixelAt(int x, int y) const {
  if (!surface || x < 0 || y < 0 || x >= width || y >= height) return Color(0, 0, 0, 0);
  std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(Pixels() + y * Stride() + x * 4);
  float a = static_cast<float>(p >> 24);
  if (a == 0) return Color(0, 0, 0, 0);
  return Color(((p >> 16) & 0xff) / a, ((p >> 8) & 0xff) / a, (p & 0xff) / a, a / 255);
}

bool Renderer::Impl::RenderIfChanged() {
  Layout::Settle();
  if (drawn && drawnVersion == World::ChangeVersion() && drawnWidth == Screen::Width() &&
      drawnHeight == Screen::Height()) {
    // The frame stayed through a whole step of the world (not just until the next frame's input,
    // mid-animation): what it shows is worth keeping, a few pictures a frame so that none takes long.
    if (!toKeep.empty() && Time::FrameCount() >= drawnFrame + 2) Keep(KEEP_PER_FRAME, true);
    return false;
  }
  Render();
  return true;
}

void Renderer::Impl::Offer(const std::string& memoryKey, const std::string& keptKey, cairo_surface_t* surface,
                           std::vector<std::int32_t> numbers, std::vector<std::string> dependsOn) {
  for (auto it = toKeep.begin(); it != toKeep.end(); ++it)
    if (it->memoryKey == memoryKey) {  // made again after the memory cache let it go
      cairo_surface_destroy(it->surface);
      toKeep.erase(it);
      break;
    }
  // Offered pictures not yet kept are few unless something keeps making new ones: the oldest go.
  if (toKeep.size() >= MAX_TO_KEEP) {
    cairo_surface_destroy(toKeep.front().surface);
    toKeep.erase(toKeep.begin());
  }
  toKeep.push_back({memoryKey, keptKey, cairo_surface_reference(surface), std::move(numbers), std::move(dependsOn)});
}

void Renderer::Impl::Keep(std::size_t most, bool restingFrame) {
  std::size_t written = 0;
  std::vector<ToKeep> later;
  for (ToKeep& k : toKeep) {
    const bool stays = restingFrame ? cache.UsedThisFrame(k.memoryKey) : k.streak >= KEEP_AFTER_FRAMES;
    if (!stays || written >= most) {
      later.push_back(std::move(k));
      continue;
    }
    RasterStore::Shared().Store(k.keptKey, k.surface, k.numbers, k.dependsOn);
    ++written;
    cairo_surface_destroy(k.surface);
  }
  toKeep = std::move(later);
}

void Renderer::Impl::KeepPictures() {
  if (!toKeep.empty()) Keep(toKeep.size(), true);
}

namespace {
// Without Cairo every frame stays empty (said once): the game still runs, and taps still land.
bool CanDraw() {
  using DrawingLibraries::Library;
  return DrawingLibraries::Ready({Library::Cairo}, "Nothing can be drawn");
}
}  // namespace

void Renderer::Impl::Render() {
  Layout::Settle();  // what is drawn is what taps will find
  if (!CanDraw()) return;
  std::uint64_t version = World::ChangeVersion();
  // Offered pictures drawn in a few frames in a row stay, though something else moves (a pulsing
  // button); the sizes an animation passes through are drawn once. Those the memory cache let go
  // are not worth keeping either.
  if (drawn && !toKeep.empty()) {
    std::vector<ToKeep> offered;
    for (ToKeep& k : toKeep) {
      if (!cache.Contains(k.memoryKey)) {
        cairo_surface_destroy(k.surface);
        continue;
      }
      k.streak = cache.UsedThisFrame(k.memoryKey) ? k.streak + 1 : 0;
      offered.push_back(std::move(k));
    }
    toKeep = std::move(offered);
    Keep(KEEP_PER_FRAME, false);
  }
  cache.NextFrame();
  EnsureSurface();
  cairo_identity_matrix(cr);
  cairo_reset_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, background.r, background.g, background.b, background.a);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

  tints.clear();
  for (const auto& scene : World::Scenes())
    for (const auto& root : scene->Roots()) CollectTints(*root);
  for (const auto& scene : World::Scenes())
    for (const auto& root : scene->Roots()) DrawObject(*root);
  tints.clear();

  cairo_surface_flush(surface);
  drawn = true;
  drawnVersion = version;
  drawnWidth = Screen::Width();
  drawnHeight = Screen::Height();
  drawnFrame = Time::FrameCount();
  ++drawCount;
}

bool Renderer::Impl::SavePng(const std::string& path) {
  RenderIfChanged();
  std::string problem;
  if (!CanDraw()) {
    Log::Error("Could not write the picture " + path + ": nothing can be drawn without Cairo");
    return false;
  }
  const bool written = WritePng(surface, path, problem);
  if (!written) Log::Error("Could not write the picture " + path + ": " + problem);
  KeepPictures();  // a frame worth a screenshot is worth keeping
  return written;
}

void Renderer::Impl::CollectTints(SceneObject& object) {
  if (!object.ActiveSelf()) return;
  for (const auto& c : object.Components()) {
    auto* button = dynamic_cast<const Button*>(c.get());
    if (!button || !button->Enabled()) continue;
    if (Graphic* target = button->TargetGraphic()) tints[target] = button->CurrentTint();
  }
  for (const auto& child : object.Children()) CollectTints(*child);
}

Color Renderer::Impl::TintOf(const Graphic& graphic) const {
  auto it = tints.find(&graphic);
  return it == tints.end() ? Color(1, 1, 1, 1) : it->second;
}

namespace {
// Clips to the object's rectangle in frame pixels; false when the rectangle is broken (not finite).
bool ClipToRect(cairo_t* cr, const SceneObject& object, int height) {
  cairo_identity_matrix(cr);
  auto corners = object.Rect().WorldCorners();
  for (Vector2 p : corners)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  for (int i = 0; i < 4; ++i) {
    double x = corners[i].x, y = height - corners[i].y;
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  cairo_clip(cr);
  return true;
}
}  // namespace

void Renderer::Impl::DrawObject(SceneObject& object) {
  // An object queued for destruction is already gone for the player (as it is for taps).
  if (!object.ActiveSelf() || object.IsDestroyPending()) return;
  const ShapeMask* shape = nullptr;
  bool clipped = false;
  for (const auto& c : object.Components()) {
    if (!c->Enabled()) continue;
    if (!ClipsToOwnRect(*c)) continue;
    auto* shapeMask = dynamic_cast<const ShapeMask*>(c.get());
    if (shapeMask && !shape) shape = shapeMask;
    if (clipped) continue;  // one rectangle clip serves every mask of the object
    cairo_save(cr);
    clipped = true;
    if (!ClipToRect(cr, object, height)) {  // a mask with a broken rectangle shows nothing below it
      cairo_restore(cr);
      return;
    }
  }
  if (clipped) {
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    if (x2 <= x1 || y2 <= y1) {
      cairo_restore(cr);
      return;
    }
  }
  // A shape mask: everything below is drawn apart, then laid down through the shape's alpha. The
  // shape's raster is held for the whole subtree, whose own pictures may push it out of the cache.
  cairo_surface_t* shapeRaster = nullptr;
  if (shape) {
    shapeRaster = ShapeRaster(object, *shape);
    if (!shapeRaster) {
      cairo_restore(cr);
      return;
    }
    cairo_push_group(cr);
  }
  for (const auto& c : object.Components()) {
    if (!c->Enabled()) continue;
    if (auto* image = dynamic_cast<const Image*>(c.get())) DrawImage(object, *image);
    else if (auto* text = dynamic_cast<const Text*>(c.get())) DrawText(object, *text);
    else if (auto* line = dynamic_cast<const LineRenderer*>(c.get())) DrawLine(object, *line);
  }
  for (const auto& child : object.Children()) DrawObject(*child);
  if (shapeRaster) {
    cairo_identity_matrix(cr);
    cairo_pop_group_to_source(cr);
    Rect dst = object.Rect().GetRect();
    cairo_matrix_t m = ToCairo(ToDevice(object.Rect().WorldMatrix(), height));
    cairo_set_matrix(cr, &m);
    cairo_translate(cr, dst.x, dst.YMax());
    cairo_scale(cr, dst.width / cairo_image_surface_get_width(shapeRaster),
                -dst.height / cairo_image_surface_get_height(shapeRaster));
    cairo_mask_surface(cr, shapeRaster, 0, 0);
    cairo_surface_destroy(shapeRaster);
  }
  if (clipped) cairo_restore(cr);
}

cairo_surface_t* Renderer::Impl::ShapeRaster(const SceneObject& object, const ShapeMask& mask) {
  Matrix2D toDevice = ToDevice(object.Rect().WorldMatrix(), height);
  int pw = 0, ph = 0;
  if (!Drawable(toDevice) || !RasterSize(toDevice, object.Rect().GetRect(), pw, ph)) return nullptr;
  cairo_surface_t* raster = Sprite(mask.Sprite(), pw, ph, Color(1, 1, 1, 1));
  return raster ? cairo_surface_reference(raster) : nullptr;
}

}  // namespace Engine
