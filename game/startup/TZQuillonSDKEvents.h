// Bridge to the publisher's analytics SDK: starts it when created, loads the saved level when it reports
// ready, and sends level notices for the level events of LevelEnvironment.
#pragma once

#include "engine/core/Component.h"

class TZQuillonSDKEvents : public engine::Component {
public:
    /// The SDK's ready listener: asks the LevelLoader service for GameData::CurrentScene.
    void OnQuillonReady();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void LevelStarted();
    void LevelEnded();
    void LevelFailed();
};
