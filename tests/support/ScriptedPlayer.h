// A scripted player for the shipped game, shared by the end-to-end tests and the play benchmark. It keeps
// the finger down and sweeps it over the idle customers in turn, two frames on each, and taps an upgrade
// button (a release, a press on the button, a release on it) whenever its buy indicator shows. After every
// frame it checks the money rules and notes when the game's milestones came.
//
//   ScriptedGame game(7, root);            // a new game on the shipped content: the real start-up
//   game.PlayFor(600);                 // ten game minutes
//   game.Record().PanelOpened ...      // the timeline
//   game.Quit();                       // the quit save
#pragma once

#include "game/GameSetUp.h"
#include "game/crowd/Crowd.h"
#include "game/crowd/CrowdManager.h"
#include "game/crowd/CrowdSpawner.h"
#include "game/crowd/Destroyer.h"
#include "game/idle_kit/BNUI_BaseIncrementalButton.h"
#include "game/idle_kit/IdleEvents.h"
#include "game/shop/Shop.h"
#include "game/shop/UpgradeCarsButton.h"
#include "game/shop/UpgradeParkingButton.h"
#include "game/shop/UpgradeShopButton.h"
#include "game/startup/GameEnvironment.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace play {

/// What a scripted game went through, in game seconds since start-up; -1 for what has not happened.
struct PlayRecord {
    double OnBoardingEnded = -1;
    /// The first car visit (a spawner busy).
    double FirstCar = -1;
    /// The first income.
    double FirstIncome = -1;
    double PanelOpened = -1;
    double FirstCarsUpgrade = -1;
    double FirstParkingUpgrade = -1;
    double FirstShopUpgrade = -1;
    /// When each "Level N" became the active scene, by N (index 0 unused); -1 where it never did.
    std::vector<double> LevelEntered;
    /// The highest "Level N" that was the active scene.
    int HighestLevel = 0;
    /// Taps on upgrade buttons, and the purchases they made.
    int Taps = 0;
    int Purchases = 0;
    /// The first break of the money rules (TotalMoney falls, CurrentMoney below zero); empty if none.
    std::string MoneyRuleBroken;
    long long Frames = 0;
};

/// N of a scene named "Level N", else 0.
inline int LevelNumber(const std::string& scene) {
    constexpr std::string_view prefix = "Level ";
    if (!scene.starts_with(prefix))
        return 0;
    int n = 0;
    const char* end = scene.data() + scene.size();
    const auto [at, error] = std::from_chars(scene.data() + prefix.size(), end, n);
    return error == std::errc{} && at == end ? n : 0;
}

/// Resets what the game keeps in statics, so that each game starts as a new process would.
inline void ResetGameStatics() {
    GameEnvironment::Data = GameData();
    GameEnvironment::SceneToPlay.clear();
    IdleEvents::Meta::OnCoinsChanged.Clear();
    IdleEvents::Meta::OnCoinsPicked.Clear();
    Shop::OnCrowdShopping.Clear();
    CrowdSpawner::OnCrowdSpawned.Clear();
    Destroyer::OnCrowdDestroyed.Clear();
    CrowdManager::_crowdsSpawned.clear();
}

/// The player's hand: where the pointer is before each frame.
class ScriptedPlayer {
public:
    enum class Hand { SweepsAndTaps, SweepsOnly };

    explicit ScriptedPlayer(engine::Engine& game, Hand hand = Hand::SweepsAndTaps)
        : _game(game), _hand(hand) {}

    /// Sets the pointer for the next frame.
    void BeforeFrame() {
        const long long frame = _game.FrameCount();
        if (frame % RescanFrames == 0 || &_game.Scenes().ActiveScene() != _scene)
            Rescan();
        if (_tapStep == 0 && (_hand == Hand::SweepsOnly || !StartTap())) {
            Sweep(frame);
            return;
        }
        // A tap, a frame a step: the finger lifts, presses on the button and is released on it.
        engine::InputState& input = _game.GetInput();
        if (_tapStep == 3)
            input.SetPointer(false, input.PointerPosition());
        else
            input.SetPointer(_tapStep == 2, _tapAt);
        --_tapStep;
    }

    int Taps() const { return _taps; }

    /// Active customers at the last scan.
    std::size_t Customers() const {
        std::size_t active = 0;
        for (const engine::Ref<Crowd>& c : _customers)
            active += c.Get() != nullptr && c->IsActiveAndEnabled();
        return active;
    }

    /// Finds the customers of the scene as it is now, and its upgrade buttons when the scene changed.
    void Rescan() {
        const engine::Scene* scene = &_game.Scenes().ActiveScene();
        bool buttonsGone = _buttons.empty();
        for (const UpgradeButton& b : _buttons)
            buttonsGone = buttonsGone || !b.Upgrade;
        if (scene != _scene || buttonsGone)
            FindButtons(*scene);
        _scene = scene;
        _customers.clear();
        for (const auto& root : scene->Roots())
            FindCustomers(*root);
    }

private:
    static constexpr long long RescanFrames = 30;
    static constexpr long long FramesPerCustomer = 2;

    struct UpgradeButton {
        engine::Ref<BNUI_BaseIncrementalButton> Upgrade;
        engine::Ref<engine::Button> Target;
    };

    /// The customers on active objects of this tree; allocates nothing once the list has grown.
    void FindCustomers(const engine::GameObject& object) {
        if (!object.ActiveSelf())
            return;
        if (Crowd* c = object.GetComponent<Crowd>())
            _customers.emplace_back(c);
        for (const auto& child : object.Children())
            FindCustomers(*child);
    }
    /// The buttons in the order the player tries them: the shop first, since it moves the game on; then the
    /// cheaper two. Hidden ones too: the panel is hidden until it opens.
    void FindButtons(const engine::Scene& scene) {
        _buttons.clear();
        AddButtons<UpgradeShopButton>(scene);
        AddButtons<UpgradeCarsButton>(scene);
        AddButtons<UpgradeParkingButton>(scene);
    }
    template <class T>
    void AddButtons(const engine::Scene& scene) {
        for (const auto& root : scene.Roots())
            for (T* upgrade : root->GetComponentsInChildren<T>(true))
                _buttons.push_back(
                    {upgrade,
                     upgrade->GetGameObject().template GetComponentInChildren<engine::Button>(true)});
    }

    /// Starts a tap on the first button whose buy indicator shows.
    bool StartTap() {
        for (const UpgradeButton& b : _buttons) {
            const BNUI_BaseIncrementalButton* upgrade = b.Upgrade.Get();
            const engine::Button* target = b.Target.Get();
            if (upgrade == nullptr || target == nullptr || !target->IsActiveAndEnabled())
                continue;
            const engine::GameObject* indicator = upgrade->buyIndicator.Get();
            if (indicator == nullptr || !indicator->ActiveInHierarchy())
                continue;
            const engine::RectTransform* rect = target->GetComponent<engine::RectTransform>();
            if (rect == nullptr)
                continue;
            _tapAt = rect->WorldRect().Center();
            _tapStep = 3;
            ++_taps;
            return true;
        }
        return false;
    }

    /// The finger, down all the time, rests two frames on each idle customer in turn.
    void Sweep(long long frame) {
        const engine::Camera* camera = engine::Camera::Main();
        if (frame % FramesPerCustomer != 0 || camera == nullptr)
            return;
        for (std::size_t tried = 0; tried < _customers.size(); ++tried) {
            const Crowd* c = _customers[_next++ % _customers.size()].Get();
            if (c == nullptr || !c->IsActiveAndEnabled() || c->State() != CrowdState::Idle)
                continue;
            const engine::Vector3 at =
                camera->WorldToScreenPoint(c->GetTransform().Position() + engine::Vector3{0, 1, 0});
            _game.GetInput().SetPointer(true, {at.x, at.y});
            return;
        }
    }

    engine::Engine& _game;
    Hand _hand;
    const engine::Scene* _scene = nullptr;
    std::vector<engine::Ref<Crowd>> _customers;
    std::vector<UpgradeButton> _buttons;
    std::size_t _next = 0;
    int _tapStep = 0;
    engine::Vector2 _tapAt{};
    int _taps = 0;
};

/// A game on the shipped content, started as the executable starts it, played by a ScriptedPlayer.
class ScriptedGame {
public:
    static constexpr float FrameTime = 1.0f / 60;

    /// Starts a game with this seed on the content folder; the persistent data folder is whatever
    /// engine::Files uses at the moment.
    ScriptedGame(std::uint32_t seed, const std::string& contentRoot) {
        ResetGameStatics();
        engine::EngineOptions options;
        options.Seed = seed;
        _game = std::make_unique<engine::Engine>(options);
        SetUpGame(*_game, contentRoot);
        _game->Start();
        _player.emplace(*_game);
        _total = GameEnvironment::Data.TotalMoney;
        _levels[0] = GameEnvironment::Data.CarsLevel;
        _levels[1] = GameEnvironment::Data.ParkingLevel;
        _levels[2] = GameEnvironment::Data.ShopLevel;
    }
    ~ScriptedGame() {
        _player.reset();
        _game.reset();
        ResetGameStatics();
    }
    ScriptedGame(const ScriptedGame&) = delete;
    ScriptedGame& operator=(const ScriptedGame&) = delete;

    engine::Engine& Game() { return *_game; }
    const PlayRecord& Record() const { return _record; }
    double Now() const { return _game->GetTime().Time; }

    /// Plays whole frames until `seconds` more of game time have passed, or `until` (if given) holds
    /// after a frame.
    template <class Until>
    void PlayFor(double seconds, Until until) {
        const double end = Now() + seconds;
        while (Now() < end) {
            PlayFrame();
            if (until())
                return;
        }
    }
    void PlayFor(double seconds) {
        PlayFor(seconds, [] { return false; });
    }

    /// Lets go of the pointer and steps frames without playing.
    void Idle(double seconds) {
        _game->GetInput().SetPointer(false, _game->GetInput().PointerPosition());
        const double end = Now() + seconds;
        while (Now() < end)
            Step();
    }

    /// Quits as the executable does: the application-quit callbacks (the save) run.
    void Quit() { _game->Quit(); }

private:
    void PlayFrame() {
        _player->BeforeFrame();
        Step();
    }
    void Step() {
        _game->Step(FrameTime);
        Observe();
    }

    /// The money rules and the milestones, after each frame.
    void Observe() {
        const GameData& data = GameEnvironment::Data;
        const double now = Now();
        ++_record.Frames;
        if (_record.MoneyRuleBroken.empty()) {
            if (data.TotalMoney < _total)
                _record.MoneyRuleBroken = "TotalMoney fell from " + std::to_string(_total) + " to " +
                                          std::to_string(data.TotalMoney) + " at " + std::to_string(now) +
                                          " s";
            else if (data.CurrentMoney < 0)
                _record.MoneyRuleBroken = "CurrentMoney is " + std::to_string(data.CurrentMoney) + " at " +
                                          std::to_string(now) + " s";
        }
        if (_record.FirstIncome < 0 && data.TotalMoney > _total)
            _record.FirstIncome = now;
        _total = data.TotalMoney;
        if (_record.OnBoardingEnded < 0 && data.OnBoardingDone)
            _record.OnBoardingEnded = now;
        const int levels[3] = {data.CarsLevel, data.ParkingLevel, data.ShopLevel};
        double* firsts[3] = {&_record.FirstCarsUpgrade, &_record.FirstParkingUpgrade,
                             &_record.FirstShopUpgrade};
        for (int i = 0; i < 3; ++i) {
            if (levels[i] > _levels[i]) {
                _record.Purchases += levels[i] - _levels[i];
                if (*firsts[i] < 0)
                    *firsts[i] = now;
            }
            _levels[i] = levels[i];
        }
        _record.Taps = _player->Taps();
        if (_record.Frames % CheckFrames == 1)
            ObserveScene(now);
    }
    /// The slower looks, a few times a second: the scene, the cars and the panel.
    void ObserveScene(double now) {
        const engine::Scene& scene = _game->Scenes().ActiveScene();
        const int level = LevelNumber(scene.Name());
        if (level > 0) {
            if (_record.LevelEntered.size() <= std::size_t(level))
                _record.LevelEntered.resize(std::size_t(level) + 1, -1);
            if (_record.LevelEntered[std::size_t(level)] < 0)
                _record.LevelEntered[std::size_t(level)] = now;
            _record.HighestLevel = std::max(_record.HighestLevel, level);
        }
        if (_record.FirstCar >= 0 && _record.PanelOpened >= 0)
            return;
        for (const auto& root : scene.Roots()) {
            if (_record.FirstCar < 0)
                for (const CrowdSpawner* spawner : root->GetComponentsInChildren<CrowdSpawner>())
                    if (!spawner->Available())
                        _record.FirstCar = now;
            if (_record.PanelOpened < 0 && root->Name() == "Canvas")
                if (const engine::Transform* area = root->GetTransform().Find("UpgradeArea"))
                    if (const engine::Transform* panel = area->Find("Buttons"))
                        if (panel->GetGameObject().ActiveInHierarchy())
                            _record.PanelOpened = now;
        }
    }

    static constexpr long long CheckFrames = 6;

    std::unique_ptr<engine::Engine> _game;
    std::optional<ScriptedPlayer> _player;
    PlayRecord _record;
    int _total = 0;
    int _levels[3] = {};
};

} // namespace play
