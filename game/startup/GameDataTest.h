// A sample record of the save-file store's tests; nothing in the game uses it.
#pragma once

class GameDataTest {
public:
    int Money = 0;
    int Damage = 5;
    int MoneyPerSecond = 0;

    template <class Visitor>
    void Reflect(Visitor& v) {
        v("Money", Money);
        v("Damage", Damage);
        v("MoneyPerSecond", MoneyPerSecond);
    }
};
