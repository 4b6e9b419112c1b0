#include "game/shop/Video1.h"

#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Tweens;

namespace {

using ObjectList = std::vector<Ref<GameObject>>;

/// The listed object at `index`; a missing or destroyed one is an error that names the field.
GameObject& Listed(const ObjectList& list, std::size_t index, std::string_view field) {
    GameObject* object = list[index].Get();
    if (object == nullptr)
        throw engine::NullReferenceException(std::string(field) + "[" + std::to_string(index) +
                                             "] is missing or destroyed");
    return *object;
}

/// Calls `apply` on every direct child of every listed object, in list order, then sibling order.
template <class F>
void ForEachChild(const ObjectList& list, std::string_view field, F&& apply) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Transform& parent = Listed(list, i, field).GetTransform();
        for (int c = 0; c < parent.ChildCount(); ++c)
            apply(parent.GetChild(c));
    }
}

void SetAllActive(const ObjectList& list, std::string_view field, bool active) {
    for (std::size_t i = 0; i < list.size(); ++i)
        Listed(list, i, field).SetActive(active);
}

} // namespace

void Video1::Awake() {
    // Zero-second tweens: the scales are set when the tweens first run, after this frame's updates.
    ForEachChild(ToHideWithA, "ToHideWithA", [](Transform& child) { Tweens::Scale(child, 1.0f, 0.0f); });
    SetAllActive(ToShowWithA, "ToShowWithA", false);
    ForEachChild(ToShowWithA, "ToShowWithA", [](Transform& child) { Tweens::Scale(child, 0.0f, 0.0f); });
}

void Video1::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::A))
        UnlockUpgrade();
}

engine::Task Video1::UnlockUpgrade() {
    // The run plays to its end even if this component is destroyed meanwhile: its fields stay readable.
    // A sequence whose targets are all destroyed (the scene unloaded) ends the run at its wait.
    const std::shared_ptr<Video1> self = KeepAlive(this);

    const engine::Sequence hide = Tweens::Sequence();
    ForEachChild(self->ToHideWithA, "ToHideWithA", [&](Transform& child) {
        hide.Insert(0, Tweens::Scale(child, 0.0f, SCALE_SECONDS).SetEase(engine::Ease::InBack));
    });
    co_await hide.WaitForCompletion();

    if (!self->Camera)
        throw engine::NullReferenceException("Camera is missing or destroyed");
    self->Camera->SetPriority(CAMERA_PRIORITY);
    SetAllActive(self->ToHideWithA, "ToHideWithA", false);
    SetAllActive(self->ToShowWithA, "ToShowWithA", true);

    const engine::Sequence show = Tweens::Sequence();
    ForEachChild(self->ToShowWithA, "ToShowWithA", [&](Transform& child) {
        show.Insert(0, Tweens::Scale(child, 1.0f, SCALE_SECONDS).SetEase(engine::Ease::OutBack));
    });
    co_await show.WaitForCompletion();
}
