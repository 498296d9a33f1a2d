#include "ReflectionTestEnvironment.h"
#include "ValueMetaTestHelpers.h"

#include "Kernel/Containers/oCFlagSet.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCColorValueCompute.h"
#include "Kernel/Math/oCFloatEaseCurve.h"
#include "Kernel/Hash/oCHashId.h"
#include "Kernel/Text/oCTriBool.h"
#include "Kernel/Hash/oCUniqueId.h"
#include "Kernel/Math/oCVec2EaseCurve.h"
#include "Kernel/Hash/oHash.h"
#include "Common/Reflection/oCTypedPtr.h"
#include "Common/Reflection/oCUnitConvert.h"
#include "Common/Reflection/oIEnumSuperType.h"
#include "Common/Reflection/oISnap3dAccess.h"
#include "Common/Reflection/oIUniqueNameAccess.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace
{
constexpr std::uint32_t oKernelUiVisible = oMetaFlagBit(oEMetaItemFlag::UiVisible);
constexpr std::uint32_t oReadOnlyForEditing = oMetaFlagBit(oEMetaItemFlag::ReadOnlyForEditing);

// The kernel classes and the reflection core's own value types.
const oSClassRow s_aKernelClasses[] = {
    {"oCFlagSet", 0x110C833F, &oTMetaClassOf<oCFlagSet>::Get, "", nullptr, false},
    {"oISnap3dAccess", 0x80859C, &oISnap3dAccess::GetStaticMetaClass, "", &oIAccess::GetStaticMetaClass, true},
    {"oIUniqueNameAccess", 0x2837C2, &oIUniqueNameAccess::GetStaticMetaClass, "", &oIAccess::GetStaticMetaClass, true},
    {"oCFloatEaseCurve", 0x138C402E, &oTMetaClassOf<oCFloatEaseCurve>::Get, "Float ease curve", nullptr, false},
    {"oCVec2EaseCurve", 0x138C402F, &oTMetaClassOf<oCVec2EaseCurve>::Get, "Vec2 ease curve", nullptr, false},
    {"oCColorValueCompute", 0x10E0B234, &oTMetaClassOf<oCColorValueCompute>::Get, "Color input method", &oTMetaClassOf<oIValueCompute>::Get, false},
    {"oCHashId", 0x10417880, &oTMetaClassOf<oCHashId>::Get, "HashId", nullptr, false},
    {"oCTriBool", 0x5B17385, &oTMetaClassOf<oCTriBool>::Get, "", nullptr, false},
    {"oCUniqueId", 0x10CCA2A, &oTMetaClassOf<oCUniqueId>::Get, "Unique identifier", nullptr, false},
    {"oIValueCompute", 0x10E0D294, &oTMetaClassOf<oIValueCompute>::Get, "Value compute", nullptr, true},
    {"oCTypedPtr", 0x11, &oCTypedPtr::GetStaticMetaClass, "Typed pointer", nullptr, false},
    {"oCVariant", 0x10CCA2B, &oCVariant::GetStaticMetaClass, "Variant", nullptr, false},
    {"oIEnumSuperType", 0x6DA, &oIEnumSuperType::GetStaticMetaClass, "Enum super type", nullptr, true},
    {"oCUnitConvert", 0x10B2D4D5, &oTMetaClassOf<oCUnitConvert>::Get, "Unit", nullptr, false},
};

const oSMemberRow s_aHashIdMembers[] = {
    {oEMemberKind::Property, "GetNameString/SetNameString", 272726271, "Name"},
};

const oSMemberRow s_aUniqueIdMembers[] = {
    {oEMemberKind::Attribute, "m_u32Val1", 17852, " ", 0, oReadOnlyForEditing},
    {oEMemberKind::Attribute, "m_u32Val2", 17853, " ", 0, oReadOnlyForEditing},
    {oEMemberKind::Attribute, "m_u32Val3", 17854, " ", 0, oReadOnlyForEditing},
    {oEMemberKind::Attribute, "m_u32Val4", 17855, " ", oReadOnlyForEditing, 0},
};

const oSMemberRow s_aColorMembers[] = {
    {oEMemberKind::Attribute, "m_fR", 17842, "R", 0, oKernelUiVisible},
    {oEMemberKind::Attribute, "m_fG", 17843, "G", 0, oKernelUiVisible},
    {oEMemberKind::Attribute, "m_fB", 17844, "B", 0, oKernelUiVisible},
    {oEMemberKind::Attribute, "m_fA", 17845, "A", 0, oKernelUiVisible},
};

const oSMemberRow s_aTriBoolMembers[] = {
    {oEMemberKind::Property, "UiGetIsDefault/UiSetIsDefault", 0x05B175C1, "Default"},
    {oEMemberKind::Property, "UiGetIsTrue/UiSetIsTrue", 0x05B175ED, "True"},
    {oEMemberKind::Property, "UiGetIsFalse/UiSetIsFalse", 0x05B175EF, "False"},
};
} // namespace

TEST(oKernelMetaClasses, ClassesCarryTheirFixedIdentityLabelAndBase)
{
    for (const oSClassRow& rRow : s_aKernelClasses)
    {
        oExpectClassRow(rRow);
        EXPECT_EQ(oFindMetaClassById(rRow.m_uId), rRow.m_pfnGet());
    }
}

TEST(oKernelMetaClasses, MembersCarryTheirKeysIdentifiersAndLabels)
{
    {
        SCOPED_TRACE("oCHashId");
        oExpectMembers(oTMetaClassOf<oCHashId>::Get(), s_aHashIdMembers);
    }
    {
        SCOPED_TRACE("oCUniqueId");
        oExpectMembers(oTMetaClassOf<oCUniqueId>::Get(), s_aUniqueIdMembers);
    }
    {
        SCOPED_TRACE("oCColor");
        oExpectMembers(oTMetaClassOf<oCColor>::Get(), s_aColorMembers);
    }
    {
        SCOPED_TRACE("oCTriBool");
        oExpectMembers(oTMetaClassOf<oCTriBool>::Get(), s_aTriBoolMembers);
    }
    EXPECT_EQ(oTMetaClassOf<oCUnitConvert>::Get()->GetFields(), nullptr);
}

TEST(oKernelMetaClasses, HashIdNameWrittenByNameRecomputesTheHash)
{
    oIMetaClass* pClass = oTMetaClassOf<oCHashId>::Get();
    oCHashId oId("Before");
    oCTString<char> sName;
    sName.AssignCStr("AfterLoad");
    oWriteField(pClass, &oId, "GetNameString/SetNameString", sName);
    EXPECT_STREQ(oId.GetNameString().c_str(), "AfterLoad");
    EXPECT_EQ(oId.GetHash(), oStringHash(oSStringRef("AfterLoad")));
    EXPECT_STREQ(oReadField<oCTString<char>>(pClass, &oId, "GetNameString/SetNameString").c_str(), "AfterLoad");
}

TEST(oKernelMetaClasses, HashIdValueOperationsCopyTheNameAndFreeIt)
{
    oIMetaClass* pClass = oTMetaClassOf<oCHashId>::Get();
    void* pDefault = pClass->CreateInstance();
    EXPECT_EQ(static_cast<oCHashId*>(pDefault)->GetHash(), 0u);
    EXPECT_EQ(static_cast<oCHashId*>(pDefault)->GetNameString().Length(), 0u);
    oCHashId oSource;
    oCTString<char> sOwned;
    sOwned.AssignCStr("owned name");
    oSource.SetNameString(sOwned);
    void* pCopy = pClass->Clone(&oSource);
    EXPECT_TRUE(*static_cast<oCHashId*>(pCopy) == oSource);
    EXPECT_STREQ(static_cast<oCHashId*>(pCopy)->GetNameString().c_str(), "owned name");
    oDeleteMetaValue(pClass, pCopy);
    oDeleteMetaValue(pClass, pDefault);
}

TEST(oKernelMetaClasses, ConstructWritesEachDefaultValue)
{
    void* pColor = oTMetaClassOf<oCColor>::Get()->CreateInstance();
    EXPECT_EQ(*static_cast<oCColor*>(pColor), oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    void* pTriBool = oTMetaClassOf<oCTriBool>::Get()->CreateInstance();
    EXPECT_EQ(static_cast<oCTriBool*>(pTriBool)->m_iValue, 2);
    void* pUniqueId = oTMetaClassOf<oCUniqueId>::Get()->CreateInstance();
    EXPECT_EQ(*static_cast<oCUniqueId*>(pUniqueId), oCUniqueId());
    void* pUnit = oTMetaClassOf<oCUnitConvert>::Get()->CreateInstance();
    EXPECT_EQ(*static_cast<oCUnitConvert*>(pUnit), oCUnitConvert());
    void* pFlags = oTMetaClassOf<oCFlagSet>::Get()->CreateInstance();
    EXPECT_EQ(static_cast<oCFlagSet*>(pFlags)->m_uFlags, 0u);
    oDeleteMetaValue(oTMetaClassOf<oCFlagSet>::Get(), pFlags);
    oDeleteMetaValue(oTMetaClassOf<oCColor>::Get(), pColor);
    oDeleteMetaValue(oTMetaClassOf<oCTriBool>::Get(), pTriBool);
    oDeleteMetaValue(oTMetaClassOf<oCUniqueId>::Get(), pUniqueId);
    oDeleteMetaValue(oTMetaClassOf<oCUnitConvert>::Get(), pUnit);
}

TEST(oKernelMetaClasses, ColorChannelsAreReadAndWrittenByName)
{
    oIMetaClass* pClass = oTMetaClassOf<oCColor>::Get();
    oCColor oColor(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(oReadField<float>(pClass, &oColor, "m_fG"), 0.2f);
    oWriteField(pClass, &oColor, "m_fA", 0.75f);
    EXPECT_EQ(oColor, oCColor(0.1f, 0.2f, 0.3f, 0.75f));
}

TEST(oKernelMetaClasses, EachTriBoolBoxSelectsItsOwnStateWhateverItIsGiven)
{
    oIMetaClass* pClass = oTMetaClassOf<oCTriBool>::Get();
    oCTriBool oValue;
    oWriteField(pClass, &oValue, "UiGetIsTrue/UiSetIsTrue", false);
    EXPECT_EQ(oValue.m_iValue, 1);
    EXPECT_TRUE(oReadField<bool>(pClass, &oValue, "UiGetIsTrue/UiSetIsTrue"));
    EXPECT_FALSE(oReadField<bool>(pClass, &oValue, "UiGetIsDefault/UiSetIsDefault"));
    oWriteField(pClass, &oValue, "UiGetIsFalse/UiSetIsFalse", true);
    EXPECT_EQ(oValue.m_iValue, 0);
    oWriteField(pClass, &oValue, "UiGetIsDefault/UiSetIsDefault", false);
    EXPECT_EQ(oValue.m_iValue, 2);
}

TEST(oKernelMetaClasses, UniqueIdWordsAreReadAndWrittenByName)
{
    oIMetaClass* pClass = oTMetaClassOf<oCUniqueId>::Get();
    oCUniqueId oId;
    oWriteField(pClass, &oId, "m_u32Val3", std::uint32_t(0xDEADBEEF));
    EXPECT_EQ(oId.m_u32Val3, 0xDEADBEEFu);
    EXPECT_EQ(oReadField<std::uint32_t>(pClass, &oId, "m_u32Val3"), 0xDEADBEEFu);
}

TEST(oKernelMetaClasses, ValueComputeInstanceReportsItsDerivedClass)
{
    oCColorValueCompute oCompute;
    const oIValueCompute& rBase = oCompute;
    oIMetaClass* pBase = oTMetaClassOf<oIValueCompute>::Get();
    EXPECT_EQ(pBase->GetDynamicType(&rBase), oTMetaClassOf<oCColorValueCompute>::Get());
    EXPECT_TRUE(oTMetaClassOf<oCColorValueCompute>::Get()->IsKindOf(pBase));
}

TEST(oKernelMetaClasses, EaseCurvesConstructAsLinearFromZeroToZero)
{
    oCFloatEaseCurve* pCurve = static_cast<oCFloatEaseCurve*>(oTMetaClassOf<oCFloatEaseCurve>::Get()->CreateInstance());
    std::int32_t iKind = -1;
    std::memcpy(&iKind, pCurve, sizeof(iKind));
    EXPECT_EQ(iKind, 30);
    EXPECT_EQ(pCurve->m_fFrom, 0.0f);
    EXPECT_EQ(pCurve->m_fTo, 0.0f);
    EXPECT_EQ(sizeof(oCFloatEaseCurve), 12u);
    oDeleteMetaValue(oTMetaClassOf<oCFloatEaseCurve>::Get(), pCurve);

    oCVec2EaseCurve* pVec2 = static_cast<oCVec2EaseCurve*>(oTMetaClassOf<oCVec2EaseCurve>::Get()->CreateInstance());
    EXPECT_EQ(pVec2->m_oX.m_eKind, oSEase::Linear);
    EXPECT_EQ(pVec2->m_oY.m_eKind, oSEase::Linear);
    EXPECT_EQ(pVec2->GetValue(0.5f), oCVec2(0.0f, 0.0f));
    oDeleteMetaValue(oTMetaClassOf<oCVec2EaseCurve>::Get(), pVec2);
}

TEST(oKernelMetaClasses, NoClassIdentifierIsRegisteredTwice)
{
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    std::set<std::uint32_t> oSeen;
    for (std::uint32_t i = 0; i < pClasses->Count(); ++i)
    {
        // All instances of one reflected template (buffers, vectors,
        // game-object pointers) share its identifier and differ by key.
        const std::uint32_t uId = (*pClasses)[i]->GetId();
        if (uId == 17615495 || uId == 17615500 || uId == 17615506)
            continue;
        EXPECT_TRUE(oSeen.insert(uId).second) << (*pClasses)[i]->GetNameText() << " " << uId;
    }
}

TEST(oKernelMetaClasses, TypeNamesAreLiteralDescriptorsOfTheirLength)
{
    EXPECT_EQ(oTMetaExternalGlue<oCHashId>::GetStaticTypeName().m_uLength, 0xC0000000u + 8);
    EXPECT_TRUE(oTMetaExternalGlue<oCHashId>::GetStaticTypeName().EqualsCStr("oCHashId"));
    EXPECT_EQ(oTMetaExternalGlue<oCVec2>::GetStaticTypeName().m_uLength, 0xC0000006u);
}
