// Helpers every test executable may share: engine texts as standard strings,
// so that GoogleTest compares and prints them, and vectors compared per
// component. Shared here rather than copied into each test file, where two
// copies would clash once files are compiled together (unity builds).
#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oSStringRef.h"

#include <gtest/gtest.h>

#include <string>

// Narrow engine text (a string or a reference to one) as a std::string.
inline std::string Text(oSStringRef a_s)
{
    return std::string(a_s.GetText(), a_s.Length());
}

// UTF-16 engine text as a std::u16string.
inline std::u16string Wide(oSTStringRef<char16_t> a_s)
{
    return std::u16string(a_s.GetText(), a_s.Length());
}

// A std::u16string as an engine UTF-16 string, unit by unit (unpaired
// surrogates included).
inline oCTString<char16_t> ToWide(const std::u16string& a_s)
{
    oCTString<char16_t> s;
    for (char16_t c : a_s)
        s.AppendChar(c);
    return s;
}

inline void ExpectVec3Near(const oCVec3& a_v3, const oCVec3& a_v3Expected, float a_fTol = 1e-5f)
{
    EXPECT_NEAR(a_v3.m_fX, a_v3Expected.m_fX, a_fTol);
    EXPECT_NEAR(a_v3.m_fY, a_v3Expected.m_fY, a_fTol);
    EXPECT_NEAR(a_v3.m_fZ, a_v3Expected.m_fZ, a_fTol);
}
