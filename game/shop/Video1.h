// Stages a short presentation on the A key: the children of the hide set shrink away, Camera takes over the
// view, and the children of the show set grow in. The listed objects themselves are only deactivated and
// activated; the scale tweens act on their direct children.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/VirtualCamera.h"

#include <vector>

class Video1 : public engine::Component {
public:
    /// The editor fields, in declaration order.
    template <class Visitor>
    void Reflect(Visitor& v) {
        v("ToHideWithA", ToHideWithA);
        v("ToShowWithA", ToShowWithA);
        v("Camera", Camera);
    }

protected:
    /// Brings the hide set's children to full size and hides the show set, its children at scale 0.
    void Awake() override;
    /// Starts a run on the frame the A key goes down; runs are not guarded against each other.
    void Update() override;

private:
    /// Plays the sequence to its end; the key press starts it and does not wait for it.
    engine::Task UnlockUpgrade();

    /// Shown before the key press, hidden by it.
    std::vector<engine::Ref<engine::GameObject>> ToHideWithA;
    /// Hidden before the key press, shown by it.
    std::vector<engine::Ref<engine::GameObject>> ToShowWithA;
    /// Takes over the view with CAMERA_PRIORITY.
    engine::Ref<engine::VirtualCamera> Camera;

    static constexpr int CAMERA_PRIORITY = 100;
    static constexpr float SCALE_SECONDS = 0.5f;
};
