#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/math/Vec3.h"
#include "save/KeyNotFoundError.h"

namespace tako::Ostrel::SceneManagement {

// A saved key/value table: two parallel lists, entry i is (_keys[i], _values[i]). Keys are unique and
// compared as exact byte strings by a linear search. Entries keep their insertion order; Set keeps an
// entry's position; Remove closes the gap.
template <class T>
class CustomSerializableDictionary {
public:
    using ValueType = T;

    // Appends the entry; does nothing if the key is present.
    void Add(const std::string& key, T value) {
        if (IndexOf(key) >= 0) return;
        _keys.push_back(key);
        _values.push_back(std::move(value));
    }

    // Replaces the value of a present key in place, else appends.
    void Set(const std::string& key, T value) {
        if (const int index = IndexOf(key); index >= 0)
            _values[static_cast<std::size_t>(index)] = std::move(value);
        else
            Add(key, std::move(value));
    }

    // Throws KeyNotFoundError for a missing key.
    T Get(std::string_view key) const {
        const int index = IndexOf(key);
        if (index < 0) throw KeyNotFoundError(key);
        return _values[static_cast<std::size_t>(index)];
    }

    void Remove(std::string_view key) {
        const int index = IndexOf(key);
        if (index < 0) return;
        _keys.erase(_keys.begin() + index);
        _values.erase(_values.begin() + index);
    }

    bool ContainsKey(std::string_view key) const { return IndexOf(key) >= 0; }
    int Count() const { return static_cast<int>(_keys.size()); }

    void Clear() {
        _keys.clear();
        _values.clear();
    }

    const std::vector<std::string>& GetKeys() const { return _keys; }
    const std::vector<T>& GetValues() const { return _values; }

    // Replaces the whole table (readers of saved files). Throws std::invalid_argument when the lists differ
    // in length or a key repeats; the table is then unchanged.
    void Assign(std::vector<std::string> keys, std::vector<T> values) {
        if (keys.size() != values.size()) throw std::invalid_argument("keys and values differ in number");
        std::unordered_set<std::string_view> seen;
        seen.reserve(keys.size());
        for (const std::string& key : keys)
            if (!seen.insert(key).second) throw std::invalid_argument("key \"" + key + "\" appears twice");
        _keys = std::move(keys);
        _values = std::move(values);
    }

private:
    int IndexOf(std::string_view key) const {
        const auto found = std::find(_keys.begin(), _keys.end(), key);
        return found == _keys.end() ? -1 : static_cast<int>(found - _keys.begin());
    }

    std::vector<std::string> _keys;
    std::vector<T> _values;
};

class CustomSerializableIntDictionary : public CustomSerializableDictionary<std::int32_t> {};
class CustomSerializableFloatDictionary : public CustomSerializableDictionary<float> {};
class CustomSerializableBoolDictionary : public CustomSerializableDictionary<bool> {};
class CustomSerializableStringDictionary : public CustomSerializableDictionary<std::string> {};
class CustomSerializableVector3Dictionary : public CustomSerializableDictionary<Vec3> {};

}  // namespace tako::Ostrel::SceneManagement
