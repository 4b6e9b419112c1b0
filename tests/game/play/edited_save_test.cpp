// The whole game on the shipped content, restored from a save edited to values that no play reaches: levels
// and amounts at the int limit, an endless pause between waves and a scene that is not a level. It starts
// its level, the cars come and drop what the waiting list takes, purchases hold the levels at the limit,
// and it plays on at its usual pace (a wave every second, not a car that never comes).
#include "game/crowd/CrowdManager.h"
#include "game/crowd/CrowdSpawner.h"
#include "game/startup/MEncrypt.h"
#include "tests/game/startup/ShippedPassPhrase.h"
#include "tests/game/startup/TempDataFolder.h"
#include "tests/support/ScriptedPlayer.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>

using engine::LogLevel;

namespace {

// Counts the customers each car drops, the most of any drop.
class DropCounter : public engine::Component {
public:
    static inline int Most = 0;
    static inline int Drops = 0;

protected:
    void OnEnable() override { CrowdSpawner::OnCrowdSpawned.Subscribe(this, &DropCounter::Spawned); }
    void OnDisable() override { CrowdSpawner::OnCrowdSpawned.Unsubscribe(this, &DropCounter::Spawned); }
    void Update() override {
        Most = std::max(Most, _thisFrame);
        Drops += _thisFrame > 0 ? 1 : 0;
        _thisFrame = 0;
    }

private:
    void Spawned(Crowd&) { ++_thisFrame; }
    int _thisFrame = 0;
};

TEST(EditedSaveTest, ValuesNoPlayReachesStillPlayAtTheUsualPace) {
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    TempDataFolder data;
    const std::string record = "{\n"
                               "  \"TotalMoney\": 2147483647,\n"
                               "  \"CurrentMoney\": 2147483647,\n"
                               "  \"SpawnDelay\": \"Infinity\",\n"
                               "  \"SpawnCarsAmount\": 2147483647,\n"
                               "  \"SpawnPeopleAmount\": 2147483647,\n"
                               "  \"ParkingLevel\": 2147483647,\n"
                               "  \"CarsLevel\": 2147483647,\n"
                               "  \"ShopLevel\": 1,\n"
                               "  \"CurrentScene\": \"Kit Sample\",\n"
                               "  \"OnBoardingDone\": true\n"
                               "}";
    engine::Files::CreateDirectory(data.SaveFolder());
    engine::Files::WriteAllText(data.Slot(1), Tessal::MEncrypt::EncryptDecrypt(record, ShippedPassPhrase()));

    {
        play::ScriptedGame game(7, IDLESHOP_CONTENT_DIR);
        game.Idle(0.5); // the level loader waits a quarter of a second
        ASSERT_EQ(game.Game().Scenes().ActiveScene().Name(), "Level 1") << "the kit sample is no level";
        // Kept across the level change that the shop upgrade makes.
        engine::GameObject& counter = engine::GameObject::Create("Drops");
        engine::GameObject::DontDestroyOnLoad(counter);
        counter.AddComponent<DropCounter>();
        game.PlayFor(20);
        const play::PlayRecord& r = game.Record();
        EXPECT_EQ(r.MoneyRuleBroken, "");
        EXPECT_GE(r.FirstCar, 0);
        EXPECT_LT(r.FirstCar, 1) << "the waves run from the start";
        EXPECT_GE(DropCounter::Drops, 4) << "an endless pause is played at the floor";
        EXPECT_GE(DropCounter::Most, 1);
        EXPECT_LE(DropCounter::Most, CrowdManager::CrowdLimit);
        EXPECT_GE(r.Taps, 1);
        const GameData& now = GameEnvironment::Data;
        EXPECT_EQ(now.CarsLevel, INT_MAX);
        EXPECT_EQ(now.SpawnPeopleAmount, INT_MAX);
        EXPECT_EQ(now.ParkingLevel, INT_MAX);
        EXPECT_EQ(now.SpawnCarsAmount, INT_MAX);
        EXPECT_GE(now.CurrentMoney, 0);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    for (const auto& entry : log.Entries())
        if (entry.Level == LogLevel::Error)
            ADD_FAILURE() << entry.Message;
    engine::Log::SetConsoleEnabled(true);
}

} // namespace
