// The kit sample's game record: a coin count that nothing reads or writes.
#pragma once

#include <cstdint>

class CurrentGameData {
public:
    std::int32_t CurrentCoins = 0;
};
