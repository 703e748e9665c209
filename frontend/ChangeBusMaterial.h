// Paints a bus: every listed material takes a colour or a texture.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/render/Material.h"

namespace hb {

class ChangeBusMaterial : public Component {
  HB_COMPONENT(ChangeBusMaterial)
 public:
  bool useColor = false;
  bool useTexture = false;
  std::vector<Color> colors;
  std::vector<std::shared_ptr<Texture>> textures;
  std::vector<std::shared_ptr<Material>> mats;

  void changeColor(int index);
  void changeTexture(int index);

  void Start() override;
};

}  // namespace hb
