#include <gtest/gtest.h>

#include "support/SharedTestData.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureLoader.h"
#include "support/TestEngine.h"

namespace hb {

class PictureHolder : public Component {
  HB_COMPONENT(PictureHolder)
 public:
  std::shared_ptr<Texture> texture;
  std::shared_ptr<Sprite> whole;
  std::shared_ptr<Sprite> corner;
};
HB_REGISTER_EAGER(PictureHolder) {
  t.Field("texture", &PictureHolder::texture).Field("whole", &PictureHolder::whole).Field("corner", &PictureHolder::corner);
}

namespace {

const std::string kPng = std::string(HB_SHARED_TESTDATA) + "/PngSuite/png/";

// The argument is pasted in unescaped, so it must be a complete JSON object.
std::string Holder(const std::string& fields) {
  return R"({"objects": [{"name": "H", "components": [{"type": "PictureHolder", "fields": )" + fields + "}]}]}";
}

TEST(Texture, PicturesLoadOnceAndSpritesShareThem) {
  HB_REQUIRE_SHARED_TESTDATA("PngSuite");
  test::TestEngine t;
  test::TestEngine other;  // made last, so the running one: t's scene still shares t's pictures
  std::string pic = kPng + "basn6a08.png";
  std::string err;
  ASSERT_TRUE(t.Load(Holder(R"({"texture": ")" + pic + R"(", "whole": ")" + pic + R"(",
                                "corner": {"texture": ")" + pic + R"(", "rect": [0, 0, 16, 8], "pivot": [0, 1]}})"),
                     &err))
      << err;
  auto* h = t.Get<PictureHolder>("/H");
  ASSERT_TRUE(h->texture);
  EXPECT_EQ(h->texture->width, 32);
  EXPECT_EQ(h->texture->height, 32);
  EXPECT_EQ(h->texture->rgba.size(), 32u * 32u * 4u);
  EXPECT_EQ(h->whole->texture, h->texture);
  EXPECT_EQ(h->whole->rect, Vector4(0, 0, 32, 32));
  EXPECT_EQ(h->corner->texture, h->texture);
  EXPECT_EQ(h->corner->rect, Vector4(0, 0, 16, 8));
  EXPECT_EQ(h->corner->pivot, Vector2(0, 1));
}

TEST(Texture, BrokenPicturesAndBadSpritesFailTheLoadWithTheReason) {
  HB_REQUIRE_SHARED_TESTDATA("PngSuite");
  // The rect in the third row runs from x 20 to 36, past the picture's 32 pixels.
  const std::pair<std::string, const char*> cases[] = {
      {R"({"texture": ")" + kPng + R"(xcsn0g01.png"})", "xcsn0g01.png"},
      {R"({"texture": "textures/missing.png"})", "textures/missing.png"},
      {R"({"corner": {"texture": ")" + kPng + R"(basn6a08.png", "rect": [20, 0, 16, 8]}})", "inside the 32 x 32"},
      {R"({"corner": {"rect": [0, 0, 1, 1]}})", "needs a \"texture\""},
  };
  for (const auto& [fields, reason] : cases) {
    test::TestEngine t;
    std::string err;
    EXPECT_FALSE(t.Load(Holder(fields), &err)) << fields;
    EXPECT_NE(err.find(reason), std::string::npos) << fields << " → " << err;
  }
  std::string err;
  // Begins like a PNG signature but breaks off, so the decoder has to report an error through err.
  const uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(TextureLoader::FromBytes(junk, err));
  EXPECT_FALSE(err.empty());
}

}  // namespace
}  // namespace hb
