/*
 * Drives a clip component through its start, loop and end stages on a small simulated entity, then
 * checks that its settings load from each stored layout, 0 to 7. The runtime tests share one
 * fixture: a test adjusts the settings, Start() spawns and activates, and Frames() advances time
 * before the state is checked. Settings therefore have to be changed before Start(). The storage
 * test works on text instead: it saves one settings object, rebuilds that text in each older
 * layout, and compares what loads with the values or defaults that layout should give.
 */
#include "Engine/Entities/oEntityCpntComputeTestKit.h"
#include "Engine/Entities/oEntityFlowTestKit.h"

#include "Engine/Entities/Visual/oCEntityCpntAnimClip.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimatic.h"
#include "Engine/Entities/oCSteeringAngleSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace oEntityComputeKit;
using oEType = oCEntityValueUnion::oEType;

namespace
{
// An entity with a clip "Clip" whose on-end component is the probe "Done",
// and animatics without animation: "Once" reaches its end at once, "Loop"
// never does.
struct oSClipEntity : oSComputeEntity
{
    oSClipEntity()
    {
        // The components are added under the names the pickers use later; "Done" and "Stop" are
        // referred to by text, not by pointer.
        AddProbe("Done");
        AddConstant("Stop", oCEntityValueUnion(false));
        Add<oCEntityCpntAnimaticSettings>("Once")->m_bLoop = false;
        m_pLoop = Add<oCEntityCpntAnimaticSettings>("Loop");
        m_pSettings = Add<oCEntityCpntAnimClipSettings>("Clip");
        m_pSettings->m_oOnEndCpnt.SetSelectionText(oCString("Done"));
        // Bound to a constant that starts as false, so the loop runs on until a test pushes true
        // into "Stop".
        m_pSettings->m_oStopLoop =
            SourcePicker("Stop", oEntityValueOutputIdOf(oEType::Bool), oCEntityValueUnion(false));
    }
    static void Pick(oCEntityCpntPicker& a_rPicker, const char* a_pName)
    {
        // Null leaves the picker untouched, which is how a test asks for a clip without that node.
        if (a_pName != nullptr)
            a_rPicker.SetSelectionText(oCString(a_pName));
    }
    oCEntityCpntAnimClip* Start(const char* a_pStart, const char* a_pLoop, const char* a_pEnd)
    {
        Pick(m_pSettings->m_oStartNode, a_pStart);
        Pick(m_pSettings->m_oLoopNode, a_pLoop);
        Pick(m_pSettings->m_oEndNode, a_pEnd);
        Spawn();
        m_pClip = Named<oCEntityCpntAnimClip>("Clip");
        // Activation is followed by the deferred calls but by no frame, so whatever holds when
        // Start() returns happened without time passing.
        m_pClip->RequestActivate();
        EXPECT_TRUE(m_oContext.RunDeferredCalls());
        return m_pClip;
    }
    // The default step of 0.25 is exact in binary, so summed timers hit their limits without
    // rounding: four frames make exactly 1 s. Deferred calls are drained once more after the last
    // frame, so checks see their results.
    void Frames(int a_iCount, float a_fDelta = 0.25f)
    {
        for (int i = 0; i < a_iCount; ++i)
            Frame(a_fDelta);
        EXPECT_TRUE(m_oContext.RunDeferredCalls());
    }
    bool Done() const { return Named("Done")->IsActive(); }

    oCEntityCpntAnimaticSettings* m_pLoop = nullptr;
    oCEntityCpntAnimClipSettings* m_pSettings = nullptr;
    oCEntityCpntAnimClip* m_pClip = nullptr;
};
} // namespace

TEST(oCEntityCpntAnimClip, WithoutNodesItEndsInItsActivationFrame)
{
    oSClipEntity o;
    oCEntityCpntAnimClip* pClip = o.Start(nullptr, nullptr, nullptr);
    EXPECT_FALSE(pClip->IsActive());
    EXPECT_TRUE(o.Done());
    EXPECT_FALSE(pClip->IsInPhase(oIEntityCpnt::oEPhase::Post));
}

TEST(oCEntityCpntAnimClip, StartLoopAndEndInTurn)
{
    // A looping start node never reaches its end: the clip stays in Start.
    {
        oSClipEntity o;
        oCEntityCpntAnimClip* pClip = o.Start("Loop", nullptr, "Once");
        EXPECT_TRUE(o.Named("Loop")->IsActive());
        o.Frames(8);
        EXPECT_TRUE(pClip->IsStarting());
        EXPECT_FALSE(o.Done());
    }
    // Start done at once, a loop of 1 s, then the end node, done at once.
    oSClipEntity o;
    o.m_pSettings->m_oLoopDuration.m_oDefaultValue.SetFloat(1.0f);
    oCEntityCpntAnimClip* pClip = o.Start("Once", "Loop", "Once");
    EXPECT_TRUE(pClip->IsActive());
    // The first frame only moves the clip from start to loop; its 0.25 s isn't counted in the loop
    // timer. That is why the three frames after it give 0.75 and not 1.0.
    o.Frames(1);
    ASSERT_TRUE(pClip->IsLooping());
    EXPECT_TRUE(o.Named("Loop")->IsActive());
    o.Frames(3);
    EXPECT_TRUE(pClip->IsLooping());
    EXPECT_FLOAT_EQ(pClip->GetLoopTimer(), 0.75f);
    // This frame brings the timer to 1.0, the loop duration, and the clip goes to its end stage.
    // The end node needs one more frame before the on-end component is activated, even though
    // "Once" is done at once.
    o.Frames(1);
    EXPECT_TRUE(pClip->IsEnding());
    EXPECT_FALSE(o.Done());
    o.Frames(1);
    EXPECT_FALSE(pClip->IsActive());
    EXPECT_TRUE(o.Done());
    // The nodes it started stay as they are.
    EXPECT_TRUE(o.Named("Loop")->IsActive());
}

TEST(oCEntityCpntAnimClip, LoopTimeByDurationCyclesOrTheStopValue)
{
    struct oSCase
    {
        bool m_bByCycles;
        float m_fCycles;
        float m_fSpeed;
        float m_fDuration;
        // The expected loop time, where 0 stands for no limit. By cycles it is cycles * 5 s /
        // speed, so the first row gives 2 * 5 / 2 = 5; by duration the cycles and the speed have
        // no effect.
        float m_fLoopTime;
    } const aCases[] = {
        // Cycles of the animatic's 5 s at its speed.
        {true, 2.0f, 2.0f, 0.0f, 5.0f},
        // Speed 0 or below: no time limit.
        {true, 2.0f, 0.0f, 0.0f, 0.0f},
        {true, 2.0f, -1.0f, 0.0f, 0.0f},
        // A loop time of 0: no limit either.
        {false, 2.0f, 1.0f, 0.0f, 0.0f},
        {false, 2.0f, 1.0f, 1.5f, 1.5f},
    };
    for (const oSCase& r : aCases)
    {
        oSClipEntity o;
        o.m_pLoop->m_fSpeed = r.m_fSpeed;
        o.m_pSettings->m_oLoopByCycles.m_oDefaultValue.SetBool(r.m_bByCycles);
        o.m_pSettings->m_oLoopCycles.m_oDefaultValue.SetFloat(r.m_fCycles);
        o.m_pSettings->m_oLoopDuration.m_oDefaultValue.SetFloat(r.m_fDuration);
        oCEntityCpntAnimClip* pClip = o.Start(nullptr, "Loop", nullptr);
        ASSERT_TRUE(pClip->IsLooping());
        EXPECT_FLOAT_EQ(pClip->GetLoopTime(), r.m_fLoopTime) << r.m_fSpeed << " " << r.m_fDuration;
        // 40 frames of 0.25 s are 10 s, well past the longest limit in the table (5 s), so a clip
        // still active here has no time limit.
        o.Frames(40);
        EXPECT_EQ(pClip->IsActive(), !(r.m_fLoopTime > 0.0f)) << r.m_fSpeed << " " << r.m_fDuration;
        if (!pClip->IsActive())
            continue;
        // Without a limit the stop value ends the loop; no end node: done.
        EXPECT_EQ(pClip->GetLoopTimer(), 0.0f);
        // The new value is picked up in the next frame, which also finishes the clip because no
        // end node is set.
        EXPECT_TRUE(o.Named<oCEntityCpntConstantValue>("Stop")->PushValue(oCEntityValueUnion(true)));
        o.Frames(1);
        EXPECT_FALSE(pClip->IsActive());
        EXPECT_TRUE(o.Done());
    }
    // Deactivated early: the sequence ends without the on-end component.
    oSClipEntity o;
    oCEntityCpntAnimClip* pClip = o.Start(nullptr, "Loop", nullptr);
    pClip->RequestDeactivate();
    EXPECT_FALSE(pClip->IsLooping());
    EXPECT_FALSE(o.Done());
}

namespace
{
// The clip's stored text in the layout of a_uVersion, from a saved current
// one (dropped members of old layouts put in as copies of saved pickers).
std::string ClipText(const std::string& a_rsCurrent, std::uint32_t a_uVersion, const std::string& a_rsTurn)
{
    using namespace oEntityFlowTestKit;
    // StoredFields splits the text into a head and one string per field, without the closing
    // brace, which is why "}\n" is put back at the end.
    std::string sHead;
    const std::vector<std::string> vs = StoredFields(a_rsCurrent, sHead);
    // The indexes below are positions in the current layout. A member added to the settings
    // changes this count and needs its own version condition here.
    EXPECT_EQ(vs.size(), StoredBaseFields + 8);
    const auto Field = [&](std::size_t a_u) { return vs[StoredBaseFields + a_u]; };
    // Fields now: on-end, start, loop, end, loop time, stop, by cycles, cycles.
    const std::string sFloat = "f|(null)=";
    const std::uint32_t V = a_uVersion;
    std::string s = StoredJoin(vs, 0, StoredBaseFields);
    if (V >= 5)
        s += Field(0);
    if (V <= 1)
        s += Field(5) + Field(5);
    // Layout 3 alone has a picker and a float here that are read and dropped. The picker holds
    // "Done", so a loader that took it for the on-end component would fail the name check for
    // version 3.
    if (V == 3)
        s += Field(0) + sFloat + "2\n";
    s += Field(1) + Field(2) + Field(3);
    // Up to layout 6 the loop time is a plain float. 1.5 differs from the 2.5 saved in the current
    // text, so the test can tell which of the two was loaded.
    if (V <= 6)
        s += sFloat + "1.5\n";
    if (V >= 7)
        s += Field(4) + Field(5);
    if (V <= 1)
        s += "b|(null)=1\n" + a_rsTurn;
    if (V == 1)
        s += Field(5);
    if (V >= 6)
        s += Field(6) + Field(7);
    return StoredWithVersion(sHead, oCEntityCpntAnimClipSettings::ClassId, 7, V) + s + "}\n";
}
// The text with "@TURN@" replaced by an embedded steering-angle settings
// object, its class added to the header's class table.
std::string WithTurnSettings(const std::string& a_rs)
{
    using namespace oEntityFlowTestKit;
    const std::size_t uCount = a_rs.find("*Classes=");
    const std::size_t uCountEnd = a_rs.find('\n', uCount);
    // The 9 is the length of "*Classes=". Class indexes start at 0, so the old count is the index
    // of the new class: with 12 classes the count becomes 13, and the added entry and the object
    // both use 12.
    const int iClasses = std::stoi(a_rs.substr(uCount + 9, uCountEnd - uCount - 9));
    std::string s = a_rs.substr(0, uCount) + "*Classes=" + std::to_string(iClasses + 1) + "\n";
    const std::size_t uObjects = a_rs.find("*Objects=");
    s += a_rs.substr(uCountEnd + 1, uObjects - uCountEnd - 1);
    s += "*Class" + std::to_string(iClasses) + "=oCSteeringAngleSettings[" +
         std::to_string(oCSteeringAngleSettings::ClassId) + "](1." +
         std::to_string(oCSteeringAngleSettings::VersionMinor) + ")<[" +
         std::to_string(oISerializable::ClassId) + "]\n";
    // The new class entry goes in right before the objects section, after the existing entries, so
    // their indexes stay valid.
    s += a_rs.substr(uObjects);
    oCSteeringAngleSettings oTurn;
    std::string sTurnHead;
    const std::vector<std::string> vsTurn = StoredFields(SaveText(oTurn), sTurnHead);
    const std::string sField = "(null)=C" + std::to_string(iClasses) + "\n{\n" + StoredJoin(vsTurn, 0, vsTurn.size()) + "}\n";
    return Replaced(s, "@TURN@", sField);
}
} // namespace

// Every stored version loads, from text and binary alike; KORVEL_CLIP_SEEDS
// names a folder for the fuzzer's seeds.
TEST(oCEntityCpntAnimClipSettings, LoadsEveryStoredVersion)
{
    using namespace oEntityFlowTestKit;
    oCEntityCpntAnimClipSettings oSaved;
    oCString sLabel;
    oSaved.GetClassLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "Anim clip");
    Pick(oSaved.m_oOnEndCpnt, "Done");
    Pick(oSaved.m_oLoopNode, "Loop");
    oSaved.m_oLoopDuration.m_oDefaultValue.SetFloat(2.5f);
    oSaved.m_oLoopCycles.m_oDefaultValue.SetFloat(3.0f);
    const std::string sText = SaveText(oSaved);
    // Rebuilding the current layout has to give back the same text; this shows that splitting and
    // joining lose nothing before the older layouts are relied on.
    EXPECT_EQ(ClipText(sText, 7, ""), sText);
    const char* pSeeds = std::getenv("KORVEL_CLIP_SEEDS");
    for (std::uint32_t V = 0; V <= 7; ++V)
    {
        const std::string sOld = V <= 1 ? WithTurnSettings(ClipText(sText, V, "@TURN@")) : ClipText(sText, V, "");
        oCEntityCpntAnimClipSettings oBack;
        ASSERT_TRUE(LoadText(sOld, oBack)) << V << "\n" << sOld;
        // Layouts before 5 have no on-end component to load, so the picker keeps its empty name.
        // In the same way the cycles stay at their default of 1 before layout 6.
        EXPECT_EQ(oBack.m_oOnEndCpnt.GetEffectiveName().GetHash(),
                  V >= 5 ? oCHashId(oSStringRef("Done")).GetHash() : oCHashId().GetHash())
            << V;
        EXPECT_EQ(oBack.m_oLoopNode.GetEffectiveName().GetHash(), oCHashId(oSStringRef("Loop")).GetHash()) << V;
        EXPECT_EQ(oBack.m_oLoopDuration.m_oDefaultValue.AsFloat(), V <= 6 ? 1.5f : 2.5f) << V;
        EXPECT_EQ(oBack.m_oLoopCycles.m_oDefaultValue.AsFloat(), V >= 6 ? 3.0f : 1.0f) << V;
        if (pSeeds != nullptr)
        {
            const std::string sName = std::string(pSeeds) + "/anim-clip-1." + std::to_string(V);
            // Opened as binary so that line ends are written unchanged on every platform.
            std::ofstream oTextSeed(sName + "-text", std::ios::binary);
            oTextSeed.put(char(0x08));
            oTextSeed << sOld;
            const std::vector<uint8_t> vBinary = oTextAsBinary(sOld, &oBack);
            std::ofstream oBinarySeed(sName + "-binary", std::ios::binary);
            oBinarySeed.put(char(0x88));
            oBinarySeed.write(reinterpret_cast<const char*>(vBinary.data()), std::streamsize(vBinary.size()));
        }
    }
    // The trailing bracket limits the match to the class name as it is written in the class table.
    // Text under the old name must load, and saving it again writes the current name.
    const std::string sRenamed = Replaced(sText, "oCEntityCpntAnimClipSettings[",
                                          std::string(oCEntityCpntAnimClipSettings::OldClassName) + "[");
    oCEntityCpntAnimClipSettings oRenamed;
    ASSERT_TRUE(LoadText(sRenamed, oRenamed));
    EXPECT_EQ(SaveText(oRenamed), sText);
}
