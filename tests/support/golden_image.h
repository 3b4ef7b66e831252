// Golden pictures: a window's pixels compared with a picture kept in the source tree.
//
// A golden file is text: its size, a palette of the colours it uses, then one line per row of
// palette-index runs ("3*40 0*2 ..."), a row the same as the one before it written as "=". With
// RIVERODUZU_UPDATE_GOLDEN=1 in the environment the comparison writes the file instead (review the
// picture saved beside it before committing). On a mismatch the actual picture is saved under
// build/screenshots/ as NAME-actual.png.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gdi/surface.h"

namespace testing_support {

::testing::AssertionResult matches_golden(const platform::Surface& pixels,
                                          const std::string& golden_path);

}  // namespace testing_support
