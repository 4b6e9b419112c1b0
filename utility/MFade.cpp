/*
 * Builds routines that fade a target's alpha, with one shared state machine for every kind of
 * target. Each public factory picks an access type, which supplies the static read and write
 * functions, and MakeFade wraps it in a FadeRoutine. MoveNext then reads the start alpha once,
 * writes an eased value per step and ends with the exact end value. The target is looked up again
 * on each step, so it may disappear while the fade is running.
 */
#include "utility/MFade.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

#include <algorithm>

namespace Tessal {

namespace {

// How a fade reads and writes one kind of target. `end` carries the end colour (only its alpha for
// targets that have no colour).
struct SpriteAccess {
    using Target = engine::SpriteRenderer;
    static float Read(Target& t) { return t.GetMaterial().GetColor().a; }
    static void WriteEased(Target& t, engine::Color end, float alpha) {
        t.GetMaterial().SetColor({end.r, end.g, end.b, alpha});
    }
    static void WriteFinal(Target& t, engine::Color end) { t.GetMaterial().SetColor(end); }
};

// Targets with their own colour: images, canvas texts, world texts.
template <class T>
struct ColorAccess {
    using Target = T;
    static float Read(Target& t) { return t.GetColor().a; }
    static void WriteEased(Target& t, engine::Color end, float alpha) {
        t.SetColor({end.r, end.g, end.b, alpha});
    }
    static void WriteFinal(Target& t, engine::Color end) { t.SetColor(end); }
};

// A canvas group has no colour, so only the alpha of `end` is used and the factory fills the other
// channels with zeros.
struct CanvasGroupAccess {
    using Target = engine::CanvasGroup;
    static float Read(Target& t) { return t.Alpha(); }
    static void WriteEased(Target& t, engine::Color /*end*/, float alpha) { t.SetAlpha(alpha); }
    static void WriteFinal(Target& t, engine::Color end) { t.SetAlpha(end.a); }
};

// `Access` is resolved at compile time and needs a Target type plus Read, WriteEased and
// WriteFinal. Steps go from NotStarted through Waiting to Finished and never back, so an instance
// serves for one fade.
template <class Access>
class FadeRoutine final : public engine::IRoutine {
public:
    using Target = typename Access::Target;

    FadeRoutine(Target* target, float duration, engine::Color end, bool unscaled)
        : _target(target), _duration(duration), _end(end), _unscaled(unscaled) {}

    bool MoveNext() override {
        switch (_step) {
        case Step::NotStarted: {
            Target* target = _target.Get();
            if (target == nullptr)
                return Finish();
            // Read on the first step rather than in the constructor, so changes made to the target
            // between creating and starting the fade are respected.
            _startAlpha = Access::Read(*target);
            _progress = 0;
            _step = Step::Waiting;
            return Eased(*target);
        }
        case Step::Waiting: {
            Target* target = _target.Get();
            // Tested before easing, so the exact end value gets a step of its own. Progress
            // becomes NaN when both the delta and the duration are 0; `_progress >= 1` would be
            // false for it and the fade would go on.
            if (!(_progress < 1)) { // NaN counts as done
                if (target != nullptr)
                    Access::WriteFinal(*target, _end);
                return Finish();
            }
            if (target == nullptr)
                return Finish();
            return Eased(*target);
        }
        case Step::Finished:
            break;
        }
        return false;
    }
    engine::YieldValue Current() const override { return std::monostate{}; }
    void Reset() override { throw engine::NotSupportedException(); }

private:
    enum class Step { NotStarted, Waiting, Finished };

    bool Eased(Target& target) {
        const float u = std::clamp(_progress, 0.0f, 1.0f);
        // Smooth-step: u = 0.25 gives 0.1875 - 0.03125 = 0.15625. Fading from alpha 1 to 0, that
        // step writes 0.84375.
        const float s = 3.0f * u * u - 2.0f * u * u * u;
        const float alpha = _end.a * s + _startAlpha * (1.0f - s);
        Access::WriteEased(target, _end, alpha);
        const float delta = _unscaled ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
        // Advanced after the write, so the first step writes the start alpha at progress 0. With a
        // duration of 0.5, a delta of 0.1 adds 0.2 per step.
        _progress += delta / _duration;
        return true;
    }
    bool Finish() {
        _step = Step::Finished;
        return false;
    }

    // Get gives null once the target is destroyed, which a raw pointer could not show.
    engine::Ref<Target> _target;
    float _duration;
    engine::Color _end;
    bool _unscaled;
    float _startAlpha = 0;
    float _progress = 0;
    Step _step = Step::NotStarted;
};

template <class Access>
std::shared_ptr<engine::IRoutine> MakeFade(typename Access::Target* target, float duration, engine::Color end,
                                           bool unscaled) {
    return std::make_shared<FadeRoutine<Access>>(target, duration, end, unscaled);
}

} // namespace

std::shared_ptr<engine::IRoutine> MFade::FadeImage(engine::Image* target, float duration, engine::Color color,
                                                   bool unscaled) {
    return MakeFade<ColorAccess<engine::Image>>(target, duration, color, unscaled);
}

std::shared_ptr<engine::IRoutine> MFade::FadeUIText(engine::Text* target, float duration, engine::Color color,
                                                    bool unscaled) {
    return MakeFade<ColorAccess<engine::Text>>(target, duration, color, unscaled);
}

std::shared_ptr<engine::IRoutine> MFade::FadeWorldText(engine::WorldText* target, float duration,
                                                       engine::Color color, bool unscaled) {
    return MakeFade<ColorAccess<engine::WorldText>>(target, duration, color, unscaled);
}

std::shared_ptr<engine::IRoutine> MFade::FadeSprite(engine::SpriteRenderer* target, float duration,
                                                    engine::Color color, bool unscaled) {
    return MakeFade<SpriteAccess>(target, duration, color, unscaled);
}

std::shared_ptr<engine::IRoutine> MFade::FadeCanvasGroup(engine::CanvasGroup* target, float duration,
                                                         float targetAlpha, bool unscaled) {
    // The target alpha travels in the colour's alpha channel so that this fade can share
    // FadeRoutine with the coloured targets.
    return MakeFade<CanvasGroupAccess>(target, duration, engine::Color{0, 0, 0, targetAlpha}, unscaled);
}

} // namespace Tessal
