/*
 * Tests the cinematic component from the settings' timeline to its end: an entity is built with a
 * one-bloc timeline, spawned and activated, and frames then move the player. The checks follow the
 * component's own copy of the timeline, its update phase, its deactivation by request or at the
 * end, and the clock it uses. A larger table lets a bloc's stop handler change the timeline or
 * destroy the entity while the timeline is being reset. The last test reads the settings back from
 * both stored versions and can write those forms out as seed files.
 */
#include "Engine/Entities/oEntityCpntComputeTestKit.h"
#include "Engine/Entities/oEntityFlowTestKit.h"

#include "Engine/Cinematics/oCBasicFloatRampCineBloc.h"
#include "Engine/Cinematics/oCineHandlerBloc.h"
#include "Engine/Entities/Visual/oCEntityCpntCinematic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace oEntityComputeKit;

namespace
{
// An entity with a cinematic "Cine" whose timeline holds one ramp bloc
// running from 0.5 s for 1 s.
struct oSCineEntity : oSComputeEntity
{
    // The timeline is filled before Start, because the component plays a copy of it; a bloc added
    // to these settings afterwards is not the one that Bloc returns.
    explicit oSCineEntity(float a_fDuration = oCCinematic::DefaultDuration, bool a_bUnscaled = false)
    {
        m_pSettings = Add<oCEntityCpntCinematicSettings>("Cine");
        m_pSettings->m_bUnscaledTime = a_bUnscaled;
        m_pSettings->m_oTimeline.SetDuration(a_fDuration);
        auto* pBloc = oTCreateSerializable<oCBasicFloatRampCineBloc>();
        pBloc->m_fStartTime = 0.5f;
        pBloc->m_fDuration = 1.0f;
        m_pSettings->m_oTimeline.AddBloc(pBloc);
    }
    // Spawns and activates in one step. The component is looked up by name after Spawn, since it
    // does not exist before.
    oCEntityCpntCinematic* Start()
    {
        Spawn();
        m_pCine = Named<oCEntityCpntCinematic>("Cine");
        m_pCine->RequestActivate();
        return m_pCine;
    }
    // Valid once Start has set m_pCine, and only while the component lives. It gives the first
    // bloc of the component's copy, not the one the constructor made.
    oICineBloc* Bloc() const { return m_pCine->GetTimeline().GetBlocs()[0]; }

    oCEntityCpntCinematicSettings* m_pSettings = nullptr;
    oCEntityCpntCinematic* m_pCine = nullptr;
};
} // namespace

TEST(oCEntityCpntCinematic, PlaysOncePerActivationAndStopsItself)
{
    oSCineEntity o;
    EXPECT_EQ(o.m_pSettings->GetSortPriority(), 1055);
    EXPECT_EQ(o.m_pSettings->m_oTimeline.GetOwners().Count(), 1u);
    oCEntityCpntCinematic* pCine = o.Start();
    // Its own copy of the timeline, registered, owned by the component.
    ASSERT_EQ(pCine->GetTimeline().GetBlocs().Count(), 1u);
    EXPECT_NE(o.Bloc(), o.m_pSettings->m_oTimeline.GetBlocs()[0]);
    EXPECT_TRUE(pCine->GetTimeline().IsRegistered());
    EXPECT_EQ(pCine->GetTimeline().GetDuration(), 5.0f);
    EXPECT_TRUE(pCine->IsInPhase(oIEntityCpnt::oEPhase::Post));
    EXPECT_TRUE(pCine->GetPlayer().IsPlaying());
    // The ramp bloc covers 0.5 s to 1.5 s, so at 0.75 s it is running and the deactivation below
    // has something to stop.
    o.Frame(0.75f);
    EXPECT_TRUE(o.Bloc()->IsRunning());
    EXPECT_FLOAT_EQ(pCine->GetPlayer().GetTime(), 0.75f);
    // Deactivated during play: the running bloc stops; the next activation
    // starts again at 0.
    pCine->RequestDeactivate();
    EXPECT_FALSE(o.Bloc()->IsRunning());
    EXPECT_FALSE(pCine->GetPlayer().IsPlaying());
    EXPECT_FALSE(pCine->IsInPhase(oIEntityCpnt::oEPhase::Post));
    pCine->RequestActivate();
    EXPECT_EQ(pCine->GetPlayer().GetTime(), 0.0f);
    // Played to its end (the time never passes 5 s): it deactivates itself
    // on that frame.
    for (int i = 0; i < 4; ++i)
        o.Frame(1.0f);
    // Four frames of 1 s bring the player to 4 s, still short of the 5 s duration; the next frame
    // of 3 s would pass the end.
    EXPECT_TRUE(pCine->IsActive());
    o.Frame(3.0f);
    // The component asks for its own deactivation, so the deferred calls are run before its state
    // is checked.
    EXPECT_TRUE(o.m_oContext.RunDeferredCalls());
    EXPECT_FALSE(pCine->IsActive());
    EXPECT_FALSE(pCine->GetPlayer().IsPlaying());
}

TEST(oCEntityCpntCinematic, ATimelineOfDurationZeroEndsOnItsFirstFrame)
{
    oSCineEntity o(0.0f);
    oCEntityCpntCinematic* pCine = o.Start();
    ASSERT_TRUE(pCine->IsActive());
    // A single step is already past a duration of 0. The bloc would start at 0.5 s, so it must not
    // be running afterwards.
    o.Frame(0.25f);
    EXPECT_TRUE(o.m_oContext.RunDeferredCalls());
    EXPECT_FALSE(pCine->IsActive());
    EXPECT_FALSE(pCine->GetPlayer().IsPlaying());
    EXPECT_FALSE(o.Bloc()->IsRunning());
}

TEST(oCEntityCpntCinematic, UnscaledTimeAndPlacementFollowTheEntity)
{
    for (const bool bUnscaled : {false, true})
    {
        oSCineEntity o(oCCinematic::DefaultDuration, bUnscaled);
        oCEntityCpntCinematic* pCine = o.Start();
        // The clock choice shows in the phase the component joins: Unscaled or Post, one of the
        // two and not both.
        EXPECT_EQ(pCine->IsInPhase(oIEntityCpnt::oEPhase::Unscaled), bUnscaled);
        EXPECT_EQ(pCine->IsInPhase(oIEntityCpnt::oEPhase::Post), !bUnscaled);
        // A stopped entity clock: only the unscaled timeline moves on.
        o.m_pEntity->m_fTimeScale = 0.0f;
        // The new position has to reach the timeline's placement in both rounds, even in the
        // scaled one, where the player's time stands still.
        EXPECT_TRUE(o.m_pEntity->SetPosition(oCVec3(3.0f, 0.0f, 4.0f)));
        o.Frame(0.5f);
        // With a time scale of 0 the scaled player advances by 0.5 * 0 = 0, the unscaled one by
        // the full 0.5 s.
        EXPECT_FLOAT_EQ(pCine->GetPlayer().GetTime(), bUnscaled ? 0.5f : 0.0f) << bUnscaled;
        EXPECT_EQ(pCine->GetTimeline().GetContext().m_m4Placement.GetTranslation(), oCVec3(3.0f, 0.0f, 4.0f));
        pCine->RequestDeactivate();
    }
}

// The component stops its timeline (the player's Reset) when it is
// deactivated, when a timeline without duration ends on its first frame and
// when its entity despawns; a running bloc's stop may take itself out, add a
// bloc, rebuild another in its storage or destroy the entity (and the
// component with it): the component then touches nothing of itself.
TEST(oCEntityCpntCinematic, ABlocsStopDuringTheTimelinesResetMayChangeOrDestroyIt)
{
    using oCineHandlerTest::NewTimelineBloc;
    using oCineHandlerTest::oCHandlerBloc;
    enum class EWhere
    {
        Deactivate,
        EndOfTimelineWithoutDuration,
        Despawn,
    };
    enum class EAct
    {
        TakeItselfOut,
        AddABloc,
        RebuildAnotherInPlace,
        DestroyTheEntity,
    };
    const std::pair<EWhere, const char*> aWheres[] = {
        {EWhere::Deactivate, "deactivated"},
        {EWhere::EndOfTimelineWithoutDuration, "a timeline without duration"},
        {EWhere::Despawn, "despawned"},
    };
    const std::pair<EAct, const char*> aActs[] = {
        {EAct::TakeItselfOut, "takes itself out"},
        {EAct::AddABloc, "adds a bloc"},
        {EAct::RebuildAnotherInPlace, "rebuilds another in its storage"},
        {EAct::DestroyTheEntity, "destroys the entity"},
    };
    // Runs each way of ending with each act, 3 * 4 = 12 rounds, with a new entity and log for
    // each.
    for (const auto& [eWhere, pszWhere] : aWheres)
        for (const auto& [eAct, pszAct] : aActs)
        {
            SCOPED_TRACE(std::string(pszWhere) + ", the stop " + pszAct);
            const bool bNoDuration = eWhere == EWhere::EndOfTimelineWithoutDuration;
            // Before the entity: its blocs log until the scene stops.
            std::vector<std::string> vLog;
            oCHandlerBloc* pTakenOut = nullptr;
            bool bActed = false;
            oSCineEntity o(bNoDuration ? 0.0f : oCCinematic::DefaultDuration);
            oCEntityCpntCinematic* pCine = o.Start();
            oCCinematic& rTimeline = pCine->GetTimeline();
            auto* pActor = NewTimelineBloc<oCHandlerBloc>(vLog, "A", 0.0f, 1.0f);
            auto* pOther = NewTimelineBloc<oCHandlerBloc>(vLog, "B", 0.0f, 1.0f);
            // Both blocs span 0 s to 1 s, so one frame of 0.25 s has them running together and the
            // reset meets B as well as A.
            pOther->m_uTrack = 1;
            rTimeline.AddBloc(pActor);
            rTimeline.AddBloc(pOther);
            const EAct eDo = eAct; // a lambda does not capture a structured binding here
            pActor->m_fnHandler = [&](oCHandlerBloc& a_rSelf, const char* a_pszWhat) {
                // Acts on the first stop alone. The flag is set before the act, so a stop that the
                // act itself causes returns here instead of acting again.
                if (bActed || std::string(a_pszWhat) != "stop")
                    return;
                bActed = true;
                switch (eDo)
                {
                case EAct::TakeItselfOut:
                    // The bloc is inside its own handler at this point, so it is only taken out
                    // here. Once removed it belongs to the test, which destroys it at the end of
                    // the round.
                    if (rTimeline.RemoveBloc(&a_rSelf))
                        pTakenOut = &a_rSelf;
                    break;
                case EAct::AddABloc: rTimeline.AddBloc(NewTimelineBloc<oCHandlerBloc>(vLog, "C", 0.0f, 1.0f)); break;
                case EAct::RebuildAnotherInPlace:
                    if (rTimeline.RemoveBloc(pOther))
                    {
                        // Ends B and builds D at the same address. A reset that recognised blocs
                        // by pointer alone would take D for the bloc it had seen before.
                        pOther->~oCHandlerBloc();
                        rTimeline.AddBloc(new (pOther) oCHandlerBloc(vLog, "D", 0.0f, 1.0f));
                    }
                    break;
                case EAct::DestroyTheEntity:
                    // Destroys the entity and the component with it. From here on pCine and
                    // rTimeline dangle, and the pointer is cleared so that nothing uses the entity
                    // again.
                    o.m_pEntity->RemoveFromSpawner();
                    o.m_pEntity = nullptr;
                    break;
                }
            };
            // The first frame starts both blocs (and ends a timeline
            // without duration, whose component then asks to deactivate).
            o.Frame(0.25f);
            ASSERT_NE(std::find(vLog.begin(), vLog.end(), "A start"), vLog.end());
            // Without a duration the stop has already come inside Frame, so pActor may be gone and
            // is not asked whether it runs.
            if (!bNoDuration)
            {
                ASSERT_TRUE(pActor->IsRunning());
                if (eWhere == EWhere::Deactivate)
                    pCine->RequestDeactivate();
                else
                    o.m_pEntity->Despawn();
            }
            EXPECT_TRUE(bActed);
            // One entry in the log means that the reset did not stop the same bloc twice, whatever
            // the act changed.
            EXPECT_EQ(std::count(vLog.begin(), vLog.end(), "A stop"), 1);
            if (eAct == EAct::DestroyTheEntity)
            {
                EXPECT_EQ(o.m_pEntity, nullptr);
                continue;
            }
            // A despawned entity's components are gone with it.
            if (eWhere != EWhere::Despawn)
            {
                EXPECT_TRUE(o.m_oContext.RunDeferredCalls());
                EXPECT_FALSE(pCine->IsActive());
                EXPECT_FALSE(pCine->GetPlayer().IsPlaying());
                for (oICineBloc* pBloc : rTimeline.GetBlocs())
                    EXPECT_FALSE(pBloc->IsRunning());
            }
            // The timeline no longer holds this bloc, so it has to be destroyed here; in the other
            // rounds the pointer is null.
            if (pTakenOut)
                oDestroySerializable(pTakenOut);
        }
}

// Both versions load from text and binary alike; KORVEL_CINEMATIC_SEEDS
// names a folder for the fuzzer's seeds.
TEST(oCEntityCpntCinematicSettings, StoredFormOfBothVersions)
{
    using namespace oEntityFlowTestKit;
    oCEntityCpntCinematicSettings oSaved;
    oSaved.m_bUnscaledTime = true;
    oSaved.m_oTimeline.SetDuration(2.0f);
    auto* pBloc = oTCreateSerializable<oCBasicFloatRampCineBloc>();
    pBloc->m_fStartTime = 0.5f;
    oSaved.m_oTimeline.AddBloc(pBloc);
    oCString sLabel;
    oSaved.GetClassLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "Cinematic");
    const std::string sText = SaveText(oSaved);
    std::string sHead;
    const std::vector<std::string> vs = StoredFields(sText, sHead);
    // The class adds two fields of its own to the base's, and the split into old and cut forms
    // below counts on the unscaled flag being the last one.
    ASSERT_EQ(vs.size(), StoredBaseFields + 2);
    // Makes a version 1 text from the version 2 text by changing the header and dropping the last
    // field.
    const std::string sOld =
        StoredWithVersion(sHead, oCEntityCpntCinematicSettings::ClassId, 2, 1) + StoredJoin(vs, 0, vs.size() - 1) + "}\n";
    oCEntityCpntCinematicSettings oBack, oOld;
    ASSERT_TRUE(LoadText(sText, oBack));
    EXPECT_EQ(SaveText(oBack), sText);
    ASSERT_TRUE(LoadText(sOld, oOld));
    // The saved object had true, so false shows that the flag was absent from the old form and
    // kept its default, while the duration and the bloc still came through.
    EXPECT_FALSE(oOld.m_bUnscaledTime);
    EXPECT_EQ(oOld.m_oTimeline.GetDuration(), 2.0f);
    EXPECT_EQ(oOld.m_oTimeline.GetBlocs().Count(), 1u);
    oCEntityCpntCinematicSettings oCut;
    // Leaves out the last two fields under the unchanged version 2 header; loading must fail
    // instead of filling in defaults.
    EXPECT_FALSE(LoadText(sHead + StoredJoin(vs, 0, vs.size() - 2) + "}\n", oCut));
    // Without the environment variable nothing is written and the test ends here.
    if (const char* pSeeds = std::getenv("KORVEL_CINEMATIC_SEEDS"))
    {
        const std::pair<const char*, const std::string*> aForms[] = {{"1.2", &sText}, {"1.1", &sOld}};
        for (const auto& r : aForms)
        {
            const std::string sName = std::string(pSeeds) + "/cinematic-" + r.first;
            std::ofstream oTextSeed(sName + "-text", std::ios::binary);
            // Each seed file starts with one extra byte ahead of the stored form, 0x04 for text
            // and 0x84 for binary, which differ in the top bit alone.
            oTextSeed.put(char(0x04));
            oTextSeed << *r.second;
            const std::vector<uint8_t> vBinary = oTextAsBinary(*r.second, &oBack);
            std::ofstream oBinarySeed(sName + "-binary", std::ios::binary);
            oBinarySeed.put(char(0x84));
            oBinarySeed.write(reinterpret_cast<const char*>(vBinary.data()), std::streamsize(vBinary.size()));
        }
    }
}
