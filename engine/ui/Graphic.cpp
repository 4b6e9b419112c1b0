/*
 * Looks up a graphic's rectangle and its group fade afresh on each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
    return GetGameObject().GetComponent<RectTransform>();
}

float Graphic::GroupAlpha() const {
    // Enabled groups of 0.5 and 0.4 on the way up give 0.2; none leaves 1.
    float alpha = 1;
    for (const GameObject* o = &GetGameObject(); o != nullptr; o = o->ParentObject())
        for (const CanvasGroup* group : o->GetComponents<CanvasGroup>())
            if (group->Enabled())
                alpha *= group->Alpha();
    return alpha;
}

} // namespace engine
