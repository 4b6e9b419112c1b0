// In the first scene: asks the LevelLoader service for the saved level as soon as the scene starts.
#pragma once

#include "engine/core/Component.h"

class Level0Load : public engine::Component {
protected:
    void Start() override;
};
