// The flag the mission leaves for the main menu across the scene load, known
// to scenarios as GameStat.Dummy: 1 after Next on a result panel, so the menu
// opens the level selection at once; 0 once a gameplay scene wakes. It lives
// below both so that the menu need not know the mission.
#pragma once

namespace hb {

struct MenuReturn {
  static inline int Dummy = 0;
};

}  // namespace hb
