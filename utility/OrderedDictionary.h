// A map with unique keys that iterates in the order the keys were first added.
#pragma once

#include "engine/core/Exceptions.h"

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tessal {

/// The entries sit in a vector in insertion order; a hash index finds a key's place. Replacing a value keeps
/// its key's place. There is no removal, so the order is always that of insertion.
template <class Key, class Value, class Hash = std::hash<Key>, class KeyEqual = std::equal_to<Key>>
class OrderedDictionary {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<const Key, Value>;
    using size_type = std::size_t;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    size_type size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    bool contains(const Key& key) const { return _index.contains(key); }
    size_type count(const Key& key) const { return _index.count(key); }
    iterator find(const Key& key) {
        const auto at = _index.find(key);
        return at == _index.end() ? end() : begin() + static_cast<std::ptrdiff_t>(at->second);
    }
    const_iterator find(const Key& key) const {
        const auto at = _index.find(key);
        return at == _index.end() ? end() : begin() + static_cast<std::ptrdiff_t>(at->second);
    }
    /// The value of a present key; an absent one raises engine::KeyNotFoundException.
    Value& at(const Key& key) { return _entries[IndexOf(key)].second; }
    const Value& at(const Key& key) const { return _entries[IndexOf(key)].second; }
    /// The value of `key`, added with a default value at the end when absent.
    Value& operator[](const Key& key) { return try_emplace(key).first->second; }

    /// Adds the pair at the end when `key` is absent (the arguments are not used otherwise).
    template <class K, class... A>
    std::pair<iterator, bool> try_emplace(K&& key, A&&... args) {
        if (const auto at = _index.find(key); at != _index.end())
            return {begin() + static_cast<std::ptrdiff_t>(at->second), false};
        _entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<K>(key)),
                              std::forward_as_tuple(std::forward<A>(args)...));
        try {
            _index.emplace(_entries.back().first, _entries.size() - 1);
        } catch (...) {
            _entries.pop_back();
            throw;
        }
        return {end() - 1, true};
    }
    /// Replaces the value of a present `key` in its place, or adds the pair at the end.
    template <class K, class V>
    std::pair<iterator, bool> insert_or_assign(K&& key, V&& value) {
        if (const auto at = _index.find(key); at != _index.end()) {
            auto entry = begin() + static_cast<std::ptrdiff_t>(at->second);
            entry->second = std::forward<V>(value);
            return {entry, false};
        }
        return try_emplace(std::forward<K>(key), std::forward<V>(value));
    }

private:
    std::size_t IndexOf(const Key& key) const {
        const auto at = _index.find(key);
        if (at == _index.end())
            throw engine::KeyNotFoundException("The given key was not present in the dictionary.");
        return at->second;
    }

    std::vector<value_type> _entries;
    std::unordered_map<Key, std::size_t, Hash, KeyEqual> _index;
};

} // namespace Tessal
