#pragma once

// The answer of a template's add of component settings, checked by a test.

#include "Engine/Entities/oIEntityCpntSettings.h"

#include <gtest/gtest.h>

namespace oEntityTestKit
{
// The answer of AddCpntSettings, CreateCpntSettings or AddCpntSettingsCopy
// as the settings kind T; a null answer (the settings were not added, or
// went) fails the test.
template <class T = oIEntityCpntSettings> T* Added(oIEntityCpntSettings* a_pAnswer)
{
    EXPECT_NE(a_pAnswer, nullptr) << "the component settings were not added";
    return static_cast<T*>(a_pAnswer);
}
} // namespace oEntityTestKit
