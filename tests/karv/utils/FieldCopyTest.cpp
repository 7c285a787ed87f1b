#include <gtest/gtest.h>

#include "tests/engine/core/FieldCopyCheck.h"

// The framework's components (and the platform's they link) keep every field in a copy.
TEST(FrameworkComponentFields, EveryFieldSurvivesACopy) { FieldCopyCheck::ExpectEveryFieldSurvivesACopy(); }
