// The device services a game needs from its platform: the system language, the application's
// identifier, opening an address in the browser, quitting, network reachability and the UTC clock.
// Everything goes through one replaceable IDevice, so tests put a RecordingDevice in its place.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Engine {

class IDevice {
 public:
  virtual ~IDevice() = default;

  // Two- or three-letter lower-case language code ("ja", "en").
  virtual std::string SystemLanguage() const = 0;
  // The identifier the stores know the application by (e.g. "com.example.game").
  virtual std::string ApplicationIdentifier() const = 0;
  // Opens an http, https or mailto address in the user's browser or mail program. False (and
  // logged) when the address is refused or the program could not be started.
  virtual bool OpenUrl(const std::string& url) = 0;
  // Asks the application to end after the current frame.
  virtual void Quit() = 0;
  // A cheap local check that some network is up; never sends anything.
  virtual bool IsNetworkReachable() const = 0;
  virtual std::chrono::system_clock::time_point UtcNow() const = 0;
};

class Device {
 public:
  // The device in use: the system one unless a test put another in.
  static IDevice& Get();
  // Replaces the device (nullptr puts a fresh system device back).
  static void Set(std::unique_ptr<IDevice> device);

  // Set by the system device's Quit; the frame loop reads it (or the handler below tells it) and
  // the application shuts down cleanly, saving what it must.
  static bool QuitRequested();
  static void RequestQuit();
  static void ClearQuitRequest();
  // Called once per quit request, e.g. the frame loop's own Quit (the application wires it).
  static void SetQuitHandler(std::function<void()> handler);

  // A fresh system device, no quit request and no quit handler (tests).
  static void Reset();

  // Reaps browser launches that have ended; the frame loop may call it once a frame (OpenUrl
  // does it too), it never waits.
  static void Poll();

  // The language from a POSIX environment: LANGUAGE (its first entry) before LC_ALL before
  // LC_MESSAGES before LANG; empty values are skipped, and "C"/"POSIX" or anything unreadable give
  // `fallback`. `getenv` is injectable for tests.
  static std::string LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv,
                                             const std::string& fallback = "en");
  // "ja_JP.UTF-8" -> "ja", "pt-BR" -> "pt"; "" when the value names no language.
  static std::string LanguageOfLocale(const std::string& locale);
  // Whether an address may be handed to the browser: http, https or mailto, something after the
  // scheme, and no spaces or control characters.
  static bool IsOpenableUrl(const std::string& url);
};

// The real device of a desktop: language from the environment, xdg-open for addresses (started
// directly with an argument vector, never through a shell), getifaddrs for reachability.
class SystemDevice : public IDevice {
 public:
  // The identifier is the game's to give (empty until it does).
  explicit SystemDevice(std::string applicationIdentifier = "", std::string opener = "xdg-open");
  ~SystemDevice() override;

  std::string SystemLanguage() const override;
  std::string ApplicationIdentifier() const override { return applicationIdentifier; }
  bool OpenUrl(const std::string& url) override;
  void Quit() override { Device::RequestQuit(); }
  bool IsNetworkReachable() const override;
  std::chrono::system_clock::time_point UtcNow() const override { return std::chrono::system_clock::now(); }

  void SetApplicationIdentifier(std::string value) { applicationIdentifier = std::move(value); }
  // The program that opens addresses (looked up on PATH); it gets the address as its only argument.
  void SetOpener(std::string program) { opener = std::move(program); }
  const std::string& Opener() const { return opener; }

  // Reaps ended launches without waiting; logs a launch that failed.
  void ReapChildren();
  // Waits for every launch still running (shutdown, and tests that read what the opener did).
  void WaitForChildren();
  int RunningChildren() const { return static_cast<int>(children.size()); }

 private:
  struct Child {
    pid_t pid;
    std::string url;
  };
  void Reaped(const Child& child, int status);

  std::string applicationIdentifier;
  std::string opener;
  std::vector<Child> children;
};

// A test double that records what the game asked of the device; language, reachability, clock and
// identifier are set by the test.
class RecordingDevice : public IDevice {
 public:
  std::string language = "en";
  std::string applicationIdentifier = "com.example.test";
  bool networkReachable = true;
  std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 50));
  // When false, OpenUrl answers false after recording (a device without a browser).
  bool openSucceeds = true;

  std::vector<std::string> openedUrls;   // every address accepted
  std::vector<std::string> refusedUrls;  // addresses refused as unsafe
  int quitRequests = 0;

  std::string SystemLanguage() const override { return language; }
  std::string ApplicationIdentifier() const override { return applicationIdentifier; }
  bool OpenUrl(const std::string& url) override;
  void Quit() override { ++quitRequests; }
  bool IsNetworkReachable() const override { return networkReachable; }
  std::chrono::system_clock::time_point UtcNow() const override { return now; }

  void AdvanceClock(std::chrono::system_clock::duration by) { now += by; }
};

}  // namespace Engine
