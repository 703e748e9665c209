// One promoted game: its store page, package name and picture.
#pragma once

#include <memory>
#include <string>

namespace hb {

class Sprite;

struct AppDetails {
  AppDetails() = default;
  AppDetails(std::string url_, std::shared_ptr<Sprite> icon_, std::string packageName_)
      : url(std::move(url_)), packageName(std::move(packageName_)), icon(std::move(icon_)) {}

  std::string url;
  std::string packageName;
  std::shared_ptr<Sprite> icon;
};

}  // namespace hb
