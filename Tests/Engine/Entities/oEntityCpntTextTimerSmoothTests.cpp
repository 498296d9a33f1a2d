/*
 * Drives the string format, timer and smooth value components through a small test entity and
 * compares what they publish. A test fills in settings, spawns, attaches recorders to the outputs,
 * then requests activation; recorders must be attached before that request because activation
 * itself publishes. Time moves only through explicit frames, so the expected values follow from
 * the frame lengths. Probes stand in for the components a timer switches, and they report to a
 * shared journal that is emptied between steps.
 */
#include "oEntityCpntComputeTestKit.h"

#include "Kernel/Math/oRandom.h"
#include "Engine/Entities/oCEntityCpntSmoothValue.h"
#include "Engine/Entities/oCEntityCpntStringFormatValue.h"
#include "Engine/Entities/oCEntityCpntTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace oEntityComputeKit;
using oEType = oCEntityValueUnion::oEType;

namespace oTextTimerSmoothTest
{
using oVs = std::vector<std::string>;

// Copies the shared journal and empties it, so a call returns just the entries written since the
// previous one. Call it once before a measured stretch to drop what came earlier.
oVs TakeProbeJournal()
{
    oVs v = Journal();
    Journal().clear();
    return v;
}

// Fills one entry's type, display mode and default value. The type and the value's own tag are set
// separately, so callers must pass a matching pair; the display mode matters for the Float cases.
// The index is not checked here.
void SetEntry(oCEntityCpntStringFormatValueSettings& a_rSettings, std::uint32_t a_uIndex, oEType a_eType,
              const oCEntityValueUnion& a_rDefault, oSFloatDisplay a_eDisplay = oSFloatDisplay::Raw)
{
    oCStringFormatEntryPicker& rEntry = a_rSettings.m_aEntries[a_uIndex];
    rEntry.m_eType = std::uint32_t(a_eType);
    rEntry.m_eFloatDisplay = a_eDisplay;
    rEntry.m_oValue.m_oDefaultValue = a_rDefault;
}

// The text a string format of one format and one entry publishes at
// activation.
std::string FormatOne(const char* a_pFormat, oEType a_eType, const oCEntityValueUnion& a_rValue,
                      oSFloatDisplay a_eDisplay = oSFloatDisplay::Raw)
{
    oSComputeEntity o;
    oCEntityCpntStringFormatValueSettings* p = o.Add<oCEntityCpntStringFormatValueSettings>("Text");
    p->m_sFormat = oCString(a_pFormat);
    // Kept inactive through the spawn, otherwise the text could go out before the recorder
    // listens.
    p->m_bActivatedOnStart = false;
    SetEntry(*p, 0, a_eType, a_rValue, a_eDisplay);
    o.Spawn();
    oSRecorder oText;
    oText.Listen(o.Named<oCEntityCpntStringFormatValue>("Text")->m_oTextOutput);
    o.Named("Text")->RequestActivate();
    return oText.Count() == 1 ? oText.Strings()[0] : std::string("<none>");
}
} // namespace oTextTimerSmoothTest

using namespace oTextTimerSmoothTest;

TEST(oCEntityCpntStringFormatValue, FormatsItsEntriesByTypeAndDisplayMode)
{
    // Fractions are cut, not rounded: 0.256 as a ratio gives 25, and 75.9 gives 75 seconds, 01:15.
    // With hours, 3725 is 3600 + 2 * 60 + 5, so 01:02:05; without them the minutes run on, and
    // 3600 gives 60:00. A null text marks formats whose exact result is left open.
    struct oSCase
    {
        const char* m_szFormat;
        oEType m_eType;
        oCEntityValueUnion m_oValue;
        oSFloatDisplay m_eDisplay;
        const char* m_szText;
    } const aCases[] = {
        {"{0} left", oEType::Int, oCEntityValueUnion(std::int32_t(-7)), oSFloatDisplay::Raw, "-7 left"},
        {"{0}", oEType::Float, oCEntityValueUnion(0.256f), oSFloatDisplay::Ratio, "25 %"},
        {"{0}", oEType::Float, oCEntityValueUnion(75.9f), oSFloatDisplay::TimeMinutes, "01:15"},
        {"{0}", oEType::Float, oCEntityValueUnion(3725.0f), oSFloatDisplay::TimeHours, "01:02:05"},
        {"{0}", oEType::Float, oCEntityValueUnion(3600.0f), oSFloatDisplay::TimeMinutes, "60:00"},
        {"{0}", oEType::Float, oCEntityValueUnion(1.9f), oSFloatDisplay::Int, "1"},
        {"<{0}>", oEType::String, oCEntityValueUnion(oSStringRef("Gold")), oSFloatDisplay::Raw, "<Gold>"},
        // A Float beyond the 32-bit range is held at its end.
        {"{0}", oEType::Float, oCEntityValueUnion(1e20f), oSFloatDisplay::Int, "2147483647"},
        // Placeholders past the six entries and stray braces stay safe.
        {"{0}{6}{9}", oEType::Int, oCEntityValueUnion(std::int32_t(1)), oSFloatDisplay::Raw, nullptr},
        {"{}{}{}{}{}{}{}{}{", oEType::Int, oCEntityValueUnion(std::int32_t(1)), oSFloatDisplay::Raw, nullptr},
    };
    for (const oSCase& r : aCases)
    {
        const std::string s = FormatOne(r.m_szFormat, r.m_eType, r.m_oValue, r.m_eDisplay);
        // For a null text the check is merely that one text was published.
        if (r.m_szText != nullptr)
            EXPECT_EQ(s, r.m_szText) << r.m_szFormat;
        else
            EXPECT_NE(s, "<none>") << r.m_szFormat;
    }
}

TEST(oCEntityCpntStringFormatValue, FollowsItsInputsWhileActiveOnlyAndTakesTheSentenceRule)
{
    oSComputeEntity o;
    o.AddConstant("Score", oCEntityValueUnion(std::int32_t(3)));
    oCEntityCpntStringFormatValueSettings* p = o.Add<oCEntityCpntStringFormatValueSettings>("Text");
    p->m_sFormat = oCString("{0}/{1}");
    p->m_bActivatedOnStart = false;
    SetEntry(*p, 0, oEType::Int, oCEntityValueUnion(std::int32_t(0)));
    // Links entry 0 to the Int output of "Score". The entry's default is 0, so a "3" in the text
    // proves that the linked value replaced it.
    p->m_aEntries[0].m_oValue.SetSource(oCHashId(oSStringRef("Score")),
                                        std::int32_t(oEntityValueOutputIdOf(oEType::Int)));
    SetEntry(*p, 1, oEType::Int, oCEntityValueUnion(std::int32_t(10)));
    o.Spawn();
    auto* pText = o.Named<oCEntityCpntStringFormatValue>("Text");
    auto* pScore = o.Named<oCEntityCpntConstantValue>("Score");
    oSRecorder oText;
    oText.Listen(pText->m_oTextOutput);
    // Inactive: a new input is taken but nothing is sent.
    pScore->RequestActivate();
    // The 3 arrived while the format was inactive. It is kept, which is why the activation below
    // can send "3/10" with no further push.
    EXPECT_EQ(oText.Count(), 0u);
    pText->RequestActivate();
    EXPECT_EQ(oText.Strings(), (std::vector<std::string>{"3/10"}));
    EXPECT_TRUE(pScore->PushValue(oCEntityValueUnion(std::int32_t(4))));
    EXPECT_EQ(oText.Strings(), (std::vector<std::string>{"3/10", "4/10"}));
    pText->RequestDeactivate();
    EXPECT_TRUE(pScore->PushValue(oCEntityValueUnion(std::int32_t(5))));
    EXPECT_EQ(oText.Count(), 2u);
    // A sentence naming a table: the empty text for index -1, else the
    // placeholder of a table that is not loaded.
    EXPECT_NE(pText->GetSlot(0).m_pSettings, nullptr);
    // From here the settings are asked directly. The sentence takes precedence over m_sFormat,
    // which still holds "{0}/{1}": index -1 gives an empty format, not that text.
    p->m_oFormat.Set(oSStringRef("Texts"), oSStringRef("Missing.csv"));
    p->m_oFormat.SetIndex(-1);
    oCString sFormat;
    p->GetFormat(sFormat);
    EXPECT_TRUE(sFormat.IsEmpty());
    p->m_oFormat.SetIndex(2);
    p->GetFormat(sFormat);
    EXPECT_EQ(sFormat, oCString(oCLocalSentence::NotLoadedText));
    // Unresolved, no slot keeps its entry.
    pText->UnresolveLinks();
    // Entry 1 had no link, only a default, yet its slot must be emptied as well, so the loop
    // covers all the entries.
    for (std::uint32_t i = 0; i < oCEntityCpntStringFormatValueSettings::EntryCount; ++i)
        EXPECT_EQ(pText->GetSlot(i).m_pSettings, nullptr) << i;
}

TEST(oCEntityCpntTimer, TicksEveryPeriodCountsToItsMaximumAndEndsThere)
{
    // Three periods of 2 seconds in frames of 0.5: ticks are due on frames 4, 8 and 12, at 2, 4
    // and 6 seconds, and the run ends with the last one.
    oSComputeEntity o;
    oCEntityCpntTimerSettings* p = o.Add<oCEntityCpntTimerSettings>("Timer");
    p->m_oDuration.m_oDefaultValue.SetFloat(2.0f);
    p->m_oLoopCount.m_oDefaultValue.SetInt(3);
    o.AddProbe("Tick");
    o.AddProbe("End");
    // Starts active, because the end of the run is meant to switch it off and that would not show
    // on a probe already inactive.
    o.AddProbe("Stop")->m_bActivatedOnStart = true;
    PickCpnt(p->m_oTickCpnt, "Tick");
    PickCpnt(p->m_oEndCpnt, "End");
    PickCpnt(p->m_oEndDeactivateCpnt, "Stop");
    o.Spawn();
    auto* pTimer = o.Named<oCEntityCpntTimer>("Timer");
    oSRecorder oCount, oRemaining, oProgress, oText;
    oCount.Listen(pTimer->m_oTickCountOutput);
    oRemaining.Listen(pTimer->m_oRemainingOutput);
    oProgress.Listen(pTimer->m_oProgressOutput);
    oText.Listen(pTimer->m_oTextOutput);
    // Discards entries left from the spawn, so the tick times are gathered from the run alone.
    TakeProbeJournal();
    pTimer->RequestActivate();
    EXPECT_EQ(oCount.Ints(), (std::vector<int>{0}));
    EXPECT_EQ(oProgress.Floats(), (std::vector<float>{0.0f}));
    EXPECT_EQ(oRemaining.Count(), 0u);
    EXPECT_EQ(oText.Strings(), (oVs{"00:02"}));
    std::vector<float> vTickTimes;
    // Sixteen frames are just an upper bound, to keep a timer that never ends from hanging the
    // test. The loop normally leaves after frame 12, when the timer goes inactive.
    for (int i = 1; i <= 16 && pTimer->IsActive(); ++i)
    {
        o.Frame(0.5f);
        for (const std::string& s : TakeProbeJournal())
            if (s == "activate Tick")
                vTickTimes.push_back(0.5f * float(i));
        // The remaining fraction goes out every frame, the tick's too.
        EXPECT_EQ(oRemaining.Count(), std::size_t(i));
        // The tick probe is one-shot only by being asked again: let it go.
        o.Named("Tick")->RequestDeactivate();
    }
    EXPECT_EQ(vTickTimes, (std::vector<float>{2.0f, 4.0f, 6.0f}));
    EXPECT_EQ(oCount.Ints(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(pTimer->IsActive());
    EXPECT_TRUE(o.Named("End")->IsActive());
    EXPECT_FALSE(o.Named("Stop")->IsActive());
    // The tick frames before the last publish a whole new period.
    const std::vector<float> vRemaining = oRemaining.Floats();
    // Index i belongs to frame i + 1. Frame 3 is at 1.5 of 2 seconds, leaving 0.25. Frame 4 ticks
    // and already shows the next period, whole at 1. Frame 12 has no next period and shows 0.
    ASSERT_EQ(vRemaining.size(), 12u);
    EXPECT_FLOAT_EQ(vRemaining[3], 1.0f);
    EXPECT_FLOAT_EQ(vRemaining[2], 0.25f);
    EXPECT_FLOAT_EQ(vRemaining[11], 0.0f);
    EXPECT_FLOAT_EQ(oProgress.Floats().back(), 1.0f);
    // The end leaves the text at zero, while the activation above showed the full 2 seconds.
    EXPECT_EQ(oText.Strings().back(), "00:00");
    EXPECT_FALSE(pTimer->IsInPhase(oIEntityCpnt::oEPhase::Pre));
}

TEST(oCEntityCpntTimer, APeriodOfZeroTicksEveryUpdateWithFractionsZeroAndOne)
{
    oSComputeEntity o;
    o.AddConstant("Duration", oCEntityValueUnion(1.0f));
    oCEntityCpntTimerSettings* p = o.Add<oCEntityCpntTimerSettings>("Timer");
    // The duration comes from a constant so that it can change during the run. The default of 1
    // gives the first period its length.
    p->m_oDuration = SourcePicker("Duration", oEntityValueOutputIdOf(oEType::Float), oCEntityValueUnion(1.0f));
    p->m_oLoopCount.m_oDefaultValue.SetInt(0);
    o.AddProbe("Tick");
    PickCpnt(p->m_oTickCpnt, "Tick");
    o.Spawn();
    auto* pTimer = o.Named<oCEntityCpntTimer>("Timer");
    oSRecorder oRemaining, oProgress, oCount;
    oRemaining.Listen(pTimer->m_oRemainingOutput);
    oProgress.Listen(pTimer->m_oProgressOutput);
    oCount.Listen(pTimer->m_oTickCountOutput);
    TakeProbeJournal();
    pTimer->RequestActivate();
    // The period already running keeps its length of 1 second; the 0 counts from the next one.
    // That is why the 0.25 frame below brings no tick.
    EXPECT_TRUE(o.Named<oCEntityCpntConstantValue>("Duration")->PushValue(oCEntityValueUnion(0.0f)));
    o.Frame(0.25f);
    EXPECT_EQ(TakeProbeJournal().size(), 0u);
    int iTicks = 0;
    for (int i = 0; i < 4; ++i)
    {
        // The first frame of 0.75 completes the second begun by the 0.25 above and ticks. The
        // later ones tick because their period is 0, whatever the frame length.
        o.Frame(i == 0 ? 0.75f : 0.25f);
        for (const std::string& s : TakeProbeJournal())
            iTicks += s == "activate Tick" ? 1 : 0;
        // The probe has to be off for the next activation to be journalled, and the entry this
        // request leaves is then thrown away.
        o.Named("Tick")->RequestDeactivate();
        TakeProbeJournal();
        // A period of 0 has no fraction to divide out, so the published pair is fixed at 0
        // remaining and 1 done.
        EXPECT_EQ(oRemaining.Last().AsFloat(), 0.0f) << i;
        EXPECT_EQ(oProgress.Last().AsFloat(), 1.0f) << i;
    }
    EXPECT_EQ(iTicks, 4);
    // Without a loop count nothing is counted.
    EXPECT_EQ(oCount.Ints(), (std::vector<int>{0}));
    EXPECT_TRUE(pTimer->IsActive());

    // A duration of 0 at activation ends the run at once.
    pTimer->RequestDeactivate();
    pTimer->RequestActivate();
    EXPECT_FALSE(pTimer->IsActive());
}

TEST(oCEntityCpntTimer, DeviationDrawsFromTheEngineGeneratorAndPauseHoldsEverything)
{
    oSComputeEntity o;
    oCEntityCpntTimerSettings* p = o.Add<oCEntityCpntTimerSettings>("Timer");
    p->m_oDuration.m_oDefaultValue.SetFloat(3.0f);
    p->m_oRandomRange.m_oDefaultValue.SetFloat(0.5f);
    p->m_oLoopCount.m_oDefaultValue.SetInt(0);
    o.AddConstant("Pause", oCEntityValueUnion(true));
    p->m_oPaused = SourcePicker("Pause", oEntityValueOutputIdOf(oEType::Bool), oCEntityValueUnion(false));
    o.Spawn();
    auto* pTimer = o.Named<oCEntityCpntTimer>("Timer");
    // The generator is seeded twice with the same number: once to work out the expected period
    // here, and again so that activation draws that very value. No other draw may come between the
    // second seeding and the activation.
    oSRand(77);
    // The draw falls on 0 to 0.999, is stretched to twice the range and shifted down by the range.
    // A remainder of 250 would give 3 + 0.25 - 0.5 = 2.75. The result is compared exactly, so the
    // order of these float operations matters.
    const float fExpected = 3.0f + (float(oRand() % 1000) * 0.001f) * (2.0f * 0.5f) - 0.5f;
    oSRand(77);
    pTimer->RequestActivate();
    EXPECT_EQ(pTimer->GetPeriod(), fExpected);
    // The upper bound is exclusive: the largest remainder, 999, gives about 3.499, and the
    // smallest, 0, gives 2.5.
    for (int i = 0; i < 50; ++i)
    {
        const float f = pTimer->DrawPeriod();
        EXPECT_GE(f, 2.5f);
        EXPECT_LT(f, 3.5f);
    }
    // Paused: nothing moves and nothing is sent.
    oSRecorder oRemaining;
    oRemaining.Listen(pTimer->m_oRemainingOutput);
    // The constant holds true, and activating it publishes that to the timer's pause input. Until
    // then the input's default of false applied.
    o.Named("Pause")->RequestActivate();
    const float fRemaining = pTimer->GetRemaining();
    o.Frame(1.0f);
    EXPECT_EQ(pTimer->GetRemaining(), fRemaining);
    EXPECT_EQ(oRemaining.Count(), 0u);
    EXPECT_TRUE(o.Named<oCEntityCpntConstantValue>("Pause")->PushValue(oCEntityValueUnion(false)));
    o.Frame(1.0f);
    // GetRemaining is in seconds, unlike the fraction sent by the output, so one unpaused frame of
    // 1 second takes off exactly 1. The paused frame left no debt to catch up.
    EXPECT_FLOAT_EQ(pTimer->GetRemaining(), fRemaining - 1.0f);
    EXPECT_EQ(oRemaining.Count(), 1u);
}

TEST(oCEntityCpntTimer, TheTextTakesWholeSecondsAndSaturates)
{
    // 125.7 drops its fraction and reads 2 * 60 + 5. Minutes are not folded into hours, so 6000
    // gives 100:00. 3.0e9 is held at 2147483647 seconds, which is 35791394 * 60 + 7.
    struct oSCase
    {
        float m_fDuration;
        const char* m_szText;
    } const aCases[] = {
        {125.7f, "02:05"},
        {6000.0f, "100:00"},
        // Past the 32-bit range the seconds are held at its end.
        {3.0e9f, "35791394:07"},
    };
    for (const oSCase& r : aCases)
    {
        oSComputeEntity o;
        oCEntityCpntTimerSettings* p = o.Add<oCEntityCpntTimerSettings>("Timer");
        p->m_oDuration.m_oDefaultValue.SetFloat(r.m_fDuration);
        o.Spawn();
        oSRecorder oText;
        oText.Listen(o.Named<oCEntityCpntTimer>("Timer")->m_oTextOutput);
        o.Named("Timer")->RequestActivate();
        EXPECT_EQ(oText.Strings(), (oVs{r.m_szText})) << r.m_fDuration;
    }
}

TEST(oCEntityCpntSmoothValue, MovesAFloatAtItsSpeedAndLandsOnTheTarget)
{
    // Start and target are left at their defaults, 0 and 1. At speed 1 the frames of 0.5 and 0.6
    // would reach 1.1, but the value stops on 1 and reports reached. The lists hold one item more
    // than the deltas, for the activation.
    struct oSCase
    {
        float m_fSpeed;
        std::vector<float> m_vDeltas;
        std::vector<float> m_vValues;
        std::vector<bool> m_vReached;
    } const aCases[] = {
        // Activation publishes the start at once.
        {1.0f, {0.5f, 0.6f}, {0.0f, 0.5f, 1.0f}, {false, false, true}},
        {0.0f, {0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, {false, false, false}},
        // Below 0 it moves away from the target.
        {-1.0f, {0.5f, 0.5f}, {0.0f, -0.5f, -1.0f}, {false, false, false}},
    };
    for (const oSCase& r : aCases)
    {
        oSComputeEntity o;
        oCEntityCpntSmoothValueSettings* p = o.Add<oCEntityCpntSmoothValueSettings>("Smooth");
        p->m_oSpeed.m_oDefaultValue.SetFloat(r.m_fSpeed);
        o.Spawn();
        auto* pSmooth = o.Named<oCEntityCpntSmoothValue>("Smooth");
        oSRecorder oValue, oReached;
        oValue.Listen(pSmooth->m_oValueOutput);
        oReached.Listen(pSmooth->m_oReachedOutput);
        pSmooth->RequestActivate();
        // Without the unscaled option, the component runs in the Post phase.
        EXPECT_TRUE(pSmooth->IsInPhase(oIEntityCpnt::oEPhase::Post));
        for (float f : r.m_vDeltas)
            o.Frame(f);
        EXPECT_EQ(oValue.Floats(), r.m_vValues) << r.m_fSpeed;
        EXPECT_EQ(oReached.Bools(), r.m_vReached) << r.m_fSpeed;
    }
}

TEST(oCEntityCpntSmoothValue, ANegativeSpeedSaturatesAtTheFloatRange)
{
    // Moving away from 0 at the largest float per second, the first frame would give 1.75 times
    // that maximum, which overflows to infinity. The value must be held at the maximum instead.
    oSComputeEntity o;
    oCEntityCpntSmoothValueSettings* p = o.Add<oCEntityCpntSmoothValueSettings>("Smooth");
    const float fMax = std::numeric_limits<float>::max();
    p->m_oStartValue.m_oDefaultValue.SetFloat(fMax * 0.75f);
    p->m_oTargetValue.m_oDefaultValue.SetFloat(0.0f);
    p->m_oSpeed.m_oDefaultValue.SetFloat(-fMax);
    o.Spawn();
    auto* pSmooth = o.Named<oCEntityCpntSmoothValue>("Smooth");
    pSmooth->RequestActivate();
    o.Frame(1.0f);
    EXPECT_EQ(pSmooth->GetCurrentFloat(), fMax);
    // A second frame starts from the limit itself and must stay there.
    o.Frame(1.0f);
    EXPECT_EQ(pSmooth->GetCurrentFloat(), fMax);
}

TEST(oCEntityCpntSmoothValue, MovesEachColourChannelOnItsOwnInTheUnscaledPhase)
{
    oSComputeEntity o;
    oCEntityCpntSmoothValueSettings* p = o.Add<oCEntityCpntSmoothValueSettings>("Smooth");
    // The value type selects which kind of value is moved, so it has to match the colours stored
    // in the start and target below.
    p->m_eValueType = std::int32_t(oEType::Color);
    p->m_bUnscaledTime = true;
    // Red rises, green falls, and blue and alpha already sit on their targets, so one step shows
    // both directions and that settled channels stay put.
    p->m_oStartValue.m_oDefaultValue.SetColor(oCColor(0.0f, 1.0f, 0.2f, 0.5f));
    p->m_oTargetValue.m_oDefaultValue.SetColor(oCColor(1.0f, 0.0f, 0.2f, 0.5f));
    p->m_oSpeed.m_oDefaultValue.SetFloat(2.0f);
    o.Spawn();
    // With the entity's time scale at 0, scaled time would stand still; the colour still moving
    // shows that the unscaled delta is used.
    o.m_pEntity->m_fTimeScale = 0.0f;
    auto* pSmooth = o.Named<oCEntityCpntSmoothValue>("Smooth");
    oSRecorder oValue, oReached;
    oValue.Listen(pSmooth->m_oValueOutput);
    oReached.Listen(pSmooth->m_oReachedOutput);
    pSmooth->RequestActivate();
    EXPECT_TRUE(pSmooth->IsInPhase(oIEntityCpnt::oEPhase::Unscaled));
    o.Frame(0.25f);
    // One value from the activation and one from the frame. At speed 2 a frame of 0.25 moves a
    // channel by 0.5, so red and green meet halfway.
    ASSERT_EQ(oValue.Count(), 2u);
    EXPECT_EQ(oValue.Last().GetTag(), oEType::Color);
    const oCColor& rColor = oValue.Last().AsColor();
    EXPECT_FLOAT_EQ(rColor.m_fR, 0.5f);
    EXPECT_FLOAT_EQ(rColor.m_fG, 0.5f);
    EXPECT_FLOAT_EQ(rColor.m_fB, 0.2f);
    EXPECT_FLOAT_EQ(rColor.m_fA, 0.5f);
    o.Frame(0.25f);
    // Reached turns true when the last channel lands: red and green both need the second step of
    // 0.5, although blue and alpha were there from the start.
    EXPECT_EQ(oReached.Bools(), (std::vector<bool>{false, false, true}));
    pSmooth->RequestDeactivate();
    // The phase is tied to being active, so a stopped component no longer takes part in the
    // unscaled update.
    EXPECT_FALSE(pSmooth->IsInPhase(oIEntityCpnt::oEPhase::Unscaled));
}
