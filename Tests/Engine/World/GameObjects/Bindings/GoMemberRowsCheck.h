/*
 * Compares the meta classes in the registry with the constant rows of the two game-object tables.
 * The walk starts at a row and looks its class up by name, so a row whose class is not linked is
 * passed over, and a registered class without a row goes unnoticed. Mismatches are reported
 * through non-fatal expectations, so one run can show faults in several classes. The returned
 * count lets a caller notice that fewer classes were found than it links.
 */
#pragma once

// Shared by the test executables that link game-object classes: each checks
// the classes it links.

#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oIMetaAttribute.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Common/Reflection/oMetaUserDataKinds.h"
#include "Engine/World/GameObjects/Bindings/oGameObjectMemberTables.h"

#include <gtest/gtest.h>

#include <vector>

// Every class of the member tables that is registered carries exactly its
// row: identifier, label, version, flags, its own category and edition
// records, and its own members in order (kind, name, identifier, label,
// unit, number of constraints), nothing missing and nothing twice. Returns
// how many classes of the tables are registered.
inline std::uint32_t oCheckBuiltGoClassesAgainstRows()
{
    std::uint32_t uBuilt = 0;
    // The braced list needs both functions to return the same type, so a further table has to
    // share it.
    for (auto aRows : {oGetGoLogicClassRows(), oGetGoSpatialClassRows()})
        for (const oSGoClassRow& rRow : aRows)
        {
            oIMetaClass* pClass = oFindMetaClassByName(rRow.m_szClass);
            if (!pClass)
                continue;
            ++uBuilt;
            EXPECT_EQ(pClass->GetId(), rRow.m_uClassId) << rRow.m_szClass;
            if (rRow.m_szLabel)
                EXPECT_STREQ(pClass->GetLabelText(), rRow.m_szLabel) << rRow.m_szClass;
            // Major goes in the low 16 bits and minor in the high ones: major 1 with minor 6 gives
            // 0x00060001. A row with both at zero sets no version, and 1 is expected.
            const std::uint32_t uVersion =
                rRow.m_u16Major || rRow.m_u16Minor ? rRow.m_u16Major | (std::uint32_t(rRow.m_u16Minor) << 16) : 1u;
            EXPECT_EQ(pClass->GetVersion(), uVersion) << rRow.m_szClass;
            EXPECT_EQ(pClass->HasFlag(oEMetaItemFlag::ScriptExposed), (rRow.m_uFlags & oGoClassFlagScript) != 0)
                << rRow.m_szClass;
            EXPECT_EQ(pClass->HasFlag(oEMetaItemFlag::Hidden), (rRow.m_uFlags & oGoClassFlagHidden) != 0)
                << rRow.m_szClass;
            auto* pCategory = oFindMetaUserData<oCMetaClassCategory>(pClass, oMetaUserDataKinds::Category);
            if (rRow.m_szCategory)
                EXPECT_TRUE(pCategory && pCategory->m_sName.EqualsCStr(rRow.m_szCategory)) << rRow.m_szClass;
            else
                EXPECT_EQ(pCategory, nullptr) << rRow.m_szClass;
            EXPECT_EQ(pClass->oIMetaItem::FindUserData(oMetaUserDataKinds::GameObjectEdition) != nullptr,
                      rRow.m_szEdition != nullptr)
                << rRow.m_szClass;

            // Attributes come first and properties after them, so the first property sits at index
            // GetAttributes().Count().
            std::vector<oIMetaField*> vFields;
            for (oIMetaAttribute* pAttribute : pClass->GetAttributes())
                vFields.push_back(pAttribute);
            for (oIMetaProperty* pProperty : pClass->GetProperties())
                vFields.push_back(pProperty);
            EXPECT_EQ(vFields.size(), rRow.m_aMembers.size()) << rRow.m_szClass;
            // The expectation above does not stop the loop. With differing counts the indexing
            // below could run past the end of vFields, so this class is left here.
            if (vFields.size() != rRow.m_aMembers.size())
                continue;
            std::size_t uAttribute = 0;
            std::size_t uProperty = pClass->GetAttributes().Count();
            for (const oSGoMemberRow& rMember : rRow.m_aMembers)
            {
                const bool bField = rMember.m_eBinding == oEGoMemberBinding::Field;
                // Rows may mix the two kinds while vFields holds them apart, so each kind has its
                // own cursor. Rows Field, Pair, Field on a class with two attributes read the
                // indexes 0, 2 and 1.
                oIMetaField* pField = vFields[bField ? uAttribute++ : uProperty++];
                EXPECT_STREQ(pField->GetNameText(), rMember.m_szName) << rRow.m_szClass;
                EXPECT_EQ(pField->GetId(), rMember.m_uId) << rMember.m_szName;
                EXPECT_EQ(pField->GetKind(), bField ? oEMetaItemKind::Attribute : oEMetaItemKind::Property)
                    << rMember.m_szName;
                // A null or empty label in the row does not mean an unlabelled member: some
                // non-empty label must still be there.
                if (rMember.m_szLabel && *rMember.m_szLabel)
                    EXPECT_STREQ(pField->GetLabelText(), rMember.m_szLabel) << rMember.m_szName;
                else
                    EXPECT_STRNE(pField->GetLabelText(), "") << rMember.m_szName;
                EXPECT_EQ(pField->m_pUnit != nullptr, rMember.m_eUnit != oEGoMemberUnit::None) << rMember.m_szName;
                // MinimumThenMaximum is registered as two constraints; Clamp, Minimum and Maximum
                // count as one.
                const std::uint32_t uConstraints = rMember.m_eConstraint == oEGoMemberConstraint::None ? 0u
                                                   : rMember.m_eConstraint == oEGoMemberConstraint::MinimumThenMaximum
                                                       ? 2u
                                                       : 1u;
                EXPECT_EQ(pField->GetConstraints().Count(), uConstraints) << rMember.m_szName;
            }
        }
    return uBuilt;
}
