/*
 * Checks the component that plays a curve over a duration and publishes both the time reached and
 * the value there. A small fixture spawns one such component and attaches a recorder to each
 * output before activating it, so the recorded lists begin with what the activation itself
 * publishes. Frames or a pushed seek time then drive it, and the lists are compared as a whole.
 * The last test cuts a saved text down to each older version and checks which fields survive and
 * which fall back to defaults.
 */
#include "oEntityCpntComputeTestKit.h"
#include "oEntityFlowTestKit.h"

#include "Engine/Entities/oCEntityCpntValueAnim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace oEntityComputeKit;

namespace oValueAnimTest
{
// Fixture around one component named "Anim". Settings are changed through m_pSettings before
// Start, which spawns the entity and hands back the running component.
struct oSAnimEntity : oSComputeEntity
{
    oCEntityCpntValueAnimSettings* m_pSettings = nullptr;
    // These stay null until Start, since the outputs they listen to belong to the spawned
    // component.
    std::unique_ptr<oSRecorder> m_pValues, m_pTimes;

    oSAnimEntity()
    {
        m_pSettings = Add<oCEntityCpntValueAnimSettings>("Anim");
        // Not active at the spawn, so the recorders can be attached before the first value is
        // published.
        m_pSettings->m_bActivatedOnStart = false;
    }
    ~oSAnimEntity()
    {
        // The recorders are released while the base part, which holds the entity they listen to,
        // still exists.
        m_pValues.reset();
        m_pTimes.reset();
    }
    oCEntityCpntValueAnim* Start(bool a_bActivate = true)
    {
        Spawn();
        auto* p = Named<oCEntityCpntValueAnim>("Anim");
        m_pValues = std::make_unique<oSRecorder>();
        m_pTimes = std::make_unique<oSRecorder>();
        // Listening has to begin before the activation below; otherwise the leading 0 expected by
        // the tables would be lost.
        m_pValues->Listen(p->m_oValueOutput);
        m_pTimes->Listen(p->m_oTimeOutput);
        if (a_bActivate)
            p->RequestActivate();
        return p;
    }
};
} // namespace oValueAnimTest

using namespace oValueAnimTest;

TEST(oCEntityCpntValueAnim, PlaysTheCurveOverItsDurationAndLoops)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bLoop;
        float m_fSpeed;
        std::vector<float> m_vDeltas;
        std::vector<float> m_vTimes;
        bool m_bActiveAfter;
    } const aCases[] = {
        // Default curve 0 -> 1 over x, duration 2: the value is t / 2.
        {"loop", true, 1.0f, {0.5f, 2.0f}, {0.0f, 0.5f, 0.5f}, true},
        {"speed 2", true, 2.0f, {0.5f, 0.25f}, {0.0f, 1.0f, 1.5f}, true},
        {"speed 0 holds", true, 0.0f, {0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, true},
        // The step reaching the end publishes the end once, then stops.
        {"no loop", false, 1.0f, {1.5f, 1.0f}, {0.0f, 1.5f, 2.0f}, false},
        {"backwards below 0", true, -1.0f, {0.5f}, {0.0f}, false},
    };
    for (const oSCase& r : aCases)
    {
        oSAnimEntity o;
        o.m_pSettings->m_bLoop = r.m_bLoop;
        o.m_pSettings->m_oSpeed.m_oDefaultValue.SetFloat(r.m_fSpeed);
        PickCpnt(o.m_pSettings->m_oEndCpnt, "End");
        o.AddProbe("End");
        oCEntityCpntValueAnim* p = o.Start();
        EXPECT_TRUE(p->IsInPhase(oIEntityCpnt::oEPhase::Pre)) << r.m_pName;
        for (float f : r.m_vDeltas)
            o.Frame(f);
        // The floats are compared exactly, which works because the steps and their sums are exact
        // binary fractions.
        EXPECT_EQ(o.m_pTimes->Floats(), r.m_vTimes) << r.m_pName;
        std::vector<float> vValues;
        // The values follow from the times, so the table lists the times alone: 1.5 gives 0.75.
        for (float f : r.m_vTimes)
            vValues.push_back(f / 2.0f);
        EXPECT_EQ(o.m_pValues->Floats(), vValues) << r.m_pName;
        EXPECT_EQ(p->IsActive(), r.m_bActiveAfter) << r.m_pName;
        // The end component starts only in the row without looping. The backwards row also stops,
        // but that does not count as reaching the end.
        EXPECT_EQ(o.Named("End")->IsActive(), !r.m_bLoop) << r.m_pName << ": the end component";
    }
}

TEST(oCEntityCpntValueAnim, BadTimesAndDurationsNeitherHangNorPublishNonsense)
{
    constexpr float fInf = std::numeric_limits<float>::infinity();
    constexpr float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct oSCase
    {
        const char* m_pName;
        float m_fDuration;
        bool m_bLoop;
        float m_fSeek;
        std::vector<float> m_vTimes; // published by the seek
    } const aCases[] = {
        {"duration 0", 0.0f, true, 0.5f, {}},
        {"duration NaN", fNaN, true, 0.5f, {}},
        {"a time below 0", 2.0f, true, -0.5f, {}},
        // Stepping run by run would not end.
        {"a huge looped time", 2.0f, true, 1e30f, {std::fmod(1e30f, 2.0f)}},
        {"an infinite looped time", 2.0f, true, fInf, {0.0f}},
        {"an infinite time stops at the end", 2.0f, false, fInf, {2.0f}},
        {"NaN", 2.0f, true, fNaN, {0.0f}},
        {"seven runs by steps or remainder alike", 0.5f, true, 3.75f, {0.25f}},
    };
    for (const oSCase& r : aCases)
    {
        oSAnimEntity o;
        o.m_pSettings->m_oDuration.m_oDefaultValue.SetFloat(r.m_fDuration);
        o.m_pSettings->m_bLoop = r.m_bLoop;
        o.AddConstant("Seek", oCEntityValueUnion(0.0f));
        // The time picker reads the constant's float output, so pushing a number into the constant
        // is what performs the seek.
        o.m_pSettings->m_oTime =
            SourcePicker("Seek", oEntityValueOutputIdOf(oCEntityValueUnion::oEType::Float), oCEntityValueUnion(0.0f));
        oCEntityCpntValueAnim* p = o.Start(false);
        // Drops anything published before the seek, so the list holds the answer to the push
        // alone.
        o.m_pTimes->Clear();
        // Inactive: the seek still evaluates.
        EXPECT_TRUE(o.Named<oCEntityCpntConstantValue>("Seek")->PushValue(oCEntityValueUnion(r.m_fSeek)));
        EXPECT_EQ(o.m_pTimes->Floats(), r.m_vTimes) << r.m_pName;
        // A seek evaluates the curve but must not switch the component on.
        EXPECT_FALSE(p->IsActive());
    }
}

TEST(oCEntityCpntValueAnim, AColorRampPlaysWithoutTheAmplitude)
{
    oSAnimEntity o;
    o.m_pSettings->m_eValueType = 4;
    // Applied to the colour, this amplitude would turn the expected 0.5 into 2.5.
    o.m_pSettings->m_oAmplitude.m_oDefaultValue.SetFloat(5.0f);
    oCEntityCpntValueAnim* p = o.Start(false);
    // The id of the value output shifts with the value type: with type 4 it is found at
    // ValueOutputId + 4, and the unshifted id must not lead to it.
    EXPECT_EQ(p->GetOutput(oCEntityCpntValueAnim::ValueOutputId + 4), &p->m_oValueOutput);
    EXPECT_NE(p->GetOutput(oCEntityCpntValueAnim::ValueOutputId), &p->m_oValueOutput);
    p->RequestActivate();
    o.Frame(1.0f);
    // One value comes from the activation and one from the frame.
    ASSERT_EQ(o.m_pValues->Count(), 2u);
    const oCColor& rColor = o.m_pValues->Last().AsColor();
    // White to black at half the run.
    EXPECT_NEAR(rColor.m_fR, 0.5f, 1e-5f);
    EXPECT_NEAR(rColor.m_fB, 0.5f, 1e-5f);
    EXPECT_NEAR(rColor.m_fA, 1.0f, 1e-5f);
}

TEST(oCEntityCpntValueAnimSettings, StoredFormReadsBackAndVersionZeroKeepsTheDefaults)
{
    // The fields set here are moved off their defaults, so a default seen after loading an older
    // form proves that the field was not read.
    oCEntityCpntValueAnimSettings oSaved;
    oSaved.m_bUnscaledTime = true;
    oSaved.m_eValueType = 4;
    oSaved.m_bLoop = false;
    oSaved.m_oSpeed.m_oDefaultValue.SetFloat(3.0f);
    oSaved.m_oAmplitude.m_oDefaultValue.SetFloat(0.25f);
    oSaved.m_oDuration.m_oDefaultValue.SetFloat(4.0f);
    PickCpnt(oSaved.m_oEndCpnt, "End");
    const std::string sText = oEntityFlowTestKit::SaveText(oSaved);
    oCEntityCpntValueAnimSettings oBack;
    ASSERT_TRUE(oEntityFlowTestKit::LoadText(sText, oBack)) << sText;
    EXPECT_EQ(oEntityFlowTestKit::SaveText(oBack), sText);
    EXPECT_TRUE(oBack.m_bUnscaledTime);
    EXPECT_EQ(oBack.m_eValueType, 4);
    EXPECT_EQ(oBack.m_oSpeed.m_oDefaultValue.AsFloat(), 3.0f);

    // Version 0: everything after the loop switch dropped.
    // The speed picker is the third value picker of the body's top level
    // (after the duration and the time).
    std::size_t uSpeed = std::string::npos;
    {
        int iDepth = 0, iPickers = 0;
        for (std::size_t u = sText.find("{\n", sText.find("\nObject=")) + 2; u < sText.size();)
        {
            const std::size_t uEnd = sText.find('\n', u);
            const std::string sLine = sText.substr(u, uEnd - u);
            // Counting braces keeps pickers inside nested blocks out of the count. The increment
            // stands last in the condition, so it runs only for a matching line at depth 0.
            if (sLine == "{")
                ++iDepth;
            else if (sLine == "}")
                --iDepth;
            else if (iDepth == 0 && sLine == "(null)=C3" && ++iPickers == 3)
            {
                // The offset is that of the picker's first line, so cutting there leaves no part
                // of the picker behind.
                uSpeed = u;
                break;
            }
            u = uEnd + 1;
        }
    }
    ASSERT_NE(uSpeed, std::string::npos) << sText;
    const std::string sId = "[" + std::to_string(oCEntityCpntValueAnimSettings::ClassId) + "](1.";
    // Only the version number and the cut differ from the saved text; the brace closes the
    // shortened body.
    const std::string sOld =
        oEntityFlowTestKit::Replaced(sText.substr(0, uSpeed), sId + "5)", sId + "0)") + "}\n";
    oCEntityCpntValueAnimSettings oOld;
    ASSERT_TRUE(oEntityFlowTestKit::LoadText(sOld, oOld)) << sOld;
    // The duration and the loop switch are stored before the cut and keep their saved values. What
    // follows returns to defaults: the speed to 1 instead of 3, the amplitude to 1 instead of
    // 0.25.
    EXPECT_EQ(oOld.m_oDuration.m_oDefaultValue.AsFloat(), 4.0f);
    EXPECT_FALSE(oOld.m_bLoop);
    EXPECT_EQ(oOld.m_oSpeed.m_oDefaultValue.AsFloat(), 1.0f);
    EXPECT_EQ(oOld.m_oAmplitude.m_oDefaultValue.AsFloat(), 1.0f);
    EXPECT_EQ(oOld.m_eValueType, 0);
    EXPECT_FALSE(oOld.m_bUnscaledTime);
    EXPECT_EQ(oOld.m_oEndCpnt.GetEffectiveName().GetHash(), 0u);

    // Versions 1 to 4 add the speed, the amplitude, the end component, then
    // the value type with its colour ramp; the unscaled switch comes in 5.
    std::string sHead;
    const std::vector<std::string> vFields = oEntityFlowTestKit::StoredFields(sText, sHead);
    std::size_t uSpeedField = 0, uAt = sHead.size();
    // Turns the character offset into a field index by adding up field lengths from the end of the
    // head. The check after it makes sure the offset falls exactly on the start of a field.
    while (uSpeedField < vFields.size() && uAt < uSpeed)
        uAt += vFields[uSpeedField++].size();
    ASSERT_EQ(uAt, uSpeed) << sText;
    ASSERT_GT(vFields.size(), uSpeedField + 4);
    struct oSCase
    {
        std::uint32_t m_uVersion;
        std::size_t m_uFields;
        float m_fAmplitude;
        bool m_bEnd;
        std::int32_t m_eType;
    };
    // The second number is how many leading fields the version keeps. Version 1 ends with the
    // speed; version 4 keeps all but the last field, the unscaled switch.
    const oSCase aCases[] = {
        {1, uSpeedField + 1, 1.0f, false, 0},
        {2, uSpeedField + 2, 0.25f, false, 0},
        {3, uSpeedField + 3, 0.25f, true, 0},
        {4, vFields.size() - 1, 0.25f, true, 4},
    };
    for (const oSCase& c : aCases)
    {
        const std::string sVersion = oEntityFlowTestKit::StoredWithVersion(
                                         sHead, oCEntityCpntValueAnimSettings::ClassId, 5, c.m_uVersion) +
                                     oEntityFlowTestKit::StoredJoin(vFields, 0, c.m_uFields) + "}\n";
        oCEntityCpntValueAnimSettings oLoaded;
        ASSERT_TRUE(oEntityFlowTestKit::LoadText(sVersion, oLoaded)) << sVersion;
        EXPECT_EQ(oLoaded.m_oSpeed.m_oDefaultValue.AsFloat(), 3.0f) << c.m_uVersion;
        EXPECT_EQ(oLoaded.m_oAmplitude.m_oDefaultValue.AsFloat(), c.m_fAmplitude) << c.m_uVersion;
        EXPECT_EQ(oLoaded.m_oEndCpnt.GetEffectiveName().GetHash() != 0, c.m_bEnd) << c.m_uVersion;
        EXPECT_EQ(oLoaded.m_eValueType, c.m_eType) << c.m_uVersion;
        // The saved switch was true, so false here shows that these versions do not read it.
        EXPECT_FALSE(oLoaded.m_bUnscaledTime) << c.m_uVersion;
        // One field short, the read fails.
        oCEntityCpntValueAnimSettings oCut;
        // For version 1 this is the body that loaded as version 0 above. Marked as version 1 it
        // has to fail, so the version number decides which fields are required.
        EXPECT_FALSE(oEntityFlowTestKit::LoadText(
            oEntityFlowTestKit::StoredWithVersion(sHead, oCEntityCpntValueAnimSettings::ClassId, 5, c.m_uVersion) +
                oEntityFlowTestKit::StoredJoin(vFields, 0, c.m_uFields - 1) + "}\n",
            oCut))
            << c.m_uVersion;
    }
}
