// Banner sizes and screen positions of the mobile ads network.
#pragma once

namespace hb {

enum class MobileAdSize { None, Banner, MediumRectangle, IABBanner, Leaderboard, SmartBanner };
enum class MobileAdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5 };

}  // namespace hb
