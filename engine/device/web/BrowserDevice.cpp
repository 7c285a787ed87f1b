#include "engine/device/web/BrowserDevice.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/core/Log.h"

// The browser's first language (library.js), in memory the caller frees.
extern "C" char* web_browser_language();

namespace Engine {

namespace {
// clang-format off
EM_JS(int, web_open_tab, (const char* url), {
  var w = window.open(UTF8ToString(url), "_blank", "noopener");
  return w === null ? 0 : 1;
});
EM_JS(int, web_online, (), { return navigator.onLine ? 1 : 0; });
// clang-format on
}  // namespace

std::string BrowserDevice::SystemLanguage() const {
  char* raw = web_browser_language();
  std::string language = Device::LanguageOfLocale(raw ? raw : "");
  std::free(raw);
  return language.empty() ? "en" : language;
}

bool BrowserDevice::OpenUrl(const std::string& url) {
  if (!Device::IsOpenableUrl(url)) {
    Log::Error("Not opening \"" + url + "\": only http, https and mailto addresses are opened");
    return false;
  }
  // With "noopener" the browser answers no window even when it opened one: only a refusal by a
  // pop-up blocker is worth a word, and it cannot be told apart, so the tab is taken as opened.
  web_open_tab(url.c_str());
  Log::Info("Opened " + url + " in a new tab");
  return true;
}

bool BrowserDevice::IsNetworkReachable() const { return web_online() != 0; }

}  // namespace Engine
