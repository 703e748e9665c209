#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/TypeBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestEngine.h"

namespace hb {

// A script that holds materials, as a traffic light holds its lamps.
class LampSwitch : public Component {
  HB_COMPONENT(LampSwitch)
 public:
  std::shared_ptr<Material> lamp;
  std::vector<std::shared_ptr<Material>> all;
};
HB_REGISTER_EAGER(LampSwitch) { t.Field("lamp", &LampSwitch::lamp).Field("all", &LampSwitch::all); }

namespace {

using test::TestEngine;

TEST(Material, EmissionColourSetAndGetByName) {
  Material m;
  EXPECT_TRUE(m.HasProperty("_EmissionColor"));
  // A new material has black emission with alpha 1, unlike an unknown property further down, which
  // reads as zero in all four channels.
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color(0, 0, 0, 1));
  uint64_t rev = m.revision();
  m.SetColor("_EmissionColor", {1, 0.5f, 0, 1});
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color(1, 0.5f, 0, 1));
  // Setting a colour must raise the revision, so that a holder of the old number can tell that the
  // material has changed.
  EXPECT_GT(m.revision(), rev);
  m.SetColor("_Color", {0, 1, 0, 1});  // the main colour by its property name
  EXPECT_EQ(m.color, Color(0, 1, 0, 1));
  EXPECT_FALSE(m.HasProperty("_RimColor"));
  EXPECT_EQ(m.GetColor("_RimColor"), Color(0, 0, 0, 0));
  // The clone is changed and the original read, which shows that the two don't share their
  // colours.
  auto copy = m.Clone();
  copy->SetColor("_EmissionColor", {0, 0, 0, 1});
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color(1, 0.5f, 0, 1));
}

TEST(Material, InlineMaterialsAreEachRenderersOwnAndPathsAreShared) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that go on at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("hb_mat_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string red = (dir / "red.json").string();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the scene is loaded. A colour without a key of its own goes under "colors".
  std::ofstream(red) << R"({"color": [1, 0, 0, 1], "emissionColor": [0.2, 0, 0, 1], "colors": {"_RimColor": [0, 0, 1, 1]}})";

  TestEngine t;
  std::string err;
  // The file's path is pasted between the quotes as it is. A material field can name an object, as
  // in "/Green", or a renderer on it, as in "/Red#MeshRenderer".
  ASSERT_TRUE(t.Load(R"({"objects": [
      {"name": "Red", "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere", "material": ")" + red + R"("}}]},
      {"name": "Red2", "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere", "material": ")" + red + R"("}}]},
      {"name": "Green", "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere",
          "material": {"color": [0, 1, 0, 1], "emissionColor": [0, 0.1, 0, 1]}}}]},
      {"name": "Green2", "components": [{"type": "MeshRenderer", "fields": {"mesh": "sphere",
          "material": {"color": [0, 1, 0, 1], "emissionColor": [0, 0.1, 0, 1]}}}]},
      {"name": "Light", "components": [{"type": "LampSwitch", "fields": {"lamp": "/Green", "all": ["/Red#MeshRenderer", "/Green2"]}}]}]})",
                     &err))
      << err;
  auto* r1 = t.Get<MeshRenderer>("/Red");
  auto* r2 = t.Get<MeshRenderer>("/Red2");
  auto* g1 = t.Get<MeshRenderer>("/Green");
  auto* g2 = t.Get<MeshRenderer>("/Green2");
  EXPECT_EQ(r1->color(), Color(1, 0, 0, 1));
  EXPECT_EQ(r1->material().GetColor("_RimColor"), Color(0, 0, 1, 1));
  // Addresses are compared, not colours: the two red renderers name the same file and get one
  // object, while the two green ones have equal JSON and still get one each.
  EXPECT_EQ(&r1->material(), &r2->material());
  EXPECT_NE(&g1->material(), &g2->material());

  // The script's materials are the renderers' own: lighting a lamp shows on the renderer.
  auto* sw = t.Get<LampSwitch>("/Light");
  sw->lamp->SetColor("_EmissionColor", {0, 1, 0, 1});
  EXPECT_EQ(g1->material().GetColor("_EmissionColor"), Color(0, 1, 0, 1));
  // The second green lamp keeps the glow from its own JSON, though the first was just changed.
  EXPECT_EQ(g2->material().GetColor("_EmissionColor"), Color(0, 0.1f, 0, 1));
  ASSERT_EQ(sw->all.size(), 2u);
  EXPECT_EQ(sw->all[0].get(), &r1->material());
  EXPECT_EQ(sw->all[1].get(), &g2->material());
  fs::remove_all(dir);
}

TEST(Material, OneMaterialPerSubMeshAndTheLastServesTheRest) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
      {"name": "Bus", "components": [{"type": "MeshRenderer", "fields": {"mesh": "cube",
          "materials": [{"color": [1, 0, 0, 1]}, {"color": [0, 0, 1, 1]}]}}]},
      {"name": "Plain", "components": [{"type": "MeshRenderer", "fields": {"mesh": "cube"}}]}]})"));
  auto* bus = t.Get<MeshRenderer>("/Bus");
  EXPECT_EQ(bus->materialCount(), 2);
  EXPECT_EQ(bus->material(0).color, Color(1, 0, 0, 1));
  EXPECT_EQ(bus->material(1).color, Color(0, 0, 1, 1));
  // An index past the end falls back to the last material, so 5 gives the same object as 1.
  EXPECT_EQ(&bus->material(5), &bus->material(1));

  auto* plain = t.Get<MeshRenderer>("/Plain");
  // A renderer loaded without a material has none, and this call reports that as null and creates
  // nothing.
  EXPECT_EQ(plain->materialOrNull(0), nullptr);
  plain->SetColor({0.5f, 0.5f, 0.5f, 1});  // makes its own white material first
  EXPECT_EQ(plain->materialOrNull(0)->color, Color(0.5f, 0.5f, 0.5f, 1));
}

TEST(Material, BadMaterialsFailTheLoadWithTheReason) {
  // Each pair is a material value in raw JSON and a piece of the expected message. Values that are
  // strings therefore carry their own quotes.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"color": [1, 0, 0]})", "color: expected an array of 4"},
      {R"({"shininess": 2})", "unknown material key 'shininess'"},
      {R"({"colors": {"_Rim": "blue"}})", "colors._Rim"},
      {R"("/Nobody")", "no renderer at '/Nobody'"},
      {R"("materials/none.json")", "materials/none.json"},
      {R"(5)", "expected a material"},
  };
  for (auto [value, reason] : cases) {
    // A new engine for each case, so a failed load leaves nothing behind for the next.
    TestEngine t;
    std::string err;
    EXPECT_FALSE(t.Load(std::string(R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "fields": {"material": )") +
                            value + "}}]}]}",
                        &err))
        << value;
    // Only a part of the message is looked for, so it may also say where in the scene the value
    // stands.
    EXPECT_NE(err.find(reason), std::string::npos) << value << " → " << err;
  }
}

// Material and mesh files are outside input too: the strict reader refuses
// what the lenient parse let through (text after a NUL byte, runaway nesting).
TEST(Material, MaterialAndMeshFilesGoThroughTheStrictReader) {
  const auto dir = std::filesystem::temp_directory_path() / ("hb-strict-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The NUL is added as a char, because a string literal would be cut off there. What stands
  // before it is a valid material, so a reader that stopped at the NUL would accept the file.
  const std::string nul = std::string(R"({"color": [1, 0, 0, 1]})") + '\0' + "junk";
  // The object and 600 arrays make 601 levels, past the limit of 512. The brackets are balanced,
  // so the nesting depth is what gets reported.
  const std::string deep = "{\"vertices\": " + std::string(600, '[') + std::string(600, ']') + "}";
  // Binary mode writes the bytes unchanged on every platform.
  std::ofstream(dir / "nul.json", std::ios::binary) << nul;
  std::ofstream(dir / "deep.json", std::ios::binary) << deep;

  std::string err;
  EXPECT_FALSE(Material::LoadFile((dir / "nul.json").string(), "", nullptr, err));
  EXPECT_NE(err.find("is not valid JSON: JSON text contains a NUL byte"), std::string::npos) << err;
  EXPECT_FALSE(Material::LoadFile((dir / "deep.json").string(), "", nullptr, err));
  EXPECT_NE(err.find("nested deeper than 512 levels"), std::string::npos) << err;
  // The same two files go to the mesh loader, which must refuse them for the same reasons. The nul
  // file holds no mesh, so the message is checked to show that the NUL was the cause.
  EXPECT_FALSE(Mesh::LoadFile((dir / "deep.json").string(), "", err));
  EXPECT_NE(err.find("nested deeper than 512 levels"), std::string::npos) << err;
  EXPECT_FALSE(Mesh::LoadFile((dir / "nul.json").string(), "", err));
  EXPECT_NE(err.find("NUL byte"), std::string::npos) << err;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hb
