#include "ReflectionTestEnvironment.h"

#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIEnumSuperType.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
oCEnumMetaClass* oEnum(oIMetaClass* a_pClass)
{
    return dynamic_cast<oCEnumMetaClass*>(a_pClass);
}

struct oSEnumRow
{
    oIMetaClass* (*m_pfnGet)();
    std::uint32_t m_uId;
    const char* m_szName;
    const char* m_szLabel;
    std::uint32_t m_uCount;
    std::uint32_t m_uFirstValueId;
    const char* m_szFirstLabel;
    const char* m_szLastLabel;
};

// The engine's enumerations with their fixed identifiers, names and labels.
const oSEnumRow s_aEnums[] = {
    {&oTMetaClassOf<oSLogLevel::EType>::Get, 2000, "oSLogLevel::EType", "Log level", 6, 2001, "Trace", "Fatal"},
    {&oTMetaClassOf<oSPlatform::EType>::Get, 0x130D0BD0, "oSPlatform", "Platform", 9, 0x130D0BD1, "Win32", "Ios"},
    {&oTMetaClassOf<oSWinDistrib::EType>::Get, 0x1312548D, "oSWinDistrib", "Distributor for Win Plateform", 3, 0x1312548E, "Steam", "GOG"},
    {&oTMetaClassOf<oSPs4Distrib::EType>::Get, 0x131A43ED, "oSPs4Distrib", "Distributor for PS4 Plateform", 3, 0x131A43EE, "SCEE", "SCEJ"},
    {&oTMetaClassOf<oSMacDistrib::EType>::Get, 0x1327E064, "oSMacDistrib", "Distributor for Mac Plateform", 3, 0x1327E065, "Steam", "AppStore"},
    {&oTMetaClassOf<oSEase::EType>::Get, 0x0FB3320B, "oSEase::EType", "", 31, 0x0FB32310, "InSine", "Linear"},
    {&oTMetaClassOf<oSControlPointControl::EType>::Get, 0x1280304C, "oSControlPointControl", "Control point type", 3, 0x1280304D, "Manual", "Constant"},
    {&oTMetaClassOf<oEGfxExpand>::Get, 319455702, "oEGfxExpand", "EGfxExpand", 4, 319455703, "None", "Both"},
};

// A stand-alone enumeration for the operations that do not need the
// registry.
struct oSScratchEnum
{
    explicit oSScratchEnum(std::uint32_t a_uSize) : m_pEnum(oMetaNew<oCEnumMetaClass>(0x7E570100)) { m_pEnum->SetSizeAlign(a_uSize, a_uSize); }
    ~oSScratchEnum() { oMetaDelete(m_pEnum); }
    oCEnumMetaClass* m_pEnum;
};
} // namespace

TEST(oCEnumMetaClass, EngineEnumerationsAreRegisteredWithTheirIdentityAndValues)
{
    for (const oSEnumRow& rRow : s_aEnums)
    {
        SCOPED_TRACE(rRow.m_szName);
        oCEnumMetaClass* pEnum = oEnum(rRow.m_pfnGet());
        ASSERT_NE(pEnum, nullptr);
        EXPECT_EQ(oFindMetaClassById(rRow.m_uId), pEnum);
        EXPECT_STREQ(pEnum->GetNameText(), rRow.m_szName);
        EXPECT_STREQ(pEnum->GetLabelText(), rRow.m_szLabel);
        EXPECT_TRUE(pEnum->HasFlag(oEMetaItemFlag::Native));
        EXPECT_TRUE(pEnum->HasFlag(oEMetaItemFlag::UiVisible));
        EXPECT_FALSE(pEnum->HasFlag(oEMetaItemFlag::Abstract));
        EXPECT_EQ(pEnum->GetSizeAlign()->m_uSize, 4u);
        EXPECT_EQ(pEnum->GetSizeAlign()->m_uAlign, 4u);
        ASSERT_EQ(pEnum->GetValueCount(), rRow.m_uCount);
        for (std::uint32_t i = 0; i < rRow.m_uCount; ++i)
        {
            const oCMetaEnumValue* pValue = pEnum->GetValueAt(i);
            EXPECT_EQ(pValue->GetValue(), static_cast<std::int32_t>(i));
            EXPECT_EQ(pValue->GetId(), rRow.m_uFirstValueId + i);
            EXPECT_EQ(pValue->GetKind(), oEMetaItemKind::EnumValue);
        }
        EXPECT_STREQ(pEnum->GetValueAt(0)->GetDisplayNameText(), rRow.m_szFirstLabel);
        EXPECT_STREQ(pEnum->GetValueAt(rRow.m_uCount - 1)->GetDisplayNameText(), rRow.m_szLastLabel);
    }
}

TEST(oCEnumMetaClass, LogLevelEnumeratorsCarryQualifiedNamesAndShortLabels)
{
    static const char* const s_aNames[] = {"oSLogLevel::Trace", "oSLogLevel::Debug", "oSLogLevel::Info",
                                           "oSLogLevel::Warn",  "oSLogLevel::Error", "oSLogLevel::Fatal"};
    static const char* const s_aLabels[] = {"Trace", "Debug", "Info", "Warn", "Error", "Fatal"};
    oCEnumMetaClass* pEnum = oEnum(oTMetaClassOf<oSLogLevel::EType>::Get());
    ASSERT_EQ(pEnum->GetValueCount(), 6u);
    for (std::uint32_t i = 0; i < 6; ++i)
    {
        EXPECT_STREQ(pEnum->GetValueAt(i)->GetNameText(), s_aNames[i]);
        EXPECT_STREQ(pEnum->GetValueAt(i)->GetLabelText(), s_aLabels[i]);
    }
}

TEST(oCEnumMetaClass, EaseKindsAreNamedAndLabelledInValueOrder)
{
    static const char* const s_aNames[] = {
        "InSine",  "OutSine",  "InOutSine",  "InQuad",    "OutQuad",    "InOutQuad",    "InCubic",  "OutCubic",
        "InOutCubic", "InQuart", "OutQuart", "InOutQuart", "InQuint",   "OutQuint",     "InOutQuint", "InExpo",
        "OutExpo", "InOutExpo", "InCirc",    "OutCirc",   "InOutCirc",  "InBack",       "OutBack",  "InOutBack",
        "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce", "InOutBounce", "Linear"};
    oCEnumMetaClass* pEnum = oEnum(oTMetaClassOf<oSEase::EType>::Get());
    ASSERT_EQ(pEnum->GetValueCount(), std::size(s_aNames));
    for (std::uint32_t i = 0; i < std::size(s_aNames); ++i)
    {
        SCOPED_TRACE(s_aNames[i]);
        EXPECT_STREQ(pEnum->GetValueAt(i)->GetNameText(), s_aNames[i]);
        EXPECT_STREQ(pEnum->GetValueAt(i)->GetLabelText(), s_aNames[i]);
    }
    const oCMetaEnumValue* pLinear = pEnum->FindValue(30);
    ASSERT_NE(pLinear, nullptr);
    EXPECT_STREQ(pLinear->GetNameText(), "Linear");
    EXPECT_EQ(pLinear->GetId(), 263398190u);
}

TEST(oCEnumMetaClass, BaseIsTheEnumSuperTypeYetAnEnumIsAKindOfItselfOnly)
{
    oIMetaClass* pSuper = oIEnumSuperType::GetStaticMetaClass();
    ASSERT_NE(pSuper, oMetaClassNotCreated());
    EXPECT_EQ(pSuper->GetId(), 1754u);
    EXPECT_STREQ(pSuper->GetNameText(), "oIEnumSuperType");
    EXPECT_STREQ(pSuper->GetLabelText(), "Enum super type");
    EXPECT_TRUE(pSuper->HasFlag(oEMetaItemFlag::Abstract));

    oCEnumMetaClass* pEnum = oEnum(oTMetaClassOf<oSLogLevel::EType>::Get());
    EXPECT_EQ(pEnum->GetBase(), pSuper);
    EXPECT_FALSE(pEnum->IsKindOf(pSuper));
    EXPECT_TRUE(pEnum->IsKindOf(pEnum));
    EXPECT_FALSE(pEnum->IsSame(oTMetaClassOf<oSEase::EType>::Get()));
    EXPECT_EQ(pEnum->GetDefaultAspect(), pSuper->GetDefaultAspect());
    EXPECT_EQ(pSuper->GetDerivedClasses().GetCount(), 0u);
}

TEST(oCEnumMetaClass, ConstructWritesExactlyTheValueSize)
{
    for (std::uint32_t uSize : {1u, 2u, 4u})
    {
        SCOPED_TRACE(uSize);
        oSScratchEnum oScratch(uSize);
        unsigned char aBytes[8];
        std::memset(aBytes, 0xAB, sizeof(aBytes));
        oScratch.m_pEnum->Construct(aBytes);
        for (std::uint32_t i = 0; i < sizeof(aBytes); ++i)
            EXPECT_EQ(aBytes[i], i < uSize ? 0x00 : 0xAB) << i;

        unsigned char aSource[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        std::memset(aBytes, 0xAB, sizeof(aBytes));
        oScratch.m_pEnum->CopyConstruct(aBytes, aSource);
        for (std::uint32_t i = 0; i < sizeof(aBytes); ++i)
            EXPECT_EQ(aBytes[i], i < uSize ? aSource[i] : 0xAB) << i;
    }
}

TEST(oCEnumMetaClass, NarrowValuesTruncateOnWriteAndSignExtendOnRead)
{
    oSScratchEnum oByte(1);
    unsigned char u8Stored = 0;
    oByte.m_pEnum->WriteValue(&u8Stored, -1);
    EXPECT_EQ(u8Stored, 255);
    EXPECT_EQ(oByte.m_pEnum->ReadValue(&u8Stored), -1);

    oSScratchEnum oShort(2);
    std::uint16_t u16Stored = 0;
    oShort.m_pEnum->WriteValue(&u16Stored, 0x18001);
    EXPECT_EQ(u16Stored, 0x8001);
    EXPECT_EQ(oShort.m_pEnum->ReadValue(&u16Stored), -32767);
}

TEST(oCEnumMetaClass, EqualValuesAreFoundFirstRegisteredFirst)
{
    oSScratchEnum oScratch(4);
    oCMetaEnumValue* pFirst = oScratch.m_pEnum->AddValue(11, 7, "First", "One");
    oScratch.m_pEnum->AddValue(12, 7, "Second");
    EXPECT_EQ(oScratch.m_pEnum->FindValue(7), pFirst);
    EXPECT_EQ(oScratch.m_pEnum->FindValue(8), nullptr);
    EXPECT_STREQ(oScratch.m_pEnum->GetValueAt(1)->GetDisplayNameText(), "Second");
    EXPECT_EQ(oScratch.m_pEnum->GetValueAt(2), nullptr);
}

TEST(oCEnumMetaClass, ResetKeepsStaticEnumeratorsAliveAndDeletesTheOthers)
{
    oSScratchEnum oScratch(4);
    oScratch.m_pEnum->SetName("Scratch");
    oCMetaEnumValue* pKept = oScratch.m_pEnum->AddValue(21, 0, "Kept", "Kept label");
    pKept->SetFlag(oEMetaItemFlag::Static, true);
    oScratch.m_pEnum->AddValue(22, 1, "Deleted");
    oScratch.m_pEnum->Reset();
    EXPECT_EQ(oScratch.m_pEnum->GetValueCount(), 0u);
    EXPECT_EQ(oScratch.m_pEnum->GetName().Length(), 0u);
    // The static enumerator was reset, not deleted: it is still usable.
    EXPECT_EQ(pKept->GetName().Length(), 0u);
    EXPECT_EQ(pKept->GetValue(), 0);
    oMetaDelete(pKept);
}

TEST(oCEnumMetaClass, CreatingAgainFindsTheEnumerationAndAddsNothing)
{
    const std::uint32_t uCount = oGetMetaClassRegistry()->Count();
    oIMetaClass* pEnum = oTMetaClassOf<oSEase::EType>::Get();
    oTMetaEnumGlue<oSEase::EType>::CreateStaticMetaClass();
    EXPECT_EQ(oGetMetaClassRegistry()->Count(), uCount);
    EXPECT_EQ(oTMetaClassOf<oSEase::EType>::Get(), pEnum);
    EXPECT_EQ(oEnum(pEnum)->GetValueCount(), 31u);
}

TEST(oCEnumMetaClass, EnumValueInAVariantIsCopiedAndComparedThroughItsClass)
{
    oSEase::EType eKind = oSEase::OutBounce;
    oCVariant oHeld;
    oHeld.SetCopyOf(eKind);
    EXPECT_EQ(oHeld.GetType(), oTMetaClassOf<oSEase::EType>::Get());
    EXPECT_EQ(oHeld.As<oSEase::EType>(), oSEase::OutBounce);
    EXPECT_TRUE(oHeld.GetType()->Equals(oHeld.GetValue(), &eKind));
    eKind = oSEase::Linear;
    EXPECT_FALSE(oHeld.GetType()->Equals(oHeld.GetValue(), &eKind));
}
