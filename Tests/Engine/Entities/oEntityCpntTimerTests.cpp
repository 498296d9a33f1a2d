/*
 * Covers the timer component, its stored settings and the notes it gives while editing, then plays
 * a sample state machine from start to repeat. The timer is driven by lists of frame lengths and
 * judged by its ticks and the time left. For the stored form, a saved text is split into fields
 * and put together again as each older version held it. The state machine test goes through real
 * files in a temporary folder, so writing, loading, registering, spawning and running are
 * exercised in that order.
 */
#include "oEntityCpntComputeTestKit.h"
#include "oEntityFlowTestKit.h"
#include "oSampleEntityTemplates.h"

#include "Common/Files/oObjectLoadSave.h"

#include "Engine/Entities/oCEntityCpntTimer.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace oTimerTest
{
using namespace oEntityComputeKit;

// The top-level fields of the first object's body in a saved text, each
// with its nested braces.
std::vector<std::string> BodyFields(const std::string& a_rsText, std::string& a_rsHead)
{
    // The search starts at the object's own line, so a brace earlier in the text is not taken for
    // its body. The head keeps everything up to and including the opening brace: head, fields and
    // a closing "}" line make a loadable text again.
    const std::size_t uOpen = a_rsText.find("{\n", a_rsText.find("\nObject="));
    a_rsHead = a_rsText.substr(0, uOpen + 2);
    std::vector<std::string> v;
    std::string sField;
    int iDepth = 0;
    std::size_t u = uOpen + 2;
    while (u < a_rsText.size())
    {
        // Lines are kept with their newline, so joining the fields gives back the same characters.
        // The text must end each line with one.
        const std::size_t uEnd = a_rsText.find('\n', u);
        const std::string sLine = a_rsText.substr(u, uEnd - u + 1);
        u = uEnd + 1;
        // A closing brace at depth 0 belongs to the object itself; those of nested blocks are met
        // at depth 1 or more.
        if (iDepth == 0 && sLine == "}\n")
            break;
        sField += sLine;
        if (sLine == "{\n")
            ++iDepth;
        else if (sLine == "}\n")
            --iDepth;
        // A field ends at depth 0 unless the next line opens a block, which still belongs to it.
        // So "f|(null)=5" is a field by itself, while a line followed by "{" waits for the
        // matching "}". The size test comes first because nothing follows the last line.
        if (iDepth == 0 && sLine != "{\n" && (u >= a_rsText.size() || a_rsText.compare(u, 2, "{\n") != 0))
        {
            v.push_back(sField);
            sField.clear();
        }
    }
    return v;
}
} // namespace oTimerTest
using namespace oTimerTest;

TEST(oCEntityCpntTimer, OvershootCarriesAnUnsignedLoopCountNeverEndsAndTheTimeScaleApplies)
{
    struct oSCase
    {
        const char* m_pName;
        float m_fDuration;
        bool m_bIgnoreScale, m_bUnscaled;
        float m_fEntityScale;
        std::vector<float> m_vfFrames;
        int m_iTicks;
        float m_fRemaining;
    };
    // An update ticks at most once and carries the rest: 3 - 7 + 3 leaves -1, and an update of 0 s
    // then ticks again and leaves -1 + 3 = 2. At an entity scale of 0.5 two frames of 1 s count as
    // 1 s, leaving 2; ignoring the scale or running unscaled leaves 1.
    const oSCase aCases[] = {
        {"one update of 7 s", 3.0f, false, false, 1.0f, {7.0f}, 1, -1.0f},
        {"the next update ticks again", 3.0f, false, false, 1.0f, {7.0f, 0.0f}, 2, 2.0f},
        {"loop count -1", 1.0f, false, false, 1.0f, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, 5, 1.0f},
        {"scale 0.5", 3.0f, false, false, 0.5f, {1.0f, 1.0f}, 0, 2.0f},
        {"scale 0.5 ignored", 3.0f, true, false, 0.5f, {1.0f, 1.0f}, 0, 1.0f},
        {"unscaled phase", 3.0f, false, true, 0.5f, {1.0f, 1.0f}, 0, 1.0f},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        oSComputeEntity o;
        oCEntityCpntTimerSettings* p = o.Add<oCEntityCpntTimerSettings>("Timer");
        p->m_oDuration.m_oDefaultValue.SetFloat(c.m_fDuration);
        // As an unsigned number -1 is 4294967295. Read as a signed limit it would already be
        // passed at the first tick, while the third row expects five ticks and a timer still
        // active.
        p->m_oLoopCount.m_oDefaultValue.SetInt(-1);
        p->m_bIgnoreEntityTimeScale = c.m_bIgnoreScale;
        p->m_bUnscaledTime = c.m_bUnscaled;
        o.Spawn().m_fTimeScale = c.m_fEntityScale;
        auto* pTimer = o.Named<oCEntityCpntTimer>("Timer");
        pTimer->RequestActivate();
        // The switch exchanges one phase for the other; the timer is not in both.
        EXPECT_EQ(pTimer->IsInPhase(oIEntityCpnt::oEPhase::Unscaled), c.m_bUnscaled);
        EXPECT_EQ(pTimer->IsInPhase(oIEntityCpnt::oEPhase::Pre), !c.m_bUnscaled);
        for (float f : c.m_vfFrames)
            o.Frame(f);
        EXPECT_EQ(pTimer->GetTickCount(), c.m_iTicks);
        EXPECT_FLOAT_EQ(pTimer->GetRemaining(), c.m_fRemaining);
        EXPECT_TRUE(pTimer->IsActive());
    }
}

TEST(oCEntityCpntTimerSettings, OlderVersionsTurnTheirNumbersIntoConstantPickers)
{
    using namespace oEntityFlowTestKit;
    // The current form, every picker and flag away from its default.
    oCEntityCpntTimerSettings oSettings;
    // Each picker gets its own name or output id, so two fields swapped on reading cannot go
    // unnoticed.
    oSettings.m_oRandomRange.SetSource(oCHashId("Range"), 11);
    oSettings.m_oLoopCount.SetSource(oCHashId("Loops"), 12);
    Pick(oSettings.m_oTickCpnt, "Tick");
    Pick(oSettings.m_oEndCpnt, "End");
    Pick(oSettings.m_oEndDeactivateCpnt, "Stop");
    oSettings.m_oPaused.SetSource(oCHashId("Pause"), 13);
    oSettings.m_bIgnoreEntityTimeScale = true;
    oSettings.m_oDuration.SetSource(oCHashId("Length"), 14);
    oSettings.m_bUnscaledTime = true;
    const std::string sText = SaveText(oSettings);
    // The loop below replaces this class id and version, so both are pinned first.
    ASSERT_NE(sText.find("oCEntityCpntTimerSettings[260117221](1.7)"), std::string::npos) << sText;
    oCEntityCpntTimerSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack));
    EXPECT_EQ(SaveText(oBack), sText);
    // Equal texts would not reveal a field that is never written at all, so two fields are also
    // looked at directly.
    EXPECT_EQ(oBack.m_oEndDeactivateCpnt.GetEffectiveName().GetNameString(), oCString("Stop"));
    EXPECT_TRUE(oBack.m_bUnscaledTime);

    std::string sHead;
    const std::vector<std::string> vFields = BodyFields(sText, sHead);
    // The first 14 fields precede the timer's own nine and are reused unchanged for each version.
    ASSERT_EQ(vFields.size(), 14u + 9u) << sText;
    const std::vector<std::string> vBase(vFields.begin(), vFields.begin() + 14);
    // Indices into the split fields. The order must stay that of the saved text, starting right
    // after the 14 shared ones.
    enum { Range = 14, Loops, Tick, End, Stop, Pause, Ignore, Length, Unscaled };
    // Rebuilds what each version stored. Version 0 has the duration 5, the loop count, the tick
    // and the end; version 4 has the range 0.5, the loop count, the tick, the end, the pause, the
    // ignore flag and the duration as a picker.
    for (std::uint32_t uVersion = 0; uVersion <= 6; ++uVersion)
    {
        SCOPED_TRACE(uVersion);
        std::string sBody;
        for (const std::string& s : vBase)
            sBody += s;
        if (uVersion <= 3)
            sBody += "f|(null)=5\n";
        if (uVersion <= 5)
            sBody += (uVersion >= 1 ? "f|(null)=0.5\n" : "") + std::string("u|(null)=4294967295\n");
        else
            sBody += vFields[Range] + vFields[Loops];
        // The picker named "Stop" goes into none of these bodies, since it arrives with version 7.
        // It has to stay unset after the load.
        sBody += vFields[Tick] + vFields[End];
        if (uVersion >= 2)
            sBody += vFields[Pause];
        if (uVersion >= 3)
            sBody += vFields[Ignore];
        if (uVersion >= 4)
            sBody += vFields[Length];
        if (uVersion >= 5)
            sBody += vFields[Unscaled];
        const std::string sOld = Replaced(sHead, "[260117221](1.7)", "[260117221](1." + std::to_string(uVersion) + ")") +
                                 sBody + "}\n";
        oCEntityCpntTimerSettings oOld;
        ASSERT_TRUE(LoadText(sOld, oOld)) << sOld;
        EXPECT_EQ(oOld.m_oTickCpnt.GetEffectiveName().GetNameString(), oCString("Tick"));
        EXPECT_EQ(oOld.m_oEndCpnt.GetEffectiveName().GetNameString(), oCString("End"));
        EXPECT_EQ(oOld.m_oEndDeactivateCpnt.GetEffectiveName().GetNameString(), oCString(""));
        // The plain numbers become constants: no source, the number as default.
        if (uVersion <= 5)
        {
            EXPECT_FALSE(oOld.m_oRandomRange.NamesOutput());
            EXPECT_FALSE(oOld.m_oLoopCount.NamesOutput());
            // Version 0 stored no random range, so it reads as 0.
            EXPECT_EQ(oOld.m_oRandomRange.m_oDefaultValue.AsFloat(), uVersion >= 1 ? 0.5f : 0.0f);
            // The stored 4294967295 has to come back as a signed -1, the same 32 bits, and be
            // tagged as an integer.
            EXPECT_EQ(oOld.m_oLoopCount.m_oDefaultValue.GetTag(), oCEntityValueUnion::oEType::Int);
            EXPECT_EQ(oOld.m_oLoopCount.m_oDefaultValue.AsInt(), -1);
        }
        else
            EXPECT_EQ(oOld.m_oLoopCount.m_iOutputId, 12);
        if (uVersion <= 3)
        {
            EXPECT_FALSE(oOld.m_oDuration.NamesOutput());
            EXPECT_EQ(oOld.m_oDuration.m_oDefaultValue.GetTag(), oCEntityValueUnion::oEType::Float);
            EXPECT_EQ(oOld.m_oDuration.m_oDefaultValue.AsFloat(), 5.0f);
        }
        else
            EXPECT_EQ(oOld.m_oDuration.m_iOutputId, 14);
        EXPECT_EQ(oOld.m_oPaused.m_iOutputId, uVersion >= 2 ? 13 : oCEntityCpntValuePicker::NoOutput);
        EXPECT_EQ(oOld.m_bIgnoreEntityTimeScale, uVersion >= 3);
        EXPECT_EQ(oOld.m_bUnscaledTime, uVersion >= 5);
        // Cut short before its last field, the read fails.
        std::string sHeadOld;
        const std::vector<std::string> vOld = BodyFields(sOld, sHeadOld);
        std::string sCut = sHeadOld;
        // Comparing i + 1 with the size drops the last field without subtracting from an unsigned
        // size. The closing brace is still added below, so the failure comes from the absent field
        // and not from an open body.
        for (std::size_t i = 0; i + 1 < vOld.size(); ++i)
            sCut += vOld[i];
        oCEntityCpntTimerSettings oCut;
        EXPECT_FALSE(LoadText(sCut + "}\n", oCut)) << sCut;
    }
}

TEST(oCEntityCpntTimerSettings, APauseDefaultOfTrueWithoutASourceIsReported)
{
    struct oSCase
    {
        const char* m_pSource; // the pause picker's component, or none
        bool m_bDefault;
        std::uint32_t m_uMode;
        const char* m_pFolder;
        std::vector<std::string> m_vsNotes;
    };
    // A note is expected only when the default is true, no source is named and the mode is 0. The
    // folder, if there is one, is put before the name with a backslash.
    const oSCase aCases[] = {
        {nullptr, false, 0, "", {}},
        {nullptr, true, 0, "", {"2 Clock : Paused Timer picker has no value and default is set at true. Timer will not work."}},
        {nullptr, true, 0, "Doors", {"2 Doors\\Clock : Paused Timer picker has no value and default is set at true. Timer will not work."}},
        {nullptr, true, 1, "", {}},
        {"Pause", true, 0, "", {}},
    };
    for (const oSCase& c : aCases)
    {
        oCEntityCpntTimerSettings oSettings;
        oSettings.SetName(oCString("Clock"));
        oSettings.m_sFolder = oCString(c.m_pFolder);
        if (c.m_pSource != nullptr)
            oSettings.m_oPaused.SetSource(oCHashId(oSStringRef(c.m_pSource)), 0x0FD2C966);
        oSettings.m_oPaused.m_oDefaultValue.SetBool(c.m_bDefault);
        oSCheckReport oReport;
        oSettings.CollectEditionNotes(c.m_uMode, oReport, nullptr);
        std::vector<std::string> vs;
        // Severity and text are joined into one string, hence the leading 2 in the expected notes.
        for (const oSCheckReport::oSEntry* p : oReport.GetEntries())
            vs.push_back(std::to_string(p->m_uSeverity) + " " + p->m_sText.GetText());
        EXPECT_EQ(vs, c.m_vsNotes) << c.m_uMode << c.m_pFolder;
    }
}

// The sample writer's flow template, written and read back as the sample
// root holds it: the machine waits 2 s, runs its two 1 s steps, then waits
// again.
TEST(oCEntityCpntStateMachine, TheSampleFlowTemplateWaitsThenRunsItsStepsAndWaitsAgain)
{
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char aTemplate[] = "/tmp/oEntityFlowXXXXXX";
    const std::string sRoot = std::string(mkdtemp(aTemplate)) + "/";
    ASSERT_TRUE(oSampleWriteEntityTemplates(sRoot));
    oCEntitySettings oTemplate;
    ASSERT_TRUE(LoadObjectFile(&oTemplate, oCString(oSStringRef((sRoot + "Entities/Flow.ot").c_str())), false));
    oTemplate.Register();
    {
        // The inner block ends the entity and its context before the template they were built from
        // is unregistered.
        oSComputeEntity o;
        oCEntitySpawnData oData;
        o.m_pEntity = o.m_oContext.CreateEntity(&oTemplate);
        o.m_oContext.GetDefaultSpawner().AttachSpawned(o.m_pEntity, &oData);
        ASSERT_EQ(o.m_pEntity->GetCpnts().Count(), 7u);
        // Joins the names of the active components in this fixed order, so one string comparison
        // also catches a component that is on when it should be off.
        auto Active = [&o]() {
            std::string s;
            for (const char* p : {"Machine", "Waiting", "Running", "Steps", "Wait", "Step1", "Step2"})
                if (o.Named(p)->IsActive())
                    s += std::string(s.empty() ? "" : " ") + p;
            return s;
        };
        // Entering the machine's first state needs no frame; the spawn is enough.
        EXPECT_EQ(Active(), "Machine Waiting Wait");
        struct oSAt
        {
            float m_fTime;
            const char* m_pActive;
        };
        float fTime = 0.0f;
        // The times count from the spawn and lie 0.1 s to one side of the changes at 2, 3, 4 and 6
        // s, so small errors in the summed frames cannot tip a check.
        for (const oSAt& r : {oSAt{1.9f, "Machine Waiting Wait"}, oSAt{2.1f, "Machine Running Steps Step1"},
                              oSAt{3.1f, "Machine Running Steps Step2"}, oSAt{4.1f, "Machine Waiting Wait"},
                              oSAt{6.1f, "Machine Running Steps Step1"}})
        {
            // The margin of 0.001 avoids an extra frame when the sum ends just below the target,
            // for instance at 1.8999996 instead of 1.9.
            while (fTime < r.m_fTime - 0.001f)
            {
                o.Frame(0.1f);
                fTime += 0.1f;
            }
            EXPECT_EQ(Active(), r.m_pActive) << r.m_fTime;
        }
        o.m_pEntity->Despawn();
    }
    oTemplate.Unregister();
    // The files go first, because a directory can be removed only when it is empty.
    std::remove((sRoot + "Entities/Tester.ot").c_str());
    std::remove((sRoot + "Entities/Flow.ot").c_str());
    std::remove((sRoot + "Entities").c_str());
    std::remove(sRoot.c_str());
}
