/*
 * Drives components through activation and deactivation and checks two records against each other:
 * the hooks append "+name" or "-name" to a shared list, and a receiver on an output appends "1" or
 * "0". A component built by hand needs ResolveLinks with an entity before a request takes effect,
 * and UnresolveLinks once the test is done with it. Requests may come from inside a switch,
 * through a reaction, an output or a link, so the order of the entries matters as much as their
 * number. The last test spawns an entity from a template instead and follows a saved state through
 * suspend, resume and despawn.
 */
#include "oEntitySettingsTestKit.h"

#include "Engine/Entities/oCEntitySpawnData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace oEntityTestKit;

namespace
{
using oVs = std::vector<std::string>;

// A component that writes its switches ("+A", "-A") into a shared list and
// may run a reaction from inside its first activation.
class oCSwitchCpnt : public oIEntityCpnt
{
public:
    // The list is held by reference and must outlive the component, so the tests declare it before
    // the component.
    oCSwitchCpnt(const char* a_pName, oVs& a_rLog, const oIEntityCpntSettings* a_pSettings = nullptr)
        : oIEntityCpnt(a_pSettings), m_sName(a_pName), m_rLog(a_rLog)
    {
    }
    // A plain function pointer cannot capture anything, so the reaction gets the component as its
    // argument. That also lets it sit in a table of constant cases.
    void (*m_pfnOnActivate)(oCSwitchCpnt&) = nullptr;

protected:
    void _OnActivate() override
    {
        // The entry goes in before the reaction runs, so a switch caused by the reaction is listed
        // after the one it reacts to.
        m_rLog.push_back("+" + m_sName);
        // Once: a replayed activation does not react again.
        if (void (*pfn)(oCSwitchCpnt&) = m_pfnOnActivate)
        {
            // Cleared before the call, so the pointer is already null whenever the activation is
            // replayed. In the "they cancel" case this hook runs twice; a second reaction would
            // ask for another pair of switches, and so on.
            m_pfnOnActivate = nullptr;
            pfn(*this);
        }
    }
    void _OnDeactivate() override { m_rLog.push_back("-" + m_sName); }

private:
    std::string m_sName;
    oVs& m_rLog;
};

// What an output published, as "1"/"0".
struct oSOutputLog
{
    // The receiver's context pointer is the list. The tag is tested before AsBool, so a value of
    // another type is written as "0".
    static void On(void* a_p, const oCEntityValueUnion& a_rValue)
    {
        static_cast<oVs*>(a_p)->push_back(
            a_rValue.GetTag() == oCEntityValueUnion::oEType::Bool && a_rValue.AsBool() ? "1" : "0");
    }
};

void Listen(oIEntityCpnt& a_rCpnt, std::uint32_t a_uOutput, oVs& a_rLog)
{
    // The receiver carries the list's address, so the list has to live as long as the output may
    // publish. The output id must be one the component has, since GetOutput gives null for an
    // unknown one.
    a_rCpnt.GetOutput(a_uOutput)->Add({&a_rLog, &oSOutputLog::On});
}
} // namespace

TEST(oIEntityCpnt, RequestsWhileSwitchingAreCountedAndReplayedOneAtATime)
{
    struct oSCase
    {
        const char* m_pWhat;
        void (*m_pfnReaction)(oCSwitchCpnt&);
        bool m_bAutoDeactivate;
        oVs m_vsLog;
        oVs m_vsActivatedOutput;
        bool m_bActiveAfter;
    };
    // In the second case the three requests arrive while "+A" is still being processed. Once that
    // activation is over, one "-A" runs, and the other requests find the component inactive and
    // change nothing.
    const oSCase aCases[] = {
        {"plain", nullptr, false, {"+A"}, {"1"}, true},
        {"three deactivation requests while activating: one deactivation",
         [](oCSwitchCpnt& c)
         {
             for (int i = 0; i < 3; ++i)
                 c.RequestDeactivate();
         },
         false,
         {"+A", "-A"},
         {"1", "0"},
         false},
        {"a deactivation then an activation while activating: they cancel",
         [](oCSwitchCpnt& c)
         {
             // The final state is active again, but the requests are still carried out in turn:
             // the log shows a full switch off and on after the first "+A".
             c.RequestDeactivate();
             c.RequestActivate();
         },
         false,
         {"+A", "-A", "+A"},
         {"1", "0", "1"},
         true},
        {"an activation while activating: nothing",
         [](oCSwitchCpnt& c) { c.RequestActivate(); },
         false,
         {"+A"},
         {"1"},
         true},
        {"one-shot: a pulse on the outputs", nullptr, true, {"+A", "-A"}, {"1", "0"}, false},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        oCEntity oEntity;
        oCTestCpntSettings oSettings;
        oSettings.m_bAutoDeactivate = c.m_bAutoDeactivate;
        oVs vsLog, vsOut;
        oCSwitchCpnt oCpnt("A", vsLog, &oSettings);
        oCpnt.ResolveLinks(&oEntity);
        oCpnt.m_pfnOnActivate = c.m_pfnReaction;
        // Listening starts before the request, or the first "1" would be missed.
        Listen(oCpnt, oIEntityCpnt::ActivatedOutputId, vsOut);
        oCpnt.RequestActivate();
        EXPECT_EQ(vsLog, c.m_vsLog);
        EXPECT_EQ(vsOut, c.m_vsActivatedOutput);
        EXPECT_EQ(oCpnt.IsActive(), c.m_bActiveAfter);
        // Both counters must be back at zero, because a count left over would mean a request still
        // waiting to be replayed.
        EXPECT_EQ(oCpnt.GetPendingActivations(), 0u);
        EXPECT_EQ(oCpnt.GetPendingDeactivations(), 0u);
        EXPECT_FALSE(oCpnt.IsActivating());
        EXPECT_FALSE(oCpnt.IsDeactivating());
        oCpnt.UnresolveLinks();
    }
}

TEST(oIEntityCpnt, RequestsForTheCurrentStateChangeNothingAndNullOnesAreIgnored)
{
    oCEntity oEntity;
    oVs vsLog;
    oCSwitchCpnt oCpnt("A", vsLog);
    // The null calls have nothing to assert; coming back from them is the test.
    oRequestEntityCpntActivate(nullptr);
    oRequestEntityCpntDeactivate(nullptr);
    oSetEntityCpntActive(nullptr, true);
    // Without an entity nothing activates.
    oCpnt.RequestActivate();
    EXPECT_FALSE(oCpnt.IsActive());
    oCpnt.ResolveLinks(&oEntity);
    // The request made without an entity is not kept for later. The component is still inactive
    // here, so this deactivation writes nothing, and the log below starts with the "+A" of the
    // next line.
    oCpnt.RequestDeactivate();
    oSetEntityCpntActive(&oCpnt, true);
    oCpnt.RequestActivate();
    oCpnt.RequestActivate();
    // Three activation requests in a row leave one entry, and none of the surplus ones is counted.
    EXPECT_EQ(vsLog, (oVs{"+A"}));
    EXPECT_EQ(oCpnt.GetPendingActivations(), 0u);
    oSetEntityCpntActive(&oCpnt, false);
    oCpnt.RequestDeactivate();
    EXPECT_EQ(vsLog, (oVs{"+A", "-A"}));
    EXPECT_EQ(oCpnt.GetPendingDeactivations(), 0u);
    // While the entity is being destroyed activations are ignored.
    oEntity.BeginDestroy();
    oCpnt.RequestActivate();
    EXPECT_FALSE(oCpnt.IsActive());
    oCpnt.UnresolveLinks();
}

TEST(oIEntityCpnt, AnOutputWiredToItsOwnDeactivationLeavesItInactiveWithNothingCounted)
{
    oCEntity oEntity;
    oVs vsLog;
    oCSwitchCpnt oCpnt("A", vsLog);
    oCpnt.ResolveLinks(&oEntity);
    oCpnt.GetOutput(oIEntityCpnt::ActivatedOutputId)
        ->Add({&oCpnt, [](void* a_p, const oCEntityValueUnion& a_rValue)
               {
                   // The same output publishes false at the deactivation, so the value is tested
                   // to react to the activation alone.
                   if (a_rValue.AsBool())
                       static_cast<oIEntityCpnt*>(a_p)->RequestDeactivate();
               }});
    oCpnt.RequestActivate();
    // The deactivation was asked for from inside RequestActivate, and when that call returns the
    // component has already gone on and off.
    EXPECT_FALSE(oCpnt.IsActive());
    EXPECT_EQ(oCpnt.GetPendingActivations(), 0u);
    EXPECT_EQ(oCpnt.GetPendingDeactivations(), 0u);
    EXPECT_EQ(vsLog, (oVs{"+A", "-A"}));
    // An unknown id gives null, not an empty output.
    EXPECT_EQ(oCpnt.GetOutput(0x1234), nullptr);
    oCpnt.UnresolveLinks();
}

TEST(oIEntityCpnt, LinkAFollowsActivationsLinkBIsActivatedAtDeactivationLinkCFollowsBoth)
{
    oCEntity oEntity;
    oVs vsLog;
    oCSwitchCpnt oMain("M", vsLog), oA("A", vsLog), oB("B", vsLog), oC("C", vsLog);
    for (oIEntityCpnt* p : {static_cast<oIEntityCpnt*>(&oMain), static_cast<oIEntityCpnt*>(&oA),
                            static_cast<oIEntityCpnt*>(&oB), static_cast<oIEntityCpnt*>(&oC)})
        p->ResolveLinks(&oEntity);
    // The arguments are links A, B and C in that order.
    oMain.SetLinks(&oA, &oB, &oC);
    oMain.RequestActivate();
    // The component's own hook runs first, then link A, then link C.
    EXPECT_EQ(vsLog, (oVs{"+M", "+A", "+C"}));
    vsLog.clear();
    oMain.RequestDeactivate();
    // Link C is switched off before link B is switched on. Link A is left alone, so oA is still
    // active below.
    EXPECT_EQ(vsLog, (oVs{"-M", "-C", "+B"}));
    EXPECT_TRUE(oA.IsActive());
    EXPECT_TRUE(oB.IsActive());
    EXPECT_FALSE(oC.IsActive());
    for (oIEntityCpnt* p : {static_cast<oIEntityCpnt*>(&oMain), static_cast<oIEntityCpnt*>(&oA),
                            static_cast<oIEntityCpnt*>(&oB), static_cast<oIEntityCpnt*>(&oC)})
        p->UnresolveLinks();
}

TEST(oIEntityCpnt, TwoOneShotComponentsActivatingEachOtherEndWithALoggedRefusal)
{
    oCEntity oEntity;
    oCTestCpntSettings oSettings;
    oSettings.m_bAutoDeactivate = true;
    oSettings.SetName(oCString("Pulse"));
    oVs vsLog;
    // Both components share one settings object, so both are one-shot and both are logged under
    // the name "Pulse".
    oCSwitchCpnt oFirst("1", vsLog, &oSettings), oSecond("2", vsLog, &oSettings);
    oFirst.ResolveLinks(&oEntity);
    oSecond.ResolveLinks(&oEntity);
    // Each one's deactivation activates the other.
    oFirst.SetLinks(nullptr, &oSecond, nullptr);
    // With the links crossed, 1 goes on and off, which activates 2, which goes on and off and
    // activates 1 again, each inside the other until the depth limit refuses a switch.
    oSecond.SetLinks(nullptr, &oFirst, nullptr);
    // The count is shared by all components, so it is compared with its value before the test and
    // not with zero.
    const std::uint32_t uRefusedBefore = oIEntityCpnt::GetRefusedTransitionCount();
    testing::internal::CaptureStdout();
    oFirst.RequestActivate();
    const std::string sOut = testing::internal::GetCapturedStdout();
    EXPECT_GT(oIEntityCpnt::GetRefusedTransitionCount(), uRefusedBefore);
    EXPECT_NE(sOut.find("Entity component [Pulse]"), std::string::npos) << sOut;
    EXPECT_NE(sOut.find("refused"), std::string::npos);
    EXPECT_FALSE(oFirst.IsActive());
    EXPECT_FALSE(oSecond.IsActive());
    EXPECT_FALSE(oFirst.IsActivating() || oFirst.IsDeactivating());
    // The lower bound shows that the chain ran up to the limit and was not stopped early.
    EXPECT_GE(vsLog.size(), std::size_t(oIEntityCpnt::MaxTransitionDepth) - 2);
    oFirst.UnresolveLinks();
    oSecond.UnresolveLinks();
}

TEST(oCEntity, SuspendKeepsSavedFlagsAndSilenceAndResumeActivatesAgainAndAnnouncesEveryState)
{
    oSWorld oWorld;
    oCTemplateGo& rGo = oWorld.Add("T");
    oCTestCpntSettings* pLamp = oSWorld::AddCpnt(rGo, "Lamp");
    oCTestCpntSettings* pDoor = oSWorld::AddCpnt(rGo, "Door");
    oCTestCpntSettings* pOff = oSWorld::AddCpnt(rGo, "Off");
    pLamp->m_bActivatedOnStart = true;
    // The door's saved state says active; its settings do not.
    oCEntityCpntPersistentData oDoorState(oSStringRef("Door"));
    oDoorState.m_bActivated = true;
    struct oSSource
    {
        // The spawn data holds an untyped source and a function that turns it into the list of
        // records; here the source is the list itself.
        static const oCEntityCpntPersistentDataList* List(void* a_p)
        {
            return static_cast<oCEntityCpntPersistentDataList*>(a_p);
        }
    };
    oCEntityCpntPersistentDataList vpRecords;
    vpRecords.Add(&oDoorState);
    oWorld.RegisterAll();
    oCEntity oEntity(&rGo.GetSettings());
    oCEntitySpawnData oData;
    oData.m_pPersistentDataSource = &vpRecords;
    oData.m_pfnPersistentData = &oSSource::List;
    Journal().clear();
    oEntity.Spawn(&oData);
    ASSERT_EQ(oEntity.GetCpnts().Count(), 3u);
    oIEntityCpnt* pLampCpnt = oEntity.FindCpntBySettings(pLamp);
    oIEntityCpnt* pDoorCpnt = oEntity.FindCpntBySettings(pDoor);
    oIEntityCpnt* pOffCpnt = oEntity.FindCpntBySettings(pOff);
    EXPECT_TRUE(pLampCpnt->IsActive());
    EXPECT_TRUE(pDoorCpnt->IsActive());
    EXPECT_FALSE(pOffCpnt->IsActive());
    // The component is bound to this very record and not to a copy, so oDoorState must outlive the
    // entity's use of it.
    EXPECT_EQ(pDoorCpnt->GetPersistentData(), &oDoorState);
    EXPECT_EQ(oEntity.FindCpntByName(oCHashId(oSStringRef("Door")).GetHash()), pDoorCpnt);
    // Key 0 stands for any name and gives the first component.
    EXPECT_EQ(oEntity.FindCpntByName(0), oEntity.GetCpnts()[0]);
    EXPECT_EQ(oEntity.FindCpntByName(oCHashId(oSStringRef("None")).GetHash()), nullptr);
    EXPECT_EQ(pLampCpnt->GetPersistentData(), nullptr);

    oVs vsLamp, vsDoor, vsOff;
    Listen(*pLampCpnt, oIEntityCpnt::ActivatedOutputId, vsLamp);
    Listen(*pDoorCpnt, oIEntityCpnt::ActivatedOutputId, vsDoor);
    Listen(*pOffCpnt, oIEntityCpnt::DeactivatedOutputId, vsOff);
    oEntity.Suspend();
    EXPECT_FALSE(pLampCpnt->IsActive());
    EXPECT_FALSE(pDoorCpnt->IsActive());
    // The suspend pass switches the door off but leaves its saved flag set. Had the flag followed,
    // the saved state would claim that the door was inactive.
    EXPECT_TRUE(oDoorState.m_bActivated);
    EXPECT_TRUE(vsLamp.empty());
    EXPECT_TRUE(vsDoor.empty());
    // Requests during the suspend pass's aftermath: none is running now.
    oEntity.Resume();
    EXPECT_TRUE(pLampCpnt->IsActive());
    EXPECT_TRUE(pDoorCpnt->IsActive());
    EXPECT_FALSE(pOffCpnt->IsActive());
    // The activation, then the state announced again; the component that
    // stays inactive announces it too.
    EXPECT_EQ(vsLamp, (oVs{"1", "1"}));
    EXPECT_EQ(vsDoor, (oVs{"1", "1"}));
    EXPECT_EQ(vsOff, (oVs{"1"}));

    // A script on the saved state drives the component; the component's
    // switches outside the passes keep the flag current.
    oDoorState.Sc_Deactivate();
    EXPECT_FALSE(pDoorCpnt->IsActive());
    pDoorCpnt->RequestActivate();
    EXPECT_TRUE(oDoorState.m_bActivated);
    // The flag is true at this point because of the RequestActivate above, so the toggle switches
    // the door off.
    oDoorState.Sc_ToggleActivation();
    EXPECT_FALSE(pDoorCpnt->IsActive());
    EXPECT_FALSE(oDoorState.m_bActivated);
    oEntity.Despawn();
    // Despawning unbinds the record, which stays with the test.
    EXPECT_FALSE(oDoorState.IsBound());
}
