#include "oGpnStoredFormTests.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCTMetaAttribute.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Entities/Perception/oCGpnFilter.h"
#include "Engine/Entities/Perception/oCGpnFlagTester.h"
#include "Engine/Entities/Perception/oCGpnIdPicker.h"
#include "Engine/Entities/Perception/oCGpnSceneContext.h"
#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <string>

using namespace oGpnStoredForm;

TEST(oCGpnFilter, BothLoadersReadItAndVersionZeroHasNoNamedFlags)
{
    for (std::uint32_t uMinor : {0u, 1u})
    {
        const std::string sText = FilterText(uMinor);
        oCGpnFilter oRead;
        oCGpnFilterCustomFlag oStale;
        oRead.m_vCustomFlags.Add(oStale);
        ASSERT_TRUE(oLoadTextBothForms(sText, &oRead)) << sText;
        EXPECT_EQ(oRead.m_iGpnId, 2) << uMinor;
        ASSERT_EQ(oRead.m_vAnyConditions.Count(), 1u) << uMinor;
        EXPECT_EQ(oRead.m_vAnyConditions[0], 1u);
        ASSERT_EQ(oRead.m_vAllConditions.Count(), 1u) << uMinor;
        EXPECT_EQ(oRead.m_vAllConditions[0], 0u);
        ASSERT_EQ(oRead.m_vCustomFlags.Count(), uMinor) << uMinor;
        if (uMinor == 1)
        {
            EXPECT_EQ(oRead.m_vCustomFlags[0].m_oFlag.GetHash(), oCHashId("Enemy").GetHash());
            EXPECT_FALSE(oRead.m_vCustomFlags[0].m_bInclude);
        }
    }
    for (std::uint32_t uMinor : {0u, 1u})
    {
        oCGpnFilter oRead;
        oRead.m_vCustomFlags.Add(oCGpnFilterCustomFlag());
        ASSERT_TRUE(oLoadBinary(FilterBinary(uMinor), &oRead)) << uMinor;
        EXPECT_EQ(oRead.m_iGpnId, 2) << uMinor;
        EXPECT_EQ(oRead.m_vAllConditions.Count(), 1u) << uMinor;
        EXPECT_TRUE(oRead.m_vCustomFlags.IsEmpty()) << uMinor;
    }
    oCGpnFilter oOut;
    MakeFilter(oOut);
    oCGpnFilter oIn;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oOut), &oIn));
    EXPECT_EQ(oSaveText(&oIn), oSaveText(&oOut));
    // The tester takes the codes and the flag as excluded.
    oCGpnFlagTester oTester;
    oIn.SetupTester(oTester);
    EXPECT_EQ(oTester.m_uAnyMask, 1u);
    EXPECT_EQ(oTester.m_uAnyValues, 1u);
    EXPECT_EQ(oTester.m_uAllMask, 1u);
    EXPECT_EQ(oTester.m_uAllValues, 0u);
    ASSERT_EQ(oTester.m_vuExcludedIds.Count(), 1u);
    EXPECT_EQ(oTester.m_vuExcludedIds[0], oCHashId("Enemy").GetHash());
    EXPECT_TRUE(oTester.m_vuRequiredIds.IsEmpty());
}

TEST(oCEntityCpntGpnSettings, EveryStoredVersionReads)
{
    struct oSCase
    {
        std::uint32_t m_uMinor;
        bool m_bStatic;
        std::uint32_t m_uBits, m_uNamed;
    };
    const oSCase aCases[] = {{0, false, 0, 0}, {1, false, 1, 0}, {2, true, 1, 2}, {3, true, 1, 2}};
    for (const oSCase& c : aCases)
    {
        const std::string sText = SettingsText(c.m_uMinor);
        oCEntityCpntGpnSettings oRead;
        ASSERT_TRUE(oLoadTextBothForms(sText, &oRead)) << sText;
        EXPECT_EQ(oRead.m_iGpnId, 4) << c.m_uMinor;
        EXPECT_EQ(oRead.m_bStatic, c.m_bStatic) << c.m_uMinor;
        EXPECT_EQ(oRead.m_vCustomFlags.Count(), c.m_uBits) << c.m_uMinor;
        ASSERT_EQ(oRead.m_vpNamedCustomFlags.Count(), c.m_uNamed) << c.m_uMinor;
        if (c.m_uNamed)
            EXPECT_EQ(oRead.m_vpNamedCustomFlags[1]->m_oFlag.GetNameString(), oCString("Beta"));
        EXPECT_EQ(oRead.m_oRadius.m_oDefaultValue.AsFloat(), 1.0f) << c.m_uMinor;
    }
    for (std::uint32_t uMinor : {2u, 3u})
    {
        oCEntityCpntGpnSettings oRead;
        ASSERT_TRUE(oLoadBinary(SettingsBinary(uMinor), &oRead)) << uMinor;
        EXPECT_EQ(oRead.m_iGpnId, 4) << uMinor;
        EXPECT_TRUE(oRead.m_bStatic) << uMinor;
        EXPECT_EQ(oRead.m_vCustomFlags.Count(), 1u) << uMinor;
        EXPECT_EQ(oRead.m_vpNamedCustomFlags.Count(), 2u) << uMinor;
    }
    oCEntityCpntGpnSettings oOut;
    MakeSettings(oOut, true);
    oCEntityCpntGpnSettings oIn;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oOut), &oIn));
    EXPECT_EQ(oSaveText(&oIn), oSaveText(&oOut));
}

TEST(oCGpnIdPicker, LabelsNameTheDeclaredWorldAndStoreTheId)
{
    oCGpnIdPicker oPicker;
    oCString sLabel;
    oPicker.AppendLabel(sLabel);
    EXPECT_EQ(sLabel, oCString("Gpn Picker"));
    oCGpnSceneContext oContext;
    oPicker.m_pContext = &oContext;
    sLabel = oCString();
    oPicker.AppendLabel(sLabel);
    EXPECT_EQ(sLabel, oCString("Default"));
    oPicker.m_iGpnId = 12;
    const oCGpnIdPicker oCopy(oPicker);
    EXPECT_EQ(oCopy.m_pContext, &oContext);
    sLabel = oCString();
    oCopy.AppendLabel(sLabel);
    EXPECT_EQ(sLabel, oCString("(None)"));
    oCGpnIdPicker oRead;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oPicker), &oRead));
    EXPECT_EQ(oRead.m_iGpnId, 12);
    EXPECT_EQ(oRead.m_pContext, nullptr);
}

TEST(oCEntityCpntGpnSettings, BitPickersFollowTheWorldTableAndThoseDroppedAreFreed)
{
    oCGpnSceneContext oContext;
    oContext.AddWorld(5, oSStringRef("Five"), 2);
    oCEntityCpntGpnSettings oSettings;
    oSettings.m_iGpnId = 5;
    // Names and texts copied from buffers (literals would be shared).
    const std::string sName = "A component name", sText = "and a text";
    for (int i = 0; i < 4; ++i)
    {
        oCEntityCpntValuePicker oPicker;
        oPicker.SetSource(oCHashId(oSStringRef(sName.c_str())), 7);
        oPicker.m_oDefaultValue.SetString(oSStringRef(sText.c_str()));
        oSettings.m_vCustomFlags.Add(oPicker);
    }
    // Two declared bits: the two pickers beyond them go (and free their
    // names and texts; the leak check of the test program says if not).
    oSettings.SizeCustomFlags(oContext);
    ASSERT_EQ(oSettings.m_vCustomFlags.Count(), 2u);
    EXPECT_EQ(oSettings.m_vCustomFlags[1].m_iOutputId, 7);
    // An undeclared world has none; the default world declares none.
    oSettings.m_iGpnId = 6;
    oSettings.SizeCustomFlags(oContext);
    EXPECT_TRUE(oSettings.m_vCustomFlags.IsEmpty());
    oSettings.m_iGpnId = 5;
    oSettings.SizeCustomFlags(oContext);
    ASSERT_EQ(oSettings.m_vCustomFlags.Count(), 2u);
    EXPECT_EQ(oSettings.m_vCustomFlags[0].m_oDefaultValue.GetTag(), oCEntityValueUnion::oEType::Bool);
    EXPECT_FALSE(oSettings.m_vCustomFlags[0].m_oDefaultValue.AsBool());
    EXPECT_EQ(oSettings.m_vCustomFlags[0].m_pOwner, &oSettings);
}

TEST(oCEntityCpntGpnSettings, ATemplateInALevelOfASceneSizesItsBitPickersByTheScenesWorldTable)
{
    oCGpnSceneContext oContext;
    oContext.AddWorld(5, oSStringRef("Five"), 3);
    oCGameScene oScene;
    oScene.m_pGpnContext = &oContext;
    oCGameLevel oLevel;
    oLevel.SetScene(&oScene);
    oCEntitySettingsGo oObject;
    auto* pSettings = oMetaNew<oCEntityCpntGpnSettings>();
    pSettings->m_iGpnId = 5;
    ASSERT_EQ(oObject.GetSettings().AddCpntSettings(pSettings), pSettings);
    // Outside a level the stored count stays.
    oObject.GetSettings().SetOwner(&oObject);
    EXPECT_TRUE(pSettings->m_vCustomFlags.IsEmpty());
    oObject.SetLevel(&oLevel);
    oObject.GetSettings().SetOwner(&oObject);
    ASSERT_EQ(pSettings->m_vCustomFlags.Count(), 3u);
    EXPECT_EQ(pSettings->m_vCustomFlags[2].m_oDefaultValue.GetTag(), oCEntityValueUnion::oEType::Bool);
    oObject.SetLevel(nullptr);
    oScene.m_pGpnContext = nullptr;
}

// A class holding a GPN filter as a reflected member, as the components
// that filter their targets register theirs.
namespace oGpnFilterMemberTest
{
class oCFilterHolder
{
    oMETA_CLASS_DECLARE(oCFilterHolder);

public:
    static constexpr std::uint32_t FilterId = 0x7E570211;
    static void RegisterMembers(oCMetaClass*)
    {
        using C = oCFilterHolder;
        oCreateMetaAttribute<oCGpnFilter, C>(FilterId, "m_oFilter", oMETA_OFFSETOF(C, m_oFilter))->SetLabel("Filter");
    }
    virtual ~oCFilterHolder() = default;
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    oCGpnFilter m_oFilter;
};
oMETA_CLASS_DEFINE_CONCRETE(oCFilterHolder, 0x7E570210, oCNullClass, oEMetaRoute::Virtual)
} // namespace oGpnFilterMemberTest

TEST(oCGpnFilter, AMemberOfAnotherClassIsReadAndStoredThroughItsAttribute)
{
    using oGpnFilterMemberTest::oCFilterHolder;
    oIMetaAttribute* pFilter = oCFilterHolder::GetStaticMetaClass()->FindAttributeById(oCFilterHolder::FilterId, false);
    ASSERT_NE(pFilter, nullptr);
    EXPECT_EQ(pFilter->GetValueType(), oCGpnFilter::GetStaticMetaClass());
    oCFilterHolder oSource, oTarget;
    oSource.m_oFilter.m_iGpnId = 7;
    pFilter->SetValue(&oTarget, oCVariant(&oSource.m_oFilter, pFilter->GetValueType()), 0, 0);
    EXPECT_EQ(oTarget.m_oFilter.m_iGpnId, 7);
}
