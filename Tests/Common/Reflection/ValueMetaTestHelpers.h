#pragma once

#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaAttribute.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Common/Reflection/oIMetaProperty.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

// Table rows of the value-type tests, written from the class and member
// tables that object files depend on.

enum class oEMemberKind
{
    Attribute,
    Property,
    Method,
};

struct oSMemberRow
{
    oEMemberKind m_eKind;
    const char* m_szName; // the key object files store the member under
    std::uint32_t m_uId;
    const char* m_szLabel;
    std::uint32_t m_uFlagsSet = 0;
    std::uint32_t m_uFlagsClear = 0;
};

struct oSClassRow
{
    const char* m_szName;
    std::uint32_t m_uId;
    oIMetaClass* (*m_pfnGet)();
    const char* m_szLabel;
    oIMetaClass* (*m_pfnBase)(); // null: no base
    bool m_bAbstract;
};

// A field of the class (not its bases) by its exact name, or null.
inline oIMetaField* oFindFieldByName(oIMetaClass* a_pClass, const char* a_szName)
{
    oIMetaField* pFound = nullptr;
    a_pClass->ForEachField(
        [&](oIMetaField* a_pField) {
            if (!pFound && std::strcmp(a_pField->GetNameText(), a_szName) == 0)
                pFound = a_pField;
        },
        false);
    return pFound;
}

// Checks the class's members of each kind against the rows of that kind,
// in registration order.
inline void oExpectMembers(oIMetaClass* a_pClass, const oSMemberRow* a_pRows, std::size_t a_uCount)
{
    std::uint32_t aSeen[3] = {};
    for (std::size_t i = 0; i < a_uCount; ++i)
    {
        const oSMemberRow& rRow = a_pRows[i];
        SCOPED_TRACE(rRow.m_szName);
        const oIMetaItem* pMember = nullptr;
        const std::uint32_t uIndex = aSeen[static_cast<int>(rRow.m_eKind)]++;
        if (rRow.m_eKind == oEMemberKind::Attribute && uIndex < a_pClass->GetAttributes().Count())
            pMember = a_pClass->GetAttributes()[uIndex];
        else if (rRow.m_eKind == oEMemberKind::Property && uIndex < a_pClass->GetProperties().Count())
            pMember = a_pClass->GetProperties()[uIndex];
        else if (rRow.m_eKind == oEMemberKind::Method && uIndex < a_pClass->GetMethods().Count())
            pMember = a_pClass->GetMethods()[uIndex];
        ASSERT_NE(pMember, nullptr);
        EXPECT_STREQ(pMember->GetNameText(), rRow.m_szName);
        EXPECT_EQ(pMember->GetId(), rRow.m_uId);
        EXPECT_STREQ(pMember->GetLabelText(), rRow.m_szLabel);
        EXPECT_EQ(pMember->GetFlags() & rRow.m_uFlagsSet, rRow.m_uFlagsSet);
        EXPECT_EQ(pMember->GetFlags() & rRow.m_uFlagsClear, 0u);
    }
    EXPECT_EQ(a_pClass->GetAttributes().Count(), aSeen[0]);
    EXPECT_EQ(a_pClass->GetProperties().Count(), aSeen[1]);
    EXPECT_EQ(a_pClass->GetMethods().Count(), aSeen[2]);
}

template<std::size_t N>
void oExpectMembers(oIMetaClass* a_pClass, const oSMemberRow (&a_aRows)[N])
{
    oExpectMembers(a_pClass, a_aRows, N);
}

inline void oExpectClassRow(const oSClassRow& a_rRow)
{
    SCOPED_TRACE(a_rRow.m_szName);
    oIMetaClass* pClass = a_rRow.m_pfnGet();
    ASSERT_NE(pClass, nullptr);
    ASSERT_NE(pClass, reinterpret_cast<oIMetaClass*>(~static_cast<std::uintptr_t>(0)));
    EXPECT_STREQ(pClass->GetNameText(), a_rRow.m_szName);
    EXPECT_EQ(pClass->GetId(), a_rRow.m_uId);
    EXPECT_STREQ(pClass->GetLabelText(), a_rRow.m_szLabel);
    EXPECT_EQ(pClass->GetBase(), a_rRow.m_pfnBase ? a_rRow.m_pfnBase() : nullptr);
    EXPECT_EQ(pClass->HasFlag(oEMetaItemFlag::Abstract), a_rRow.m_bAbstract);
}

// The member's value of a_pObject, read by name through reflection.
template<class T>
T oReadField(oIMetaClass* a_pClass, void* a_pObject, const char* a_szName)
{
    oIMetaField* pField = oFindFieldByName(a_pClass, a_szName);
    EXPECT_NE(pField, nullptr) << a_szName;
    if (!pField)
        return T();
    oCVariant oValue;
    pField->GetValue(a_pObject, oValue, 0, 0);
    return oValue.As<T>();
}

// Stores a_Value into the member of a_pObject named a_szName through the
// write path of tools (constraints applied).
template<class T>
void oWriteField(oIMetaClass* a_pClass, void* a_pObject, const char* a_szName, T a_Value)
{
    oIMetaField* pField = oFindFieldByName(a_pClass, a_szName);
    ASSERT_NE(pField, nullptr) << a_szName;
    oCVariant oValue;
    oValue.SetRefTo(a_Value);
    pField->SetValueConstrained(a_pObject, oValue, 0, 0);
}
