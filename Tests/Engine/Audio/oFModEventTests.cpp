/*
 * Exercises the audio events from stored text through to rendered samples. Events are read from
 * hand-built object files or given an identifier, resolved by Load against bank sets written into
 * a test tree, and started through an instance holder. What comes out is then checked through the
 * holder, the instance, the project's list of loaded events or the samples that the tree's Run
 * returns. The usual order is tree, bank set, event, holder, and then back again: the holder is
 * stopped before the event is unloaded. Where a second bank set is needed, it is written before
 * the tree is mounted.
 */
#include "oFModEventTestTree.h"

#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Common/Reflection/oIMetaField.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Common/Reflection/oCVariant.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Engine/Audio/oCFModDataDrivenEvent.h"
#include "Kernel/Containers/oListenerWalkTestKit.h"

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Records the end reasons a holder reports, in the order they arrive. The holder is handed the
// address of this record together with OnEnd, so the record has to outlive the registration; the
// test therefore declares its records before the holder.
struct oSHolderCalls
{
    std::vector<int32_t> m_viReasons;
    static void OnEnd(void* a_pObject, oSFModEventInstance*, int32_t a_iReason)
    {
        // The pointer comes back untyped, so OnEnd may be registered only with the address of an
        // oSHolderCalls.
        static_cast<oSHolderCalls*>(a_pObject)->m_viReasons.push_back(a_iReason);
    }
};

} // namespace

namespace
{
// The text object file of an event of stored version a_uVersion (class
// table as the saver writes it), with identifier a_uId and a stale path.
std::string oEventTestStream(uint32_t a_uVersion, uint32_t a_uId, const std::string& a_sDataDriven = "")
{
    // Most values are written without a name, so their meaning rests on their order alone. A line
    // added in the wrong place shifts the values after it.
    std::string s = "//HALBERON oCTextSaver\n//V1.15\n//FLAGS=0\n";
    // An empty a_sDataDriven gives a plain event, object class C0. Otherwise the string is the
    // stored version of the data-driven class, which becomes C1 with the event class as its base,
    // and the object is a C1.
    if (a_sDataDriven.empty())
        s += "*Classes=2\n*Class0=oCFModEvent[8810](1.0)<[1941868]\n*Class1=oISerializable[1941868](1.0)\n*Objects=0\n"
             "Object=C0\n{\n";
    else
        s += "*Classes=3\n*Class0=oCFModEvent[8810](1.0)<[1941868]\n*Class1=oCFModDataDrivenEvent[8860](" + a_sDataDriven +
             ")<[8810]\n*Class2=oISerializable[1941868](1.0)\n*Objects=0\nObject=C1\n{\n";
    // These four lines stand in the stream whatever the version: the version itself, the category
    // and file of the bank set, and the path.
    s += "u|(null)=" + std::to_string(a_uVersion) + "\ns|(null)=Audio\ns|(null)=Main.bankset\ns|(null)=stale/path\n";
    // The identifier is four numbers. The second is 117, which is 0x75 and shows up as the group
    // 0075 when the identifier is printed as text.
    if (a_uVersion >= 4)
        s += "u|m_u32Val1=" + std::to_string(a_uId) + "\nu|m_u32Val2=117\nu|m_u32Val3=0\nu|m_u32Val4=0\n";
    // The later blocks are cumulative: a version 3 stream has the flag of version 1 and the values
    // of version 2 as well as its own.
    if (a_uVersion >= 1)
        s += "b|(null)=1\n";
    // Two flags, both on, then the pitch range 0.25 to 0.75 and the distance range 2 to 40. The
    // four numbers differ, so a mixed-up order shows in the checks.
    if (a_uVersion >= 2)
        s += "b|(null)=1\nb|(null)=1\nf|(null)=0.25\nf|(null)=0.75\nf|(null)=2\nf|(null)=40\n";
    // The 9s match no expected value. A reader that left them unread would hand a 9 to the
    // data-driven class as its volume, where 0.5 is expected.
    if (a_uVersion >= 3)
        s += "f|(null)=9\nf|(null)=9\nf|(null)=9\n";
    // The object is still open here. That lets the data-driven test append the fields of the
    // derived class behind the base form and then close the brace itself.
    return s;
}
} // namespace

// Reads the same event in its five stored versions, 0 to 4, and checks which parts arrive. Version
// 4 alone yields a description, so it alone goes on to the saving checks.
TEST(FModEvent, StoredFormsLoadByVersion)
{
    oSFModEventTestTree oTree("stored");
    oEventTestWriteMain(oTree);
    struct oSCase
    {
        uint32_t m_uVersion;
        // Expected after the read: a description is found, then the spare, random pitch and
        // distance override flags. The flags switch on at the version whose block first carries
        // them, 1 for the spare and 2 for the other two.
        bool m_bEvent, m_bSpare, m_bPitch, m_bOverride;
    };
    // Version 3 and below carry no identifier: no event, whatever the path says.
    const oSCase aCases[] = {{0, false, false, false, false},
                             {1, false, true, false, false},
                             {2, false, true, true, true},
                             {3, false, true, true, true},
                             {4, true, true, true, true}};
    for (const oSCase& r : aCases)
    {
        oCFModEvent oEvent;
        // The event starts with an identifier other than the stored 2, so what version 4 finds
        // must come from the stream and not from the event's earlier state.
        oEvent.SetId(oTestEventId(7));
        ASSERT_TRUE(oEventTestLoadText(oEventTestStream(r.m_uVersion, 2), oEvent)) << r.m_uVersion;
        EXPECT_EQ(oEvent.m_bSpare, r.m_bSpare) << r.m_uVersion;
        EXPECT_EQ(oEvent.m_bRandomPitch, r.m_bPitch) << r.m_uVersion;
        EXPECT_EQ(oEvent.m_bDistanceOverride, r.m_bOverride) << r.m_uVersion;
        EXPECT_STREQ(oEvent.GetProjectRef().GetPath().GetText(), "Main.bankset");
        // The project reference can be checked before this call, but the description is there to
        // be found only once Load has run.
        oEvent.Load();
        // The stale path is ignored: the identifier finds the event.
        EXPECT_EQ(oEvent.GetDescription() != nullptr, r.m_bEvent) << r.m_uVersion;
        if (r.m_bEvent)
        {
            EXPECT_EQ(oEvent.m_v2PitchRange, (oCVec2{0.25f, 0.75f}));
            EXPECT_EQ(oEvent.m_v2DistanceRange, (oCVec2{2.0f, 40.0f}));
            // Saved again: the current form with the description's path.
            const std::string sSaved = oEventTestSave(oEvent);
            // The stream said stale/path, so this text can only have come from the description. It
            // is stored without the event:/ prefix.
            EXPECT_NE(sSaved.find("s|(null)=world/hum\n"), std::string::npos) << sSaved;
            EXPECT_NE(sSaved.find("u|m_u32Val1=2\nu|m_u32Val2=117\n"), std::string::npos) << sSaved;
            // The code-driven event stores exactly the base form.
            oCFModCodeDrivenEvent oCode;
            // The copy is loaded too, so that both events have a description to take the path from
            // when they are saved.
            oCode.CopyFrom(oEvent);
            oCode.Load();
            const std::string sCode = oEventTestSave(oCode);
            // The comparison begins at the opening brace because the class tables above it name
            // different classes; from there on the two texts must agree byte for byte.
            EXPECT_EQ(sCode.substr(sCode.find("{\n")), sSaved.substr(sSaved.find("{\n")));
            oCFModCodeDrivenEvent oCodeRead;
            ASSERT_TRUE(oEventTestLoadText(sCode, oCodeRead));
            // This event was read but not loaded, so its identifier and ranges come from the text
            // alone.
            EXPECT_EQ(oCodeRead.GetId(), oTestEventId(2));
            oCode.Unload();
            EXPECT_EQ(oCodeRead.m_v2DistanceRange, (oCVec2{2.0f, 40.0f}));
        }
        oEvent.Unload();
    }
}

// In the stored versions 1.0 and 1.1 the data-driven class carries its own pitch or distance
// values, which replace what the base form has just set. In 1.2 it has neither block and the base
// values stand.
TEST(FModEvent, DataDrivenBlocksFollowTheStoredMinorVersion)
{
    oSFModEventTestTree oTree("datablocks");
    oEventTestWriteMain(oTree);
    struct oSCase
    {
        const char* m_pVersion;
        bool m_bPitchBlock, m_bDistanceBlock;
    };
    // Version 1.0 has the pitch block, 1.1 has both blocks and 1.2 has none. For 1.0 the result is
    // therefore mixed: pitch 0.1 to 0.9 and switched off, distance still 2 to 40 and switched on.
    const oSCase aCases[] = {{"1.0", true, false}, {"1.1", true, true}, {"1.2", false, false}};
    for (const oSCase& r : aCases)
    {
        std::string s = oEventTestStream(4, 3, r.m_pVersion);
        // The base form sets pitch (0.25, 0.75) and override (2, 40), both on.
        s += "f|(null)=0.5\n";
        // Range and flag both differ from the base form, which had 0.25 to 0.75 and on, so the
        // checks can tell which of the two was applied last.
        if (r.m_bPitchBlock)
            s += "f|(null)=0.1\nf|(null)=0.9\nb|(null)=0\n";
        // The parameter list sits between the two optional blocks: a length of 1, a number, the
        // name A and the value 4. A reader that takes a block the version lacks, or skips one it
        // has, reads the list from the wrong place.
        s += "u|Vector.Length=1\nu|(null)=0\ns|(null)=A\nf|(null)=4\n";
        if (r.m_bDistanceBlock)
            s += "f|(null)=5\nf|(null)=50\nb|(null)=0\n";
        // Closes the object that oEventTestStream left open.
        s += "}\n";
        oCFModDataDrivenEvent oEvent;
        ASSERT_TRUE(oEventTestLoadText(s, oEvent)) << r.m_pVersion;
        EXPECT_EQ(oEvent.m_fVolume, 0.5f);
        ASSERT_EQ(oEvent.m_vParameters.Count(), 1u);
        EXPECT_EQ(oEvent.m_vParameters[0].m_fValue, 4.0f);
        // A block stores its flag as 0, so the flag stays on exactly when the block is absent.
        EXPECT_EQ(oEvent.m_bRandomPitch, !r.m_bPitchBlock) << r.m_pVersion;
        EXPECT_EQ(oEvent.m_v2PitchRange, r.m_bPitchBlock ? (oCVec2{0.1f, 0.9f}) : (oCVec2{0.25f, 0.75f}));
        EXPECT_EQ(oEvent.m_bDistanceOverride, !r.m_bDistanceBlock) << r.m_pVersion;
        EXPECT_EQ(oEvent.m_v2DistanceRange, r.m_bDistanceBlock ? (oCVec2{5.0f, 50.0f}) : (oCVec2{2.0f, 40.0f}));
        // Written back, always the current form.
        const std::string sSaved = oEventTestSave(oEvent);
        EXPECT_NE(sSaved.find("oCFModDataDrivenEvent[8860](1.2)"), std::string::npos);
        // The text read here is version 1.2, which has no blocks of its own, so the override flag
        // can only make the round trip through the base form.
        oCFModDataDrivenEvent oAgain;
        ASSERT_TRUE(oEventTestLoadText(sSaved, oAgain));
        EXPECT_EQ(oAgain.m_vParameters.Count(), 1u);
        EXPECT_EQ(oAgain.m_bDistanceOverride, oEvent.m_bDistanceOverride);
    }
}

// A cue's stored body is a single number, and the copy of a code-driven parameter takes its name
// and range but not its runtime value.
TEST(FModEvent, CueAndCodeDrivenParametersStoreNothingOfTheirOwn)
{
    oCFModCue oCue;
    const std::string s = oEventTestSave(oCue);
    // The closing brace is part of the pattern, which proves that nothing follows the number.
    EXPECT_NE(s.find("u|(null)=0\n}"), std::string::npos) << s;
    oCFModCue oRead;
    // The stored number need not be 0: a text with 7 in its place still loads.
    EXPECT_TRUE(oEventTestLoadText(oEventTestReplace(s, "u|(null)=0", "u|(null)=7"), oRead));
    EXPECT_NE(oFindMetaClassById(oCFModCue::kuClassId), nullptr);
    oCFModCodeDrivenEventParameter oParameter("Speed");
    oParameter.m_oRange.Set(1.0f, 3.0f);
    // Set to something other than 0 so that a copy constructor which carried it over would fail
    // the last check.
    oParameter.m_uRuntime = 9;
    const oCFModCodeDrivenEventParameter oCopy(oParameter);
    EXPECT_STREQ(oCopy.m_sName.GetText(), "Speed");
    EXPECT_EQ(oCopy.m_oRange, oCFloatInterval(1.0f, 3.0f));
    EXPECT_EQ(oCopy.m_uRuntime, 0u);
}

// Load fits the parameter list to the description. The event begins with A and B while the
// description has A and C, so A keeps its 7, B goes and C is added with 0. Start then applies the
// event's own values first and the module's global ones after them.
TEST(FModEvent, DataDrivenLoadPrunesCompletesAndAppliesGlobalsLast)
{
    oSFModEventTestTree oTree("prune");
    oEventTestWriteMain(oTree);
    oCFModDataDrivenEvent oEvent;
    // The parameter is made with a null description. Load supplies it, which the loop further down
    // checks.
    oEvent.m_vParameters.Add(oCFModDataDrivenEventParameter(nullptr, "A"));
    oEvent.m_vParameters[0].m_fValue = 7.0f;
    oEvent.m_vParameters.Add(oCFModDataDrivenEventParameter(nullptr, "B"));
    oEvent.m_vParameters[1].m_fValue = 2.0f;
    oEventTestLoad(oEvent, 3);
    ASSERT_NE(oEvent.GetDescription(), nullptr);
    ASSERT_EQ(oEvent.m_vParameters.Count(), 2u);
    EXPECT_STREQ(oEvent.m_vParameters[0].m_sName.GetText(), "A");
    EXPECT_EQ(oEvent.m_vParameters[0].m_fValue, 7.0f);
    EXPECT_STREQ(oEvent.m_vParameters[1].m_sName.GetText(), "C");
    EXPECT_EQ(oEvent.m_vParameters[1].m_fValue, 0.0f);
    // The ASSERT on the count above is what makes indexing two entries valid here.
    for (uint32_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(oEvent.m_vParameters[i].m_pDescription, oEvent.GetDescription());
        EXPECT_TRUE(oEvent.m_vParameters[i].m_sBoundName.Equals(oEvent.m_vParameters[i].m_sName));
    }
    // The editor's write path clamps the volume.
    auto* pVolume = static_cast<oIMetaField*>(
        oCFModDataDrivenEvent::GetStaticMetaClass()->FindMemberById(oCFModDataDrivenEvent::kuVolumeId, true));
    ASSERT_NE(pVolume, nullptr);
    float fVolume = 1.5f;
    oCVariant oValue;
    oValue.Set(&fVolume, oGetValueMetaType<float>(), false);
    // A volume of 1.5 arrives as 1.0. The clamp belongs to this route; assigning m_fVolume
    // directly, as done a few lines on, does not pass through it.
    pVolume->SetValueConstrained(&oEvent, oValue, -1, 0);
    EXPECT_EQ(oEvent.m_fVolume, 1.0f);
    EXPECT_NE(oCFModDataDrivenEvent::GetStaticMetaClass()->FindMemberById(oCFModDataDrivenEvent::kuParametersId, true),
              nullptr);
    oEvent.m_fVolume = 0.5f;
    // Own values first, then the module's global table: the global wins.
    oEvent.m_vParameters[1].m_fValue = 7.0f;
    // C now has two values, 7 from the event and 3 from the table, and the instance must report 3.
    // A is not in the table and keeps the event's 7.
    oTree.m_pModule->GetGlobalEventParameters().Add(oCString("C"), 3.0f);
    oSFModEventInstance oHolder;
    ASSERT_TRUE(oEvent.Start(oHolder));
    // The results start at 0, a value none of the three checks expects, so a read that fails
    // cannot pass.
    float fA = 0.0f, fC = 0.0f, fGot = 0.0f;
    oHolder.m_pInstance->GetParameterByName("A", &fA);
    oHolder.m_pInstance->GetParameterByName("C", &fC);
    oHolder.m_pInstance->GetVolume(&fGot);
    EXPECT_EQ(fA, 7.0f);
    EXPECT_EQ(fC, 3.0f);
    EXPECT_EQ(fGot, 0.5f);
    // The table belongs to the module, not to the event, so it would go on applying to later
    // starts.
    oTree.m_pModule->GetGlobalEventParameters().Clear();
    // A copy takes the list, element by element.
    oCFModDataDrivenEvent oCopy;
    // The target holds three entries and the source two, so CopyFrom has to shorten the list as
    // well as overwrite it.
    oCopy.m_vParameters.Add(oCFModDataDrivenEventParameter(nullptr, "X"));
    oCopy.m_vParameters.Add(oCFModDataDrivenEventParameter(nullptr, "Y"));
    oCopy.m_vParameters.Add(oCFModDataDrivenEventParameter(nullptr, "Z"));
    oCopy.CopyFrom(oEvent);
    ASSERT_EQ(oCopy.m_vParameters.Count(), 2u);
    EXPECT_STREQ(oCopy.m_vParameters[1].m_sName.GetText(), "C");
    EXPECT_EQ(oCopy.m_fVolume, 0.5f);
    oHolder.Stop(true);
    oEvent.Unload();
}

// Follows one event through its changes of name and project. The project's list of loaded events
// is checked on the way, as the event has to leave the old list when it enters the new one.
TEST(FModEvent, LoadAssignProjectAndNames)
{
    oSFModEventTestTree oTree("assign");
    // The tree is mounted further down, after the second bank set has been written next to the
    // main one.
    oEventTestWriteMain(oTree, true, false);
    oTree.WriteBankSet("Audio/Other.bankset", {});
    oTree.Mount();
    oCFModEvent oEvent;
    oCString sName("unchanged");
    oEvent.SetId(oTestEventId(2));
    oEvent.GetName(sName);
    // Without a project the name falls back to the identifier in hexadecimal groups, here 2 and
    // 117 (0x75), followed by a note. The text the string held before is replaced.
    EXPECT_STREQ(sName.GetText(), "ID-{00000002-0075-0000-0000-000000000000} (Project not loaded)");
    oEventTestLoad(oEvent, 2);
    ASSERT_NE(oEvent.GetProject(), nullptr);
    oCFModEventProject* pMain = oEvent.GetProject();
    EXPECT_EQ(pMain->GetLoadedEvents().GetCount(), 1u);
    oEvent.GetName(sName);
    EXPECT_STREQ(sName.GetText(), "world/hum");
    EXPECT_TRUE(oEvent.IsValid());
    EXPECT_NEAR(oEvent.GetLength(), 0.0f, 1e-6f) << "a looping event has no length";
    // SetEventByName with and without the prefix.
    oEvent.SetEventByName("event:/ui/beep");
    EXPECT_EQ(oEvent.GetId(), oTestEventId(1));
    oEvent.SetEventByName("ui/beep");
    EXPECT_EQ(oEvent.GetId(), oTestEventId(1));
    EXPECT_TRUE(oEvent.HasEvent("world/hum"));
    // An unknown name empties the event instead of keeping the identifier of ui/beep. The event
    // still counts as loaded, which the Assign below starts from.
    oEvent.SetEventByName("none/such");
    EXPECT_TRUE(oEvent.IsEmpty());
    EXPECT_FALSE(oEvent.IsValid());
    // Assign while loaded: loaded with the new settings, listed once in the new set.
    oCFModEvent oSource;
    // The source is given settings but is not loaded itself. The target was loaded, so Assign has
    // to load it again with what it takes over.
    oSource.SetProject(oCResourceRef(oSStringRef("Audio"), oSStringRef("Other.bankset"), nullptr));
    oSource.SetId(oTestEventId(1));
    oSource.SetRandomPitch(true, 0.5f, 0.5f);
    oEvent.Assign(oSource);
    EXPECT_TRUE(oEvent.IsLoaded());
    EXPECT_TRUE(oEvent.m_bRandomPitch);
    ASSERT_NE(oEvent.GetProject(), nullptr);
    EXPECT_NE(oEvent.GetProject(), pMain);
    EXPECT_EQ(oEvent.GetProject()->GetLoadedEvents().GetCount(), 1u);
    // An entry left behind here would mean that the old project still lists an event that has
    // moved away.
    EXPECT_EQ(pMain->GetLoadedEvents().GetCount(), 0u);
    // SetProject moves it back; the identifier stays.
    oEvent.SetProject(oEventTestMainRef());
    EXPECT_EQ(pMain->GetLoadedEvents().GetCount(), 1u);
    EXPECT_EQ(oEvent.GetId(), oTestEventId(1));
    // Unload undoes three things: the entry in the project's list, the loaded state and the
    // description.
    oEvent.Unload();
    EXPECT_EQ(pMain->GetLoadedEvents().GetCount(), 0u);
    EXPECT_FALSE(oEvent.IsLoaded());
    EXPECT_EQ(oEvent.GetDescription(), nullptr);
}

// Keeps apart what the event answers and what its instance receives. With the override on, the
// event answers 3 and 30 for both kinds, but only the 3D event passes the minimum on to its
// instance.
TEST(FModEvent, DistanceOverrideActsOnThreeDimensionalEventsOnly)
{
    oSFModEventTestTree oTree("override");
    oEventTestWriteMain(oTree);
    struct oSCase
    {
        uint32_t m_uId;
        bool m_bOverride;
        float m_fMin, m_fMax;          // what the event answers
        float m_fPropertyMin;          // what the instance got (-1: nothing)
    };
    // Event 2 is 3D with distances of 1 to 20 and event 1 is 2D with none. In the third row the
    // event answers 3 and 30, yet the property on the instance stays at -1.
    const oSCase aCases[] = {{2, true, 3.0f, 30.0f, 3.0f},
                             {2, false, 1.0f, 20.0f, -1.0f},
                             {1, true, 3.0f, 30.0f, -1.0f}, // 2D: the override is not applied
                             {1, false, 0.0f, 0.0f, -1.0f}};
    for (const oSCase& r : aCases)
    {
        oCFModEvent oEvent;
        oEventTestLoad(oEvent, r.m_uId);
        oEvent.SetDistanceOverride(r.m_bOverride, 3.0f, 30.0f);
        EXPECT_EQ(oEvent.GetMinDistance(), r.m_fMin) << r.m_uId << r.m_bOverride;
        EXPECT_EQ(oEvent.GetMaxDistance(), r.m_fMax) << r.m_uId << r.m_bOverride;
        // The instance is created directly and not through a holder, so the test owns it and has
        // to release it, before the event is unloaded.
        oCAudioEventInstance* pInstance = oEvent.CreateInstance();
        ASSERT_NE(pInstance, nullptr);
        // Starts at 0 so that the -1 expected in three of the rows has to come from GetProperty.
        float fMin = 0.0f;
        pInstance->GetProperty(kiAudioEventPropertyMinimumDistance, &fMin);
        EXPECT_EQ(fMin, r.m_fPropertyMin) << r.m_uId << r.m_bOverride;
        pInstance->Release();
        oEvent.Unload();
    }
}

// DrawRanges takes its radii from the description. A 2D event and an event without a description
// draw nothing.
TEST(FModEvent, RangesDrawTheDescriptionsDistancesOfThreeDimensionalEvents)
{
    oSFModEventTestTree oTree("ranges");
    oEventTestWriteMain(oTree);
    oCMatrix4 m4World;
    m4World.SetTranslation(oCVec3(4.0f, 5.0f, 6.0f));
    const oCColor cColor(0.5f, 0.5f, 1.0f, 1.0f);
    struct oSCase
    {
        uint32_t m_uId; // 0: not loaded (no description)
        size_t m_uSpheres;
    };
    for (const oSCase& r : {oSCase{2, 2}, oSCase{1, 0}, oSCase{0, 0}})
    {
        oCFModEvent oEvent;
        if (r.m_uId != 0)
            oEventTestLoad(oEvent, r.m_uId);
        // The override changes what instances get, not the drawn ranges.
        oEvent.SetDistanceOverride(true, 3.0f, 30.0f);
        // Collects the spheres in a list in place of drawing them, so that their number, order,
        // place and colour can be checked.
        oSAudioTestDrawer oDrawer;
        oEvent.DrawRanges(m4World, oDrawer, cColor);
        ASSERT_EQ(oDrawer.m_vSpheres.size(), r.m_uSpheres) << r.m_uId;
        if (r.m_uSpheres == 2)
        {
            // The minimum is drawn first and the maximum second. The radii are 1 and 20, not the 3
            // and 30 of the override.
            EXPECT_EQ(oDrawer.m_vSpheres[0].m_fRadius, 1.0f);
            EXPECT_EQ(oDrawer.m_vSpheres[1].m_fRadius, 20.0f);
            for (const auto& rSphere : oDrawer.m_vSpheres)
            {
                EXPECT_EQ(rSphere.m_v3At.m_fX, 4.0f);
                EXPECT_EQ(rSphere.m_v3At.m_fZ, 6.0f);
                EXPECT_TRUE(rSphere.m_cColor == cColor);
            }
        }
        // Also reached in the case that was not loaded, so Unload has to accept such an event.
        oEvent.Unload();
    }
}

// One holder goes through the ways an instance can end: played out, failed to start, replaced and
// stopped. The lists of reasons grow from step to step, so each check also covers the steps before
// it.
TEST(FModEvent, HoldersReportHowTheirInstancesEnd)
{
    oSFModEventTestTree oTree("holders");
    oEventTestWriteMain(oTree, false);
    oCFModEvent oEvent;
    oEventTestLoad(oEvent, 1);
    oSHolderCalls oCalls, oCompletion;
    oSFModEventInstance oHolder;
    oHolder.AddListener({&oCalls, &oSHolderCalls::OnEnd});
    // Listeners and the completion delegate share one signature but get different codes. Separate
    // records keep the two apart.
    oHolder.m_oCompletion = {&oCompletion, &oSHolderCalls::OnEnd};
    // Played to its end: listeners hear 0, the completion delegate 1.
    ASSERT_TRUE(oEvent.Start(oHolder));
    // Sixteen steps are enough for this sound to play to its end. The holder then gives up its
    // instance without being told to.
    oTree.Run(16);
    EXPECT_EQ(oHolder.m_pInstance, nullptr);
    EXPECT_EQ(oCalls.m_viReasons, (std::vector<int32_t>{0}));
    EXPECT_EQ(oCompletion.m_viReasons, (std::vector<int32_t>{1}));
    // A start the layer reports as failed: listeners hear 2.
    ASSERT_TRUE(oEvent.Prepare(oHolder));
    // The callback is called by hand to report a failure. Prepare has supplied the instance it
    // needs.
    oSFModEventInstance::OnFModEventCallback(kuAudioEventCallbackStartFailed, oHolder.m_pInstance, nullptr);
    EXPECT_EQ(oCalls.m_viReasons, (std::vector<int32_t>{0, 2}));
    // The delegate gets 1 again although the listeners heard 2: its code does not tell a failed
    // start from a normal end.
    EXPECT_EQ(oCompletion.m_viReasons, (std::vector<int32_t>{1, 1}));
    // A second instance replaces the first silently.
    ASSERT_TRUE(oEvent.Start(oHolder));
    oCAudioEventInstance* pFirst = oHolder.m_pInstance;
    ASSERT_TRUE(oEvent.Start(oHolder));
    EXPECT_NE(oHolder.m_pInstance, pFirst);
    // The count is still 2, so the instance that was replaced did not report an end.
    EXPECT_EQ(oCalls.m_viReasons.size(), 2u);
    // An immediate stop releases at once; idle holders answer false.
    EXPECT_TRUE(oHolder.Stop(true));
    EXPECT_EQ(oHolder.m_pInstance, nullptr);
    EXPECT_EQ(oCalls.m_viReasons, (std::vector<int32_t>{0, 2, 0}));
    // Once the instance is gone, calls on the holder do nothing: Stop and SetParameter answer
    // false and the volume reads 0.
    EXPECT_FALSE(oHolder.Stop(true));
    EXPECT_FALSE(oHolder.SetParameter("A", 1.0f));
    EXPECT_EQ(oHolder.GetVolume(), 0.0f);
    // A manual holder keeps its stopped instance.
    oSFModEventInstance oManual;
    // Set before the start, so that it is in force when the sound ends. The same sixteen steps
    // that emptied the first holder leave this one with its instance, which reports itself
    // stopped.
    oManual.m_bManual = true;
    ASSERT_TRUE(oEvent.Start(oManual));
    oTree.Run(16);
    EXPECT_NE(oManual.m_pInstance, nullptr);
    EXPECT_TRUE(oManual.IsStopped());
    oCString sText;
    oFormat(sText, "{}", oManual);
    EXPECT_STREQ(sText.GetText(), "<FModEvtInst, TODO>");
    oEvent.Unload();
}

// A control is bound to a holder and a parameter name. Binding needs an instance that has the
// parameter, and setting a value needs the instance to be there still.
TEST(FModEvent, ControlsNeedALiveInstance)
{
    oSFModEventTestTree oTree("control");
    oEventTestWriteMain(oTree);
    oCFModCodeDrivenEvent oEvent;
    oEventTestLoad(oEvent, 3);
    oSFModEventInstance oHolder;
    oSFModParameterControl oControl;
    // The holder has not been started yet and so has no instance to look the name up in.
    EXPECT_FALSE(oControl.Bind(&oHolder, "A"));
    ASSERT_TRUE(oEvent.Start(oHolder));
    EXPECT_FALSE(oControl.Bind(&oHolder, "Missing"));
    // A successful Bind also fills in the limits of the parameter, here 0 to 10.
    ASSERT_TRUE(oControl.Bind(&oHolder, "C"));
    EXPECT_EQ(oControl.m_fMin, 0.0f);
    EXPECT_EQ(oControl.m_fMax, 10.0f);
    EXPECT_TRUE(oControl.SetValue(4.0f));
    float fValue = 0.0f;
    // Read from the instance and not from the control, to show that the value really got there.
    oHolder.m_pInstance->GetParameterByName("C", &fValue);
    EXPECT_EQ(fValue, 4.0f);
    oCTVector<oSFModParameterRecord> vRecords;
    oFModListParameters(oHolder.m_pInstance, vRecords);
    ASSERT_EQ(vRecords.Count(), 2u);
    float fMin = 0.0f, fMax = 0.0f;
    // With the last argument true the low end comes back as 5, unlike the 0 that Bind stored for
    // C.
    ASSERT_TRUE(oFModParameterRange(vRecords[1], fMin, fMax, true));
    EXPECT_EQ(fMin, 5.0f);
    oHolder.Stop(true);
    // The control is still bound, but the immediate stop took the holder's instance away, so the
    // value is refused.
    EXPECT_FALSE(oControl.SetValue(2.0f));
    oEvent.Unload();
}

// Counts the instances on the description itself, which shows a leaked one even when no holder
// points to it any more.
TEST(FModEvent, FailedFinalChecksAndThePathPlayerReleaseTheirInstances)
{
    oSFModEventTestTree oTree("leaks");
    oEventTestWriteMain(oTree, true, false);
    oTree.WriteBankSet("Audio/Empty.bankset", {});
    oTree.Mount();
    oCFModEvent oEvent;
    oEventTestLoad(oEvent, 1);
    // Kept aside because the counts are read from it after the event has moved to another set.
    oCAudioEventDescription* pDescription = oEvent.GetDescription();
    ASSERT_NE(pDescription, nullptr);
    // Moved to a set without studio system, the event keeps its description:
    // the instance is made, the last check fails, and the instance goes.
    oEvent.SetProject(oCResourceRef(oSStringRef("Audio"), oSStringRef("Empty.bankset"), nullptr));
    // The case rests on this. Had the description been dropped, Start would fail before making an
    // instance and the count of 0 would prove nothing.
    ASSERT_EQ(oEvent.GetDescription(), pDescription);
    oSFModEventInstance oHolder;
    EXPECT_FALSE(oEvent.Start(oHolder));
    oTree.Run(1);
    // Starts at -1, so a 0 below must have been written by GetInstanceCount.
    int32_t iCount = -1;
    pDescription->GetInstanceCount(&iCount);
    EXPECT_EQ(iCount, 0);
    // The path player releases what it stops.
    oSFModEventPathPlayer oPlayer;
    // The player gets a project reference and a path, not the event. ui/beep is identifier 1, the
    // event loaded above, so its instance is counted on the same description.
    oPlayer.Set(oEventTestMainRef(), "ui/beep");
    ASSERT_TRUE(oPlayer.Play());
    oTree.Run(1);
    pDescription->GetInstanceCount(&iCount);
    EXPECT_EQ(iCount, 1);
    oPlayer.StopAndRelease();
    oTree.Run(1);
    pDescription->GetInstanceCount(&iCount);
    EXPECT_EQ(iCount, 0);
    // Besides the instance, the player lets go of the project it was holding.
    EXPECT_EQ(oPlayer.m_rProject.GetResource(), nullptr);
    // Nothing plays from the default archive's category.
    oSFModEventPathPlayer oDefault;
    oDefault.Set(oCResourceRef(oSStringRef(">DEFARCHIVE"), oSStringRef("Main.bankset"), nullptr), "ui/beep");
    // File name and event path are the ones that played a moment ago, so the refusal comes from
    // the category alone.
    EXPECT_FALSE(oDefault.Play());
    oEvent.Unload();
}

// A change of language reloads the banks under four loaded events. Their order in the list must
// survive, and their descriptions must be found anew.
TEST(FModEvent, ReloadsKeepTheListOrderAndFollowTheLanguage)
{
    oSFModEventTestTree oTree("reload", 0);
    oEventTestWriteMain(oTree, true, true, "_EN_");
    oCFModEvent aoEvents[3];
    const uint32_t auIds[3] = {1, 2, 3};
    for (int i = 0; i < 3; ++i)
        oEventTestLoad(aoEvents[i], auIds[i]);
    oCFModEvent oLine;
    oLine.SetProject(oEventTestMainRef());
    // Loaded while it has no identifier yet, so that the project is there when the event is looked
    // up by name.
    oLine.Load();
    oLine.SetEventByName("vo/Line_EN_");
    EXPECT_EQ(oLine.GetId(), oTestEventId(4));
    oCFModEventProject* pSet = oLine.GetProject();
    ASSERT_NE(pSet, nullptr);
    // Walks the project's list and notes the first number of each identifier, which is enough to
    // tell these four events apart.
    auto Order = [pSet] {
        std::vector<uint32_t> v;
        for (oCFModEvent* p : pSet->GetLoadedEvents())
            v.push_back(p->GetId().m_uData1);
        return v;
    };
    const std::vector<uint32_t> vBefore = Order();
    // The list runs from newest to oldest: the events were loaded as 1, 2, 3 and then 4.
    EXPECT_EQ(vBefore, (std::vector<uint32_t>{4, 3, 2, 1}));
    // French: every bank reloads, the events keep their order and the
    // localised one now finds the French line.
    oTree.m_pModule->AddLanguage(1);
    oTree.m_pModule->SetLanguage(1);
    // New events go in at the front, so a reload that simply took the list from its head and added
    // the events again would turn 4, 3, 2, 1 into 1, 2, 3, 4.
    EXPECT_EQ(Order(), vBefore);
    EXPECT_EQ(pSet->GetBanks().Count(), 1u) << "the old bank handles are gone";
    ASSERT_NE(oLine.GetDescription(), nullptr);
    // The event was chosen by its English name, yet after the switch its description is the French
    // line.
    EXPECT_EQ(oLine.GetDescription()->GetDefinition().m_sPath, "event:/vo/Line_FR_");
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(aoEvents[i].GetDescription(), nullptr);
    oLine.Unload();
    for (oCFModEvent& r : aoEvents)
        r.Unload();
}

// --- what is heard ---------------------------------------------------------------

TEST(FModEventSamples, StartsStopsPitchDistanceAndLanguageAreHeard)
{
    // A started event is heard; an immediate stop silences it at once, a
    // stop with fade-out after the event's 0.1 s.
    {
        oSFModEventTestTree oTree("heard");
        oEventTestWriteMain(oTree);
        oCFModEvent oEvent;
        oEventTestLoad(oEvent, 1);
        oSFModEventInstance oHolder;
        // Measured before the start, to make sure that the level found afterwards comes from the
        // event.
        EXPECT_LT(oFModTestPeak(oTree.Run(2)), 1e-6f);
        ASSERT_TRUE(oEvent.Start(oHolder));
        const std::vector<float> afOn = oTree.Run(4);
        EXPECT_NEAR(oFModTestPeak(afOn), 0.5f, 0.02f);
        oHolder.Stop(true);
        // The step right after the stop is rendered but not measured; silence is checked in the
        // two that follow.
        oTree.Run(1);
        EXPECT_LT(oFModTestPeak(oTree.Run(2)), 1e-6f);
        ASSERT_TRUE(oEvent.Start(oHolder));
        oTree.Run(2);
        oHolder.Stop(false);
        // One step after the stop the tone must still be there, which tells the fade from an
        // immediate stop. Three steps later it has to be gone.
        EXPECT_GT(oFModTestPeak(oTree.Run(1)), 0.01f) << "fading out";
        oTree.Run(3);
        EXPECT_LT(oFModTestPeak(oTree.Run(2)), 1e-6f);
        // Nobody emptied the holder: it let go of the instance once the fade had ended.
        EXPECT_EQ(oHolder.m_pInstance, nullptr);
        oEvent.Unload();
    }
    // Pitch (0.8, 0.8) lowers the tone by a fifth of its frequency.
    {
        oSFModEventTestTree oTree("pitch");
        oEventTestWriteMain(oTree);
        uint32_t auCrossings[2] = {};
        for (int i = 0; i < 2; ++i)
        {
            oCFModEvent oEvent;
            oEventTestLoad(oEvent, 1);
            // Both passes set the same range and differ only in the flag. With equal bounds the
            // random draw has one possible result, 0.8, so the outcome can be predicted.
            oEvent.SetRandomPitch(i == 1, 0.8f, 0.8f);
            // The generator's state is read through the class, not the event, so it is compared
            // around the start: drawing a pitch moves it, and a start without random pitch must
            // leave it alone.
            const uint32_t uState = oCFModEvent::PitchGeneratorState();
            oSFModEventInstance oHolder;
            ASSERT_TRUE(oEvent.Start(oHolder));
            EXPECT_EQ(oCFModEvent::PitchGeneratorState() != uState, i == 1) << "the generator advances";
            float fPitch = 0.0f;
            oHolder.m_pInstance->GetPitch(&fPitch);
            EXPECT_EQ(fPitch, i == 1 ? 0.8f : 1.0f);
            // The first step is left out, so that the crossings are counted on a tone that is
            // already running.
            oTree.Run(1);
            const std::vector<float> af = oTree.Run(4);
            auCrossings[i] = oFModTestCrossings(af);
            oHolder.Stop(true);
            oTree.Run(1);
            oEvent.Unload();
        }
        // Both recordings are equally long, so the ratio of their zero crossings is the ratio of
        // the frequencies. For example, 80 crossings against 100 give 0.8.
        EXPECT_NEAR(double(auCrossings[1]) / double(auCrossings[0]), 0.8, 0.02);
    }
    // A distance override changes the level heard at 10 units.
    {
        oSFModEventTestTree oTree("distance");
        oEventTestWriteMain(oTree);
        float afPeak[2] = {};
        for (int i = 0; i < 2; ++i)
        {
            oCFModEvent oEvent;
            oEventTestLoad(oEvent, 2);
            // The event's own range is 1 to 20, which puts 10 units almost half way along (9 of
            // 19). In a range of 1 to 100 the same place is about a tenth of the way (9 of 99), so
            // the sound must be louder.
            if (i == 1)
                oEvent.SetDistanceOverride(true, 1.0f, 100.0f);
            oSFModEventInstance oHolder;
            ASSERT_TRUE(oEvent.StartAt(oHolder, oCVec3{10.0f, 0.0f, 0.0f}));
            oTree.Run(1);
            afPeak[i] = oFModTestPeak(oTree.Run(3));
            oHolder.Stop(true);
            oTree.Run(1);
            oEvent.Unload();
        }
        EXPECT_GT(afPeak[0], 0.01f);
        EXPECT_GT(afPeak[1], afPeak[0] * 1.2f);
    }
    // French plays the French line (2 kHz), English the English one (500 Hz).
    for (int32_t iLanguage : {1, 0})
    {
        // The language is set when the tree is made, so the bank set is loaded in it from the
        // start and not reloaded as in the test above.
        oSFModEventTestTree oTree(iLanguage == 1 ? "french" : "english", iLanguage);
        oEventTestWriteMain(oTree);
        oCFModEvent oLine;
        oLine.SetProject(oEventTestMainRef());
        oLine.Load();
        oLine.SetEventByName("vo/Line_LOC_");
        oSFModEventInstance oHolder;
        ASSERT_TRUE(oLine.Start(oHolder));
        oTree.Run(1);
        const std::vector<float> af = oTree.Run(4);
        // The samples hold two interleaved channels, so half their number is the number of frames.
        // A tone crosses zero twice in a period, hence the division by 2 below: 100 crossings in
        // 0.1 s are 500 Hz.
        const double dSeconds = double(af.size() / 2) / kuAudioMixRate;
        EXPECT_NEAR(oFModTestCrossings(af) / dSeconds / 2.0, iLanguage == 1 ? 2000.0 : 500.0, 20.0) << iLanguage;
        oHolder.Stop(true);
        oLine.Unload();
    }
}

// A holder's end listeners while the first one removes the next, removes and
// frees it, adds one, takes the next out and adds it again, or destroys the
// holder: one removed before its turn is not told, one added (or added
// again) hears the next end, and a destroyed holder calls nothing more (its
// completion delegate neither).
TEST(FModEvent, EndListenersThatRemoveDestroyOrAddListenersOrDestroyTheHolder)
{
    oSFModEventTestTree oTree("end-listeners");
    oEventTestWriteMain(oTree, false);
    oCFModEvent oEvent;
    oEventTestLoad(oEvent, 1);
    std::vector<oSListenerWalkCase> vCases(std::begin(g_aListenerWalkCases), std::end(g_aListenerWalkCases));
    // Added to the shared cases because destroying the owner is particular to the holder. Only A
    // may be heard, as the holder is gone before the next listener's turn.
    vCases.push_back({"A destroys the holder", oEListenerAct::Custom, "A"});
    for (const oSListenerWalkCase& r : vCases)
    {
        SCOPED_TRACE(r.m_pName);
        // Held by a pointer so that a listener can destroy the holder in the middle of its own
        // Stop. The functions below capture the pointer by reference and so see when it has become
        // null.
        auto pHolder = std::make_unique<oSFModEventInstance>();
        const auto fnListener = [](oSListenerCell& a_rCell) {
            // Adding and removing both build the pair of cell and function here, so the pair to be
            // removed equals the one that was added.
            return oSFModEventInstance::oSListener{&a_rCell, [](void* a_p, oSFModEventInstance*, int32_t) {
                                                       static_cast<oSListenerCell*>(a_p)->Heard();
                                                   }};
        };
        const std::function<void(oSListenerCell&)> fnAdd = [&](oSListenerCell& a_rCell) {
            pHolder->AddListener(fnListener(a_rCell));
        };
        const std::function<void(oSListenerCell&)> fnRemove = [&](oSListenerCell& a_rCell) {
            pHolder->RemoveListener(fnListener(a_rCell));
        };
        // The completion delegate, once the listeners were told, notes '!'.
        int iCompletions = 0;
        pHolder->m_oCompletion = {&iCompletions, [](void* a_p, oSFModEventInstance*, int32_t) {
                                      ++*static_cast<int*>(a_p);
                                  }};
        // Brings about one end and tells the test kit whether the holder is still there. A start
        // that fails also answers false.
        const auto fnEnd = [&] {
            if (!oEvent.Start(*pHolder))
                return false;
            // A listener may destroy the holder during this call. Afterwards only the pointer is
            // looked at, not the holder.
            EXPECT_TRUE(pHolder->Stop(true));
            return pHolder != nullptr;
        };
        const std::function<void()> fnDestroyHolder = [&] { pHolder.reset(); };
        EXPECT_EQ(oRunListenerWalkCase(r.m_eAct, fnAdd, fnRemove, fnEnd, fnDestroyHolder), r.m_pHeard);
        // The ordinary cases end the holder twice, so the delegate runs twice. In the added case
        // the holder is destroyed during the first end, before the delegate's turn.
        EXPECT_EQ(iCompletions, r.m_eAct == oEListenerAct::Custom ? 0 : 2);
    }
    oEvent.Unload();
}
