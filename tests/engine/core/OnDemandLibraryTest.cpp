// Libraries called by their own function names and loaded on the first call: a present library is
// called through, and a missing library or function answers the fallback and says what is missing.
#include "engine/core/OnDemandLibrary.h"

#include <gtest/gtest.h>

extern "C" {
// zlib is on every machine the game runs on (the PNG stack needs it); the test defines the names.
const char* zlibVersion(void);
unsigned long crc32(unsigned long crc, const unsigned char* bytes, unsigned int length);
int karv_not_in_zlib(int value);
int karv_in_no_library(int value);
}

namespace {

Engine::OnDemandLibrary& Zlib() {
  static Engine::OnDemandLibrary zlib("zlib", {"libkarv_no_such_zlib.so.1", "libz.so.1"});
  return zlib;
}

Engine::OnDemandLibrary& Missing() {
  static Engine::OnDemandLibrary missing("Karv's missing library", {"libkarv_no_such_library.so.0"});
  return missing;
}

}  // namespace

ON_DEMAND_FUNCTION(Zlib(), const char*, zlibVersion, (void), (), nullptr)
ON_DEMAND_FUNCTION(Zlib(), unsigned long, crc32, (unsigned long crc, const unsigned char* bytes, unsigned int length),
                   (crc, bytes, length), 0)
ON_DEMAND_FUNCTION(Zlib(), int, karv_not_in_zlib, (int value), (value), -1)
ON_DEMAND_FUNCTION(Missing(), int, karv_in_no_library, (int value), (value), -2)

TEST(OnDemandLibrary, APresentLibraryIsFoundPastMissingNamesAndCalledThrough) {
  const unsigned char text[] = "123456789";
  EXPECT_EQ(crc32(0, text, 9), 0xCBF43926ul);  // the standard check value of CRC-32
  ASSERT_NE(zlibVersion(), nullptr);
  EXPECT_EQ(zlibVersion()[0], '1');
  EXPECT_TRUE(Zlib().Load());
}

TEST(OnDemandLibrary, AMissingFunctionAnswersItsFallbackAndIsNamed) {
  EXPECT_EQ(karv_not_in_zlib(5), -1);
  EXPECT_EQ(karv_not_in_zlib(5), -1);
  EXPECT_EQ(Zlib().Problem(), "zlib lacks karv_not_in_zlib (libz.so.1)");
}

TEST(OnDemandLibrary, AMissingLibraryAnswersFallbacksAndSaysWhy) {
  EXPECT_EQ(karv_in_no_library(3), -2);
  EXPECT_FALSE(Missing().Load());
  const std::string& problem = Missing().Problem();
  EXPECT_EQ(problem.rfind("Karv's missing library cannot be loaded (", 0), 0u) << problem;
  EXPECT_NE(problem.find("libkarv_no_such_library.so.0"), std::string::npos) << problem;
}
