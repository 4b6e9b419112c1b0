// The save file's scramble: each UTF-16 code unit XOR the pass-phrase unit at the same position modulo the
// pass phrase's length. Applying it twice gives the text back.
#pragma once

#include <string>
#include <string_view>

namespace Tessal {

class MEncrypt {
public:
    MEncrypt() = default;

    /// Scrambles or unscrambles UTF-16 text; engine::ArgumentException for an empty pass phrase.
    static std::u16string EncryptDecrypt(std::u16string_view toCypher, std::u16string_view passphrase);
    /// The same on UTF-8 texts, counting UTF-16 code units.
    static std::string EncryptDecrypt(std::string_view toCypher, std::string_view passphrase);
};

} // namespace Tessal
