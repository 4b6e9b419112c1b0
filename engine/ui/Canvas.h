// The root of a screen-space UI tree. It scales from its reference resolution to the screen: the scale is
// the width ratio and the height ratio blended (in log space) by MatchWidthOrHeight (0: width, 1: height).
// A root canvas places its own object at the screen's centre with that scale, so its elements' world
// positions are screen pixels from the bottom-left corner; its rectangle is the screen divided by the scale.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/serialization/Reflection.h"

namespace engine {

class Canvas : public Component {
public:
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { _referenceResolution = resolution; }
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) { _match = match; }

    /// Screen pixels per canvas unit (1 for an empty screen or a reference size that is not positive).
    float ScaleFactor() const;
    /// The canvas rectangle's size in canvas units.
    Vector2 Size() const;
    /// No canvas above it (a canvas under another one is laid out as an ordinary element).
    bool IsRootCanvas() const;
    /// Places the canvas for the current screen and lays out every element under it.
    void ApplyLayout();

protected:
    void OnEnable() override;
    void OnDisable() override;

public:
    void Reflect(FieldVisitor& v) {
        v("ReferenceResolution", _referenceResolution);
        v("MatchWidthOrHeight", _match);
    }

private:
    Vector2 _referenceResolution{1080, 1920};
    float _match = 0;
};

} // namespace engine
