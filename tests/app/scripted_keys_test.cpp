// --press in the headless runner: the key reads as going down in the frame it names and up in the next one.
#include "app/App.h"
#include "app/Options.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using engine::Input;
using engine::KeyCode;

// Notes, by its own frame count (its first update is the run's frame 0), when A and 7 go down and up.
class KeyRecorder : public engine::Component {
public:
    // Static because the component is created inside the scene builder, out of the test's reach,
    // and the lists are read after app::Run has returned. They outlive a run, so a test must clear
    // those it checks before starting.
    static inline std::vector<long long> ADown, AUp, SevenDown, Held;

protected:
    void Update() override {
        if (Input::GetKeyDown(KeyCode::A))
            ADown.push_back(_frame);
        if (Input::GetKeyUp(KeyCode::A))
            AUp.push_back(_frame);
        if (Input::GetKeyDown(KeyCode::Alpha7))
            SevenDown.push_back(_frame);
        if (Input::GetKey(KeyCode::A))
            Held.push_back(_frame);
        // Counted up after the checks, so that the four lists use the same number for one frame.
        ++_frame;
    }

private:
    long long _frame = 0;
};

TEST(ScriptedKeysTest, APressGoesDownInItsFrameAndUpInTheNext) {
    KeyRecorder::ADown.clear();
    KeyRecorder::AUp.clear();
    KeyRecorder::SevenDown.clear();
    KeyRecorder::Held.clear();
    app::Options options;
    options.Headless = true;
    options.Frames = 8;
    // Two presses of one key with another key's press at frame 0 between them, so the list is not
    // in frame order. Eight frames leave room for the last release, at frame 6.
    options.Presses = {{'a', 2}, {'7', 0}, {'a', 5}};
    const int exitCode = app::Run(options, [](engine::Engine& engine) {
        engine.Scenes().RegisterBuilder(
            "Keys", [] { engine::GameObject::Create("Recorder").AddComponent<KeyRecorder>(); });
        engine.Scenes().SetManifest({"Keys"});
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(KeyRecorder::ADown, (std::vector<long long>{2, 5}));
    EXPECT_EQ(KeyRecorder::AUp, (std::vector<long long>{3, 6}));
    // GetKey is true just in the frame of the press: by the frame that reports the release, the
    // key no longer counts as held.
    EXPECT_EQ(KeyRecorder::Held, (std::vector<long long>{2, 5}));
    EXPECT_EQ(KeyRecorder::SevenDown, (std::vector<long long>{0}));
}

TEST(ScriptedKeysTest, APressAtTheLastFrameAnIntHoldsIsNeverReached) {
    KeyRecorder::ADown.clear();
    app::Options options;
    options.Headless = true;
    options.Frames = 3;
    // Set directly in the options, past the limit that the command line enforces. No later frame
    // number exists for the release, and the three-frame run must end normally without getting
    // near the press.
    options.Presses = {{'a', std::numeric_limits<long long>::max()}};
    const int exitCode = app::Run(options, [](engine::Engine& engine) {
        engine.Scenes().RegisterBuilder(
            "Keys", [] { engine::GameObject::Create("Recorder").AddComponent<KeyRecorder>(); });
        engine.Scenes().SetManifest({"Keys"});
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(KeyRecorder::ADown.empty());
}

} // namespace
