// Layer numbers and masks. Every collider sits on one layer 0..31; queries
// take a mask with one bit per layer.
#pragma once

#include <cstdint>

namespace hb::physics {

inline constexpr int kLayerCount = 32;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// What a ray sees when the caller names no mask: everything but the
// "ignore ray cast" layer.
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

inline constexpr uint32_t LayerBit(int layer) {
  return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u;
}

}  // namespace hb::physics
