// Tests on the game's own content folder: the game's types, the folder's manifest and fresh saved data; the
// data and the list of spawned customers are cleared again at the end. Objects of the active scene are
// found by their path of names.
#pragma once

#include "game/GameTypes.h"
#include "game/crowd/CrowdManager.h"
#include "game/crowd/CrowdSpawner.h"
#include "game/crowd/CrowdSpawnerManager.h"
#include "game/startup/GameEnvironment.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Content.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SceneQuery.h"

#include <string>
#include <string_view>
#include <vector>

class ShippedContentTest : public engine::testing::EngineTest {
protected:
    ShippedContentTest() {
        RegisterGameTypes();
        GameEnvironment::Data = GameData();
        engine::Content::Current().SetRoot(IDLESHOP_CONTENT_DIR);
        engine::Content::Current().LoadManifest();
    }
    ~ShippedContentTest() override {
        GameEnvironment::Data = GameData();
        CrowdManager::_crowdsSpawned.clear();
    }

    /// The object at a slash-separated path from a root of the active scene ("Canvas/MoneyArea/Money").
    engine::GameObject& Find(std::string_view path) { return engine::testing::FindObject(GetEngine(), path); }
    std::string TextOf(std::string_view path) { return Find(path).GetComponent<engine::Text>()->GetText(); }
    /// Loads a level as a new game and switches its spawners on without the wave manager's loop, so that the
    /// test alone starts the visits; returns them.
    std::vector<CrowdSpawner*> SpawnersWithoutWaves(const std::string& level) {
        GetEngine().Scenes().LoadSceneNow(level); // a new game: the wave manager's object starts switched off
        engine::GameObject& spawners = Find("Spawners");
        spawners.GetComponent<CrowdSpawnerManager>()->SetEnabled(false);
        spawners.SetActive(true);
        return spawners.GetComponentsInChildren<CrowdSpawner>();
    }
    /// A press and a release at the centre of the element, a frame each.
    void Tap(std::string_view path) {
        World.HoldPointer(Find(path).GetComponent<engine::RectTransform>()->WorldRect().Center());
        StepFrames(1);
        World.ReleasePointer();
        StepFrames(1);
    }
};
