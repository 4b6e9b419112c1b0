// A sample settings record beside GameDataTest; nothing in the game uses it.
#pragma once

class GameSettings {
public:
    bool Bloom = true;

    template <class Visitor>
    void Reflect(Visitor& v) {
        v("Bloom", Bloom);
    }
};
