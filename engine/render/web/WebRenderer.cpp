// The renderer in the browser: the same tree walk as the desktop's (sibling order, canvas-group alpha,
// rectangle masks, button tints, fills and materials), drawn through the page's 2D canvas
// (browser/js/library.js). The browser decodes the SVG pictures and lays out the texts; the sprites'
// bounds are the desktop's own measure, shipped beside the assets (browser/tools/SpriteBounds.cpp), so
// that scenes are laid out exactly as on the desktop. A picture still being decoded is left out of
// the frame, which is drawn again when it arrives.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/web/WebCanvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/Masks.h"
#include "engine/ui/ShapeMask.h"
#include "engine/ui/SpriteInfo.h"
#include "engine/ui/Text.h"

namespace Engine {

using namespace WebCanvas;

namespace {
// Runs during static initialization, so sprite bounds and text measures can be answered before a
// Renderer exists. The comma turns the void call into a value that can initialize the constant.
const bool servicesInstalled = (Renderer::InstallServices(), true);

// Rejects a transform that holds a NaN or infinity, or that flattens the plane to a line or point.
// The products are taken in double because two tiny float scales multiplied together could
// underflow to 0.
bool Drawable(const Matrix2D& m) {
  for (float v : {m.a, m.b, m.c, m.d, m.e, m.f})
    if (!std::isfinite(v)) return false;
  return std::fabs(static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c) > 1e-12;
}
// Expects a device matrix, where the vertical flip has made an upright object's d negative. The
// zero tests are exact, so the slightest rotation or skew goes the general way.
bool AxisAligned(const Matrix2D& t) { return t.b == 0 && t.c == 0 && t.a > 0 && t.d < 0; }
// World y runs up and frame y runs down, so the flip is applied after the world matrix: y becomes
// height - y. In a frame 1080 high, world y 1000 lands on row 80.
Matrix2D ToDevice(const Matrix2D& world, int height) {
  return Matrix2D{1, 0, 0, -1, 0, static_cast<float>(height)} * world;
}
void SetTransform(const Matrix2D& m) { web_canvas_transform(m.a, m.b, m.c, m.d, m.e, m.f); }

// The numbers library.js reads an AlphaMask from: shape (1 linear, 2 radial), the two points and
// radii, the count of stops and the stops.
std::vector<double> MaskNumbers(const AlphaMask& mask) {
  // The order is a contract with the page's code: eight leading numbers, then an (offset, alpha)
  // pair for each stop. Three stops make 8 + 6 = 14 numbers.
  std::vector<double> n{mask.shape == AlphaMask::Shape::Linear ? 1.0 : 2.0,
                        mask.x0,
                        mask.y0,
                        mask.r0,
                        mask.x1,
                        mask.y1,
                        mask.r1,
                        static_cast<double>(mask.stops.size())};
  for (const AlphaMask::Stop& s : mask.stops) n.insert(n.end(), {s.offset, s.alpha});
  return n;
}

// A 6-number affine map in double precision, (x, y) -> (a x + c y + e, b x + d y + f).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  Affine operator*(const Affine& o) const {  // this after o
    return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
  }
  // A map too flat to invert gives the identity instead of dividing by almost zero. Example: scale
  // 2 with e = 10 has det 4 and inverts to scale 0.5 with e = -20 / 4 = -5, so 12 goes back to 1.
  Affine Inverse() const {
    const double det = a * d - b * c;
    if (std::fabs(det) < 1e-300) return {};
    return {d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det};
  }
  void Apply(double x, double y, double& ox, double& oy) const {
    ox = a * x + c * y + e;
    oy = b * x + d * y + f;
  }
};
Affine FromMatrix(const Matrix2D& m) { return {m.a, m.b, m.c, m.d, m.e, m.f}; }
// The map's yx goes into b and its xy into c, because b carries x into the new y. Swapping them
// would mirror the map's rotation or skew.
Affine FromMap(const AlphaMask::Map& m) { return {m.xx, m.yx, m.xy, m.yy, m.dx, m.dy}; }

// The box, in the space `toSpace` maps into, that covers the rectangle (x, y, w, h).
void CoverBox(const Affine& toSpace, double x, double y, double w, double h, double box[4]) {
  // Maps the four corners and keeps their extremes, which also holds for a rotated map. Bit 0 of i
  // picks the far x edge and bit 1 the far y edge.
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (int i = 0; i < 4; ++i) {
    double px, py;
    toSpace.Apply(x + (i & 1 ? w : 0), y + (i & 2 ? h : 0), px, py);
    minX = std::min(minX, px), maxX = std::max(maxX, px), minY = std::min(minY, py), maxY = std::max(maxY, py);
  }
  // Stored as origin and size, with a margin of one target unit on each side. Under the identity,
  // a 10 x 20 rectangle at the origin gives (-1, -1, 12, 22).
  box[0] = minX - 1, box[1] = minY - 1, box[2] = maxX - minX + 2, box[3] = maxY - minY + 2;
}

// The material interface on the canvas, whose current space is the picture's local space.
class CanvasMaterialCanvas final : public MaterialCanvas {
 public:
  // Starts a path of its own, so it must not come between MoveTo and ClipOutline. The new clip
  // narrows the one already in force until the caller restores the canvas.
  void ClipRect(double x, double y, double width, double height) override {
    web_canvas_path_begin();
    web_canvas_path_rect(x, y, width, height);
    web_canvas_clip();
  }
  void MoveTo(double x, double y) override {
    // The first MoveTo of an outline starts the path and later ones add further contours to it, so
    // several shapes can be clipped as one.
    if (!open) web_canvas_path_begin();
    open = true;
    web_canvas_path_move(x, y);
  }
  void LineTo(double x, double y) override { web_canvas_path_line(x, y); }
  void ClipOutline() override {
    web_canvas_clip();
    // Makes the next MoveTo begin a new path instead of adding to the outline just used.
    open = false;
  }

 private:
  bool open = false;
};

// Clips the canvas (in the picture's local space) to the share of `dst` a fill shows; false when
// nothing shows.
bool ClipFill(const Image& image, Rect dst) {
  // The caller must have saved the canvas and set the local transform first: the clip is left in
  // place for the drawing that follows and ends with the caller's restore.
  Image::FillMethod method = image.GetFillMethod();
  float amount = image.FillAmount();
  if (method == Image::FillMethod::None) return true;
  if (amount <= 0) return false;
  if (amount >= 1) return true;
  // For the two straight fills the origin serves as a flag: a value that rounds to 1 fills from
  // the right or the top. The radial fill below reads the same value as an angle.
  bool fromEnd = std::lround(image.FillOriginDegrees()) == 1;
  web_canvas_path_begin();
  switch (method) {
    case Image::FillMethod::Horizontal: {
      // With x 0, width 200 and amount 0.25 the strip is 50 wide. It starts at 0, or at 200 - 50 =
      // 150 when filling from the end.
      double w = dst.width * amount;
      web_canvas_path_rect(fromEnd ? dst.XMax() - w : dst.x, dst.y, w, dst.height);
      break;
    }
    case Image::FillMethod::Vertical: {
      double h = dst.height * amount;
      web_canvas_path_rect(dst.x, fromEnd ? dst.YMax() - h : dst.y, dst.width, h);
      break;
    }
    default: {
      Vector2 c = dst.Center();
      // The whole diagonal is twice the distance from the centre to a corner, so the straight
      // chords of the fan stay outside the rectangle and cut no corner off it.
      double radius = std::hypot(dst.width, dst.height);
      double start = image.FillOriginDegrees() * PI / 180;
      double sweep = amount * 2 * PI * (image.FillClockwise() ? 1 : -1);
      // One step for each 2 degrees of sweep, at least two. A quarter fill sweeps 90 degrees in
      // about 45 steps. The absolute value is needed because a counterclockwise sweep is negative.
      int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (PI / 90))));
      // The wedge starts at the centre and runs along the arc. It needs no closing line, since
      // clipping closes an open canvas path itself.
      web_canvas_path_move(c.x, c.y);
      // Angles run clockwise from the top; in y-up local space that is (sin, cos).
      for (int i = 0; i <= steps; ++i) {
        double a = start + sweep * i / steps;
        web_canvas_path_line(c.x + radius * std::sin(a), c.y + radius * std::cos(a));
      }
    }
  }
  web_canvas_clip();
  return true;
}

}  // namespace

// Holds the last frame's record beside the drawing code. Render fills the tints and then walks the
// tree, and RenderIfChanged compares the record with the present state to decide whether to call
// it.
class Renderer::Impl {
 public:
  void Render();
  bool RenderIfChanged();
  void DrawObject(SceneObject& object);
  void DrawImage(SceneObject& object, const Image& image);
  void DrawText(SceneObject& object, const Text& text);
  void DrawLine(SceneObject& object, const LineRenderer& line);
  // White leaves the graphic's colour unchanged when multiplied in, so a graphic that no button
  // targets needs no entry.
  Color TintOf(const Graphic& graphic) const {
    auto it = tints.find(&graphic);
    return it == tints.end() ? Color(1, 1, 1, 1) : it->second;
  }
  void CollectTints(SceneObject& object);
  int SpriteHandle(const std::string& sprite);
  void ReadPixels() const;

  int width = 0, height = 0;
  Color background{0, 0, 0, 1};
  std::int64_t drawCount = 0;
  SurfaceCache cache;  // kept empty: the browser holds the pictures
  MaterialRegistry materials;
  // A frame is up to date only if both are true: drawn is false before the first frame and after a
  // background change, complete is false when the last frame lacked a picture.
  bool drawn = false, complete = true;
  std::uint64_t drawnVersion = 0;
  int drawnWidth = 0, drawnHeight = 0;
  // The keys are plain pointers into the scene, so the map is filled and emptied within one Render
  // and must not be relied on between frames.
  std::unordered_map<const Graphic*, Color> tints;
  std::unordered_map<std::string, int> spriteHandles;
  mutable std::vector<std::uint32_t> pixels;
  // The drawCount that the pixel copy was taken at. Counting starts at 0, so -1 makes the first
  // read take a copy.
  mutable std::int64_t pixelsOfDraw = -1;
};

void Renderer::InstallServices() {
  SpriteInfo::SetProvider([](const std::string& sprite, Rect& bounds) { return SpriteBounds(sprite, bounds); });
  // What a sprite shows of its bounds is read from a raster the browser does not hand back at once:
  // the content check, which asks, runs on the desktop.
  SpriteInfo::SetDrawnProvider([](const std::string&, Rect&) { return false; });
  Text::SetLayoutService([](const Text& text) { return TextLines(text); });
  Text::SetMeasureService([](const Text& text, float pixelsPerUnit) { return TextSize(text, pixelsPerUnit); });
  ShapeMask::SetAlphaService([](const std::string&, Vector2) { return -1.0f; });
}

void Renderer::PrepareInBackground() {}

// The services are handed over again here because a Renderer that is itself a static object
// elsewhere may be constructed before this file's own static initialization has run.
Renderer::Renderer() : impl(std::make_unique<Impl>()) {
  (void)servicesInstalled;
  InstallServices();
}
Renderer::~Renderer() = default;

void Renderer::Render() { impl->Render(); }
bool Renderer::RenderIfChanged() { return impl->RenderIfChanged(); }
bool Renderer::SavePng(const std::string& path) {
  // Brings the canvas up to date first, so the file shows the present scene. Pictures still being
  // decoded at that moment are missing from it.
  impl->RenderIfChanged();
  if (web_canvas_save_png(path.c_str())) return true;
  Log::Error("Could not write the picture " + path);
  return false;
}
void Renderer::SetBackground(Color color) {
  impl->background = color;
  // RenderIfChanged does not compare the background, so this is what makes a new colour reach the
  // canvas.
  impl->drawn = false;
}
Color Renderer::Background() const { return impl->background; }
void Renderer::Impl::ReadPixels() const {
  // Reading the canvas back is done once per drawn frame, however many pixels are asked for.
  // Before the first frame the size is 0 x 0, and the page is not asked at all.
  if (pixelsOfDraw == drawCount) return;
  pixels.assign(static_cast<std::size_t>(width) * height, 0);
  if (!pixels.empty()) web_canvas_read(pixels.data(), width, height);
  pixelsOfDraw = drawCount;
}
const std::uint8_t* Renderer::Pixels() const {
  impl->ReadPixels();
  // The pointer holds until a read after a later frame, which refills the vector and may move it.
  // Each pixel is a 32-bit word with alpha in its top byte, then red, green and blue.
  return reinterpret_cast<const std::uint8_t*>(impl->pixels.data());
}
int Renderer::Stride() const { return impl->width * 4; }
int Renderer::Width() const { return impl->width; }
int Renderer::Height() const { return impl->height; }
Color Renderer::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= impl->width || y >= impl->height) return Color(0, 0, 0, 0);
  impl->ReadPixels();
  std::uint32_t p = impl->pixels[static_cast<std::size_t>(y) * impl->width + x];
  // The channels are stored multiplied by alpha, so they are divided by it again. 0x80400000 has
  // alpha 128 and red 64, which gives red 64 / 128 = 0.5 at alpha 128 / 255. Alpha 0 is answered
  // separately, as it would divide by zero.
  float a = static_cast<float>(p >> 24);
  if (a == 0) return Color(0, 0, 0, 0);
  return Color(((p >> 16) & 0xff) / a, ((p >> 8) & 0xff) / a, (p & 0xff) / a, a / 255);
}
std::int64_t Renderer::DrawCount() const { return impl->drawCount; }
MaterialRegistry& Renderer::Materials() { return impl->materials; }
const MaterialRegistry& Renderer::Materials() const { return impl->materials; }
void Renderer::SetCacheBudget(std::size_t bytes) { impl->cache.SetBudget(bytes); }
const SurfaceCache& Renderer::Cache() const { return impl->cache; }
void Renderer::KeepPictures() {}  // the browser's own cache keeps what the page loaded

bool Renderer::Impl::RenderIfChanged() {
  // Settling comes before the comparison, so changes that the layout makes to the world are
  // counted in the version compared. While a picture is outstanding, each call draws again.
  Layout::Settle();
  if (drawn && complete && drawnVersion == World::ChangeVersion() && drawnWidth == Screen::Width() &&
      drawnHeight == Screen::Height())
    return false;
  Render();
  return true;
}

void Renderer::Impl::Render() {
  Layout::Settle();  // what is drawn is what taps will find
  // Keeps the frame at least 1 x 1 when the screen reports no size. The record below stores the
  // raw screen size, because that is what RenderIfChanged compares with.
  width = std::max(1, Screen::Width());
  height = std::max(1, Screen::Height());
  complete = true;
  web_canvas_begin(width, height, background.r, background.g, background.b, background.a);
  // The tints of all scenes are gathered before anything is drawn, since a button may stand later
  // in the tree than the graphic it tints.
  tints.clear();
  for (const auto& scene : World::Scenes())
    for (const auto& root : scene->Roots()) CollectTints(*root);
  for (const auto& scene : World::Scenes())
    for (const auto& root : scene->Roots()) DrawObject(*root);
  tints.clear();
  drawn = true;
  // Read after the walk, so a version raised by settling or by the drawing itself does not ask for
  // another frame.
  drawnVersion = World::ChangeVersion();
  drawnWidth = Screen::Width();
  drawnHeight = Screen::Height();
  ++drawCount;
}

// An inactive object hides its whole subtree, while a disabled button is passed over alone. If two
// buttons target the same graphic, the later one in the walk decides its tint.
void Renderer::Impl::CollectTints(SceneObject& object) {
  if (!object.ActiveSelf()) return;
  for (const auto& c : object.Components()) {
    auto* button = dynamic_cast<const Button*>(c.get());
    if (!button || !button->Enabled()) continue;
    if (Graphic* target = button->TargetGraphic()) tints[target] = button->CurrentTint();
  }
  for (const auto& child : object.Children()) CollectTints(*child);
}

// Paints in tree order: the object's own components first, then its children over them, all inside
// the object's clip if it has one.
void Renderer::Impl::DrawObject(SceneObject& object) {
  if (!object.ActiveSelf() || object.IsDestroyPending()) return;
  // Every mask clips to the object's rectangle; a shape mask's own outline is not followed here.
  bool clipped = false;
  for (const auto& c : object.Components()) {
    if (!c->Enabled() || !ClipsToOwnRect(*c)) continue;
    auto corners = object.Rect().WorldCorners();
    for (Vector2 p : corners)
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        // A corner that is not finite drops the object and its children. The canvas is restored
        // only if an earlier mask on this object saved it, which keeps saves and restores paired.
        if (clipped) web_canvas_restore();
        return;
      }
    // One save serves however many masks the object has. Each further clip narrows the region, and
    // the single restore after the children undoes them all.
    if (!clipped) web_canvas_save();
    clipped = true;
    // The corners are in world space and are flipped to frame rows by hand below, so the canvas
    // must be in plain frame pixels while the path is built.
    web_canvas_transform(1, 0, 0, 1, 0, 0);
    web_canvas_path_begin();
    for (int i = 0; i < 4; ++i) {
      if (i == 0) web_canvas_path_move(corners[i].x, height - corners[i].y);
      else web_canvas_path_line(corners[i].x, height - corners[i].y);
    }
    web_canvas_clip();
  }
  for (const auto& c : object.Components()) {
    if (!c->Enabled()) continue;
    if (auto* image = dynamic_cast<const Image*>(c.get())) DrawImage(object, *image);
    else if (auto* text = dynamic_cast<const Text*>(c.get())) DrawText(object, *text);
    else if (auto* line = dynamic_cast<const LineRenderer*>(c.get())) DrawLine(object, *line);
  }
  for (const auto& child : object.Children()) DrawObject(*child);
  if (clipped) web_canvas_restore();
}

// Handles are numbered by first use: the size is taken before the insertion, so the first sprite
// gets 0 and the second 1. The page is told a sprite's name once, ahead of the first draw that
// uses its handle.
int Renderer::Impl::SpriteHandle(const std::string& sprite) {
  auto [it, added] = spriteHandles.try_emplace(sprite, static_cast<int>(spriteHandles.size()));
  if (added) web_sprite_name(it->second, sprite.c_str());
  return it->second;
}

void Renderer::Impl::DrawImage(SceneObject& object, const Image& image) {
  Rect dst = object.Rect().GetRect();
  // Written as negated comparisons so that a NaN size is turned away too.
  if (!(dst.width > 0) || !(dst.height > 0)) return;
  Color color = image.GetColor() * TintOf(image);
  double alpha = color.a * CanvasGroup::EffectiveAlpha(&object);
  if (alpha <= 0) return;
  const std::string& sprite = image.Sprite();
  Rect bounds;
  if (!sprite.empty()) {
    // A sprite whose bounds are unknown draws nothing, not even a plain rectangle.
    if (!SpriteBounds(sprite, bounds)) return;
    if (image.PreserveAspect() && bounds.width > 0 && bounds.height > 0) {
      // The smaller ratio fits the whole picture in, centred. A 100 x 50 sprite in a 200 x 200
      // rectangle takes min(2, 4) = 2, becomes 200 x 100 and moves 50 along y.
      double scale = std::min(dst.width / bounds.width, dst.height / bounds.height);
      float w = static_cast<float>(bounds.width * scale), h = static_cast<float>(bounds.height * scale);
      dst = Rect(dst.x + (dst.width - w) / 2, dst.y + (dst.height - h) / 2, w, h);
    }
  }
  Matrix2D toDevice = ToDevice(object.Rect().WorldMatrix(), height);
  if (!Drawable(toDevice)) return;
  // The lengths of the matrix's two columns are the scales along the picture's own axes, so a
  // rotated picture gets the same pixel size as an upright one.
  double devW = dst.width * std::hypot(toDevice.a, toDevice.b), devH = dst.height * std::hypot(toDevice.c, toDevice.d);
  if (!(devW >= 0.5) || !(devH >= 0.5) || !std::isfinite(devW) || !std::isfinite(devH)) return;
  // The pixel size asked of the page is kept to 1 to 4096 a side. A larger picture is drawn from
  // 4096 pixels and stretched.
  const int pw = static_cast<int>(std::lround(std::clamp(devW, 1.0, 4096.0)));
  const int ph = static_cast<int>(std::lround(std::clamp(devH, 1.0, 4096.0)));
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (Vector2 p :
       {dst.Min(), Vector2(dst.XMax(), dst.y), Vector2(dst.x, dst.YMax()), Vector2(dst.XMax(), dst.YMax())}) {
    Vector2 d = toDevice.Apply(p);
    minX = std::min(minX, d.x), maxX = std::max(maxX, d.x), minY = std::min(minY, d.y), maxY = std::max(maxY, d.y);
  }
  // Skips pictures whose bounding box lies outside the frame. A rotated one may pass this test and
  // still show nothing.
  if (maxX <= 0 || maxY <= 0 || minX >= width || minY >= height) return;

  // From here on each way out must restore the canvas, because the fill and the material leave
  // clips behind.
  web_canvas_save();
  SetTransform(toDevice);
  MaterialCoverage coverage = ClipFill(image, dst) ? MaterialCoverage::Full : MaterialCoverage::None;
  CanvasMaterialCanvas canvas;
  // The material gets the rectangle after the aspect fit. Besides clipping, it can change the
  // pass's alpha and set its mask, so both are read back after the call.
  MaterialPass pass{canvas, image, dst, alpha, {}};
  if (coverage == MaterialCoverage::Full)
    if (const MaterialFunction* material = materials.Find(image.Material())) coverage = (*material)(pass);
  bool masked = false;
  if (pass.mask) {
    // A mask is applied only with partial coverage. Full coverage ignores it, and partial coverage
    // with no alpha left becomes no drawing at all.
    if (coverage == MaterialCoverage::Partial && pass.alpha > 0) masked = true;
    else if (coverage == MaterialCoverage::Partial) coverage = MaterialCoverage::None;
  }
  alpha = pass.alpha;
  if (coverage == MaterialCoverage::None || !(alpha > 0)) {
    web_canvas_restore();
    return;
  }
  const Affine fromGradient = FromMap(pass.mask.toGradient).Inverse();  // gradient space -> local
  std::vector<double> mask = masked ? MaskNumbers(pass.mask) : std::vector<double>{};

  if (sprite.empty()) {
    if (masked) {
      // Carries gradient space through local space to frame pixels, so the mask can be painted in
      // its own coordinates. The box is the part of gradient space needed to cover the rectangle.
      const Affine m = FromMatrix(toDevice) * fromGradient;
      double box[4];
      CoverBox(FromMap(pass.mask.toGradient), dst.x, dst.y, dst.width, dst.height, box);
      web_canvas_fill_masked(dst.x, dst.y, dst.width, dst.height, color.r, color.g, color.b, mask.data(), m.a, m.b, m.c,
                             m.d, m.e, m.f, box[0], box[1], box[2], box[3]);
    } else {
      web_canvas_fill_rect(dst.x, dst.y, dst.width, dst.height, color.r, color.g, color.b, alpha);
    }
    web_canvas_restore();
    return;
  }
  // The picture is drawn over its rectangle's top-left (y up in local space: flipped).
  double x = dst.x, y = dst.YMax(), w = dst.width, h = -dst.height;
  // Snapping needs the picture's pixel size to match its place within 1 percent. Rounding is off
  // by at most half a pixel, so it passes above 50 pixels; 10.4 against 10 does not, nor does 5000
  // cut down to 4096.
  const bool snap = !masked && AxisAligned(toDevice) && std::fabs(toDevice.a * dst.width - pw) < 0.01 * pw &&
                    std::fabs(-toDevice.d * dst.height - ph) < 0.01 * ph;
  if (snap) {
    // One picture pixel per frame pixel: on whole pixels, sharp and fastest.
    Vector2 topLeft = toDevice.Apply(Vector2(dst.x, dst.YMax()));
    web_canvas_transform(1, 0, 0, 1, 0, 0);
    // In plain frame pixels y already runs down, so the height is positive here and the flip above
    // is dropped.
    x = std::round(topLeft.x), y = std::round(topLeft.y), w = pw, h = ph;
  }
  // Picture pixels (0..pw, 0..ph) -> gradient space, for a mask laid over the picture's pixels.
  const Affine pictureToLocal{dst.width / pw, 0, 0, -dst.height / ph, dst.x, dst.YMax()};
  // Runs from gradient space through local space to picture pixels, the direction in which the
  // mask is laid on. The box below takes the opposite way, picture pixels to gradient space.
  const Affine maskMap = pictureToLocal.Inverse() * fromGradient;
  double box[4] = {0, 0, 0, 0};
  if (masked) CoverBox(FromMap(pass.mask.toGradient) * pictureToLocal, 0, 0, pw, ph, box);
  const int drawnNow =
      web_sprite_draw(SpriteHandle(sprite), bounds.x, bounds.y, bounds.width, bounds.height, pw, ph, x, y, w, h, alpha,
                      color.r, color.g, color.b, masked ? mask.data() : nullptr, maskMap.a, maskMap.b, maskMap.c,
                      maskMap.d, maskMap.e, maskMap.f, box[0], box[1], box[2], box[3]);
  // The page had no picture to draw yet. Marking the frame incomplete makes the next
  // RenderIfChanged draw again even if the world is unchanged.
  if (drawnNow == 0) complete = false;
  web_canvas_restore();
}

void Renderer::Impl::DrawText(SceneObject& object, const Text& text) {
  if (text.GetText().empty()) return;
  Color color = text.GetColor() * TintOf(text);
  double alpha = color.a * CanvasGroup::EffectiveAlpha(&object);
  if (alpha <= 0) return;
  Matrix2D toDevice = ToDevice(object.Rect().WorldMatrix(), height);
  if (!Drawable(toDevice)) return;
  // The text is laid out at its size on screen instead of being stretched afterwards. Near-zero
  // scales are refused because the rotated case divides by them.
  double sx = std::hypot(toDevice.a, toDevice.b), sy = std::hypot(toDevice.c, toDevice.d);
  if (sx < 1e-4 || sy < 1e-4) return;
  TextLayout layout;
  if (!LayOut(text, sx, sy, layout)) return;

  Rect r = object.Rect().GetRect();
  double frameW = r.width * sx, frameH = r.height * sy;
  // The alignments are numbered row by row with three columns: value 5 gives column 2 and row 1,
  // which is right and middle.
  int column = static_cast<int>(text.Alignment()) % 3, row = static_cast<int>(text.Alignment()) / 3;
  // Column 0, 1 or 2 takes none, half or all of the spare width: a 100 wide layout in a 300 wide
  // frame starts at 0, 100 or 200. A wrapped layout has already placed its lines.
  double xoff = layout.wrapped ? 0 : (frameW - layout.width) * column / 2.0;
  double yoff = (frameH - layout.height) * row / 2.0;
  web_canvas_save();
  if (AxisAligned(toDevice)) {
    Vector2 topLeft = toDevice.Apply(Vector2(r.x, r.YMax()));
    web_canvas_transform(1, 0, 0, 1, 0, 0);
    web_text_draw(layout.handle, std::round(topLeft.x + xoff), std::round(topLeft.y + yoff), color.r, color.g, color.b,
                  alpha);
  } else {
    // The layout is in frame pixels: undo the object's scale, keep its rotation.
    Matrix2D m = toDevice * Matrix2D::Translate({r.x, r.YMax()}) *
                 Matrix2D::Scale({static_cast<float>(1 / sx), static_cast<float>(-1 / sy)});
    // The origin is the rectangle's top-left corner, and the negative y scale turns the layout's
    // downward y into the upward y of local space.
    SetTransform(m);
    web_text_draw(layout.handle, xoff, yoff, color.r, color.g, color.b, alpha);
  }
  web_canvas_restore();
}

void Renderer::Impl::DrawLine(SceneObject& object, const LineRenderer& line) {
  const auto& points = line.Points();
  float w0 = line.StartWidth(), w1 = line.EndWidth();
  if (points.empty() || !std::isfinite(w0) || !std::isfinite(w1) || !(std::max(w0, w1) > 0)) return;
  double groupAlpha = CanvasGroup::EffectiveAlpha(&object);
  if (groupAlpha <= 0) return;
  Matrix2D toDevice = ToDevice(object.Rect().WorldMatrix(), height);
  if (!Drawable(toDevice)) return;
  // The points are placed through the object's transform; the width is in frame pixels.
  std::vector<float> device;
  device.reserve(points.size() * 2);
  for (Vector2 p : points) {
    // One bad point drops the whole line, as there is no telling where its neighbours should lead.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    Vector2 d = toDevice.Apply(p);
    device.insert(device.end(), {d.x, d.y});
  }
  Color c0 = line.StartColor(), c1 = line.EndColor();
  const int count = static_cast<int>(points.size());
  // An even line goes out as one polyline, so its joins are drawn whole. A single point comes this
  // way too, with the start's width and colour, since it has no segment for the loop below.
  if ((w0 == w1 && c0 == c1) || count == 1) {
    if (w0 > 0 && c0.a * groupAlpha > 0)
      web_canvas_polyline(device.data(), count, w0, c0.r, c0.g, c0.b, c0.a * groupAlpha);
    return;
  }
  // A changing width or colour: each segment takes the values at its middle, by distance on screen.
  std::vector<float> along(count, 0);
  for (int i = 1; i < count; ++i)
    along[i] = along[i - 1] + std::hypot(device[2 * i] - device[2 * i - 2], device[2 * i + 1] - device[2 * i - 1]);
  for (int i = 1; i < count; ++i) {
    // With segments 30 and 10 long the middles lie at 15 / 40 = 0.375 and 35 / 40 = 0.875. If all
    // points coincide the length is 0, and the start's values are used instead of dividing by it.
    float t = along.back() > 0 ? (along[i - 1] + along[i]) / 2 / along.back() : 0;
    Color c = Color::Lerp(c0, c1, t);
    float w = w0 + (w1 - w0) * t;
    // Passes the two neighbouring points straight from the array, four floats from the segment's
    // start. A segment with no width or alpha is left out without ending the line.
    if (w > 0 && c.a * groupAlpha > 0) web_canvas_polyline(&device[2 * (i - 1)], 2, w, c.r, c.g, c.b, c.a * groupAlpha);
  }
}

}  // namespace Engine

// The page's hooks (browser/js): a picture decoded or the page resized asks for a frame.
extern "C" EMSCRIPTEN_KEEPALIVE void web_request_draw() { Engine::WebCanvas::RequestDraw(); }
