// GL textures for the engine's pictures: each is uploaded once and again only
// when its revision changes; textures whose picture is gone are freed.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace hb {

class Texture;

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The GL name for the picture; 0 when it has no usable pixels.
  unsigned Get(const std::shared_ptr<Texture>& texture);
  // Frees what belongs to pictures that no longer exist (once per frame).
  void Sweep();

  size_t size() const { return entries_.size(); }
  uint64_t uploads() const { return uploads_; }

 private:
  struct Entry {
    std::weak_ptr<Texture> texture;
    uint64_t revision = 0;
    unsigned id = 0;
    bool usable = false;
  };
  bool Upload(const Texture& t, Entry& e);

  std::unordered_map<const Texture*, Entry> entries_;
  uint64_t uploads_ = 0;
  int maxSize_ = 0;
};

}  // namespace hb
