// dynamic_cast for component look-ups, with the answer remembered per dynamic type. A failed
// dynamic_cast walks the class hierarchy and compares type names as strings; the look-ups by type
// (GetComponent, the UI's layout and hit tests) fail on most components they meet, every frame. Here a
// component whose type is known not to be a T costs a small table look-up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {
namespace detail {

/// What is known of each dynamic type met so far: a T or not. A full table stops learning and the rest
/// falls back to plain dynamic_cast.
template <class T, class From>
class CastMemo {
public:
    enum class Answer : std::uint8_t { Unknown, Yes, No };

    static Answer Find(const std::type_info* type) {
        for (std::size_t i = Start(type), n = 0; n < Slots; i = (i + 1) % Slots, ++n) {
            if (_keys[i] == type)
                return _answers[i];
            if (_keys[i] == nullptr)
                return Answer::Unknown;
        }
        return Answer::Unknown;
    }
    static void Remember(const std::type_info* type, bool yes) {
        if (_count >= Slots * 3 / 4)
            return;
        std::size_t i = Start(type);
        while (_keys[i] != nullptr && _keys[i] != type)
            i = (i + 1) % Slots;
        if (_keys[i] == nullptr)
            ++_count;
        _keys[i] = type;
        _answers[i] = yes ? Answer::Yes : Answer::No;
    }

private:
    static constexpr std::size_t Slots = 128;
    static std::size_t Start(const std::type_info* type) {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) >> 3) * 0x9E3779B1u) % Slots;
    }
    static inline std::array<const std::type_info*, Slots> _keys{};
    static inline std::array<Answer, Slots> _answers{};
    static inline std::size_t _count = 0;
};

} // namespace detail

/// dynamic_cast<T*>(component), remembering per dynamic type whether it is a T.
template <class T, class From>
T* ComponentCast(From* component) {
    static_assert(std::is_polymorphic_v<From>);
    if (component == nullptr)
        return nullptr;
    using Memo = detail::CastMemo<std::remove_cv_t<T>, std::remove_cv_t<From>>;
    const std::type_info* type = &typeid(*component);
    switch (Memo::Find(type)) {
    case Memo::Answer::No:
        return nullptr;
    case Memo::Answer::Yes:
        return dynamic_cast<T*>(component);
    case Memo::Answer::Unknown:
        break;
    }
    T* cast = dynamic_cast<T*>(component);
    Memo::Remember(type, cast != nullptr);
    return cast;
}

} // namespace engine
