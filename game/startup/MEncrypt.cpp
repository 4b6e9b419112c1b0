/*
 * Scrambles and unscrambles text with a repeating XOR; the UTF-8 overload converts to UTF-16,
 * calls the other overload and converts back.
 */
#include "game/startup/MEncrypt.h"

#include "engine/core/Exceptions.h"
#include "engine/text/Utf.h"

namespace Tessal {

std::u16string MEncrypt::EncryptDecrypt(std::u16string_view toCypher, std::u16string_view passphrase) {
    // An empty phrase would make the modulo below divide by zero.
    if (passphrase.empty())
        throw engine::ArgumentException("The pass phrase of the scramble must not be empty");
    std::u16string buffer(toCypher);
    // With phrase "ab", the third unit meets 'a' again: 'c' (0x63) ^ 0x61 gives 0x02, and 0x02 ^
    // 0x61 gives 'c' back.
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<char16_t>(buffer[i] ^ passphrase[i % passphrase.size()]);
    return buffer;
}

std::string MEncrypt::EncryptDecrypt(std::string_view toCypher, std::string_view passphrase) {
    return engine::ToUtf8(EncryptDecrypt(engine::ToUtf16(toCypher), engine::ToUtf16(passphrase)));
}

} // namespace Tessal
