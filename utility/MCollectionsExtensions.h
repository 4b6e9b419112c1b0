// Extension operations on dictionaries, lists, arrays, queues and grouped sequences.
#pragma once

#include "engine/core/Exceptions.h"
#include "utility/OrderedDictionary.h"

#include <concepts>
#include <cstdint>
#include <iterator>
#include <queue>
#include <ranges>
#include <sstream>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tessal {

namespace detail {

template <class Key>
std::string DescribeKey(const Key& key) {
    if constexpr (requires(std::ostream & out) { out << key; }) {
        std::ostringstream text;
        text << key;
        return text.str();
    } else {
        return "(key)";
    }
}

template <class Key>
[[noreturn]] void ThrowDuplicateKey(const Key& key) {
    throw engine::ArgumentException("An item with the same key has already been added. Key: " +
                                    DescribeKey(key));
}

} // namespace detail

/// A map with unique keys: OrderedDictionary, std::unordered_map, std::map and the like.
template <class M>
concept Dictionary = requires(M& m, const typename M::key_type& k, const typename M::mapped_type& v) {
    m.try_emplace(k, v);
    m.insert_or_assign(k, v);
};

/// Stateless helpers whose first argument is the collection they extend. Collections passed by reference
/// are always present; the operations that accept an absent collection take a pointer.
struct MCollectionsExtensions {
    MCollectionsExtensions() = delete;

    /// Adds the pair and gives true when `key` is absent; gives false and changes nothing when present.
    template <Dictionary M, class K, class V>
    static bool AddIfNotExists(M& dict, K&& key, V&& value) {
        return dict.try_emplace(std::forward<K>(key), std::forward<V>(value)).second;
    }

    /// Replaces the value of a present `key` in place; adds the pair for an absent one.
    template <Dictionary M, class K, class V>
    static void AddOrReplace(M& dict, K&& key, V&& value) {
        dict.insert_or_assign(std::forward<K>(key), std::forward<V>(value));
    }

    /// Adds every pair in order. A key already present (in `dict` or earlier in the list) raises
    /// engine::ArgumentException at that pair; the pairs before it stay added.
    template <Dictionary M, std::ranges::input_range R>
    static void AddRange(M& dict, R&& kvpList) {
        for (auto&& [key, value] : kvpList)
            if (!dict.try_emplace(key, value).second)
                detail::ThrowDuplicateKey(key);
    }

    /// Removes and gives the front element; the default value of T when the queue is absent, empty, or the
    /// removal fails in any way.
    template <class T, class C>
    static T DequeueOrNull(std::queue<T, C>* q) {
        try {
            if (q != nullptr && !q->empty()) {
                T front = std::move(q->front());
                q->pop();
                return front;
            }
        } catch (...) {
        }
        return T{};
    }
    template <class T, class C>
    static T DequeueOrNull(std::queue<T, C>& q) {
        return DequeueOrNull(&q);
    }

    /// True when `data` (an array, list or dictionary) is absent or holds nothing.
    template <class C>
    static bool IsNullOrEmpty(const C* data) {
        return data == nullptr || std::ranges::empty(*data);
    }

    /// The first element for each key of `predicate`, in first-seen order. The key function runs once per
    /// element and once more for each element kept; a second call that gives a key already kept raises
    /// engine::ArgumentException.
    template <std::ranges::input_range R, class F>
    requires std::convertible_to<std::invoke_result_t<F&, std::ranges::range_reference_t<R>>, std::int32_t>
    static std::vector<std::ranges::range_value_t<R>> RemoveDuplicates(R&& list, F predicate) {
        std::vector<std::ranges::range_value_t<R>> kept;
        std::unordered_map<std::int32_t, std::size_t> seen;
        for (auto&& item : list) {
            if (seen.contains(static_cast<std::int32_t>(predicate(item))))
                continue;
            const auto key = static_cast<std::int32_t>(predicate(item));
            if (!seen.try_emplace(key, kept.size()).second)
                detail::ThrowDuplicateKey(key);
            kept.push_back(item);
        }
        return kept;
    }

    /// One entry per grouping (a pair of a key and a sequence of values): the key and a new list of the
    /// values in order. The dictionary iterates in the order of the groupings. Two groupings with the same
    /// key raise engine::ArgumentException.
    template <std::ranges::input_range R>
    static auto ToDictionary(R&& groupings) {
        using Grouping = std::ranges::range_value_t<R>;
        using Key = std::remove_cvref_t<decltype(std::declval<Grouping&>().first)>;
        using Values = std::remove_cvref_t<decltype(std::declval<Grouping&>().second)>;
        using Value = std::ranges::range_value_t<Values>;
        OrderedDictionary<Key, std::vector<Value>> result;
        for (auto&& grouping : groupings) {
            std::vector<Value> values(std::ranges::begin(grouping.second), std::ranges::end(grouping.second));
            if (!result.try_emplace(grouping.first, std::move(values)).second)
                detail::ThrowDuplicateKey(grouping.first);
        }
        return result;
    }
};

} // namespace Tessal
