// SPDX-License-Identifier: MIT
#include "app/veltrane/sample_rig.h"

#include <gtest/gtest.h>

namespace veltrane::app {
namespace {

// Installed, the program finds the rig beside itself; the package test checks that.
TEST(SampleRig, AProgramInItsBuildTreeFindsTheSourceTreesRig) {
  const auto rig = SampleRigDirectory();
  ASSERT_TRUE(rig.has_value());
  EXPECT_EQ(std::filesystem::canonical(*rig), std::filesystem::canonical(VELTRANE_EXAMPLES));
}

}  // namespace
}  // namespace veltrane::app
