#include "oEntityFlowTestKit.h"

#include "Engine/Entities/oCEntityCpntSequence.h"
#include "Engine/Entities/oCEntityCpntState.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace oEntityFlowTestKit;

namespace oSequenceStateTest
{
std::vector<std::string> Split(const std::string& a_rs)
{
    std::vector<std::string> v;
    std::istringstream oIn(a_rs);
    for (std::string s; oIn >> s;)
        v.push_back(s);
    return v;
}

// The journal as one text ("+A -A" for activate A, deactivate A).
std::string Moves()
{
    std::string s;
    for (const std::string& r : Journal())
    {
        if (r.rfind("activate ", 0) != 0 && r.rfind("deactivate ", 0) != 0)
            continue;
        if (!s.empty())
            s += ' ';
        s += (r[0] == 'a' ? "+" : "-") +
             r.substr(r.find(' ') + 1);
    }
    return s;
}

// Runs "+X" (request activation) and "-X" (request deactivation) in turn.
void RunActions(oSFlowEntity& a_ro, const std::string& a_rsActions)
{
    for (const std::string& s : Split(a_rsActions))
    {
        oIEntityCpnt* p = a_ro.Named(s.substr(1).c_str());
        ASSERT_NE(p, nullptr) << s;
        p->SetActivation(s[0] == '+');
    }
}

struct oSActivations
{
    std::string m_s;
    static void On(void* a_p, const oCEntityValueUnion& a_r) { static_cast<oSActivations*>(a_p)->m_s += a_r.AsBool() ? '1' : '0'; }
};
} // namespace oSequenceStateTest
using namespace oSequenceStateTest;

TEST(oCEntityCpntSequence, StepsRunInTurnSkippingMissingOnesAndTheSequenceStopsAtTheEnd)
{
    struct oSCase
    {
        const char* m_pSteps;   // names; "-" a picker that finds nothing; "*" after a name: auto-deactivated
        const char* m_pActions; // run on the spawned entity
        const char* m_pMoves;   // what the steps saw
        bool m_bActive;         // the sequence afterwards
    };
    const oSCase aCases[] = {
        {"A - C", "+Seq", "+A", true},
        {"A - C", "+Seq -A", "+A -A +C", true},
        {"A - C", "+Seq -A -C", "+A -A +C -C", false},
        // Run through, it starts again from the first step.
        {"A - C", "+Seq -A -C +Seq", "+A -A +C -C +A", true},
        // An auto-deactivated first step passes on before the call returns.
        {"A* B", "+Seq", "+A -A +B", true},
        {"A* B*", "+Seq", "+A -A +B -B", false},
        // Deactivated while its second of four runs: that step stops and no
        // later one starts; the next activation runs from the first.
        {"A B C D", "+Seq -A -Seq", "+A -A +B -B", false},
        {"A B C D", "+Seq -A -Seq +Seq", "+A -A +B -B +A", true},
        // A step deactivated by something else advances the sequence too;
        // a step already running when reached is waited for.
        {"A B", "+B +Seq -A", "+B +A -A", true},
        {"A B", "+B +Seq -A -B", "+B +A -A -B", false},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.m_pSteps) + " / " + c.m_pActions);
        oSFlowEntity o;
        auto* pSequence = o.Add<oCEntityCpntSequenceSettings>("Seq");
        EXPECT_EQ(pSequence->GetSortPriority(), 990);
        for (std::string s : Split(c.m_pSteps))
        {
            oCEntityCpntPicker oStep;
            if (s != "-")
            {
                const bool bAuto = s.back() == '*';
                if (bAuto)
                    s.pop_back();
                o.AddTest(s.c_str(), bAuto);
                Pick(oStep, s.c_str());
            }
            pSequence->m_vSteps.Add(oStep);
        }
        o.Spawn();
        RunActions(o, c.m_pActions);
        EXPECT_EQ(Moves(), c.m_pMoves);
        EXPECT_EQ(o.Active("Seq"), c.m_bActive);
    }
}

TEST(oCEntityCpntSequence, ASequenceWithNothingToRunIsActivatedThenDeactivated)
{
    for (bool bMissing : {false, true})
    {
        oSFlowEntity o;
        auto* pSequence = o.Add<oCEntityCpntSequenceSettings>("Seq");
        if (bMissing)
        {
            oCEntityCpntPicker oStep;
            Pick(oStep, "Nobody");
            pSequence->m_vSteps.Add(oStep);
            pSequence->m_vSteps.Add(oCEntityCpntPicker());
        }
        o.Spawn();
        oSActivations oHeard;
        o.Named("Seq")->GetOutput(oIEntityCpnt::ActivatedOutputId)->Add({&oHeard, &oSActivations::On});
        o.Named("Seq")->RequestActivate();
        EXPECT_EQ(oHeard.m_s, "10");
        EXPECT_FALSE(o.Active("Seq"));
    }
    // Stored form: the steps read back.
    oCEntityCpntSequenceSettings oSettings;
    for (const char* p : {"One", "Two"})
    {
        oCEntityCpntPicker oStep;
        Pick(oStep, p);
        oSettings.m_vSteps.Add(oStep);
    }
    const std::string sText = SaveText(oSettings);
    EXPECT_NE(sText.find("oCEntityCpntSequenceSettings[272301487](1.0)"), std::string::npos) << sText;
    oCEntityCpntSequenceSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack));
    ASSERT_EQ(oBack.m_vSteps.Count(), 2u);
    EXPECT_EQ(oBack.m_vSteps[1].GetEffectiveName().GetNameString(), oCString("Two"));
    EXPECT_EQ(SaveText(oBack), sText);
}

namespace oSequenceStateTest
{
void AddPickers(oCTVector<oCEntityCpntPicker>& a_rv, const char* a_pNames)
{
    for (const std::string& s : Split(a_pNames))
    {
        oCEntityCpntPicker o;
        Pick(o, s.c_str());
        a_rv.Add(o);
    }
}
} // namespace oSequenceStateTest

TEST(oCEntityCpntState, ItsListsSwitchInOrderAndTellTheStartPassFromLaterActivations)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bOnStart;
        const char* m_pActions;
        const char* m_pMoves;
    };
    // Lists: on activation "On1 X", off on activation "Off4 X", initial
    // "Init", later "Late", on deactivation "Back", off on deactivation
    // "Drop", while active "While".
    const oSCase aCases[] = {
        // X in lists 1 and 4: deactivated first, then activated.
        {"later", false, "+X +Off4 +Drop +St", "+X +Off4 +Drop -Off4 -X +On1 +X +Late +While"},
        {"initial", true, "", "+On1 +X +Init +While"},
        {"deactivate", false, "+St -St", "+On1 +X +Late +While -While +Back"},
        {"deactivate with drop", false, "+St +Drop -St", "+On1 +X +Late +While +Drop -While -Drop +Back"},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        oSFlowEntity o;
        auto* pState = o.Add<oCEntityCpntStateSettings>("St");
        EXPECT_EQ(pState->GetSortPriority(), 990);
        pState->m_bActivatedOnStart = c.m_bOnStart;
        for (const char* p : {"X", "On1", "Off4", "Init", "Late", "Back", "Drop", "While"})
            o.AddTest(p);
        AddPickers(pState->m_voActivateOnActivation, "On1 X Missing");
        AddPickers(pState->m_voDeactivateOnActivation, "Off4 X");
        AddPickers(pState->m_voActivateOnInitialActivation, "Init");
        AddPickers(pState->m_voActivateOnLaterActivation, "Late");
        AddPickers(pState->m_voActivateOnDeactivation, "Back");
        AddPickers(pState->m_voDeactivateOnDeactivation, "Drop");
        AddPickers(pState->m_voActiveWhileActive, "While");
        // The start pass's moves are kept for the initial case.
        o.m_oWorld.RegisterAll();
        o.m_pEntity = std::make_unique<oCEntity>(&o.m_pGo->GetSettings());
        o.m_pEntity->m_pSceneContext = &o.m_oContext;
        Journal().clear();
        o.m_pEntity->Spawn(nullptr);
        if (!c.m_bOnStart)
            Journal().clear();
        RunActions(o, c.m_pActions);
        EXPECT_EQ(Moves(), c.m_pMoves);
        EXPECT_EQ(o.Named<oCEntityCpntState>("St")->GetList(oCEntityCpntState::ActivateOnActivation).Count(), 2u);
    }
    {
        // Deactivated while its entity is being destroyed, a state
        // activates nothing.
        oSFlowEntity o;
        auto* pState = o.Add<oCEntityCpntStateSettings>("St");
        o.AddTest("Back");
        AddPickers(pState->m_voActivateOnDeactivation, "Back");
        o.Spawn();
        o.Named("St")->RequestActivate();
        o.m_pEntity->BeginDestroy();
        o.Named("St")->Deactivate();
        EXPECT_EQ(Moves(), "");
    }
}

TEST(oCEntityCpntStateMachine, WhileActiveItKeepsOneStateWhoeverActivatesIt)
{
    struct oSCase
    {
        const char* m_pStates;
        const char* m_pActions;
        const char* m_pMoves;
    };
    const oSCase aCases[] = {
        {"A B C", "+SM", "+A"},
        {"A B C", "+SM +C", "+A -A +C"},
        // Activated while B runs: A starts and B stops.
        {"A B C", "+B +SM", "+B -B +A"},
        // The first picker finds nothing: the first resolved state is the default.
        {"Gone B C", "+SM +C", "+B -B +C"},
        {"", "+SM", ""},
        // Inactive, it neither stops the active state nor watches: states
        // run together.
        {"A B", "+SM -SM +B", "+A +B"},
        // Its activation activates the first state, which stops the others
        // (an active first state is not activated again).
        {"A B", "+SM -SM -A +B +SM", "+A -A +B -B +A"},
        {"A B", "+SM -SM +B +SM", "+A +B"},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.m_pStates) + " / " + c.m_pActions);
        oSFlowEntity o;
        auto* pMachine = o.Add<oCEntityCpntStateMachineSettings>("SM");
        EXPECT_EQ(pMachine->GetSortPriority(), 990);
        for (const std::string& s : Split(c.m_pStates))
            if (s != "Gone")
                o.AddTest(s.c_str());
        AddPickers(pMachine->m_voStates, c.m_pStates);
        o.Spawn();
        RunActions(o, c.m_pActions);
        EXPECT_EQ(Moves(), c.m_pMoves);
    }
}

TEST(oCEntityCpntStateSettings, OlderVersionsReadTheirFlagAndListsAndTheMachineReadsBack)
{
    oCEntityCpntStateSettings oState;
    AddPickers(oState.m_voActivateOnActivation, "L1");
    AddPickers(oState.m_voDeactivateOnActivation, "L4");
    AddPickers(oState.m_voActivateOnInitialActivation, "L2");
    AddPickers(oState.m_voActivateOnLaterActivation, "L3");
    AddPickers(oState.m_voActivateOnDeactivation, "L5");
    AddPickers(oState.m_voDeactivateOnDeactivation, "L6");
    AddPickers(oState.m_voActiveWhileActive, "L7");
    const std::string sText = SaveText(oState);
    EXPECT_NE(sText.find("oCEntityCpntStateSettings[260095302](1.2)"), std::string::npos) << sText;
    // The file order: lists 1, 4, 2, 3, 5, 6, 7.
    std::size_t uAt = 0;
    for (const char* p : {"L1", "L4", "L2", "L3", "L5", "L6", "L7"})
    {
        const std::size_t u = sText.find(std::string("=") + p + "\n", uAt);
        ASSERT_NE(u, std::string::npos) << p;
        uAt = u;
    }
    oCEntityCpntStateSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack));
    EXPECT_EQ(SaveText(oBack), sText);
    // Version 1: no list 7.
    const std::size_t uLast = sText.rfind("u|Vector.Length=1\n");
    std::string sV1 = Replaced(sText, "[260095302](1.2)", "[260095302](1.1)");
    sV1 = sV1.substr(0, sV1.rfind("u|Vector.Length=1\n")) + "}\n";
    ASSERT_NE(uLast, std::string::npos);
    oCEntityCpntStateSettings oV1;
    ASSERT_TRUE(LoadText(sV1, oV1)) << sV1;
    EXPECT_TRUE(oV1.m_voActiveWhileActive.IsEmpty());
    EXPECT_EQ(oV1.m_voDeactivateOnDeactivation.Count(), 1u);
    // Version 0: a Bool after the base part becomes the auto-deactivate flag.
    for (bool bAuto : {false, true})
    {
        std::string sV0 = Replaced(sV1, "[260095302](1.1)", "[260095302](1.0)");
        const std::size_t uFirstList = sV0.find("u|Vector.Length=1\n");
        sV0.insert(uFirstList, bAuto ? "b|(null)=1\n" : "b|(null)=0\n");
        oCEntityCpntStateSettings oV0;
        oV0.m_bAutoDeactivate = !bAuto;
        ASSERT_TRUE(LoadText(sV0, oV0)) << sV0;
        EXPECT_EQ(oV0.m_bAutoDeactivate, bAuto);
        EXPECT_EQ(oV0.m_voActivateOnActivation.Count(), 1u);
    }

    oCEntityCpntStateMachineSettings oMachine;
    AddPickers(oMachine.m_voStates, "Idle Run");
    const std::string sMachine = SaveText(oMachine);
    EXPECT_NE(sMachine.find("oCEntityCpntStateMachineSettings[277897762](1.0)"), std::string::npos) << sMachine;
    oCEntityCpntStateMachineSettings oMachineBack;
    ASSERT_TRUE(LoadText(sMachine, oMachineBack));
    EXPECT_EQ(oMachineBack.m_voStates.Count(), 2u);
    EXPECT_EQ(SaveText(oMachineBack), sMachine);
}
