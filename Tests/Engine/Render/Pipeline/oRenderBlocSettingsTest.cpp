/*
 * Checks the settings records of the render blocs: the layout they write, how older stored
 * versions fill them, how two records blend, what a reset leaves alone and which warnings their
 * data checks add. WrittenKinds and ReadAt drive the same Serialize method in opposite directions
 * over an in-memory tape, so the layout strings and the version cases describe one format. The
 * last test goes through the text loader instead, where class renaming and versioning have to work
 * together. Defaults, field orders and message texts are spelled out as literals, so a change to a
 * record's layout or wording has to be repeated here.
 */
#include "Engine/Render/Pipeline/oRenderBlocSettings.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oSClassRenameContext.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include "RenderSettingsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using oRenderSettingsTest::oCVersionedTape;

namespace oBlocSettingsTest
{
// The kinds of the values a record writes, in order ("b" bool, "u" u32, "f" float).
std::string WrittenKinds(oIRenderPipelineSettings& a_rRecord)
{
    // Until StartReading is called the tape collects what Serialize hands it, one item per value,
    // so the items spell out the layout of the record.
    oCTapeSerializer oTape;
    EXPECT_TRUE(a_rRecord.Serialize(oTape));
    std::string sKinds;
    // Each kind has its letter as its value, so a cast is enough; an ambient occlusion record
    // yields "bb" for the base and then "uuffuffff".
    for (const auto& rItem : oTape.m_vTape)
        sKinds += char(rItem.m_eKind);
    return sKinds;
}

// Reads a tape of values (all floats but the kinds given) stored at a minor
// version of the record's class; the base part is stored at 1.2.
bool ReadAt(oIRenderPipelineSettings& a_rRecord, std::uint32_t a_uClassId, std::uint16_t a_uMinor,
            const std::vector<oCTapeSerializer::oSItem>& a_rvItems)
{
    oCVersionedTape oTape;
    // The base and the class are versioned apart. Only a_uMinor varies between calls, while the
    // base stays at 1.2 so that its two flags are on the tape in each case.
    oTape.SetStoredVersion(oIRenderPipelineSettings::ClassId, 1, 2);
    oTape.SetStoredVersion(a_uClassId, 1, a_uMinor);
    // The base part comes first, so callers list the fields of the class alone. Both flags are
    // stored as true, which lets a test tell a flag cleared by the version rule from one that was
    // merely stored as false.
    oTape.m_vTape.push_back(oCTapeSerializer::MakeBool(true));
    oTape.m_vTape.push_back(oCTapeSerializer::MakeBool(true));
    oTape.m_vTape.insert(oTape.m_vTape.end(), a_rvItems.begin(), a_rvItems.end());
    oTape.StartReading();
    // A true result is not enough: a reader that takes too few values for the stored version
    // leaves items behind, and that counts as a failure too.
    return a_rRecord.Serialize(oTape) && oTape.m_uPosition == oTape.m_vTape.size();
}
} // namespace oBlocSettingsTest

using oBlocSettingsTest::ReadAt;
using oBlocSettingsTest::WrittenKinds;
using F = oCTapeSerializer;

TEST(oRenderBlocSettings, ClassesAreRegisteredWithLabelsAndWriteTheirFieldsInOrder)
{
    oCSsaoRenderBlocSettings oSsao;
    oCSsgiRenderBlocSettings oSsgi;
    oCBloomRenderBlocSettings oBloom;
    oCDof2RenderBlocSettings oDof2;
    oCDofRenderBlocSettings oDof;
    oCInfiniteBlurRenderBlocSettings oBlur;
    oCDistortRenderBlocSettings oDistort;
    const struct
    {
        // Each row pins the id, label, minor version and layout of one class. The order of the
        // letters is the stored order, and later fields stand at the end: of the nine values of
        // the ambient occlusion record, a 1.0 tape holds the first seven.
        oIRenderPipelineSettings* m_pRecord;
        std::uint32_t m_uId;
        const char* m_pLabel;
        std::uint16_t m_uMinor;
        const char* m_pKinds; // after the base's two flags
    } aCases[] = {
        {&oSsao, 0x0F4D9174, "Ssao Settings", 3, "uuffuffff"},
        {&oSsgi, 0x109F7B70, "Ssgi Settings", 4, "uufffuufffffufb"},
        {&oBloom, 0x113BB573, "Bloom Settings", 0, "uff"},
        {&oDof2, 0x113FA844, "Dof2 Settings", 2, "fffffffbf"},
        {&oDof, 0x0F5BE785, "Dof Settings", 1, "ffffff"},
        {&oBlur, 0x0F4DAD9C, "Infinite Blur Settings", 2, "fffff"},
        {&oDistort, 0x1146876C, "Distort Settings", 0, ""},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pLabel);
        oIMetaClass* pClass = oFindMetaClassById(rCase.m_uId);
        // The checks below follow this pointer, so a class that is not registered has to end the
        // test here.
        ASSERT_NE(pClass, nullptr);
        EXPECT_EQ(rCase.m_pRecord->GetMetaClass(), pClass);
        EXPECT_EQ(pClass->GetBase(), oIRenderPipelineSettings::GetStaticMetaClass());
        oCString sLabel;
        pClass->AppendLabel(sLabel);
        EXPECT_EQ(std::string(sLabel.GetText()), rCase.m_pLabel);
        // The major version sits in the low 16 bits and the minor in the high 16, so 1.3 is
        // 0x00030001.
        EXPECT_EQ(pClass->GetVersion(), 1u | std::uint32_t(rCase.m_uMinor) << 16);
        EXPECT_EQ(WrittenKinds(*rCase.m_pRecord), std::string("bb") + rCase.m_pKinds);
        // The stack creates blended records through the meta class.
        oISerializable* pMade = oCreateSerializable(pClass);
        // The new instance belongs to the test, which gives it back through the matching destroy
        // call.
        ASSERT_NE(pMade, nullptr);
        oDestroySerializable(pMade);
    }
}

TEST(oRenderBlocSettings, OlderVersionsKeepTheDefaultsOfLaterFields)
{
    // Ambient occlusion 1.0: no cull distance, no mix.
    oCSsaoRenderBlocSettings oSsao;
    // The values land in written order: 7 in the seed, the fifth, 9, in the kernel size, then 0.5
    // in the minimum angle and 4 in the blur radius. The tape ends there, so the last two fields
    // must still hold 50 and 1.
    ASSERT_TRUE(ReadAt(oSsao, oCSsaoRenderBlocSettings::ClassId, 0,
                       {F::MakeUInt32(7), F::MakeUInt32(8), F::MakeFloat(2), F::MakeFloat(3), F::MakeUInt32(9),
                        F::MakeFloat(0.5f), F::MakeFloat(4)}));
    EXPECT_EQ(oSsao.m_uKernelSeed, 7u);
    EXPECT_EQ(oSsao.m_uKernelSize, 9u);
    EXPECT_FLOAT_EQ(oSsao.m_fMinAngle, 0.5f);
    EXPECT_FLOAT_EQ(oSsao.m_fBlurRadius, 4.0f);
    EXPECT_FLOAT_EQ(oSsao.m_fCullDistance, 50.0f);
    EXPECT_FLOAT_EQ(oSsao.m_fMix, 1.0f);

    // Indirect light 1.0: the override flag is cleared; 1.2: blur fields default.
    oCSsgiRenderBlocSettings oOld;
    // These nine values also open the 1.2 tape further down. The sixth, 4, is the kernel count and
    // the ninth, 60, the distance.
    const std::vector<F::oSItem> vFirst = {F::MakeUInt32(1), F::MakeUInt32(2), F::MakeFloat(40), F::MakeFloat(0.1f),
                                           F::MakeFloat(5),  F::MakeUInt32(4), F::MakeUInt32(3), F::MakeFloat(0.2f),
                                           F::MakeFloat(60)};
    ASSERT_TRUE(ReadAt(oOld, oCSsgiRenderBlocSettings::ClassId, 0, vFirst));
    EXPECT_FALSE(oOld.GetOverrideDefaultValues());
    EXPECT_EQ(oOld.m_uKernelCount, 4u);
    EXPECT_FLOAT_EQ(oOld.m_fDistance, 60.0f);
    std::vector<F::oSItem> vSecond = vFirst;
    // Version 1.2 adds three floats, the noise scale factor last. The closing "ufb" of the full
    // layout is still absent, so the taps stay at 6 and the flag at true.
    for (float f : {0.3f, 0.2f, 2.0f})
        vSecond.push_back(F::MakeFloat(f));
    oCSsgiRenderBlocSettings oMiddle;
    ASSERT_TRUE(ReadAt(oMiddle, oCSsgiRenderBlocSettings::ClassId, 2, vSecond));
    EXPECT_TRUE(oMiddle.GetOverrideDefaultValues());
    EXPECT_FLOAT_EQ(oMiddle.m_fNoiseScaleFactor, 2.0f);
    EXPECT_EQ(oMiddle.m_uBlurTaps, 6u);
    EXPECT_TRUE(oMiddle.m_bFlag);

    // Second depth of field 1.0: no working scale, debug or near weight.
    oCDof2RenderBlocSettings oDof2;
    // Six of the nine values are stored, ending with the speed. What follows in the layout, "fbf",
    // keeps its defaults.
    ASSERT_TRUE(ReadAt(oDof2, oCDof2RenderBlocSettings::ClassId, 0,
                       {F::MakeFloat(1), F::MakeFloat(2), F::MakeFloat(3), F::MakeFloat(4), F::MakeFloat(5),
                        F::MakeFloat(6)}));
    EXPECT_FLOAT_EQ(oDof2.m_fSpeed, 6.0f);
    EXPECT_FLOAT_EQ(oDof2.m_fWorkingScale, 0.5f);
    EXPECT_FLOAT_EQ(oDof2.m_fNearWeight, 0.0f);

    // Multi-level blur 1.1: the spare value, not the threshold.
    oCInfiniteBlurRenderBlocSettings oBlur;
    ASSERT_TRUE(ReadAt(oBlur, oCInfiniteBlurRenderBlocSettings::ClassId, 1,
                       {F::MakeFloat(1), F::MakeFloat(2), F::MakeFloat(3), F::MakeFloat(4)}));
    EXPECT_FLOAT_EQ(oBlur.m_fSpare, 4.0f);
    EXPECT_FLOAT_EQ(oBlur.m_fThreshold, 10.0f);

    // A cut tape fails.
    oCBloomRenderBlocSettings oBloom;
    // The layout is "uff" but only the first value is there. The read has to be reported as
    // failed; a record left half filled must not pass for a loaded one.
    EXPECT_FALSE(ReadAt(oBloom, oCBloomRenderBlocSettings::ClassId, 0, {F::MakeUInt32(3)}));
}

TEST(oRenderBlocSettings, TheOldIndirectLightNameReadsAsTheNewClass)
{
    oCSsgiRenderBlocSettings oRecord;
    oSClassRenameContext oContext;
    oContext.m_sStoredName.AssignCStr("oCSsdoRenderBlocSettings");
    oContext.m_sCurrentName.AssignCStr("oCSsgiRenderBlocSettings");
    // FixupClassName edits the context in place. On a known old name it replaces the stored name
    // and sets the id with it, so that both point to the same class afterwards.
    EXPECT_TRUE(oRecord.FixupClassName(oContext));
    EXPECT_EQ(std::string(oContext.m_sStoredName.GetText()), "oCSsgiRenderBlocSettings");
    EXPECT_EQ(oContext.m_uStoredId, oCSsgiRenderBlocSettings::ClassId);
    // A name the record does not know is refused, so it does not take in the data of an unrelated
    // class.
    oSClassRenameContext oOther;
    oOther.m_sStoredName.AssignCStr("oCSomethingElse");
    oOther.m_sCurrentName.AssignCStr("oCSsgiRenderBlocSettings");
    EXPECT_FALSE(oRecord.FixupClassName(oOther));
}

TEST(oRenderBlocSettings, BlendsMixFloatsCountsAndSwitchesAndResetKeepsTheFlags)
{
    // Counts through floats, truncated; results outside the range keep the value.
    const struct
    {
        // Worked rows: 10 and 13 meet at 11.5, which is cut to 11. From 0 towards 4000000000 at
        // weight 2 the result would be 8e9, too large for 32 bits, so the starting 0 stays. A NaN
        // weight leaves the 7 as it was.
        std::uint32_t m_uValue, m_uOther;
        float m_fWeight;
        std::uint32_t m_uExpected;
    } aCounts[] = {
        {10, 20, 0.5f, 15},
        {10, 13, 0.5f, 11},
        {10, 0, 2.0f, 0},
        {0, 4000000000u, 2.0f, 0},
        {7, 9, std::numeric_limits<float>::quiet_NaN(), 7},
    };
    for (const auto& rCase : aCounts)
        EXPECT_EQ(oBlendSettingsCount(rCase.m_uValue, rCase.m_uOther, rCase.m_fWeight), rCase.m_uExpected)
            << rCase.m_uValue << " " << rCase.m_uOther << " " << rCase.m_fWeight;

    // The second depth of field's debug switch moves above half weight, the
    // indirect light's flag from half weight on.
    for (const float fWeight : {0.5f, 0.51f})
    {
        oCDof2RenderBlocSettings oA, oB;
        oA.m_bDebug = true;
        oB.m_bDebug = false;
        // The speed has no threshold: it is 3 at weight 0.5 and 3.02 at 0.51.
        oA.m_fSpeed = 2.0f;
        oB.m_fSpeed = 4.0f;
        oA.BlendFrom(oB, fWeight);
        EXPECT_EQ(oA.m_bDebug, fWeight <= 0.5f) << fWeight;
        EXPECT_FLOAT_EQ(oA.m_fSpeed, 2.0f + 2.0f * fWeight);
        // The flag is true by default, so only the record blended in has to clear it.
        oCSsgiRenderBlocSettings oC, oD;
        oD.m_bFlag = false;
        oC.BlendFrom(oD, fWeight);
        EXPECT_FALSE(oC.m_bFlag);
    }
    oCSsgiRenderBlocSettings oC, oD;
    oD.m_bFlag = false;
    oC.BlendFrom(oD, 0.49f);
    EXPECT_TRUE(oC.m_bFlag);
    // A record of another class is ignored.
    oCSsaoRenderBlocSettings oSsao;
    oCBloomRenderBlocSettings oBloom;
    oBloom.m_fExtractThreshold = 5.0f;
    // At weight 1 a blend takes over the other record's values entirely, so an unchanged power
    // shows that the class is tested before any field is touched.
    oSsao.BlendFrom(oBloom, 1.0f);
    EXPECT_FLOAT_EQ(oSsao.m_fPower, 1.0f);

    // Reset restores the fields and keeps the flags.
    oSsao.m_uKernelSize = 3;
    oSsao.m_fPower = 9.0f;
    oSsao.SetActive(false);
    oSsao.SetOverrideDefaultValues(false);
    oSsao.ResetToDefaults();
    EXPECT_EQ(oSsao.m_uKernelSize, 16u);
    EXPECT_FLOAT_EQ(oSsao.m_fPower, 1.0f);
    EXPECT_FALSE(oSsao.GetActive());
    EXPECT_FALSE(oSsao.GetOverrideDefaultValues());
}

TEST(oRenderBlocSettings, ChecksWarnAtLevelZeroAboutBloomThresholdsAndDepthOfFieldValues)
{
    const oCString sName("Owner");
    oCBloomRenderBlocSettings oBloom;
    // 1.5 lies above the limit of 1 named in the message. The text is compared as a whole, so an
    // edit to the message needs the same edit here.
    oBloom.m_fExtractThreshold = 1.5f;
    oSCheckReport oReport;
    oBloom.CheckData(0, oReport, nullptr, 3, sName);
    ASSERT_EQ(oReport.GetEntries().Count(), 1u);
    EXPECT_EQ(std::string(oReport.GetEntries()[0]->m_sText.GetText()),
              "BloomRenderBlocSettings Owner have an extract threshold of 1.5, it should not be superior to 1, or it "
              "shoud be disabled");
    EXPECT_EQ(oReport.GetEntries()[0]->m_uSeverity, 1u);
    EXPECT_EQ(oReport.GetEntries()[0]->m_iValue, 3);
    // Two silent cases share the first report: an inactive record, and an active one checked at
    // level 1. The count staying at 1 covers both.
    oBloom.SetActive(false);
    oBloom.CheckData(0, oReport, nullptr, 0, sName);
    oBloom.SetActive(true);
    oBloom.CheckData(1, oReport, nullptr, 0, sName);
    EXPECT_EQ(oReport.GetEntries().Count(), 1u);

    oCDof2RenderBlocSettings oDof2;
    oDof2.m_fWorkingScale = 0.25f;
    oSCheckReport oDofReport;
    oDof2.CheckData(1, oDofReport, nullptr, 0, sName);
    EXPECT_EQ(oDofReport.GetEntries().Count(), 0u);
    oDof2.CheckData(0, oDofReport, nullptr, 0, sName);
    ASSERT_EQ(oDofReport.GetEntries().Count(), 1u);
    EXPECT_EQ(std::string(oDofReport.GetEntries()[0]->m_sText.GetText()),
              "DofRenderSettings Owner has invalid working scale of 0.25, it should be 50%");
    // The wrong working scale is still set, so three warnings come in a fixed order: scale, speed,
    // debug. The indices below depend on it.
    oDof2.m_fSpeed = 0.4f;
    oDof2.m_bDebug = true;
    oSCheckReport oAll;
    oDof2.CheckData(0, oAll, nullptr, 0, sName);
    ASSERT_EQ(oAll.GetEntries().Count(), 3u);
    EXPECT_EQ(std::string(oAll.GetEntries()[1]->m_sText.GetText()),
              "DofRenderSettings Owner has dangerous speed value of 0.4, it should be as high as possible");
    EXPECT_EQ(std::string(oAll.GetEntries()[2]->m_sText.GetText()), "DofRenderSettings Owner is in debug mod");
}

TEST(oRenderBlocSettings, AnOldIndirectLightFileLoadsAsTheNewClassWithoutOverride)
{
    // Stored under the old class name at version 1.0: nine fields.
    const char* pText = "//HALBERON oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n"
                        "*Class0=oISerializable[1941868](1.0)\n"
                        "*Class1=oIRenderPipelineSettings[256747207](1.2)<[1941868]\n"
                        "*Class2=oCSsdoRenderBlocSettings[278887280](1.0)<[256747207]\n*Objects=0\nObject=C2\n{\n"
                        "b|(null)=1\nb|(null)=1\nu|(null)=3\nu|(null)=4\nf|(null)=40\nf|(null)=0.02\nf|(null)=5\n"
                        "u|(null)=7\nu|(null)=2\nf|(null)=0.1\nf|(null)=60\n}\n";
    oCSsgiRenderBlocSettings oRecord;
    // The stored id 278887280 is 0x109F7B70, the id the new class carries, so only the name
    // differs. After the two base flags the nine values follow in layout order, with 4 as noise
    // seed and 7 as kernel count.
    ASSERT_TRUE(LoadFromText(oCString(pText), &oRecord));
    // The text stores both base flags as 1, so the false comes from the rule for version 1.0.
    EXPECT_FALSE(oRecord.GetOverrideDefaultValues());
    EXPECT_EQ(oRecord.m_uNoiseSeed, 4u);
    EXPECT_EQ(oRecord.m_uKernelCount, 7u);
    EXPECT_FLOAT_EQ(oRecord.m_fRadiusMax, 5.0f);
    EXPECT_FLOAT_EQ(oRecord.m_fDistance, 60.0f);
    EXPECT_FLOAT_EQ(oRecord.m_fIntersectionBias, 0.1f);
    EXPECT_EQ(oRecord.m_uBlurTaps, 6u);
}
