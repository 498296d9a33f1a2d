/*
 * Pins what an oSMetaTypeKey holds after pushes: component ids in order, one const bit for each
 * component and a count. The first test runs a table in which each row fills a fresh key through a
 * meta type, and oExpectKey compares it with the ids and mask of the row. Wrappers push their own
 * id before that of the type they wrap, so a key reads from the outside in. The later tests call
 * Push, Append, Clear and the equality operator directly.
 */
#include "TestClasses.h"

#include "Common/Reflection/oCPlainMetaType.h"
#include "Common/Reflection/oCPointerMetaType.h"
#include "Common/Reflection/oCReferenceMetaType.h"
#include "Common/Reflection/oSMetaTypeKey.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// Bit i of m_u8ConstMask belongs to m_vuIds[i]: ids {13, Root} with mask 2 mean that the Root
// component is const, mask 1 that the pointer is.
struct oSExpectedKey
{
    const char* m_szCase;
    std::function<void(oSMetaTypeKey&)> m_fnPush;
    std::vector<std::uint32_t> m_vuIds;
    std::uint8_t m_u8ConstMask;
};

void oExpectKey(const oSMetaTypeKey& a_rKey, const std::vector<std::uint32_t>& a_rIds, std::uint8_t a_u8Mask)
{
    // A wrong count leaves only this helper; the calling test goes on.
    ASSERT_EQ(a_rKey.m_u8Count, a_rIds.size());
    // Runs over all the slots, since the unused ones must be 0: equality compares ids without
    // looking at the count.
    for (std::uint32_t i = 0; i < oSMetaTypeKey::MaxCount; ++i)
        EXPECT_EQ(a_rKey.m_uIds[i], i < a_rIds.size() ? a_rIds[i] : 0u) << "component " << i;
    EXPECT_EQ(a_rKey.m_u8ConstMask, a_u8Mask);
}
} // namespace

// The identifiers and component sequences of keys are stored by object
// files: they must not change.
TEST(oSMetaTypeKey, ComponentsOfEveryTypeKindAreTheStoredOnes)
{
    oIMetaClass* pRoot = oCTestRoot::GetStaticMetaClass();
    oCPlainMetaType oPlain(pRoot, false);
    oCPlainMetaType oPlainConst(pRoot, true);
    oCPointerMetaType oPointer(pRoot);
    // The plain wrapper adds no id of its own, only the const bit on Root. Root is component 1
    // here, so the mask is 1 << 1 = 2.
    oCPointerMetaType oPointerToConst(&oPlainConst);
    oCPointerMetaType oConstPointer(pRoot);
    // Const on the pointer itself marks component 0, which gives mask 1.
    oConstPointer.SetFlag(oEMetaItemFlag::Const, true);
    // No flag is set here, yet the table expects mask 1: a reference pushes its own component as
    // const.
    oCReferenceMetaType oReference(pRoot);
    oCPointerMetaType oPointerToPointer(&oPointer);
    oCReferenceMetaType oReferenceToFloat(oTMetaClassOf<float>::Get());

    const std::vector<oSExpectedKey> vCases = {
        {"class", [&](oSMetaTypeKey& k) { pRoot->PushTypeKey(k); }, {oTestClassIds::Root}, 0},
        {"class glue", [](oSMetaTypeKey& k) { oCTestRoot::PushStaticTypeKey(k); }, {oTestClassIds::Root}, 0},
        {"native float", [](oSMetaTypeKey& k) { oTMetaClassOf<float>::Get()->PushTypeKey(k); }, {15}, 0},
        {"void", [](oSMetaTypeKey& k) { oGetVoidMetaClass()->PushTypeKey(k); }, {2}, 0},
        {"plain", [&](oSMetaTypeKey& k) { oPlain.PushTypeKey(k); }, {oTestClassIds::Root}, 0},
        {"plain const", [&](oSMetaTypeKey& k) { oPlainConst.PushTypeKey(k); }, {oTestClassIds::Root}, 1},
        {"pointer", [&](oSMetaTypeKey& k) { oPointer.PushTypeKey(k); }, {13, oTestClassIds::Root}, 0},
        {"pointer to const", [&](oSMetaTypeKey& k) { oPointerToConst.PushTypeKey(k); }, {13, oTestClassIds::Root}, 2},
        {"const pointer", [&](oSMetaTypeKey& k) { oConstPointer.PushTypeKey(k); }, {13, oTestClassIds::Root}, 1},
        {"reference", [&](oSMetaTypeKey& k) { oReference.PushTypeKey(k); }, {20, oTestClassIds::Root}, 1},
        {"reference to float", [&](oSMetaTypeKey& k) { oReferenceToFloat.PushTypeKey(k); }, {20, 15}, 1},
        {"pointer to pointer", [&](oSMetaTypeKey& k) { oPointerToPointer.PushTypeKey(k); }, {13, 13, oTestClassIds::Root}, 0},
    };
    for (const oSExpectedKey& rCase : vCases)
    {
        SCOPED_TRACE(rCase.m_szCase);
        oSMetaTypeKey oKey;
        rCase.m_fnPush(oKey);
        oExpectKey(oKey, rCase.m_vuIds, rCase.m_u8ConstMask);
    }
}

TEST(oSMetaTypeKey, WrapperTypeIdentifiersAreFixed)
{
    // These class ids are not what a key stores: a pointer's key starts with 13 and a reference's
    // with 20.
    EXPECT_EQ(oCPlainMetaType::ClassId, 8185866u);
    EXPECT_EQ(oCPointerMetaType::ClassId, 8185867u);
    EXPECT_EQ(oCReferenceMetaType::ClassId, 8185868u);
    EXPECT_EQ(oMetaTypeKeyIds::NativePointer, 13u);
    EXPECT_EQ(oMetaTypeKeyIds::Reference, 20u);
}

TEST(oSMetaTypeKey, PushReturnsTheIndexOfTheComponent)
{
    oSMetaTypeKey oKey;
    EXPECT_EQ(oKey.Push(5, false), 0);
    EXPECT_EQ(oKey.Push(6, true), 1);
    EXPECT_EQ(oKey.Push(7, false), 2);
    oExpectKey(oKey, {5, 6, 7}, 2);
}

TEST(oSMetaTypeKey, PushingNotConstClearsAStaleConstBit)
{
    oSMetaTypeKey oKey;
    // Every bit is set by hand while the key is still empty. The push at index 0 must clear bit 0
    // alone: 0xFF becomes 0xFE.
    oKey.m_u8ConstMask = 0xFF;
    oKey.Push(9, false);
    EXPECT_EQ(oKey.m_u8ConstMask, 0xFE);
}

TEST(oSMetaTypeKey, EqualityComparesIdsAndMaskButNotCount)
{
    oSMetaTypeKey oA;
    oA.Push(4, false);
    oSMetaTypeKey oB = oA;
    // Only the count is changed, the ids stay {4}, so the keys remain equal.
    oB.m_u8Count = 3;
    EXPECT_TRUE(oA == oB);

    oSMetaTypeKey oConst;
    oConst.Push(4, true);
    EXPECT_FALSE(oA == oConst);

    // Length still shows through the ids: slot 1 holds 1 here and 0 in oA.
    oSMetaTypeKey oLonger = oA;
    oLonger.Push(1, false);
    EXPECT_FALSE(oA == oLonger);
}

TEST(oSMetaTypeKey, PointerToConstDiffersFromPointerOnlyInTheConstBit)
{
    oIMetaClass* pRoot = oCTestRoot::GetStaticMetaClass();
    oCPlainMetaType oPlainConst(pRoot, true);
    oCPointerMetaType oPointer(pRoot);
    oCPointerMetaType oPointerToConst(&oPlainConst);
    oSMetaTypeKey oKeyPointer;
    oPointer.PushTypeKey(oKeyPointer);
    oSMetaTypeKey oKeyToConst;
    oPointerToConst.PushTypeKey(oKeyToConst);
    EXPECT_FALSE(oKeyPointer == oKeyToConst);
    // With the masks made equal nothing else differs: both keys hold {13, Root}.
    oKeyToConst.m_u8ConstMask = oKeyPointer.m_u8ConstMask;
    EXPECT_TRUE(oKeyPointer == oKeyToConst);
}

TEST(oSMetaTypeKey, AppendCopiesComponentsWithTheirConstBits)
{
    oSMetaTypeKey oTail;
    oTail.Push(20, true);
    oTail.Push(15, false);
    oSMetaTypeKey oKey;
    oKey.Push(1, false);
    oKey.Append(oTail);
    // Id 20 was component 0 of the tail and lands at index 1, so its const bit moves from bit 0 to
    // bit 1.
    oExpectKey(oKey, {1, 20, 15}, 2);
}

TEST(oSMetaTypeKey, ClearZeroesEverything)
{
    oSMetaTypeKey oKey;
    oKey.Push(1, true);
    oKey.Push(2, true);
    oKey.Clear();
    oExpectKey(oKey, {}, 0);
}

TEST(oSMetaTypeKey, NinthComponentIsRefusedAndChangesNothing)
{
    oSMetaTypeKey oKey;
    for (std::uint32_t i = 0; i < oSMetaTypeKey::MaxCount; ++i)
        EXPECT_EQ(oKey.Push(100 + i, (i & 1) != 0), i);
    const oSMetaTypeKey oFull = oKey;
    // MaxCount is the answer for a refused push, as no component can have that index. The count is
    // checked on its own because equality ignores it.
    EXPECT_EQ(oKey.Push(999, true), oSMetaTypeKey::MaxCount);
    EXPECT_EQ(oKey.m_u8Count, oSMetaTypeKey::MaxCount);
    EXPECT_EQ(oKey.m_u8ConstMask, oFull.m_u8ConstMask);
    EXPECT_TRUE(oKey == oFull);
    oKey.Append(oFull);
    EXPECT_EQ(oKey.m_u8Count, oSMetaTypeKey::MaxCount);
    EXPECT_TRUE(oKey == oFull);
}
