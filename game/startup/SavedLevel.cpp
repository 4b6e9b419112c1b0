#include "game/startup/SavedLevel.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/startup/GameEnvironment.h"

#include <charconv>
#include <string_view>

namespace {

constexpr std::string_view LevelPrefix = "Level ";

// N for a scene named "Level N" as the shop upgrade names them ("Level " and N in plain decimal), else 0.
int LevelNumber(std::string_view name) {
    if (!name.starts_with(LevelPrefix))
        return 0;
    const std::string_view digits = name.substr(LevelPrefix.size());
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || number < 1 ||
        digits != std::to_string(number))
        return 0;
    return number;
}

} // namespace

std::string SavedLevel() {
    // A scene named on the command line is played instead; the record keeps its own.
    if (!GameEnvironment::SceneToPlay.empty())
        return GameEnvironment::SceneToPlay;
    GameData& data = GameEnvironment::Data;
    const engine::SceneManager& scenes = engine::Engine::Current().Scenes();
    // The first scene only asks for this one, so it never counts as the saved level; a scene that is no
    // level (the kit sample) would start at every launch with no way back.
    const bool firstScene = !scenes.Manifest().empty() && data.CurrentScene == scenes.Manifest().front();
    if (scenes.HasScene(data.CurrentScene) && !firstScene && LevelNumber(data.CurrentScene) > 0)
        return data.CurrentScene;

    int highest = 0;
    for (const std::string& name : scenes.Manifest())
        if (const int number = LevelNumber(name);
            number > highest && number <= data.ShopLevel && scenes.HasScene(name))
            highest = number;
    const std::string level = std::string(LevelPrefix) + std::to_string(highest > 0 ? highest : 1);

    engine::Log::Warning(
        (data.CurrentScene.empty()
             ? std::string("The saved game names no scene")
             : "The saved scene " + engine::Log::Quoted(data.CurrentScene) + " is not a level of the game") +
        "; starting " + engine::Log::Quoted(level) + " for shop level " + std::to_string(data.ShopLevel));
    data.CurrentScene = level;
    return level;
}
