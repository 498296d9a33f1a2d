/*
 * Exercises the entity scene context and its neighbours through small stand-alone gtest cases.
 * Most cases build a scene with a context attached, then drive the context's default spawner, its
 * sector list, its sectorization requests or its deferred call queue. Local subclasses of
 * entities, sectors and components append what they are told to string vectors or fields, so a
 * case can check who was told and in which order. The last case also uses the template world of
 * the test kit, whose static journal outlives a case and has to be emptied by whoever fills it.
 */
#include "oEntitySettingsTestKit.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Threads/oCMessageRelay.h"
#include "Engine/Entities/oCEntityGameUiSpawner.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySpawnData.h"
#include "Engine/Entities/oIEntityCpntGameUi.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace oEntityTestKit;

namespace
{
// One instance is shared by several entities, so the vector also shows the order in which they
// were told, not only that each one was.
struct oSNotified
{
    std::vector<std::string> m_vs;
};

// An entity that notes what its context tells it, and may despawn another
// entity (at once, through its spawner) when told.
class oCListeningEntity : public oCEntity
{
public:
    oCListeningEntity(const char* a_pName, oSNotified& a_rNotified) : m_pName(a_pName), m_rNotified(a_rNotified) {}
    void OnContextNotify(std::uint32_t a_uA, std::uint32_t a_uB) override
    {
        m_rNotified.m_vs.push_back(std::string(m_pName) + " " + std::to_string(a_uA) + "," + std::to_string(a_uB));
        // The victim is copied and the field cleared before the removal, so a later notification
        // cannot reach again for an entity that has already left its spawner.
        if (m_pVictim != nullptr)
        {
            oCSpawnable* pVictim = m_pVictim;
            m_pVictim = nullptr;
            pVictim->RemoveFromSpawner();
        }
    }
    const char* m_pName;
    oSNotified& m_rNotified;
    oCSpawnable* m_pVictim = nullptr;
};

// The scene is declared before the context, so it is destroyed after it. The destructor body
// detaches the context while both are still whole.
struct oSAttached
{
    oSAttached() { m_oScene.AddContext(&m_oContext); }
    ~oSAttached()
    {
        // A case may detach the context itself, as the first one does; the scene pointer is then
        // null and a second removal is skipped.
        if (m_oContext.GetScene() != nullptr)
            m_oScene.RemoveContext(&m_oContext);
    }
    oIGameScene m_oScene;
    oCEntitySceneContext m_oContext;
};
} // namespace

TEST(oCEntitySceneContext, TheSceneKnowsItsEntityContextWhileItIsAttached)
{
    oSAttached oAttached;
    EXPECT_EQ(oAttached.m_oScene.m_pEntityContext, &oAttached.m_oContext);
    // The spawn data is a local handed over by address, so it has to live at least until
    // AttachSpawned returns.
    oCEntitySpawnData oData;
    oCEntity* pEntity = oAttached.m_oContext.CreateEntity(nullptr);
    oAttached.m_oContext.GetDefaultSpawner().AttachSpawned(pEntity, &oData);
    EXPECT_EQ(pEntity->m_pSceneContext, &oAttached.m_oContext);
    oAttached.m_oScene.RemoveContext(&oAttached.m_oContext);
    EXPECT_EQ(oAttached.m_oScene.m_pEntityContext, nullptr);
}

TEST(oCEntitySceneContext, NotifiesTheEntitiesOfItsDefaultSpawnerStillHeld)
{
    oSAttached oAttached;
    oSNotified oNotified;
    oCSpawner& rSpawner = oAttached.m_oContext.GetDefaultSpawner();
    auto* pFirst = oMetaNew<oCListeningEntity>("first", oNotified);
    auto* pSecond = oMetaNew<oCListeningEntity>("second", oNotified);
    auto* pThird = oMetaNew<oCListeningEntity>("third", oNotified);
    oCSpawnable* pPlain = oMetaNew<oCSpawnable>();
    // The plain spawnable sits between the listening entities on purpose: it is held like the
    // others but is no entity, so the notification has to step over it and still reach those
    // behind it.
    for (oCSpawnable* p : {static_cast<oCSpawnable*>(pFirst), pPlain, static_cast<oCSpawnable*>(pSecond),
                           static_cast<oCSpawnable*>(pThird)})
        rSpawner.AttachSpawned(p, nullptr);
    // The first removes the second before its turn: the second is not told.
    pFirst->m_pVictim = pSecond;
    // Traced: four are attached; "first" is told and removes "second", the plain one is passed
    // over, "third" is told. That leaves two lines in the record and three spawnables in the
    // spawner.
    oAttached.m_oContext.NotifyEntities(7, 9);
    EXPECT_EQ(oNotified.m_vs, (std::vector<std::string>{"first 7,9", "third 7,9"}));
    EXPECT_EQ(rSpawner.GetCount(), 3u);
}

TEST(oCEntitySceneContext, RegistersTheSectorSwitchOnceAndKeepsAnExistingOne)
{
    {
        // The manager is never handed to oSAttached, so it has to exist before the context is
        // attached for the flag to turn up in it. The braces end its life before the second half
        // builds another.
        oCDebugDrawFlagsMgr oFlags;
        oSAttached oAttached;
        ASSERT_TRUE((oFlags.FindFlag(oCEntitySceneContext::SectorDebugFlagId) != nullptr));
        EXPECT_EQ(oFlags.FindFlag(oCEntitySceneContext::SectorDebugFlagId)->m_sName, oSStringRef("Entity Sector"));
        EXPECT_EQ(oFlags.FindFlag(oCEntitySceneContext::SectorDebugFlagId)->m_sIconPath, oSStringRef("Editor\\Icon\\icon_component.png"));
    }
    {
        oCDebugDrawFlagsMgr oFlags;
        // With the identifier already taken, attaching must neither rename the flag nor add a
        // second one: the name stays "Sectors" and the count stays 1.
        oFlags.RegisterFlag(oCEntitySceneContext::SectorDebugFlagId, "Sectors", "Mine").m_bActive = true;
        oSAttached oAttached;
        ASSERT_TRUE((oFlags.FindFlag(oCEntitySceneContext::SectorDebugFlagId) != nullptr));
        EXPECT_EQ(oFlags.FindFlag(oCEntitySceneContext::SectorDebugFlagId)->m_sName, oSStringRef("Sectors"));
        EXPECT_EQ(oFlags.GetFlagCount(), 1u);
    }
}

TEST(oCEntitySceneContext, PublishesSectorAndObjectCountsOfAllAndOfActiveSectors)
{
    // Reports fixed values, so the expected totals can be worked out by hand. Sectorization does
    // not change in this case, hence the empty override.
    struct oCSector : oIEntitySector
    {
        oCSector(bool a_bActive, std::uint32_t a_uObjects) : m_bActive(a_bActive), m_uObjects(a_uObjects) {}
        bool IsSectorActive() const override { return m_bActive; }
        std::uint32_t GetSectorObjectCount() const override { return m_uObjects; }
        void ApplySectorization(bool) override {}
        bool m_bActive;
        std::uint32_t m_uObjects;
    };
    oCEntitySceneContext oContext;
    oCSector oA(true, 4), oB(false, 10), oC(true, 1);
    oContext.PublishSectorStatistics();
    EXPECT_EQ(oContext.GetSectorStatistics().m_uSectors, 0u);
    EXPECT_TRUE(oContext.GetSectorStatistics().m_bDisplay);
    // The first sector is offered twice and must count once: 3 sectors, not 4, and 4 + 10 + 1 = 15
    // objects. The two active ones give 4 + 1 = 5.
    for (oCSector* p : {&oA, &oB, &oC, &oA})
        oContext.AddSector(p);
    oContext.m_bSectorDebugDisplay = false;
    oContext.PublishSectorStatistics();
    const oSEntitySectorStatistics& r = oContext.GetSectorStatistics();
    EXPECT_FALSE(r.m_bDisplay);
    EXPECT_EQ(r.m_uSectors, 3u);
    EXPECT_EQ(r.m_uActiveSectors, 2u);
    EXPECT_EQ(r.m_uObjects, 15u);
    EXPECT_EQ(r.m_uActiveObjects, 5u);
    // Taking out the inactive sector with its 10 objects brings the total from 15 down to 5, once
    // the statistics are published again.
    oContext.RemoveSector(&oB);
    oContext.PublishSectorStatistics();
    EXPECT_EQ(oContext.GetSectorStatistics().m_uObjects, 5u);
}

TEST(oCEntitySceneContext, SectorizationIsActiveWhileNeitherRequestDisablesItAndEachChangeReachesTheSectorsOnce)
{
    using oERequest = oCEntitySceneContext::oESectorizationRequest;
    struct oCSector : oIEntitySector
    {
        oCSector(const char* a_pName, std::vector<std::string>* a_pHeard, oCEntitySceneContext* a_pContext)
            : m_sName(a_pName), m_pHeard(a_pHeard), m_pContext(a_pContext)
        {
        }
        bool IsSectorActive() const override { return true; }
        std::uint32_t GetSectorObjectCount() const override { return m_uObjects; }
        // Records the call first and removes afterwards, so the removal happens while the context
        // is still going through its sectors.
        void ApplySectorization(bool a_bActive) override
        {
            m_pHeard->push_back(m_sName + (a_bActive ? " on" : " off"));
            if (m_pRemove)
                m_pContext->RemoveSector(m_pRemove);
        }
        std::string m_sName;
        std::vector<std::string>* m_pHeard;
        oCEntitySceneContext* m_pContext;
        std::uint32_t m_uObjects = 1;
        oIEntitySector* m_pRemove = nullptr;
    };
    oCEntitySceneContext oContext;
    std::vector<std::string> vsHeard;
    oCSector oA("A", &vsHeard, &oContext), oB("B", &vsHeard, &oContext), oC("C", &vsHeard, &oContext);
    for (oCSector* p : {&oA, &oB, &oC})
        oContext.AddSector(p);
    EXPECT_TRUE(oContext.IsSectorizationActive());

    // One request and the state expected after it. An empty m_vsHeard means that no sector may be
    // told anything in that step.
    struct oSStep
    {
        oERequest m_eRequest;
        bool m_bDisabled;
        bool m_bActive;
        std::vector<std::string> m_vsHeard;
        std::uint32_t m_uObjects; // in the statistics: recounted only on a change
    };
    // Each request holds its own disable. Cinematic switches sectorization off, and Game then adds
    // nothing new. Releasing Cinematic, even twice, changes nothing while Game still holds; only
    // releasing Game brings it back on.
    const std::vector<oSStep> vSteps = {
        {oERequest::Cinematic, true, false, {"A off", "B off", "C off"}, 3},
        {oERequest::Game, true, false, {}, 3},
        {oERequest::Cinematic, false, false, {}, 3},
        {oERequest::Cinematic, false, false, {}, 3},
        {oERequest::Game, false, true, {"A on", "B on", "C on"}, 6},
    };
    for (std::size_t u = 0; u < vSteps.size(); ++u)
    {
        SCOPED_TRACE(u);
        const oSStep& r = vSteps[u];
        // Each sector reports 1 object until the last step, where it reports 2. The total moving
        // from 3 to 6 shows that switching back on counted the sectors afresh.
        oA.m_uObjects = oB.m_uObjects = oC.m_uObjects = 1 + std::uint32_t(u == 4);
        vsHeard.clear();
        oContext.SetSectorizationDisabled(r.m_eRequest, r.m_bDisabled);
        EXPECT_EQ(oContext.IsSectorizationActive(), r.m_bActive);
        EXPECT_EQ(vsHeard, r.m_vsHeard);
        EXPECT_EQ(oContext.GetSectorStatistics().m_bSectorizationActive, r.m_bActive);
        EXPECT_EQ(oContext.GetSectorStatistics().m_uObjects, r.m_uObjects);
    }

    // A sector that takes a later one out of the list while it is told: the
    // one taken out hears nothing.
    oA.m_pRemove = &oB;
    vsHeard.clear();
    // Sectorization was on after the last step, so this is a real change. The first sector hears
    // it and removes the second, the third still hears it, and 2 sectors are left in the
    // statistics.
    oContext.SetSectorizationDisabled(oERequest::Game, true);
    EXPECT_EQ(vsHeard, (std::vector<std::string>{"A off", "C off"}));
    EXPECT_EQ(oContext.GetSectorStatistics().m_uSectors, 2u);
}

namespace
{
// A bloc of a cinematic that signals the entities of a scene through two
// relays of its own, one per kind of call.
struct oSTwoRelayBloc
{
    // Both relays carry the same object and differ only in the function they call, so the object's
    // address alone could not tell their calls apart.
    oSTwoRelayBloc() : m_oStart(this, &OnStart), m_oStop(this, &OnStop) {}
    static intptr_t OnStart(void* a_p, void*)
    {
        static_cast<oSTwoRelayBloc*>(a_p)->m_vs.push_back("start");
        return 0;
    }
    static intptr_t OnStop(void* a_p, void*)
    {
        static_cast<oSTwoRelayBloc*>(a_p)->m_vs.push_back("stop");
        return 0;
    }
    oCMessageRelay m_oStart;
    oCMessageRelay m_oStop;
    std::vector<std::string> m_vs;
};
} // namespace

TEST(oCMessageRelay, TwoRelaysOfOneObjectPostInOrderAndAreWithdrawnApart)
{
    oSAttached oAttached;
    oCMessageRelay::oCMessageList& rQueue = oAttached.m_oContext.GetDeferredCalls();
    oSTwoRelayBloc oBloc;
    oBloc.m_oStart.Send(rQueue);
    oBloc.m_oStop.Send(rQueue);
    // Sending the same relay again before the queue is run must give a second call, not be merged
    // with the first, and it must come after the stop sent in between.
    oBloc.m_oStart.Send(rQueue);
    EXPECT_TRUE(oAttached.m_oContext.RunDeferredCalls());
    EXPECT_EQ(oBloc.m_vs, (std::vector<std::string>{"start", "stop", "start"}));
    // Withdrawing one relay's calls leaves the other's.
    oBloc.m_vs.clear();
    oBloc.m_oStart.Send(rQueue);
    oBloc.m_oStop.Send(rQueue);
    // The key is the address of the relay, not of the bloc, which is why the pending stop
    // survives.
    oCMessageRelay::RemoveReceiver(rQueue, &oBloc.m_oStart);
    EXPECT_TRUE(oAttached.m_oContext.RunDeferredCalls());
    EXPECT_EQ(oBloc.m_vs, (std::vector<std::string>{"stop"}));
}

namespace
{
class oCUiCpnt : public oIEntityCpntGameUi
{
public:
    using oIEntityCpntGameUi::oIEntityCpntGameUi;
    void SetUiWindow(oCUIWindow* a_pWindow) override { m_pWindow = a_pWindow; }
    oCUIWindow* m_pWindow = nullptr;
};

class oCUiCpntSettings : public oCTestCpntSettings
{
public:
    // Always creates the user interface component and, unlike the base version, ignores
    // m_bHasKind. The casts to oCUiCpnt further down rely on this.
    oIEntityCpnt* CreateCpnt() const override { return new oCUiCpnt(this); }
};
} // namespace

TEST(oCEntityGameUiSpawner, SpawnsItsTemplateAtTheOriginAndHandsTheWindowToTheFirstUiComponent)
{
    oSWorld oWorld;
    oCTemplateGo& rGo = oWorld.Add("Hud", {"plain"});
    auto* pFirstUi = oMetaNew<oCUiCpntSettings>();
    auto* pSecondUi = oMetaNew<oCUiCpntSettings>();
    ASSERT_EQ(rGo.GetSettings().AddCpntSettings(pFirstUi), pFirstUi);
    ASSERT_EQ(rGo.GetSettings().AddCpntSettings(pSecondUi), pSecondUi);
    oWorld.RegisterAll();
    oSAttached oAttached;
    oCSpawner& rSpawner = oAttached.m_oContext.GetDefaultSpawner();

    oCEntityGameUiSpawner oSpawner;
    oSpawner.SetRelayTarget(&rGo);
    // No template path has been set yet, so spawning has nothing to create and must return null.
    EXPECT_EQ(oSpawner.Spawn(rSpawner, nullptr), nullptr);
    // The path has to match the name given to the world, since the kit's FindGo looks game objects
    // up by that name.
    oSpawner.m_oSettings.SetPath(oSStringRef("Hud"));
    oSpawner.m_oSettings.Link(oEGoPtrLinkReason::Link);
    int iWindow = 0;
    // Only the address matters: it is stored and compared, and must never be dereferenced, as
    // there is no window behind it.
    oCUIWindow* pWindow = reinterpret_cast<oCUIWindow*>(&iWindow);
    oCEntity* pEntity = oSpawner.Spawn(rSpawner, pWindow);
    ASSERT_NE(pEntity, nullptr);
    EXPECT_EQ(pEntity->GetSettings(), &rGo.GetSettings());
    EXPECT_EQ(pEntity->GetScale().m_fY, 1.0f);
    EXPECT_EQ(pEntity->GetOrientation().m_fW, 1.0f);
    // One component comes from "plain" and two from the added user interface settings.
    ASSERT_EQ(pEntity->GetCpnts().Count(), 3u);
    EXPECT_EQ(static_cast<oCUiCpnt*>(pEntity->FindCpntBySettings(pFirstUi))->m_pWindow, pWindow);
    EXPECT_EQ(static_cast<oCUiCpnt*>(pEntity->FindCpntBySettings(pSecondUi))->m_pWindow, nullptr);
    // Despawning makes the "plain" component write to the shared journal, so the journal is
    // cleared afterwards; in the other order its lines would leak into later cases.
    rSpawner.DespawnAll();
    Journal().clear();
}
