/*
 * Binds the UI's classes to the names that content uses for them. The strings stand apart from the
 * C++ identifiers, so renaming a class must leave its string alone.
 */
#include "engine/ui/UiTypes.h"

#include "engine/serialization/AssetTypes.h"
#include "engine/serialization/ComponentTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

namespace engine {

void RegisterUiTypes() {
    // A font is an asset that texts hold through an AssetRef, so it goes to the asset registry,
    // not the component one.
    AssetTypes::Register<Font>("Font");
    ComponentTypes::Register<Canvas>("Canvas");
    ComponentTypes::Register<RectTransform>("RectTransform");
    ComponentTypes::Register<Image>("Image");
    ComponentTypes::Register<Text>("Text");
    ComponentTypes::Register<WorldText>("WorldText");
    ComponentTypes::Register<Button>("Button");
    ComponentTypes::Register<CanvasGroup>("CanvasGroup");
}

} // namespace engine
