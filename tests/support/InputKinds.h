#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/services/PlatformKind.h"

namespace tako::testing {

// How the runner plays: a phone reads touches, the desktop the mouse. Tests of shipped levels run on both.
struct InputKind {
    const char* name;
    PlatformKind platform;
    bool touchInput;
};

inline auto PhoneAndDesktop() {
    return ::testing::Values(InputKind{"Android", PlatformKind::Android, true},
                             InputKind{"Desktop", PlatformKind::Desktop, false});
}

inline std::string InputKindName(const ::testing::TestParamInfo<InputKind>& kind) { return kind.param.name; }

}  // namespace tako::testing
