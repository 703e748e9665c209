// What one scene hands to the next. Static for the life of the process:
// loading a scene does not reset these.
#pragma once

namespace hb {

class SessionManager {
 public:
  SessionManager() = delete;

  static inline int CurrentLevel = 0;         // level to play, from 0
  static inline int VehicleNo = 0;            // current vehicle record of a traffic level
  static inline int TotolVehicleInLevel = 0;  // vehicle records of the traffic level
  static inline bool GameStart = false;       // the time limit counts only while set
  static inline int timeI = 0;                // remaining whole seconds of the limit
  static inline bool GameComplete = false;    // level won; completion runs once
  static constexpr int TotalLevels = 15;
};

}  // namespace hb
