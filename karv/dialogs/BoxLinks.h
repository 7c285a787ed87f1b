// Opening the addresses the boxes link to; each one is a setting of the deployment.
#pragma once

#include <string>

namespace Karv {

// Hands a non-empty address to the device's browser (which refuses unsafe ones); nothing for "".
void OpenLink(const std::string& url);
// The maker's privacy-policy page, from the settings record (logged when it is not set).
void OpenPrivacyPolicy();

}  // namespace Karv
