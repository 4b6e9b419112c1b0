/*
 * Each method that shows a text writes it into a floating-text effect and then plays the feedback
 * player holding that effect, so the text has to be set before Play. Awake caches both effects
 * through Init; small texts use the cached pointer after a check, while SpawnBigText looks its
 * effect up on each call. A missing player, anchor or camera throws NullReferenceException before
 * any text or position is changed.
 */
#include "game/floating_text/InteractivityManager.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"

using engine::FeedbackPlayer;
using engine::FloatingTextEffect;
using engine::Vector3;

namespace {

FeedbackPlayer& PlayerOf(const engine::Ref<FeedbackPlayer>& player, const char* field) {
    if (!player)
        throw engine::NullReferenceException(std::string(field) + " is not set");
    return *player;
}

engine::Camera& MainCamera() {
    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr)
        throw engine::NullReferenceException("there is no main camera");
    return *camera;
}

engine::Transform& Anchor(const engine::Ref<engine::Transform>& anchor) {
    if (!anchor)
        throw engine::NullReferenceException("BigTextPos is not set");
    return *anchor;
}

FloatingTextEffect& FloatingTextOf(FeedbackPlayer& player, const char* field) {
    FloatingTextEffect* effect = player.GetEffect<FloatingTextEffect>();
    if (effect == nullptr)
        throw engine::NullReferenceException(std::string(field) + " has no floating-text effect");
    return *effect;
}

} // namespace

void InteractivityManager::Awake() {
    im = this;
    // Throws when either player is unset; im is assigned by then, but imui is not yet looked up.
    Init();
    imui = GetComponent<InteractivityManager_UI>();
}

void InteractivityManager::Init() {
    // A player without a floating-text effect is accepted here and leaves a null pointer; just an
    // unset player throws.
    Small_FloatingText = PlayerOf(FB_SmallText, "FB_SmallText").GetEffect<FloatingTextEffect>();
    Big_FloatingText = PlayerOf(FB_BigText, "FB_BigText").GetEffect<FloatingTextEffect>();
}

FloatingTextEffect& InteractivityManager::SmallText() const {
    FeedbackPlayer& player = PlayerOf(FB_SmallText, "FB_SmallText");
    // The cached effect belongs to the player's list: use it only while the list still holds it.
    if (!player.Holds(Small_FloatingText))
        throw engine::NullReferenceException("FB_SmallText has no floating-text effect");
    return *Small_FloatingText;
}

void InteractivityManager::Play_IMSmallText(Vector3 SpawnPos, std::string Text) {
    SmallText().Text = std::move(Text);
    // Needs no check of its own: SmallText has already thrown if the player is unset.
    FB_SmallText->Play(SpawnPos, 1);
}

void InteractivityManager::Play_IMBigText(bool randomText, std::string Message) {
    if (randomText) {
        // The optional keeps an empty list apart from a picked empty string, which is still
        // played.
        std::optional<std::string> picked = PickRandomText();
        if (!picked)
            return; // an empty list shows nothing
        Message = std::move(*picked);
    }
    engine::Camera& camera = MainCamera();
    const Vector3 p = camera.ScreenToWorldPoint(Anchor(BigTextPos).Position());
    const float z = camera.GetTransform().Position().z;
    SmallText().Text = std::move(Message);
    FB_SmallText->Play(Vector3{p.x, p.y, z}, 1);
}

std::string InteractivityManager::GetRandomText() {
    return PickRandomText().value_or(std::string());
}

std::optional<std::string> InteractivityManager::PickRandomText() const {
    if (RandomTexts.empty()) {
        engine::Log::Error("InteractivityManager on '" + Name() +
                           "': RandomTexts is empty; no random text is shown");
        return std::nullopt;
    }
    // The upper bound is exclusive: four texts give an index from 0 to 3.
    const int index = engine::Random::Range(0, static_cast<int>(RandomTexts.size()));
    return RandomTexts[static_cast<std::size_t>(index)];
}

void InteractivityManager::SpawnBigText(bool /*useRandom*/, std::string Text, Vector3 SpawnPos) {
    FeedbackPlayer& player = PlayerOf(FB_BigText, "FB_BigText");
    FloatingTextEffect& effect = FloatingTextOf(player, "FB_BigText");
    // Set on every call, so a changed BigTextPos takes effect with the next text.
    effect.Target = BigTextPos;
    effect.Text = std::move(Text);
    player.Play(SpawnPos, 1);
}

Vector3 InteractivityManager::SetSpawPos() {
    engine::Camera& camera = MainCamera();
    // The width is halved as an integer before the cast: 1081 pixels give 540.
    const Vector3 p = camera.ScreenToWorldPoint(Vector3{static_cast<float>(engine::Screen::Width() / 2),
                                                        static_cast<float>(engine::Screen::Height()), 0});
    // With the camera at z = -10 the anchor goes to z = 10, while the returned point keeps the z
    // that the conversion gave it.
    Anchor(BigTextPos).SetPosition(Vector3{p.x, p.y, -camera.GetTransform().Position().z});
    return p;
}
