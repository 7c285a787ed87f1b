#include "engine/device/Device.h"
#ifdef __EMSCRIPTEN__
#include "engine/device/web/BrowserDevice.h"
#endif
#include "engine/core/Reset.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Log.h"

extern char** environ;

namespace Engine {

namespace {
struct DeviceState {
  std::unique_ptr<IDevice> device;
  bool quitRequested = false;
  std::function<void()> quitHandler;
};
DeviceState& State() {
  static DeviceState state;
  return state;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

IDevice& Device::Get() {
  DeviceState& s = State();
#ifdef __EMSCRIPTEN__
  if (!s.device) s.device = std::make_unique<BrowserDevice>();
#else
  if (!s.device) s.device = std::make_unique<SystemDevice>();
#endif
  return *s.device;
}

void Device::Set(std::unique_ptr<IDevice> device) { State().device = std::move(device); }

void Device::Reset() {
  Set(nullptr);
  ClearQuitRequest();
  SetQuitHandler(nullptr);
}

bool Device::QuitRequested() { return State().quitRequested; }
void Device::RequestQuit() {
  DeviceState& s = State();
  if (s.quitRequested) return;
  Log::Info("Quit requested");
  s.quitRequested = true;
  if (s.quitHandler) s.quitHandler();
}
void Device::SetQuitHandler(std::function<void()> handler) { State().quitHandler = std::move(handler); }
void Device::ClearQuitRequest() { State().quitRequested = false; }

void Device::Poll() {
#ifndef __EMSCRIPTEN__
  if (auto* system = dynamic_cast<SystemDevice*>(State().device.get())) system->ReapChildren();
#endif
}

std::string Device::LanguageOfLocale(const std::string& locale) {
  // language[_territory][.codeset][@modifier]; some systems write a hyphen instead.
  size_t end = locale.find_first_of("_-.@");
  std::string lang = Lower(locale.substr(0, end));
  if (lang.size() < 2 || lang.size() > 3) return "";  // "C", "POSIX" and garbage
  for (char c : lang)
    if (c < 'a' || c > 'z') return "";
  return lang;
}

std::string Device::LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv,
                                            const std::string& fallback) {
  auto value = [&](const char* name) -> std::string {
    const char* v = getenv ? getenv(name) : nullptr;
    return v ? std::string(v) : std::string();
  };
  // The effective locale of messages: LC_ALL overrides LC_MESSAGES, which overrides LANG.
  std::string locale = value("LC_ALL");
  if (locale.empty()) locale = value("LC_MESSAGES");
  if (locale.empty()) locale = value("LANG");

  // LANGUAGE is a priority list (GNU); like gettext, it is ignored when the locale is "C", which is
  // how a user asks for untranslated programs.
  std::string list = value("LANGUAGE");
  bool plainLocale = locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0;
  if (!list.empty() && !plainLocale) {
    size_t start = 0;
    while (start <= list.size()) {
      size_t colon = list.find(':', start);
      std::string entry = list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
      std::string lang = LanguageOfLocale(entry);
      if (!lang.empty()) return lang;
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
  }
  std::string lang = LanguageOfLocale(locale);
  return lang.empty() ? fallback : lang;
}

bool Device::IsOpenableUrl(const std::string& url) {
  static const char* const schemes[] = {"https://", "http://", "mailto:"};
  std::string lower = Lower(url);
  bool known = false;
  for (const char* scheme : schemes) {
    size_t n = std::strlen(scheme);
    if (lower.size() > n && lower.compare(0, n, scheme) == 0) {
      known = true;
      break;
    }
  }
  if (!known) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------

// A browser page has a device of its own (web/BrowserDevice.cpp): no programs to start, no
// interfaces to list.
#ifndef __EMSCRIPTEN__
SystemDevice::SystemDevice(std::string applicationIdentifier, std::string opener)
    : applicationIdentifier(std::move(applicationIdentifier)), opener(std::move(opener)) {}

SystemDevice::~SystemDevice() { ReapChildren(); }

std::string SystemDevice::SystemLanguage() const {
  return Device::LanguageFromEnvironment([](const char* name) { return std::getenv(name); });
}

bool SystemDevice::OpenUrl(const std::string& url) {
  ReapChildren();
  if (!Device::IsOpenableUrl(url)) {
    Log::Warning("Refused to open the address \"" + url + "\": only http, https and mailto addresses are opened");
    return false;
  }
  // An argument vector, never a shell: the address reaches the opener as one argument whatever it
  // contains. "--" is not passed because xdg-open does not take it; the scheme check above already
  // keeps the address from looking like an option.
  std::string program = opener;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  // The browser outlives the game: it gets no terminal input, none of the game's open files, and a
  // process group of its own, so that a Ctrl+C meant for the game leaves it alone.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    Log::Error("Could not start " + opener + " to open " + url + ": " + std::strerror(rc));
    return false;
  }
  children.push_back({pid, url});
  Log::Info("Opening " + url);
  return true;
}

void SystemDevice::Reaped(const Child& child, int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  if (WIFEXITED(status))
    Log::Warning(opener + " could not open " + child.url + " (exit status " + std::to_string(WEXITSTATUS(status)) +
                 ")");
  else Log::Warning(opener + " ended abnormally while opening " + child.url);
}

void SystemDevice::ReapChildren() {
  for (size_t i = 0; i < children.size();) {
    int status = 0;
    pid_t r = waitpid(children[i].pid, &status, WNOHANG);
    if (r == 0) {
      ++i;
      continue;
    }
    if (r == children[i].pid) Reaped(children[i], status);
    // r < 0: someone else reaped it (ECHILD); nothing left to do for it.
    children.erase(children.begin() + static_cast<long>(i));
  }
}

void SystemDevice::WaitForChildren() {
  for (const Child& child : children) {
    int status = 0;
    pid_t r;
    do {
      r = waitpid(child.pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r == child.pid) Reaped(child, status);
  }
  children.clear();
}

bool SystemDevice::IsNetworkReachable() const {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    if (!a->ifa_addr) continue;
    int family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    unsigned flags = a->ifa_flags;
    up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up;
}
#endif

// ---------------------------------------------------------------------------------------------

bool RecordingDevice::OpenUrl(const std::string& url) {
  if (!Device::IsOpenableUrl(url)) {
    refusedUrls.push_back(url);
    Log::Warning("Refused to open the address \"" + url + "\": only http, https and mailto addresses are opened");
    return false;
  }
  openedUrls.push_back(url);
  return openSucceeds;
}

}  // namespace Engine

namespace {
// Whatever links this module is reset with it (Engine::ResetAll).
const Engine::ResetRegistration resetDevice(Engine::ResetStage::Services, "device", [] { Engine::Device::Reset(); });
}  // namespace
