/*
 * Reaches Cairo, Pango, fontconfig, librsvg, GLib and zlib through libraries loaded at run time,
 * and defines the functions of theirs listed below under their own names, as forwards into the
 * loaded library. Get holds one entry per library; Problem loads the ones asked for and says what
 * is wrong, and Ready does so for a named purpose and logs a failure once. LoadInBackground does
 * the loading and the font set-up ahead of need on a thread, and WaitForBackground sleeps until
 * that is over. A forward without its library answers zero or null, so it is Ready that tells a
 * missing library from a real answer.
 */
#include "engine/render/DrawingLibraries.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gio/gio.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>
#include <zlib.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/OnDemandLibrary.h"
#include "engine/core/Reset.h"

namespace Engine::DrawingLibraries {

namespace {
// Never destroyed: pictures, fonts and their caches live to the end of the process, and a library's
// threads (fontconfig's, GLib's) may call into it until then.
OnDemandLibrary& Get(Library which) {
  // The entries are found by the number of their Library value, so they must stand in the order of
  // that enum: a library added in one place and not at the same position in the other would send
  // calls to the wrong shared object. The table is a local static, so it is built once even when
  // the background thread and another thread both arrive first.
  static OnDemandLibrary* const libraries[] = {
      new OnDemandLibrary("Cairo", {"libcairo.so.2"}),
      new OnDemandLibrary("Pango", {"libpango-1.0.so.0"}),
      new OnDemandLibrary("PangoCairo", {"libpangocairo-1.0.so.0"}),
      new OnDemandLibrary("fontconfig", {"libfontconfig.so.1"}),
      new OnDemandLibrary("librsvg", {"librsvg-2.so.2"}),
      new OnDemandLibrary("GLib", {"libglib-2.0.so.0"}),
      new OnDemandLibrary("GObject", {"libgobject-2.0.so.0"}),
      new OnDemandLibrary("GIO", {"libgio-2.0.so.0"}),
      new OnDemandLibrary("zlib", {"libz.so.1"}),
  };
  return *libraries[static_cast<int>(which)];
}
}  // namespace

std::string Problem(std::initializer_list<Library> libraries) {
  // Loading happens here, in the calling thread, and stops at the first library with a problem:
  // when GLib is missing from {GLib, Cairo}, Cairo is not tried by this call. A library that loads
  // but still reports a problem counts as failed too. An empty list answers "", which means no
  // problem.
  for (Library library : libraries)
    if (!Get(library).Load() || !Get(library).Problem().empty()) return Get(library).Problem();
  return "";
}

namespace {
// The purposes whose missing libraries were reported (the libraries themselves stay as they are:
// a process cannot unload them, nor find one that was missing).
struct Reports {
  std::mutex lock;
  // Holds the texts and not the pointers, so two equal purposes from different places count as
  // one.
  std::set<std::string> purposes;
};
// Built at the first call, so it does not depend on the order in which the globals of different
// files are set up.
Reports& Reported() {
  static Reports reports;
  return reports;
}
// Once this step has run, a purpose whose libraries are still missing is logged again at its next
// Ready().
const ResetRegistration reset(ResetStage::Services, "drawing libraries", [] {
  std::lock_guard<std::mutex> guard(Reported().lock);
  Reported().purposes.clear();
});
}  // namespace

bool Ready(std::initializer_list<Library> libraries, const char* purpose) {
  // Asked before the lock is taken, so that a slow load in one thread does not hold up another
  // that only wants to report.
  const std::string problem = Problem(libraries);
  if (problem.empty()) return true;
  std::lock_guard<std::mutex> guard(Reported().lock);
  // insert() answers true in `second` just for a new purpose, so code that asks on every frame
  // logs one line. The purpose alone is the key: if it fails later over a different library, that
  // is not logged. `purpose` must not be null, as a std::string is made from it.
  if (Reported().purposes.insert(purpose).second) Log::Error(std::string(purpose) + ": " + problem);
  return false;
}

namespace {
// Whether the background load has finished (or was never started). Never destroyed: the thread may
// still run while the process exits.
struct Background {
  std::mutex lock;
  std::condition_variable changed;
  // Read and written under `lock`; false both before a load is started and after it has ended.
  bool running = false;
};
Background& TheBackground() {
  static auto* background = new Background();
  return *background;
}
}  // namespace

void LoadInBackground() {
  // Further calls do nothing, so the load is started at most once in a process, and a reset does
  // not bring it back.
  static std::once_flag started;
  std::call_once(started, [] {
    {
      // Set before the thread exists: were the thread to set it itself, a WaitForBackground()
      // right after this call could still see false and return too early. The inner block gives
      // the lock back before the thread is made.
      std::lock_guard<std::mutex> guard(TheBackground().lock);
      TheBackground().running = true;
    }
    // Libraries that others build on come first, GLib before Pango and Cairo before PangoCairo.
    // FcInit() reads the font configuration, which can be slow, and runs only when the whole list
    // is there: with librsvg missing, the last in the list, the other eight are loaded but
    // FcInit() is left out. The thread is detached, so nothing joins it, and WaitForBackground()
    // is the way to know that it is done.
    std::thread([] {
      // A missing library is said by whoever needs it.
      if (Problem({Library::GLib, Library::GObject, Library::Gio, Library::Cairo, Library::Zlib, Library::Fontconfig,
                   Library::Pango, Library::PangoCairo, Library::Rsvg})
              .empty())
        FcInit();
      // Taken only after the slow work, so that a waiting thread can get the lock in the meantime,
      // find `running` true and go to sleep.
      std::lock_guard<std::mutex> guard(TheBackground().lock);
      TheBackground().running = false;
      TheBackground().changed.notify_all();
    }).detach();
  });
}

// Returns at once when no load was started or it has ended already. It promises the end of the
// load and not its success, so Ready() still has to be asked afterwards. The background thread
// itself must not call it, since it would wait for its own end.
void WaitForBackground() {
  std::unique_lock<std::mutex> guard(TheBackground().lock);
  // The condition is tested again after each wake-up, as a condition variable may wake without a
  // notification.
  TheBackground().changed.wait(guard, [] { return !TheBackground().running; });
}

}  // namespace Engine::DrawingLibraries

using Engine::DrawingLibraries::Get;
using Engine::DrawingLibraries::Library;

// One definition per function, answering zero or null (nothing for void) without its library.
#define CAIRO(result, name, params, args) ON_DEMAND_FUNCTION(Get(Library::Cairo), result, name, params, args, )
#define PANGO(result, name, params, args) ON_DEMAND_FUNCTION(Get(Library::Pango), result, name, params, args, )
// The pango_cairo_ functions live in a shared object of their own and not in libpango, hence a
// separate entry and macro.
#define PANGOCAIRO(result, name, params, args) \
  ON_DEMAND_FUNCTION(Get(Library::PangoCairo), result, name, params, args, )
// FcInit, called by LoadInBackground above, is among these definitions, so that call goes through
// the library table as well.
#define FONTCONFIG(result, name, params, args) \
  ON_DEMAND_FUNCTION(Get(Library::Fontconfig), result, name, params, args, )
#define RSVG(result, name, params, args) ON_DEMAND_FUNCTION(Get(Library::Rsvg), result, name, params, args, )
#define GLIB(result, name, params, args) ON_DEMAND_FUNCTION(Get(Library::GLib), result, name, params, args, )
// g_type_check_instance_cast is in this group because GObject's cast macros, such as G_OBJECT(),
// can expand to a call of it.
#define GOBJECT(result, name, params, args) ON_DEMAND_FUNCTION(Get(Library::GObject), result, name, params, args, )
#define GIO(result, name, params, args) ON_DEMAND_FUNCTION(Get(Library::Gio), result, name, params, args, )
#define ZLIB(result, name, params, args) ON_DEMAND_FUNCTION(Get(Library::Zlib), result, name, params, args, )

// Each line gives the result type, the name, the parameters and the same parameters again as
// arguments, so the two lists must agree in number and order: (cairo_t * a, double b, double c)
// goes with (a, b, c). The types have to match the library headers included above. Zero is
// CAIRO_STATUS_SUCCESS, so cairo_status() and cairo_surface_status() do not reveal that Cairo is
// missing.
CAIRO(void, cairo_clip, (cairo_t * a), (a))
CAIRO(void, cairo_clip_extents, (cairo_t * a, double* b, double* c, double* d, double* e), (a, b, c, d, e))
CAIRO(void, cairo_close_path, (cairo_t * a), (a))
CAIRO(cairo_t*, cairo_create, (cairo_surface_t * a), (a))
CAIRO(void, cairo_destroy, (cairo_t * a), (a))
CAIRO(void, cairo_fill, (cairo_t * a), (a))
CAIRO(cairo_font_options_t*, cairo_font_options_create, (), ())
CAIRO(void, cairo_font_options_destroy, (cairo_font_options_t * a), (a))
CAIRO(void, cairo_font_options_set_antialias, (cairo_font_options_t * a, cairo_antialias_t b), (a, b))
CAIRO(void, cairo_font_options_set_hint_metrics, (cairo_font_options_t * a, cairo_hint_metrics_t b), (a, b))
CAIRO(void, cairo_font_options_set_hint_style, (cairo_font_options_t * a, cairo_hint_style_t b), (a, b))
CAIRO(cairo_pattern_t*, cairo_get_source, (cairo_t * a), (a))
CAIRO(void, cairo_identity_matrix, (cairo_t * a), (a))
CAIRO(cairo_surface_t*, cairo_image_surface_create, (cairo_format_t a, int b, int c), (a, b, c))
CAIRO(cairo_surface_t*, cairo_image_surface_create_from_png, (const char* a), (a))
CAIRO(unsigned char*, cairo_image_surface_get_data, (cairo_surface_t * a), (a))
CAIRO(cairo_format_t, cairo_image_surface_get_format, (cairo_surface_t * a), (a))
CAIRO(int, cairo_image_surface_get_height, (cairo_surface_t * a), (a))
CAIRO(int, cairo_image_surface_get_stride, (cairo_surface_t * a), (a))
CAIRO(int, cairo_image_surface_get_width, (cairo_surface_t * a), (a))
CAIRO(void, cairo_line_to, (cairo_t * a, double b, double c), (a, b, c))
CAIRO(void, cairo_mask, (cairo_t * a, cairo_pattern_t* b), (a, b))
CAIRO(void, cairo_mask_surface, (cairo_t * a, cairo_surface_t* b, double c, double d), (a, b, c, d))
CAIRO(void, cairo_matrix_init, (cairo_matrix_t * a, double b, double c, double d, double e, double f, double g),
      (a, b, c, d, e, f, g))
CAIRO(void, cairo_matrix_multiply, (cairo_matrix_t * a, const cairo_matrix_t* b, const cairo_matrix_t* c), (a, b, c))
CAIRO(void, cairo_move_to, (cairo_t * a, double b, double c), (a, b, c))
CAIRO(void, cairo_new_path, (cairo_t * a), (a))
CAIRO(void, cairo_paint, (cairo_t * a), (a))
CAIRO(void, cairo_paint_with_alpha, (cairo_t * a, double b), (a, b))
CAIRO(void, cairo_pattern_add_color_stop_rgba, (cairo_pattern_t * a, double b, double c, double d, double e, double f),
      (a, b, c, d, e, f))
CAIRO(cairo_pattern_t*, cairo_pattern_create_linear, (double a, double b, double c, double d), (a, b, c, d))
CAIRO(cairo_pattern_t*, cairo_pattern_create_radial, (double a, double b, double c, double d, double e, double f),
      (a, b, c, d, e, f))
CAIRO(cairo_pattern_t*, cairo_pattern_create_rgba, (double a, double b, double c, double d), (a, b, c, d))
CAIRO(void, cairo_pattern_destroy, (cairo_pattern_t * a), (a))
CAIRO(void, cairo_pattern_get_matrix, (cairo_pattern_t * a, cairo_matrix_t* b), (a, b))
CAIRO(void, cairo_pattern_set_extend, (cairo_pattern_t * a, cairo_extend_t b), (a, b))
CAIRO(void, cairo_pattern_set_filter, (cairo_pattern_t * a, cairo_filter_t b), (a, b))
CAIRO(void, cairo_pattern_set_matrix, (cairo_pattern_t * a, const cairo_matrix_t* b), (a, b))
CAIRO(void, cairo_pop_group_to_source, (cairo_t * a), (a))
CAIRO(void, cairo_push_group, (cairo_t * a), (a))
CAIRO(void, cairo_rectangle, (cairo_t * a, double b, double c, double d, double e), (a, b, c, d, e))
CAIRO(void, cairo_reset_clip, (cairo_t * a), (a))
CAIRO(void, cairo_restore, (cairo_t * a), (a))
CAIRO(void, cairo_save, (cairo_t * a), (a))
CAIRO(void, cairo_scale, (cairo_t * a, double b, double c), (a, b, c))
CAIRO(void, cairo_set_line_cap, (cairo_t * a, cairo_line_cap_t b), (a, b))
CAIRO(void, cairo_set_line_join, (cairo_t * a, cairo_line_join_t b), (a, b))
CAIRO(void, cairo_set_line_width, (cairo_t * a, double b), (a, b))
CAIRO(void, cairo_set_matrix, (cairo_t * a, const cairo_matrix_t* b), (a, b))
CAIRO(void, cairo_set_operator, (cairo_t * a, cairo_operator_t b), (a, b))
CAIRO(void, cairo_set_source_rgb, (cairo_t * a, double b, double c, double d), (a, b, c, d))
CAIRO(void, cairo_set_source_rgba, (cairo_t * a, double b, double c, double d, double e), (a, b, c, d, e))
CAIRO(void, cairo_set_source_surface, (cairo_t * a, cairo_surface_t* b, double c, double d), (a, b, c, d))
CAIRO(cairo_status_t, cairo_status, (cairo_t * a), (a))
CAIRO(void, cairo_stroke, (cairo_t * a), (a))
CAIRO(void, cairo_surface_destroy, (cairo_surface_t * a), (a))
CAIRO(void, cairo_surface_flush, (cairo_surface_t * a), (a))
CAIRO(cairo_surface_type_t, cairo_surface_get_type, (cairo_surface_t * a), (a))
CAIRO(void*, cairo_surface_get_user_data, (cairo_surface_t * a, const cairo_user_data_key_t* b), (a, b))
CAIRO(void, cairo_surface_mark_dirty, (cairo_surface_t * a), (a))
CAIRO(cairo_surface_t*, cairo_surface_reference, (cairo_surface_t * a), (a))
CAIRO(cairo_status_t, cairo_surface_set_user_data,
      (cairo_surface_t * a, const cairo_user_data_key_t* b, void* c, cairo_destroy_func_t d), (a, b, c, d))
CAIRO(cairo_status_t, cairo_surface_status, (cairo_surface_t * a), (a))
CAIRO(cairo_status_t, cairo_surface_write_to_png, (cairo_surface_t * a, const char* b), (a, b))
CAIRO(void, cairo_translate, (cairo_t * a, double b, double c), (a, b, c))

PANGO(void, pango_font_description_free, (PangoFontDescription * a), (a))
PANGO(PangoFontDescription*, pango_font_description_new, (), ())
PANGO(void, pango_font_description_set_absolute_size, (PangoFontDescription * a, double b), (a, b))
PANGO(void, pango_font_description_set_family, (PangoFontDescription * a, const char* b), (a, b))
PANGO(void, pango_font_description_set_weight, (PangoFontDescription * a, PangoWeight b), (a, b))
PANGO(PangoContext*, pango_font_map_create_context, (PangoFontMap * a), (a))
PANGO(GSList*, pango_layout_get_lines_readonly, (PangoLayout * a), (a))
PANGO(void, pango_layout_get_pixel_extents, (PangoLayout * a, PangoRectangle* b, PangoRectangle* c), (a, b, c))
PANGO(const char*, pango_layout_get_text, (PangoLayout * a), (a))
PANGO(int, pango_layout_get_unknown_glyphs_count, (PangoLayout * a), (a))
PANGO(int, pango_layout_get_width, (PangoLayout * a), (a))
PANGO(PangoLayout*, pango_layout_new, (PangoContext * a), (a))
PANGO(void, pango_layout_set_alignment, (PangoLayout * a, PangoAlignment b), (a, b))
PANGO(void, pango_layout_set_font_description, (PangoLayout * a, const PangoFontDescription* b), (a, b))
PANGO(void, pango_layout_set_line_spacing, (PangoLayout * a, float b), (a, b))
PANGO(void, pango_layout_set_markup, (PangoLayout * a, const char* b, int c), (a, b, c))
PANGO(void, pango_layout_set_text, (PangoLayout * a, const char* b, int c), (a, b, c))
PANGO(void, pango_layout_set_width, (PangoLayout * a, int b), (a, b))
PANGO(void, pango_layout_set_wrap, (PangoLayout * a, PangoWrapMode b), (a, b))
PANGO(gboolean, pango_parse_markup,
      (const char* a, int b, gunichar c, PangoAttrList** d, char** e, gunichar* f, GError** g), (a, b, c, d, e, f, g))

PANGOCAIRO(void, pango_cairo_context_set_font_options, (PangoContext * a, const cairo_font_options_t* b), (a, b))
PANGOCAIRO(void, pango_cairo_context_set_resolution, (PangoContext * a, double b), (a, b))
PANGOCAIRO(PangoFontMap*, pango_cairo_font_map_new, (), ())
PANGOCAIRO(void, pango_cairo_show_layout, (cairo_t * a, PangoLayout* b), (a, b))

FONTCONFIG(FcBool, FcConfigSubstitute, (FcConfig * a, FcPattern* b, FcMatchKind c), (a, b, c))
FONTCONFIG(void, FcDefaultSubstitute, (FcPattern * a), (a))
FONTCONFIG(FcPattern*, FcFontMatch, (FcConfig * a, FcPattern* b, FcResult* c), (a, b, c))
FONTCONFIG(FcLangResult, FcLangSetHasLang, (const FcLangSet* a, const FcChar8* b), (a, b))
FONTCONFIG(FcStrList*, FcConfigGetCacheDirs, (FcConfig * a), (a))
FONTCONFIG(FcBool, FcInit, (), ())
FONTCONFIG(FcPattern*, FcNameParse, (const FcChar8* a), (a))
FONTCONFIG(void, FcPatternDestroy, (FcPattern * a), (a))
FONTCONFIG(FcResult, FcPatternGetLangSet, (const FcPattern* a, const char* b, int c, FcLangSet** d), (a, b, c, d))
FONTCONFIG(FcResult, FcPatternGetString, (const FcPattern* a, const char* b, int c, FcChar8** d), (a, b, c, d))
FONTCONFIG(void, FcStrListDone, (FcStrList * a), (a))
FONTCONFIG(FcChar8*, FcStrListNext, (FcStrList * a), (a))

RSVG(gboolean, rsvg_handle_get_geometry_for_layer,
     (RsvgHandle * a, const char* b, const RsvgRectangle* c, RsvgRectangle* d, RsvgRectangle* e, GError** f),
     (a, b, c, d, e, f))
RSVG(void, rsvg_handle_get_intrinsic_dimensions,
     (RsvgHandle * a, gboolean* b, RsvgLength* c, gboolean* d, RsvgLength* e, gboolean* f, RsvgRectangle* g),
     (a, b, c, d, e, f, g))
RSVG(gboolean, rsvg_handle_get_intrinsic_size_in_pixels, (RsvgHandle * a, gdouble* b, gdouble* c), (a, b, c))
RSVG(gboolean, rsvg_handle_has_sub, (RsvgHandle * a, const char* b), (a, b))
RSVG(RsvgHandle*, rsvg_handle_new_from_data, (const guint8* a, gsize b, GError** c), (a, b, c))
RSVG(RsvgHandle*, rsvg_handle_new_from_stream_sync,
     (GInputStream * a, GFile* b, RsvgHandleFlags c, GCancellable* d, GError** e), (a, b, c, d, e))
RSVG(gboolean, rsvg_handle_render_document, (RsvgHandle * a, cairo_t* b, const RsvgRectangle* c, GError** d),
     (a, b, c, d))
RSVG(gboolean, rsvg_handle_render_layer,
     (RsvgHandle * a, cairo_t* b, const char* c, const RsvgRectangle* d, GError** e), (a, b, c, d, e))
RSVG(void, rsvg_handle_set_dpi, (RsvgHandle * a, double b), (a, b))

GLIB(void, g_error_free, (GError * a), (a))
GLIB(gboolean, g_file_test, (const gchar* a, GFileTest b), (a, b))
GLIB(void, g_free, (gpointer a), (a))
GLIB(gchar*, g_utf8_make_valid, (const gchar* a, gssize b), (a, b))
GLIB(gchar*, g_utf8_offset_to_pointer, (const gchar* a, glong b), (a, b))
GLIB(glong, g_utf8_strlen, (const gchar* a, gssize b), (a, b))
GLIB(gboolean, g_utf8_validate, (const gchar* a, gssize b, const gchar** c), (a, b, c))

GOBJECT(gpointer, g_object_get_data, (GObject * a, const gchar* b), (a, b))
GOBJECT(void, g_object_set_data, (GObject * a, const gchar* b, gpointer c), (a, b, c))
GOBJECT(void, g_object_unref, (gpointer a), (a))
GOBJECT(GTypeInstance*, g_type_check_instance_cast, (GTypeInstance * a, GType b), (a, b))

GIO(GFile*, g_file_new_for_path, (const char* a), (a))
GIO(GInputStream*, g_memory_input_stream_new_from_data, (const void* a, gssize b, GDestroyNotify c), (a, b, c))

// What a status is called; without Cairo, why there is none.
extern "C" const char* cairo_status_to_string(cairo_status_t status) {
  // Written out by hand because its answer without Cairo is a text and not null, which a caller
  // may put straight into a message. The lookup is done at the first call and its result kept, a
  // null one too. The pointer type is taken from the header's declaration, so it follows that
  // signature.
  static const auto function = Get(Library::Cairo).Find<decltype(&::cairo_status_to_string)>("cairo_status_to_string");
  return function != nullptr ? function(status) : Get(Library::Cairo).Problem().c_str();
}

// The name ends in an underscore because deflateInit2() is a macro in zlib.h that calls this
// function, adding the header's version text and the size of z_stream as `g` and `h`; zlib uses
// them to refuse a caller built against a layout that does not fit. Z_OK is zero, so without zlib
// this call and deflate() look like successes that wrote nothing; Ready() with Library::Zlib tells
// the difference.
ZLIB(int, deflateInit2_, (z_streamp a, int b, int c, int d, int e, int f, const char* g, int h),
     (a, b, c, d, e, f, g, h))
ZLIB(int, deflate, (z_streamp a, int b), (a, b))
ZLIB(int, deflateEnd, (z_streamp a), (a))
ZLIB(uLong, deflateBound, (z_streamp a, uLong b), (a, b))
ZLIB(uLong, adler32, (uLong a, const Bytef* b, uInt c), (a, b, c))
ZLIB(uLong, adler32_combine, (uLong a, uLong b, z_off_t c), (a, b, c))
ZLIB(uLong, crc32, (uLong a, const Bytef* b, uInt c), (a, b, c))
