#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tako::Ostrel::SceneManagement {

// Get of a key that a table does not hold.
class KeyNotFoundError : public std::out_of_range {
public:
    explicit KeyNotFoundError(std::string_view key)
        : std::out_of_range("The given key \"" + std::string(key) + "\" was not present in the table."), _key(key) {}

    const std::string& Key() const { return _key; }

private:
    std::string _key;
};

}  // namespace tako::Ostrel::SceneManagement
