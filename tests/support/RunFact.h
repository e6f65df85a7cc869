#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "app/RunnerFacts.h"

namespace tako::test {

// Checks a registered runner fact now, with an empty log; throws std::logic_error for an unknown name.
inline FactResult RunFact(const std::string& fact, const std::vector<std::string>& args) {
    const RunnerFacts::Check* check = RunnerFacts::Find(fact);
    if (check == nullptr) {
        throw std::logic_error("fact not registered: " + fact);
    }
    const std::vector<LogEntry> log;
    return (*check)(args, FactContext{log});
}

}  // namespace tako::test
