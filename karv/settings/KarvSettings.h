// The framework's settings record: how this game is known to the statistics server and the App
// Store, and the switches for testing. Authored with the game as assets/settings/KarvSettings.json
// and read through KarvSettingManager.
#pragma once

#include <string>

namespace Karv {

enum class EditorAdjustType : int { WebGL = 0, Mobile = 1 };
enum class WebGLBuildMode : int { Tessaly = 0, Crazygames = 1 };

struct KarvSettings {
  // Layout to adjust to while authoring; nothing in the game reads it.
  EditorAdjustType editorAdjustType = EditorAdjustType::Mobile;
  // The site a web build is made for; nothing in the mobile game reads it.
  WebGLBuildMode webGLBuildMode = WebGLBuildMode::Tessaly;
  // Host name of the statistics server, optionally followed by a path, without scheme.
  std::string host;
  // The game's identifier at the statistics server.
  std::string id;
  // The application's identifier in Apple's App Store.
  std::string appStoreId;
  // Whether the game asks for permission to track for advertising; nothing in this build reads it.
  bool attDialog = true;
  // The tutorial is shown at every start.
  bool testMode = false;
  // Hints open without a rewarded advertisement.
  bool skipAdMode = false;

  // Addresses opened in the browser, set per deployment. The maker's privacy-policy page.
  std::string privacyPolicyUrl;
  // The App Store's app-page address: "{storefront}" becomes "us" or "jp", and `appStoreId` follows.
  std::string appStoreUrl = "https://apps.apple.com/{storefront}/app/id";
  // The store page of an application: its identifier follows.
  std::string storePageUrl = "https://play.google.com/store/apps/details?id=";
  // The maker's developer page in the store, and the maker's accounts on Twitter and LINE.
  std::string developerPageUrl;
  std::string twitterUrl;
  std::string lineUrl;

  // Reads a record from JSON text: an object whose members are the fields above by name, the
  // enumerations as their names ("Mobile") or values (1). Members left out keep the values of a new
  // record; an unknown member is logged and ignored. On a syntax error or a member of the wrong
  // kind, `error` says what and where (`source` and the line) and false is answered; after a member
  // of the wrong kind `out` holds every other member, that one keeping its new-record value.
  static bool FromJson(const std::string& text, const std::string& source, KarvSettings& out, std::string& error);
};

}  // namespace Karv
