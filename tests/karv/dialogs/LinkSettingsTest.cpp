// The addresses the boxes open are settings of the deployment, read with the rest of the record.
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/device/Device.h"
#include "karv/settings/KarvSettings.h"

using Karv::KarvSettings;

// Feeds settings records to the JSON reader and checks what lands in each member. One test parses
// a written-out record and then one with a member of the wrong kind; the other loads the shipped
// record as an asset and puts its addresses to the device's own check for openable ones.
TEST(LinkSettings, AddressesAreReadByNameAndAWrongKindIsReportedWithItsLine) {
  KarvSettings record;
  std::string error;
  ASSERT_TRUE(KarvSettings::FromJson(R"({"privacyPolicyUrl": "https://maker.example/privacy",
    "appStoreUrl": "https://apps.example/{storefront}/id", "storePageUrl": "https://store.example/details?id=",
    "developerPageUrl": "https://store.example/dev", "twitterUrl": "https://twitter.example/maker",
    "lineUrl": "https://line.example/maker"})",
                                     "test.json", record, error))
      << error;
  EXPECT_EQ(record.privacyPolicyUrl, "https://maker.example/privacy");
  EXPECT_EQ(record.appStoreUrl, "https://apps.example/{storefront}/id");
  EXPECT_EQ(record.storePageUrl, "https://store.example/details?id=");
  EXPECT_EQ(record.developerPageUrl, "https://store.example/dev");
  EXPECT_EQ(record.twitterUrl, "https://twitter.example/maker");
  EXPECT_EQ(record.lineUrl, "https://line.example/maker");

  KarvSettings broken;
  EXPECT_FALSE(
      KarvSettings::FromJson("{\n  \"id\": \"paint\",\n  \"privacyPolicyUrl\": 7\n}", "test.json", broken, error));
  EXPECT_EQ(error, "test.json:3: member \"privacyPolicyUrl\" must be a text");
  // A failed read does not empty the record: the member read before the wrong one keeps its value.
  EXPECT_EQ(broken.id, "paint");
  EXPECT_EQ(broken.privacyPolicyUrl, "");
}

TEST(LinkSettings, TheShippedRecordNamesEveryPageWithAnAddressTheBrowserTakes) {
  std::string text, error;
  ASSERT_TRUE(Engine::Assets::ReadText("settings/KarvSettings.json", text));
  KarvSettings record;
  ASSERT_TRUE(KarvSettings::FromJson(text, "KarvSettings.json", record, error)) << error;
  // The App Store address is left out of this list because it still carries its {storefront}
  // placeholder, which is checked below.
  for (const std::string* url :
       {&record.privacyPolicyUrl, &record.storePageUrl, &record.developerPageUrl, &record.twitterUrl, &record.lineUrl})
    EXPECT_TRUE(Engine::Device::IsOpenableUrl(*url)) << *url;
  EXPECT_NE(record.appStoreUrl.find("{storefront}"), std::string::npos);
}
