// The service that loads level scenes: points its feedback's scene-load effect at the level and plays the
// feedback list from its start.
#pragma once

#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/SceneLoadEffect.h"
#include "game/startup/Service.h"

#include <string>

class LevelLoader : public Service<LevelLoader> {
public:
    /// Loads the scene named `levelName` through the feedback list. NullReferenceException when the list
    /// has no scene-load effect.
    void LoadLevel(const std::string& levelName);
    /// True from a LoadLevel until its scene has loaded: while the feedback list plays up to its scene load
    /// and the load waits for the end of the frame. A name the engine refuses ends it too.
    bool IsLoading() const;

    /// The editor fields.
    template <class Visitor>
    void Reflect(Visitor& v) {
        v("LoadingLevelFeedback", LoadingLevelFeedback);
    }

protected:
    void Awake() override;

private:
    engine::Ref<engine::FeedbackPlayer> LoadingLevelFeedback;
    engine::SceneLoadEffect* _loadScene = nullptr;
    /// The engine's count of scene loads at the last LoadLevel; -1 before the first.
    long long _loadsWhenAsked = -1;
};
