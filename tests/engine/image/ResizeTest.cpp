#include <gtest/gtest.h>

#include "engine/image/Bitmap.h"

namespace hb {
namespace {

Bitmap Filled(int w, int h, std::array<uint8_t, 4> colour) {
  Bitmap image{w, h, {}};
  for (int i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), colour.begin(), colour.end());
  return image;
}

TEST(Resize, UniformColourSurvivesAnyScale) {
  const Bitmap source = Filled(37, 23, {200, 40, 90, 255});
  for (auto [w, h] : {std::pair{100, 100}, std::pair{5, 3}, std::pair{1, 1}, std::pair{37, 23}}) {
    const Bitmap out = Resize(source, w, h);
    ASSERT_EQ(out.width, w);
    ASSERT_EQ(out.height, h);
    ASSERT_EQ(out.rgba.size(), size_t(w * h * 4));
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
      ASSERT_NEAR(out.rgba[i + 0], 200, 1);
      ASSERT_NEAR(out.rgba[i + 1], 40, 1);
      ASSERT_NEAR(out.rgba[i + 2], 90, 1);
      ASSERT_EQ(out.rgba[i + 3], 255);
    }
  }
}

TEST(Resize, TransparentPixelsLendNoColour) {
  // Left half invisible red, right half opaque blue: the average must be blue
  // at half coverage, not purple.
  Bitmap source = Filled(2, 1, {0, 0, 255, 255});
  source.rgba[0] = 255;
  source.rgba[2] = 0;
  source.rgba[3] = 0;
  const Bitmap out = Resize(source, 1, 1);
  ASSERT_EQ(out.rgba.size(), 4u);
  EXPECT_LE(out.rgba[0], 2);
  EXPECT_GE(out.rgba[2], 250);
  EXPECT_NEAR(out.rgba[3], 128, 2);
}

TEST(Resize, AveragesInLightNotInCodeValues) {
  // Black next to white halves the light, which sRGB codes as about 188;
  // averaging the codes themselves would give a too-dark 128.
  Bitmap source = Filled(2, 1, {0, 0, 0, 255});
  for (int c = 0; c < 3; ++c) source.rgba[4 + c] = 255;
  const Bitmap out = Resize(source, 1, 1);
  ASSERT_EQ(out.rgba.size(), 4u);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(out.rgba[c], 188, 3);
  EXPECT_EQ(out.rgba[3], 255);
}

TEST(Resize, InvalidRequestsGiveAnEmptyImage) {
  const Bitmap source = Filled(4, 4, {1, 2, 3, 4});
  Bitmap broken = source;
  broken.rgba.resize(10);
  EXPECT_TRUE(Resize(source, 0, 4).empty());
  EXPECT_TRUE(Resize(source, 4, -1).empty());
  EXPECT_TRUE(Resize(Bitmap{}, 4, 4).empty());
  EXPECT_TRUE(Resize(broken, 2, 2).empty());
  EXPECT_TRUE(Resize(source, 100000, 100000).empty());
  EXPECT_TRUE(Resize(source, 4, 4).rgba.size() == 64);
}

}  // namespace
}  // namespace hb
