// The saved state of a game in progress. The field order is the order of the members in the save file.
#pragma once

#include <string>

/// The shortest pause between two spawn waves, in seconds: upgrades never store less and the wave loop
/// never waits less. A record restored with a lower value is kept as stored.
inline constexpr float SPAWN_DELAY_FLOOR = 1.0f;
/// The longest pause the wave loop plays as stored, in seconds. No play stores more than the default; a
/// record edited to a longer or endless pause (no car would ever come again) is played at the floor, as an
/// unreadable one is.
inline constexpr float SPAWN_DELAY_CEILING = 60.0f;

class GameData {
public:
    /// A record with the defaults of a new game.
    GameData() = default;

    int TotalMoney = 0;
    int CurrentMoney = 0;
    float SpawnDelay = 7.0f;
    int SpawnCarsAmount = 1;
    int SpawnPeopleAmount = 2;
    int ParkingLevel = 1;
    int CarsLevel = 1;
    int ShopLevel = 1;
    std::string CurrentScene = "Level 1";
    bool OnBoardingDone = false;

    /// Lists the fields in declaration order (save file, reflection).
    template <class Visitor>
    void Reflect(Visitor& v) {
        v("TotalMoney", TotalMoney);
        v("CurrentMoney", CurrentMoney);
        v("SpawnDelay", SpawnDelay);
        v("SpawnCarsAmount", SpawnCarsAmount);
        v("SpawnPeopleAmount", SpawnPeopleAmount);
        v("ParkingLevel", ParkingLevel);
        v("CarsLevel", CarsLevel);
        v("ShopLevel", ShopLevel);
        v("CurrentScene", CurrentScene);
        v("OnBoardingDone", OnBoardingDone);
    }
};

static_assert(SPAWN_DELAY_FLOOR >= 0 && SPAWN_DELAY_FLOOR < GameData().SpawnDelay,
              "the floor lies between zero and the default pause");
static_assert(SPAWN_DELAY_CEILING > GameData().SpawnDelay, "the ceiling lies above the default pause");
