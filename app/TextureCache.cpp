#include "app/TextureCache.h"

#include "app/GlApi.h"
#include "engine/render/Texture.h"

namespace hb {

TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_)
    if (e.id) glDeleteTextures(1, &e.id);
}

bool TextureCache::Upload(const Texture& t, Entry& e) {
  if (!maxSize_) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize_);
  ++uploads_;
  e.revision = t.revision;
  // A picture whose pixel buffer does not match its size is drawn untextured.
  if (t.width <= 0 || t.height <= 0 || t.width > maxSize_ || t.height > maxSize_ ||
      t.rgba.size() != static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4)
    return e.usable = false;
  if (!e.id) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // Clamped for UI pictures; the scene renderer tiles through its own sampler.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return e.usable = true;
}

unsigned TextureCache::Get(const std::shared_ptr<Texture>& texture) {
  if (!texture) return 0;
  Entry& e = entries_[texture.get()];
  // Same address but a different (or no) owner: a new picture took the slot.
  if (e.texture.owner_before(texture) || texture.owner_before(e.texture) || e.texture.expired()) {
    e.texture = texture;
    Upload(*texture, e);
  } else if (e.revision != texture->revision) {
    Upload(*texture, e);
  }
  return e.usable ? e.id : 0;
}

void TextureCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.texture.expired()) {
      ++it;
      continue;
    }
    if (it->second.id) glDeleteTextures(1, &it->second.id);
    it = entries_.erase(it);
  }
}

}  // namespace hb
