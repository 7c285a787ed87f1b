// Suggests the app version to players of a web build, with a button for each store. No part of this
// room opens it; it is offered for the web build.
#pragma once

#include <string>

#include "karv/dialogs/AlertBox.h"

namespace Karv {

class AppAlertBox : public AlertBox {
 public:
  void Show() override;
  // The application's page in Apple's App Store: the US storefront in English, the Japanese one
  // otherwise.
  void AppStoreClick();
  // The application's details page in Google Play.
  void GooglePlayClick();

  // The addresses the buttons open (empty, logged, when the settings lack what they need).
  static std::string AppStoreUrl();
  static std::string GooglePlayUrl();

  void DescribeFields(Engine::Fields& fields) override;

 private:
  Engine::ObjectRef appStore{"Window/AppStore"};
  Engine::ObjectRef googlePlay{"Window/GooglePlay"};
};

}  // namespace Karv
