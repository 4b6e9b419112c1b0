// No customer ever stands stuck: on every shipped level, from a save with heavy traffic, a player sweeps
// the waiting customers in bursts (holding, then letting go). A customer that heads somewhere it has not
// reached (remaining distance above its stopping distance, not stopped), or that shops or leaves, must
// not stand still for more than 15 s.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "game/GameSetUp.h"
#include "game/crowd/Crowd.h"
#include "game/startup/GameEnvironment.h"
#include "game/startup/TessalSaveToJson.h"
#include "tests/game/startup/TempDataFolder.h"
#include "tests/support/ScriptedPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::Vector3;

constexpr float FrameTime = 1.0f / 60;
constexpr double StuckAfter = 15;
constexpr float Still = 0.5f; // staying this close to where it stood counts as standing (a jiggle too)

const char* StateName(CrowdState s) {
    return s == CrowdState::Idle ? "Idle" : s == CrowdState::Shopping ? "Shopping" : "Exiting";
}

/// Watches every customer of the scene: where it stood since when, while it should be on its way.
class StuckWatch {
public:
    struct Entry {
        engine::Ref<Crowd> Customer;
        std::uint32_t Life = 0;
        Vector3 Anchor{};
        double Since = -1; // when it began to stand while on its way; -1 while it is not
    };

    void Observe(const engine::Scene& scene, double now, long long frame) {
        if (frame % 30 == 0 || &scene != _scene)
            Rescan(scene);
        for (Entry& e : _entries) {
            const Crowd* c = e.Customer.Get();
            if (c == nullptr || !c->IsActiveAndEnabled()) {
                e.Since = -1;
                continue;
            }
            const auto* agent = c->GetComponent<engine::NavMeshAgent>();
            const Vector3 at = c->GetTransform().Position();
            const bool onItsWay =
                c->State() != CrowdState::Idle ||
                (!agent->IsStopped() && agent->RemainingDistance() > agent->StoppingDistance);
            if (!onItsWay || c->Life() != e.Life || (at - e.Anchor).Magnitude() > Still) {
                e.Anchor = at;
                e.Life = c->Life();
                e.Since = onItsWay ? now : -1;
                continue;
            }
            if (e.Since < 0)
                e.Since = now;
            if (now - e.Since > StuckAfter && Stuck.size() < 10) {
                std::ostringstream line;
                line << scene.Name() << ": '" << c->Name() << "' " << StateName(c->State()) << " stood at ("
                     << at.x << ", " << at.z << ") from " << e.Since << " s to " << now << " s, remaining "
                     << agent->RemainingDistance() << " v " << agent->Velocity().Magnitude() << " prio "
                     << agent->AvoidancePriority() << ", destination (" << agent->Destination().x << ", "
                     << agent->Destination().z << ")";
                for (const Entry& o : _entries) { // who stands around it

                    const Crowd* oc = o.Customer.Get();
                    if (oc == nullptr || oc == c || !oc->IsActiveAndEnabled())
                        continue;
                    const Vector3 op = oc->GetTransform().Position();
                    if ((op - at).Magnitude() > 1.5f)
                        continue;
                    const auto* oa = oc->GetComponent<engine::NavMeshAgent>();
                    line << "\n    near (" << op.x << ", " << op.z << ") " << StateName(oc->State())
                         << " rem " << oa->RemainingDistance() << " dest (" << oa->Destination().x << ", "
                         << oa->Destination().z << ") v " << oa->Velocity().Magnitude() << " stopped "
                         << oa->IsStopped() << " prio " << oa->AvoidancePriority();
                }
                Stuck.push_back(line.str());
                e.Since = now; // report it again only after another 15 s
            }
        }
    }

    std::vector<std::string> Stuck;

private:
    void Rescan(const engine::Scene& scene) {
        if (&scene != _scene)
            _entries.clear();
        _scene = &scene;
        for (const auto& root : scene.Roots())
            for (Crowd* c : root->GetComponentsInChildren<Crowd>(true)) {
                bool known = false;
                for (const Entry& e : _entries)
                    known = known || e.Customer.Identity() == c;
                if (!known)
                    _entries.push_back({engine::Ref<Crowd>(*c), c->Life(), c->GetTransform().Position()});
            }
    }

    const engine::Scene* _scene = nullptr;
    std::vector<Entry> _entries;
};

/// Sweeps over idle customers while the finger is down, for a few seconds at a time, then lets go for up to
/// half a minute, so that the gathering points fill up and selected groups walk into the shop together.
class BurstSweeper {
public:
    void BeforeFrame(engine::Engine& game) {
        const double now = game.GetTime().Time;
        engine::InputState& input = game.GetInput();
        if (now >= _switchAt) {
            _down = !_down;
            _switchAt =
                now + (_down ? engine::Random::Range(1.0f, 4.0f) : engine::Random::Range(0.5f, 30.0f));
        }
        if (!_down) {
            input.SetPointer(false, input.PointerPosition());
            return;
        }
        const engine::Camera* camera = engine::Camera::Main();
        if (camera == nullptr)
            return;
        if (game.FrameCount() % 30 == 0 || _customers.empty()) {
            _customers.clear();
            for (const auto& root : game.Scenes().ActiveScene().Roots())
                for (Crowd* c : root->GetComponentsInChildren<Crowd>())
                    _customers.emplace_back(*c);
        }
        for (std::size_t tried = 0; tried < _customers.size(); ++tried) {
            const Crowd* c = _customers[_next++ % _customers.size()].Get();
            if (c == nullptr || !c->IsActiveAndEnabled() || c->State() != CrowdState::Idle)
                continue;
            const Vector3 at = camera->WorldToScreenPoint(c->GetTransform().Position() + Vector3{0, 1, 0});
            input.SetPointer(true, {at.x, at.y});
            return;
        }
    }

private:
    bool _down = false;
    double _switchAt = 0;
    std::vector<engine::Ref<Crowd>> _customers;
    std::size_t _next = 0;
};

struct Case {
    int Level;
    std::uint32_t Seed;
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return "Level" + std::to_string(info.param.Level) + "Seed" + std::to_string(info.param.Seed);
}

class StuckCustomersTest : public ::testing::TestWithParam<Case> {
protected:
    StuckCustomersTest() { engine::Log::SetConsoleEnabled(false); }
    ~StuckCustomersTest() override { engine::Log::SetConsoleEnabled(true); }

    TempDataFolder Data;
};

TEST_P(StuckCustomersTest, NoCustomerOnItsWayStandsStillForFifteenSeconds) {
    const Case c = GetParam();
    // A game well into the level: every car of the level's bays, full cars, the shortest pause.
    GameData saved;
    saved.CurrentScene = "Level " + std::to_string(c.Level);
    saved.ShopLevel = c.Level;
    saved.OnBoardingDone = true;
    saved.SpawnCarsAmount = c.Level + 1;
    saved.SpawnPeopleAmount = 8;
    saved.SpawnDelay = 0;
    saved.CarsLevel = 7;
    saved.ParkingLevel = 8;

    play::ResetGameStatics();
    engine::EngineOptions options;
    options.Seed = c.Seed;
    auto game = std::make_unique<engine::Engine>(options);
    SetUpGame(*game, IDLESHOP_CONTENT_DIR);
    Tessal::TessalSaveToJson::SaveData(saved, 1, true);
    game->Start();
    StuckWatch watch;
    BurstSweeper player;
    const double end = 180;
    while (game->GetTime().Time < end) {
        player.BeforeFrame(*game);
        game->Step(FrameTime);
        watch.Observe(game->Scenes().ActiveScene(), game->GetTime().Time, game->FrameCount());
    }
    EXPECT_EQ(game->Scenes().ActiveScene().Name(), saved.CurrentScene);
    EXPECT_GT(GameEnvironment::Data.TotalMoney, 1000) << "customers were served";
    std::string report;
    for (const std::string& line : watch.Stuck)
        report += line + "\n";
    EXPECT_TRUE(watch.Stuck.empty()) << report;
    game.reset();
    play::ResetGameStatics();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, StuckCustomersTest,
                         ::testing::Values(Case{1, 3}, Case{2, 5}, Case{3, 11}, Case{4, 17}, Case{5, 23}),
                         CaseName);

} // namespace
