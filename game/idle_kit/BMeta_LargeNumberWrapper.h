// Short money labels: 12K, 1.5M, 3Qa. Amounts from 10000 on (the int and double forms) are divided by 1000
// until they drop below 1000 and get the suffix of that many divisions, in the culture "en-US"; smaller
// amounts are plain whole numbers in the current culture.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Brennow::Meta {

class BMeta_LargeNumberWrapper {
public:
    BMeta_LargeNumberWrapper() = delete;

    /// Below 10000 (negatives included): plain "F0" in the current culture. Otherwise integer divisions by
    /// 1000 and the suffix, never rounded up: 1999999 gives "1M".
    static std::string WrapToCurrency(std::int32_t value);
    /// Below 10000.0: plain "F0" in the current culture (9999.6 gives "10000"). Otherwise repeated double
    /// divisions by 1000, then "F1" when a fraction is left, else "F0": 10500 gives "10.5K". The divisions
    /// stop at the last suffix, "Tg" (1e48 gives "1000000Tg"); +infinity gives the infinity text and NaN
    /// gives "NaN".
    static std::string WrapToCurrency(double value);
    /// The suffixed form of WrapToCurrency with no plain range: 0.5 gives "0.5", -1500 gives "-1500".
    static std::string WrapToCurrencyCPS(double value);

private:
    /// The suffix after n divisions by 1000.
    static constexpr std::array<std::string_view, 15> mySuffixes{
        "", "K", "M", "B", "T", "Qa", "Qi", "Sx", "Sp", "Oc", "Nod", "Vg", "Ug", "Dg", "Tg"};
};

} // namespace Brennow::Meta
