// Pango layouts of the scene's texts, shaped once per (content, pixel size, width, style) and kept in
// a bounded cache; the same layout serves drawing and the line query, so the lines a caller is told
// about are the lines on screen. Fonts: "Noto Sans CJK JP", else any Japanese-capable sans.
#pragma once

#include <pango/pangocairo.h>

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/Text.h"

namespace Engine {

class TextLayouts {
 public:
  static TextLayouts& Instance();

  // The layout of `text` in a pixel frame where one layout unit is `scaleX` x `scaleY` pixels
  // (width of the text's rectangle, font size and "<size=N>" scaled accordingly), or nullptr when
  // there is nothing to lay out. `key` receives the cache key (for caching what is drawn from it).
  // The layout stays valid until the next call.
  PangoLayout* Layout(const Text& text, double scaleX, double scaleY, std::string* key = nullptr);
  // That cache key alone, made without Pango ("" when there is nothing to lay out).
  static std::string Key(const Text& text, double scaleX, double scaleY);
  // The largest picture, in pixels, that this layout's ink can take, known without Pango from what
  // the key holds (the characters, the largest font size among them, the width wrapped to, the line
  // spacing): a coarse bound, with room for any font. False when there is nothing to lay out.
  static bool LargestPicture(const Text& text, double scaleX, double scaleY, int& width, int& height);
  // The font files texts are drawn from and fontconfig's cache folders (once fonts are set up): a
  // text drawn in an earlier run may be shown again while none of them has changed.
  const std::vector<std::string>& FontFiles();
  // The lines of `text` as drawn in its current rectangle and world scale.
  std::vector<TextLineInfo> Lines(const Text& text);
  // The size of that layout in the text's own units (none for an empty text), or of the layout at
  // `pixelsPerUnit` pixels per unit when that is above 0 (Text::LaidOutSize).
  Vector2 LaidOutSize(const Text& text, float pixelsPerUnit);

  // The font family texts are set in (resolved through fontconfig once).
  const std::string& FontFamily();
  std::size_t Count() const { return entries.size(); }
  void Clear();

 private:
  TextLayouts();
  ~TextLayouts();
  struct Entry {
    std::string key;
    PangoLayout* layout;
  };
  PangoFontMap* fontMap = nullptr;
  PangoContext* context = nullptr;
  std::string family;
  std::vector<std::string> fontFiles;
  bool fontFilesKnown = false;
  std::list<Entry> entries;  // most recent first
  std::unordered_map<std::string, std::list<Entry>::iterator> index;
};

}  // namespace Engine
