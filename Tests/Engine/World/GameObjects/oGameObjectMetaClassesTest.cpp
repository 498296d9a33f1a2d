/*
 * Pins down what the game object classes tell the reflection system and the loader. Ids, bases,
 * labels, flags and versions are read back through the global registry and compared with fixed
 * values, and creating the classes again must leave that registry unchanged. Further tests cover
 * how an object adjusts a stored class name while its chain of classes is read, and how an object
 * is built in raw storage.
 */
#include "Common/Files/oSClassRenameContext.h"
#include "Common/Reflection/oCEnumMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/World/GameObjects/oCGoComponent.h"
#include "Engine/World/GameObjects/oIGameLeaf.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"
#include "Engine/World/GameObjects/oITransformedGoCpt.h"

#include "Engine/World/GameObjects/oCGameObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

namespace
{
// Gives the position of a class in the registry, or ~0u when there is no registry or the class is
// not in it.
std::uint32_t GoRegistryIndexOf(oIMetaClass* a_pClass)
{
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    std::uint32_t uIndex = 0;
    return pClasses && pClasses->Find(a_pClass, &uIndex) ? uIndex : ~0u;
}
} // namespace

TEST(oGameObjectMetaClasses, IdentitiesBasesLabelsAndVersions)
{
    struct oSRow
    {
        const char* m_szName;
        std::uint32_t m_uId;
        std::uint32_t m_uBaseId;
        const char* m_szLabel;
        bool m_bAbstract;
        std::uint32_t m_uMinor;
    };
    // The table follows the chain of bases: the id in one row returns as the base id of the
    // classes derived from it, as 0x0000B174 does for the composite, the component and the leaf.
    const oSRow aRows[] = {
        {"oISynchronizable", 0x000CC3DA, 0x001DA16C, "Synchronized", true, 1},
        {"oIGameAtom", 0x0000B174, 0x000CC3DA, "", true, 1},
        {"oIGameComposite", 0x0000B173, 0x0000B174, "", true, 0},
        {"oIGameObject", 0x00001791, 0x0000B173, "Game object", true, 0},
        {"oCGameObject", 0x00001792, 0x00001791, "Game object", false, 12},
        {"oIImmaterialGo", 0x0053BFEF, 0x00001792, "Immaterial game object", true, 0},
        {"oCGoComponent", 0x003AAD34, 0x0000B174, "Component", false, 3},
        {"oITransformedGoCpt", 0x0B9EE7FC, 0x003AAD34, "Transformed component", false, 1},
        {"oIGameLeaf", 45438, 0x0000B174, "", true, 0},
    };
    for (const oSRow& rRow : aRows)
    {
        oIMetaClass* pClass = oFindMetaClassById(rRow.m_uId);
        ASSERT_NE(pClass, nullptr) << rRow.m_szName;
        EXPECT_STREQ(pClass->GetNameText(), rRow.m_szName);
        ASSERT_NE(pClass->GetBase(), nullptr) << rRow.m_szName;
        EXPECT_EQ(pClass->GetBase()->GetId(), rRow.m_uBaseId) << rRow.m_szName;
        EXPECT_STREQ(pClass->GetLabelText(), rRow.m_szLabel) << rRow.m_szName;
        EXPECT_EQ(pClass->HasFlag(oEMetaItemFlag::Abstract), rRow.m_bAbstract) << rRow.m_szName;
        // The minor number sits above the low 16 bits of the version, so 12 stands for 12 << 16
        // plus whatever the low half holds.
        EXPECT_EQ(pClass->GetVersion() >> 16, rRow.m_uMinor) << rRow.m_szName;
        // Bases exist before the classes derived from them.
        EXPECT_LT(GoRegistryIndexOf(pClass->GetBase()), GoRegistryIndexOf(pClass)) << rRow.m_szName;
        // Game atoms are never copied through reflection.
        EXPECT_FALSE(oIsCreatableSerializableClass(pClass) && rRow.m_bAbstract) << rRow.m_szName;
    }
}

TEST(oGameObjectMetaClasses, CreatingTheChainAgainAddsNothing)
{
    const std::uint32_t uCount = oGetMetaClassRegistry()->Count();
    // The pointer is kept to show that the class object itself stays the same, not just the number
    // of classes.
    oIMetaClass* pImmaterial = oIImmaterialGo::GetStaticMetaClass();
    oIImmaterialGo::CreateStaticMetaClass();
    oCGameObject::CreateStaticMetaClass();
    oISynchronizable::CreateStaticMetaClass();
    EXPECT_EQ(oGetMetaClassRegistry()->Count(), uCount);
    EXPECT_EQ(oIImmaterialGo::GetStaticMetaClass(), pImmaterial);
}

TEST(oGameObjectMetaClasses, SynchronizationModeIsAnUnnamedEnumeration)
{
    // The enumeration has an empty name, so it is looked up by its id.
    oIMetaClass* pClass = oFindMetaClassById(0x0D06F17B);
    ASSERT_NE(pClass, nullptr);
    EXPECT_STREQ(pClass->GetNameText(), "");
    EXPECT_STREQ(pClass->GetDisplayNameText(), "Synchronization mode");
    const auto* pEnum = static_cast<oCEnumMetaClass*>(pClass);
    ASSERT_EQ(pEnum->GetValues().Count(), 3u);
    const char* const aszNames[] = {"Desync", "Sync", "Disabled"};
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        // The value ids are consecutive from 0x0D06F164, so the third, "Disabled", has 0x0D06F166.
        EXPECT_EQ(pEnum->GetValues()[i]->GetId(), 0x0D06F164 + i);
        EXPECT_STREQ(pEnum->GetValues()[i]->GetNameText(), aszNames[i]);
    }
}

TEST(oGameObjectMetaClasses, StoredClassNamesOfOlderFilesAreFixedUp)
{
    class oCImmaterial : public oIImmaterialGo
    {
    };
    oCGameObject oObject;
    oCGoComponent oComponent;
    oCImmaterial oImmaterial;
    struct oSRow
    {
        oISerializable* m_pObject;
        const char* m_szStored;
        const char* m_szCurrent;
        bool m_bFixed;
        const char* m_szResult;
        std::int32_t m_iSkip;
    };
    // The outcome depends on the object asked as well as on the two names: for "oISerializable"
    // against "oIGameAtom" the component skips 1 and the game object skips 2. The result can also
    // be a class between the two, as "oIGameComposite" in the third row. The last row holds an
    // unknown name, which is refused with name and skip count untouched.
    const oSRow aRows[] = {
        {&oComponent, "oISerializable", "oISynchronizable", true, "oISynchronizable", 1},
        {&oComponent, "oISerializable", "oIGameAtom", true, "oIGameAtom", 1},
        {&oObject, "oIGameAtom", "oIGameObject", true, "oIGameComposite", 1},
        {&oObject, "oISerializable", "oIGameAtom", true, "oIGameAtom", 2},
        {&oObject, "oISerializable", "oIGameObject", true, "oIGameObject", 2},
        {&oImmaterial, "oCGameObject", "oIImmaterialGo", true, "oIImmaterialGo", 0},
        {&oImmaterial, "oIImmaterialGO", "oIImmaterialGo", true, "oIImmaterialGo", 0},
        {&oObject, "oCSomethingElse", "oIGameObject", false, "oCSomethingElse", 0},
    };
    for (const oSRow& rRow : aRows)
    {
        // A new context for each row keeps the skip count of one row out of the next.
        oSClassRenameContext oContext;
        oContext.m_sStoredName = oCString(rRow.m_szStored);
        oContext.m_sCurrentName = oCString(rRow.m_szCurrent);
        oContext.m_oStoredVersion = {1, 5};
        EXPECT_EQ(rRow.m_pObject->FixupClassName(oContext), rRow.m_bFixed) << rRow.m_szStored;
        EXPECT_EQ(oContext.m_sStoredName, oCString(rRow.m_szResult)) << rRow.m_szStored;
        EXPECT_EQ(oContext.m_iSkipCount, rRow.m_iSkip) << rRow.m_szStored;
    }
}

TEST(oCGameObject, ConstructInPlaceBuildsAFreshObjectWhateverTheSource)
{
    oCGameObject::ConstructInPlace(nullptr, nullptr); // nothing happens

    oCGameObject oSource;
    // The source gets a name, flags and visibility of its own, so that values carried over from it
    // can be told from those of a fresh object.
    oSource.SetName(oCString("Source"));
    oSource.SetGameFlags(0x55);
    oSource.SetVisible(false);
    alignas(oCGameObject) unsigned char acStorage[sizeof(oCGameObject)];
    // The fill pattern makes a member that construction leaves unset hold 0xCD bytes instead of a
    // harmless-looking zero.
    std::memset(acStorage, 0xCD, sizeof(acStorage));
    oCGameObject::ConstructInPlace(acStorage, &oSource);
    // The object was created in a byte array, so std::launder is needed to get a valid pointer to
    // it from the array's address.
    oCGameObject* pCopy = std::launder(reinterpret_cast<oCGameObject*>(acStorage));
    const oCGameObject oFresh;
    EXPECT_EQ(pCopy->GetMetaClass(), oCGameObject::GetStaticMetaClass());
    EXPECT_TRUE(pCopy->GetName().IsEmpty());
    EXPECT_EQ(pCopy->GetGameFlags(), oFresh.GetGameFlags());
    EXPECT_EQ(pCopy->IsVisible(), oFresh.IsVisible());
    // The array only provides storage and does not destroy what was built in it, so the destructor
    // is called by hand.
    pCopy->~oCGameObject();
}
