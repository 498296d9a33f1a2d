#pragma once

#include "Common/Reflection/oIMetaClass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

// What a stored class must be registered as: its identifier, its label and
// the minor of its version (what files record for it).
struct oSNavObjectClassRow
{
    oIMetaClass* m_pClass;
    std::uint32_t m_uId;
    const char* m_pszLabel;
    std::uint32_t m_uMinor;
};

inline void oExpectNavObjectClasses(std::initializer_list<oSNavObjectClassRow> a_lRows)
{
    for (const oSNavObjectClassRow& rRow : a_lRows)
    {
        ASSERT_NE(rRow.m_pClass, nullptr) << rRow.m_pszLabel;
        EXPECT_EQ(rRow.m_pClass->GetId(), rRow.m_uId) << rRow.m_pszLabel;
        EXPECT_STREQ(rRow.m_pClass->GetLabel().GetText(), rRow.m_pszLabel);
        EXPECT_EQ(rRow.m_pClass->GetVersion() >> 16, rRow.m_uMinor) << rRow.m_pszLabel;
    }
}
