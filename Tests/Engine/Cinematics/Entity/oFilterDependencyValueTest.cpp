// The value type of a component filter's dependency texts, as the
// reflection builds, copies and destroys values it knows only by type.

#include "Engine/Entities/oCEntityCpntFilter.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(oCEntityCpntFilterSettingsItemDependency, ItsMetaClassBuildsCopiesAndDestroysStrings)
{
    oIMetaClass* pClass = oCEntityCpntFilterSettingsItemDependency::GetStaticMetaClass();
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(oFindMetaClassById(oCEntityCpntFilterSettingsItemDependency::ClassId), pClass);
    EXPECT_EQ(oFindMetaClassById(oCEntityCpntFilterSettingsItemDependency::ClassId), pClass);
    EXPECT_EQ(oCEntityCpntFilterSettingsItemDependency::GetStaticMetaClass(), pClass);
    EXPECT_STREQ(pClass->GetNameText(), "oCEntityCpntFilterSettingsItemDependency");
    EXPECT_STREQ(pClass->GetLabelText(), "Dependency");
    EXPECT_TRUE(pClass->HasFlag(oEMetaItemFlag::Native));
    auto* pMeta = static_cast<oCMetaClass*>(pClass);
    ASSERT_NE(pMeta->GetSizeAlign(), nullptr);
    EXPECT_EQ(pMeta->GetSizeAlign()->m_uSize, sizeof(oCString));

    // Built: the empty text, nothing owned; null storage is returned as it is.
    alignas(oCString) unsigned char aEmpty[sizeof(oCString)];
    std::memset(aEmpty, 0xCD, sizeof aEmpty);
    EXPECT_EQ(pMeta->Construct(aEmpty), aEmpty);
    auto& rEmpty = *reinterpret_cast<oCString*>(aEmpty);
    EXPECT_EQ(rEmpty.Length(), 0u);
    EXPECT_STREQ(rEmpty.GetText(), "");
    EXPECT_FALSE(rEmpty.IsOwned());
    EXPECT_EQ(rEmpty.GetCapacity(), 0u);
    EXPECT_EQ(pMeta->Construct(nullptr), nullptr);

    // A shared literal is shared again; an owned text gets a buffer of its
    // own, and destroying either copy leaves the other whole.
    const oCString sLiteral(oSStringRef("Group|Item"));
    alignas(oCString) unsigned char aShared[sizeof(oCString)];
    pMeta->CopyConstruct(aShared, &sLiteral);
    EXPECT_EQ(reinterpret_cast<oCString*>(aShared)->GetText(), sLiteral.GetText());
    oCString sOwned;
    sOwned.AppendCStr("Group|");
    sOwned.AppendCStr("Owned");
    alignas(oCString) unsigned char aCopy[sizeof(oCString)];
    pMeta->CopyConstruct(aCopy, &sOwned);
    auto& rCopy = *reinterpret_cast<oCString*>(aCopy);
    EXPECT_NE(rCopy.GetText(), sOwned.GetText());
    EXPECT_STREQ(rCopy.GetText(), "Group|Owned");
    pMeta->CopyConstruct(nullptr, &sOwned);
    pMeta->Destruct(aCopy);
    EXPECT_STREQ(sOwned.GetText(), "Group|Owned");
    pMeta->Destruct(aShared);
    EXPECT_STREQ(sLiteral.GetText(), "Group|Item");
    pMeta->Destruct(aEmpty);
}
