// The browser's drawing for engine/render (private to it): the page's canvas functions of
// browser/js/library.js, the sprites' bounds as the desktop measured them, and the texts laid out by
// the canvas's text measurement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

extern "C" {
void web_canvas_begin(int width, int height, double r, double g, double b, double a);
void web_canvas_save();
void web_canvas_restore();
void web_canvas_transform(double a, double b, double c, double d, double e, double f);
void web_canvas_path_begin();
void web_canvas_path_move(double x, double y);
void web_canvas_path_line(double x, double y);
void web_canvas_path_rect(double x, double y, double width, double height);
void web_canvas_clip();
void web_canvas_fill_rect(double x, double y, double width, double height, double r, double g, double b, double a);
void web_canvas_fill_masked(double x, double y, double width, double height, double r, double g, double b,
                            const double* mask, double ma, double mb, double mc, double md, double me, double mf,
                            double coverX, double coverY, double coverWidth, double coverHeight);
void web_canvas_polyline(const float* points, int count, double width, double r, double g, double b, double a);
void web_sprite_name(int handle, const char* sprite);
int web_sprite_draw(int handle, double bx, double by, double bw, double bh, int pw, int ph, double x, double y,
                    double width, double height, double alpha, double r, double g, double b, const double* mask,
                    double ma, double mb, double mc, double md, double me, double mf, double coverX, double coverY,
                    double coverWidth, double coverHeight);
int web_pictures_pending();
int web_text_layout(const char* markup, double fontPx, double widthPx, int column, int bold, double spacing,
                    double* out);
int web_text_line_starts(int handle, int* out, int most);
void web_text_draw(int handle, double x, double y, double r, double g, double b, double alpha);
int web_canvas_save_png(const char* path);
void web_canvas_read(std::uint32_t* out, int width, int height);
}

namespace Engine {

// What the desktop's cache of rasters answers for (Renderer::Cache): in the browser the pictures
// are the page's, and only the budget is kept.
class SurfaceCache {
 public:
  void SetBudget(std::size_t bytes) { budget = bytes; }
  std::size_t Budget() const { return budget; }

 private:
  std::size_t budget = 128u << 20;
};

}  // namespace Engine

namespace Engine::WebCanvas {

// The file the page preloads with the desktop's measure of every sprite.
constexpr const char* SPRITE_BOUNDS_FILE = "/sprite-bounds.tsv";

bool SpriteBounds(const std::string& sprite, Rect& bounds);

struct TextLayout {
  int handle = -1;
  double width = 0, height = 0;  // the lines' logical box, frame pixels
  bool wrapped = false;          // aligned in the rectangle's width by the layout itself
  int lines = 0;
};
// Lays out `text` at `scaleX` x `scaleY` frame pixels per unit; false when there is nothing to show.
bool LayOut(const Text& text, double scaleX, double scaleY, TextLayout& layout);
std::vector<TextLineInfo> TextLines(const Text& text);
Vector2 TextSize(const Text& text, float pixelsPerUnit);

// Asks the frame loop for a frame (a picture arrived, the page resized).
void RequestDraw();

}  // namespace Engine::WebCanvas
