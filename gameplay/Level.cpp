/*
 * Holds the table of a level's vehicles and resets the session counters when the level wakes.
 * SessionManager::VehicleNo is the index into that table: Awake sets it to 0, and getlevelThings
 * returns the record it points at. Start then publishes the table's size to the session.
 */
#include "gameplay/Level.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

#include <string>

#include "engine/core/Log.h"
#include "foundation/SessionManager.h"

namespace hb {

void Level::CarsData::Reflect(TypeBuilder<CarsData>& t) {
  t.Field("Name", &CarsData::Name)
      .Field("Vehicle", &CarsData::Vehicle)
      .Field("StartingPoint", &CarsData::StartingPoint)
      .Field("Parking", &CarsData::Parking);
}

Level::CarsData Level::getlevelThings() const {
  const int i = SessionManager::VehicleNo;
  // The negative test comes before the cast, since a negative int turns into a huge size_t. With 3
  // records, indexes 0 to 2 are valid and 3 gives an empty record.
  if (i < 0 || static_cast<size_t>(i) >= levelthing.size()) return {};
  return levelthing[static_cast<size_t>(i)];
}

void Level::Awake() {
  instance = this;
  // The first vehicle stays as the designer placed it.
  for (size_t i = 1; i < levelthing.size(); ++i) {
    Log::Info(std::to_string(levelthing.size()));
    if (GameObject* v = levelthing[i].Vehicle.get()) v->SetActive(true);
    if (GameObject* p = levelthing[i].Parking.get()) p->SetActive(false);
  }
  SessionManager::VehicleNo = 0;
  SessionManager::GameStart = false;
  SessionManager::timeI = 0;
  SessionManager::GameComplete = false;
}

void Level::Start() { SessionManager::TotolVehicleInLevel = static_cast<int>(levelthing.size()); }

HB_REGISTER(Level) {
  t.Field("levelthing", &Level::levelthing).Field("ParkingSprite", &Level::ParkingSprite);
}

}  // namespace hb
