#include "oEntityFlowTestKit.h"
#include "oSpawnerStoredForm.h"
#include "oSampleEntityTemplates.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Engine/Entities/oCEntityCpntCounter.h"

#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Entities/oCEntity3dNodeCpntLocatorSettings.h"
#include "Engine/Entities/oCEntityCpntEntitySpawner.h"
#include "Engine/Entities/oCEntityCpntNamedEventSender.h"
#include "Engine/Entities/oCEntityEventTargetSpawnedEntity.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace oEntityFlowTestKit;

namespace oEntitySpawnerTest
{
// A scene entity "Flow" with a spawner "Spawner" of the template "Child"
// (one recording component "C"), and what its count output said.
struct oSSpawnerEntity : oSSceneEntity
{
    oCEntityCpntEntitySpawnerSettings* m_pSettings = nullptr;
    std::vector<int> m_viCounts;

    explicit oSSpawnerEntity(oSEntityCpntEntitySpawnerMode a_eMode, bool a_bAutoDeactivate,
                             const char* a_pTemplate = "Child")
    {
        m_oWorld.Add("Child", {"C"});
        m_pSettings = Add<oCEntityCpntEntitySpawnerSettings>("Spawner");
        m_pSettings->m_oEntitySettingsGo.SetPath(oSStringRef(a_pTemplate));
        m_pSettings->m_eSpawnMode = a_eMode;
        m_pSettings->m_bAutoDeactivate = a_bAutoDeactivate;
    }
    void Spawn()
    {
        oSSceneEntity::Spawn();
        Spawner().GetOutput(oCEntityCpntEntitySpawner::CountOutputId)->Add(oSEntityCpntOutputReceiver{this, &Hear});
    }
    // The counts stop being heard before the scene despawns everything.
    ~oSSpawnerEntity()
    {
        if (m_pEntity && Named("Spawner") != nullptr)
            Spawner().GetOutput(oCEntityCpntEntitySpawner::CountOutputId)->Remove(oSEntityCpntOutputReceiver{this, &Hear});
    }
    oCEntityCpntEntitySpawner& Spawner() const { return *Named<oCEntityCpntEntitySpawner>("Spawner"); }
    static void Hear(void* a_pThis, const oCEntityValueUnion& a_rValue)
    {
        static_cast<oSSpawnerEntity*>(a_pThis)->m_viCounts.push_back(a_rValue.AsInt());
    }
    // A full switch on and off (the second does nothing for auto-deactivating
    // settings, which switched off already).
    void Trigger()
    {
        Spawner().RequestActivate();
        Spawner().RequestDeactivate();
    }
};

struct oSImpulse
{
    std::vector<oCVec3> m_vVelocities;
    std::vector<oCVec3> m_vOrigins;
    static void Hear(void* a_pThis, const oCVec3& a_rVelocity, const oCVec3& a_rOrigin)
    {
        static_cast<oSImpulse*>(a_pThis)->m_vVelocities.push_back(a_rVelocity);
        static_cast<oSImpulse*>(a_pThis)->m_vOrigins.push_back(a_rOrigin);
    }
};
} // namespace oEntitySpawnerTest

using namespace oEntitySpawnerTest;

TEST(oCEntityCpntEntitySpawner, ClassDefaults)
{
    oCEntityCpntEntitySpawnerSettings oSettings;
    EXPECT_TRUE(oSettings.m_bAutoDeactivate);
    EXPECT_EQ(oSettings.m_eSpawnMode, oSEntityCpntEntitySpawnerMode::WorldSpawn);
    EXPECT_TRUE(oSettings.m_oLocalNodePicker.m_bMandatory);
    EXPECT_EQ(oSettings.m_oLaunchSpeedPicker.m_oDefaultValue.AsFloat(), 0.0f);
    EXPECT_TRUE(oSettings.IsResolved());
    EXPECT_EQ(oSettings.GetTemplate(), nullptr);
}

// Three activations (the switch itself, three times), then a deactivation:
// who holds the entities, what the count output said, and what stays.
TEST(oCEntityCpntEntitySpawner, ModesOwnersAndCounts)
{
    struct oSCase
    {
        oSEntityCpntEntitySpawnerMode m_eMode;
        bool m_bAuto;
        bool m_bOwnSpawner;
        std::vector<int> m_viCounts;
        std::uint32_t m_uLeftAfterDeactivation;
    };
    for (const oSCase& r : {oSCase{oSEntityCpntEntitySpawnerMode::WorldSpawn, false, true, {1, 2, 3, 2, 1, 0}, 0},
                            oSCase{oSEntityCpntEntitySpawnerMode::WorldSpawn, true, false, {1, 2, 3}, 3},
                            oSCase{oSEntityCpntEntitySpawnerMode::LocalSpawn, false, true, {1, 2, 3, 2, 1, 0}, 0},
                            oSCase{oSEntityCpntEntitySpawnerMode::LocalSpawn, true, true, {1, 2, 3}, 3}})
    {
        SCOPED_TRACE(int(r.m_eMode) * 10 + int(r.m_bAuto));
        oSSpawnerEntity o(r.m_eMode, r.m_bAuto);
        o.Spawn();
        oCEntityCpntEntitySpawner& rSpawner = o.Spawner();
        oCSpawner& rDefault = o.m_oContext.GetDefaultSpawner();
        for (int i = 0; i < 3; ++i)
            rSpawner.Activate();
        ASSERT_EQ(rSpawner.GetTrackedEntities().Count(), 3u);
        const oCTVector<oCEntity*> vpSpawned = rSpawner.GetTrackedEntities();
        for (oCEntity* p : vpSpawned)
        {
            EXPECT_EQ(p->GetSpawner(), r.m_bOwnSpawner ? &rSpawner.GetOwnSpawner() : &rDefault);
            EXPECT_TRUE(p->IsRunning());
            EXPECT_EQ(p->GetParentEntity(), o.m_pEntity.get());
            EXPECT_EQ(p->GetCpnts().Count(), 1u);
        }
        // Listed for its pending destructions exactly when it may own some.
        EXPECT_EQ(o.m_oContext.GetSpawners().Find(&rSpawner.GetOwnSpawner()), r.m_bOwnSpawner);
        Journal().clear();
        rSpawner.Deactivate();
        EXPECT_EQ(o.m_viCounts, r.m_viCounts);
        EXPECT_EQ(rSpawner.GetTrackedEntities().Count(), r.m_uLeftAfterDeactivation);
        if (!r.m_bAuto)
            EXPECT_EQ(Journal(), (std::vector<std::string>{"unresolve C", "despawn C", "delete C", "unresolve C",
                                                           "despawn C", "delete C", "unresolve C", "despawn C",
                                                           "delete C"}));
        // The entity's despawn: the own spawner's entities go, the scene's
        // stay but are no longer followed.
        const std::uint32_t uSceneHeld = rDefault.GetCount();
        o.m_pEntity->UnresolveAllLinks();
        EXPECT_TRUE(rSpawner.GetTrackedEntities().IsEmpty());
        EXPECT_EQ(rSpawner.GetOwnSpawner().GetCount(), 0u);
        EXPECT_EQ(rDefault.GetCount(), uSceneHeld);
        EXPECT_FALSE(o.m_oContext.GetSpawners().Find(&rSpawner.GetOwnSpawner()));
        o.m_pEntity->ResolveAllLinks();
    }
}

TEST(oCEntityCpntEntitySpawner, NewestFirstOnDeactivation)
{
    oSSpawnerEntity o(oSEntityCpntEntitySpawnerMode::WorldSpawn, false);
    o.Spawn();
    oCEntityCpntEntitySpawner& rSpawner = o.Spawner();
    for (int i = 0; i < 3; ++i)
        rSpawner.Activate();
    std::vector<oCEntity*> vpOrder;
    const oCTVector<oCEntity*> vpSpawned = rSpawner.GetTrackedEntities();
    struct oSGone
    {
        std::vector<oCEntity*>* m_pv;
        static void Hear(void* a_p, oCEntity& a_r) { static_cast<std::vector<oCEntity*>*>(a_p)->push_back(&a_r); }
    };
    for (oCEntity* p : vpSpawned)
        p->m_oDespawnedSignal.Connect(&vpOrder, &oSGone::Hear);
    rSpawner.Deactivate();
    EXPECT_EQ(vpOrder, (std::vector<oCEntity*>{vpSpawned[2], vpSpawned[1], vpSpawned[0]}));
}

// World entities stand at the spawn locator (here the spawning entity's
// node), Local ones at the identity below the spawning entity's node; the
// launch impulse is given in World mode only and only for a speed above 0.
TEST(oCEntityCpntEntitySpawner, PlacementAndLaunch)
{
    struct oSCase
    {
        oSEntityCpntEntitySpawnerMode m_eMode;
        float m_fSpeed;
        bool m_bImpulse;
    };
    for (const oSCase& r : {oSCase{oSEntityCpntEntitySpawnerMode::WorldSpawn, 2.0f, true},
                            oSCase{oSEntityCpntEntitySpawnerMode::WorldSpawn, 0.0f, false},
                            oSCase{oSEntityCpntEntitySpawnerMode::WorldSpawn, -1.0f, false},
                            oSCase{oSEntityCpntEntitySpawnerMode::LocalSpawn, 2.0f, false}})
    {
        SCOPED_TRACE(int(r.m_eMode) * 100 + int(r.m_fSpeed));
        oSSpawnerEntity o(r.m_eMode, true);
        o.m_pSettings->m_oLaunchSpeedPicker.m_oDefaultValue.SetFloat(r.m_fSpeed);
        o.Spawn();
        EXPECT_TRUE(o.m_pEntity->SetPosition(oCVec3(1.0f, 2.0f, 3.0f)));
        oSImpulse oImpulse;
        struct oSHook
        {
            oSImpulse* m_pImpulse;
            static void Created(void* a_p, oCEntity& a_r)
            {
                a_r.m_oImpulseListeners.Connect(static_cast<oSHook*>(a_p)->m_pImpulse, &oSImpulse::Hear);
            }
        } oHook{&oImpulse};
        o.Spawner().m_oCreatedRelays.Connect(&oHook, &oSHook::Created);
        o.Spawner().RequestActivate();
        ASSERT_EQ(o.Spawner().GetTrackedEntities().Count(), 1u);
        oCEntity* pChild = o.Spawner().GetTrackedEntities()[0];
        if (r.m_eMode == oSEntityCpntEntitySpawnerMode::WorldSpawn)
        {
            EXPECT_EQ(pChild->GetPosition(), oCVec3(1.0f, 2.0f, 3.0f));
            EXPECT_NE(pChild->GetNode().GetParent(), &o.m_pEntity->GetNode());
        }
        else
        {
            EXPECT_EQ(pChild->GetPosition(), oCVec3(0.0f, 0.0f, 0.0f));
            EXPECT_EQ(pChild->GetNode().GetParent(), &o.m_pEntity->GetNode());
        }
        ASSERT_EQ(oImpulse.m_vVelocities.size(), r.m_bImpulse ? 1u : 0u);
        if (r.m_bImpulse)
        {
            EXPECT_EQ(oImpulse.m_vVelocities[0], oCVec3(0.0f, 0.0f, 2.0f));
            EXPECT_EQ(oImpulse.m_vOrigins[0], oCVec3(1.0f, 2.0f, 3.0f));
        }
    }
}

// The spawn locator's frame drawn as three unit axes, only when asked.
TEST(oCEntityCpntEntitySpawner, DebugDrawingShowsTheSpawnFrameWhenAsked)
{
    struct oSArrows : oIDebugDrawer
    {
        struct oSArrow
        {
            oCVec3 m_v3From, m_v3To;
            float m_fHead;
            oCColor m_cColor;
        };
        std::vector<oSArrow> m_vArrows;
        void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override { ADD_FAILURE() << "a bare line"; }
        void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override { ADD_FAILURE() << "a strip"; }
        void DrawSphere(const oCVec3&, float, const oCColor&) override { ADD_FAILURE() << "a sphere"; }
        void DrawHeadedArrow(const oCVec3& a_v3From, const oCVec3& a_v3To, float a_fHead, const oCColor& a_cColor,
                             float) override
        {
            m_vArrows.push_back({a_v3From, a_v3To, a_fHead, a_cColor});
        }
    };
    struct oSCase
    {
        bool m_bOwnSwitch, m_bOptionA, m_bOptionB;
        size_t m_uArrows;
    };
    for (const oSCase& r : {oSCase{false, false, false, 0}, oSCase{true, false, false, 3}, oSCase{false, true, false, 3},
                            oSCase{false, false, true, 3}})
    {
        SCOPED_TRACE(r.m_bOwnSwitch * 100 + r.m_bOptionA * 10 + r.m_bOptionB);
        oSSpawnerEntity o(oSEntityCpntEntitySpawnerMode::WorldSpawn, true);
        o.m_pSettings->m_bDebugDraw = r.m_bOwnSwitch;
        o.Spawn();
        EXPECT_TRUE(o.m_pEntity->SetPosition(oCVec3(1.0f, 2.0f, 3.0f)));
        oSArrows oDrawer;
        o.Spawner().DebugDraw(oDrawer, r.m_bOptionA, r.m_bOptionB);
        ASSERT_EQ(oDrawer.m_vArrows.size(), r.m_uArrows);
        const oCVec3 av3Tips[3] = {{2.0f, 2.0f, 3.0f}, {1.0f, 3.0f, 3.0f}, {1.0f, 2.0f, 4.0f}};
        for (size_t i = 0; i < oDrawer.m_vArrows.size(); ++i)
        {
            const auto& rArrow = oDrawer.m_vArrows[i];
            EXPECT_EQ(rArrow.m_v3From, oCVec3(1.0f, 2.0f, 3.0f));
            EXPECT_NEAR((rArrow.m_v3To - av3Tips[i]).Length(), 0.0f, 1e-5f) << i;
            EXPECT_FLOAT_EQ(rArrow.m_fHead, 0.3f);
            // X red, Y green, Z blue.
            const float afColor[3] = {rArrow.m_cColor.m_fR, rArrow.m_cColor.m_fG, rArrow.m_cColor.m_fB};
            EXPECT_EQ(afColor[0] + afColor[1] + afColor[2], 1.0f) << i;
            EXPECT_EQ(afColor[i], 1.0f) << i;
        }
    }
}

TEST(oCEntityCpntEntitySpawner, NoTemplateMeansNoSpawnAndNoMessage)
{
    oSSpawnerEntity o(oSEntityCpntEntitySpawnerMode::WorldSpawn, true, "Nowhere");
    EXPECT_TRUE(o.m_pSettings->IsResolved());
    o.Spawn();
    o.Spawner().RequestActivate();
    EXPECT_TRUE(o.Spawner().GetTrackedEntities().IsEmpty());
    EXPECT_TRUE(o.m_viCounts.empty());
}

// A template whose spawner spawns that template again on start: the spawns
// nest until the bound, the deepest is refused (once), nothing recurses on.
TEST(oCEntityCpntEntitySpawner, ATemplateThatSpawnsItselfStopsAtTheBound)
{
    oSSceneEntity o;
    auto* pSettings = o.Add<oCEntityCpntEntitySpawnerSettings>("Again");
    pSettings->m_oEntitySettingsGo.SetPath(oSStringRef("Flow"));
    pSettings->m_bActivatedOnStart = true;
    const std::uint32_t uRefused = oCEntityCpntEntitySpawner::GetRefusedSpawnCount();
    o.Spawn();
    EXPECT_TRUE(pSettings->IsResolved());
    EXPECT_EQ(oCEntityCpntEntitySpawner::GetRefusedSpawnCount(), uRefused + 1);
    EXPECT_EQ(o.m_oContext.GetDefaultSpawner().GetCount(), 1u + oCEntityCpntEntitySpawner::MaxSpawnDepth);
}

// Sends reach the tracked entities in spawn order; one that despawned
// before the send hears nothing.
TEST(oCEntityEventTargetSpawnedEntity, SendsToTheTrackedEntitiesInSpawnOrder)
{
    oSSpawnerEntity o(oSEntityCpntEntitySpawnerMode::WorldSpawn, false);
    auto* pSender = o.Add<oCEntityCpntNamedEventSenderSettings>("Send");
    pSender->m_sEventName = oCString("HELLO");
    auto* pTarget = oTCreateSerializable<oCEntityEventTargetSpawnedEntitySettings>();
    Pick(pTarget->m_oEntitySpawner, "Spawner");
    pSender->AddTarget(pTarget);
    o.Spawn();
    for (int i = 0; i < 3; ++i)
        o.Spawner().Activate();
    const oCTVector<oCEntity*> vpSpawned = o.Spawner().GetTrackedEntities();
    std::vector<oCEntity*> vpHeard;
    struct oSEar
    {
        std::vector<oCEntity*>* m_pv;
        oCEntity* m_pEntity;
        static void Hear(void* a_p, const oCGameNamedEvent& a_rEvent)
        {
            auto* p = static_cast<oSEar*>(a_p);
            if (std::string(a_rEvent.GetName().GetText()) == "HELLO")
                p->m_pv->push_back(p->m_pEntity);
        }
    };
    std::vector<oSEar> vEars;
    vEars.reserve(3);
    for (oCEntity* p : vpSpawned)
    {
        vEars.push_back(oSEar{&vpHeard, p});
        p->AddNamedEventReceiver(&vEars.back(), &oSEar::Hear);
    }
    vpSpawned[1]->RemoveFromSpawner();
    o.Named("Send")->RequestActivate();
    EXPECT_EQ(vpHeard, (std::vector<oCEntity*>{vpSpawned[0], vpSpawned[2]}));
    for (std::size_t i : {std::size_t(0), std::size_t(2)})
        vpSpawned[i]->RemoveNamedEventReceiver(&vEars[i], &oSEar::Hear);
}

// The first spawned entity's receiver acts while the event is delivered:
// it despawns itself or the next one (not told then), spawns another (told
// by the next event), or despawns the sending entity, whose spawner and
// target go with it (the delivery ends there).
TEST(oCEntityEventTargetSpawnedEntity, AReceiverMayDespawnOrSpawnWhileTheEventIsDelivered)
{
    enum class EAct
    {
        DespawnItself,
        DespawnTheNext,
        SpawnAnother,
        DespawnTheSender,
    };
    const struct
    {
        const char* m_pszWhat;
        EAct m_eAct;
        std::vector<int> m_viHeard; // the spawned entities told, by spawn rank
    } aRows[] = {
        {"despawns itself", EAct::DespawnItself, {0, 1, 2}},
        {"despawns the next", EAct::DespawnTheNext, {0, 2}},
        {"spawns another", EAct::SpawnAnother, {0, 1, 2}},
        {"despawns the sending entity", EAct::DespawnTheSender, {0}},
    };
    struct oSEar
    {
        std::vector<int>* m_pviHeard = nullptr;
        int m_iRank = 0;
        std::function<void()> m_fnOnce;
        static void Hear(void* a_p, const oCGameNamedEvent&)
        {
            auto* p = static_cast<oSEar*>(a_p);
            p->m_pviHeard->push_back(p->m_iRank);
            if (!p->m_fnOnce)
                return;
            const std::function<void()> fn = std::move(p->m_fnOnce);
            p->m_fnOnce = nullptr;
            fn();
        }
    };
    for (const auto& r : aRows)
    {
        SCOPED_TRACE(r.m_pszWhat);
        std::vector<int> viHeard;
        std::vector<oSEar> vEars(3);
        oSSpawnerEntity o(oSEntityCpntEntitySpawnerMode::WorldSpawn, false);
        auto* pSender = o.Add<oCEntityCpntNamedEventSenderSettings>("Send");
        pSender->m_sEventName = oCString("HELLO");
        auto* pTarget = oTCreateSerializable<oCEntityEventTargetSpawnedEntitySettings>();
        Pick(pTarget->m_oEntitySpawner, "Spawner");
        pSender->AddTarget(pTarget);
        o.Spawn();
        for (int i = 0; i < 3; ++i)
            o.Spawner().Activate();
        const oCTVector<oCEntity*> vpSpawned = o.Spawner().GetTrackedEntities();
        ASSERT_EQ(vpSpawned.Count(), 3u);
        for (std::uint32_t i = 0; i < 3; ++i)
        {
            vEars[i].m_pviHeard = &viHeard;
            vEars[i].m_iRank = int(i);
            vpSpawned[i]->AddNamedEventReceiver(&vEars[i], &oSEar::Hear);
        }
        bool bSenderGone = false;
        oCEntity* const pSenderEntity = o.m_pEntity.get();
        const EAct eAct = r.m_eAct;
        vEars[0].m_fnOnce = [&, pSenderEntity, eAct] {
            switch (eAct)
            {
            case EAct::DespawnItself: vpSpawned[0]->RemoveFromSpawner(); break;
            case EAct::DespawnTheNext: vpSpawned[1]->RemoveFromSpawner(); break;
            case EAct::SpawnAnother: o.Spawner().Activate(); break;
            case EAct::DespawnTheSender:
                // The scene's spawner owns it from now on: it deletes it.
                (void)o.m_pEntity.release();
                bSenderGone = true;
                pSenderEntity->RemoveFromSpawner();
                break;
            }
        };
        o.Named("Send")->RequestActivate();
        EXPECT_EQ(viHeard, r.m_viHeard);
        EXPECT_EQ(bSenderGone, eAct == EAct::DespawnTheSender);
        // The ears outlive the entities: nothing to take back.
    }
}

// A target whose picker names no spawner binds to none and delivers to
// nobody, not even to the entities another spawner of the entity tracks.
TEST(oCEntityEventTargetSpawnedEntity, WithoutASpawnerNothingIsDelivered)
{
    oSSpawnerEntity o(oSEntityCpntEntitySpawnerMode::WorldSpawn, false);
    auto* pSender = o.Add<oCEntityCpntNamedEventSenderSettings>("Send");
    pSender->m_sEventName = oCString("HELLO");
    auto* pTarget = oTCreateSerializable<oCEntityEventTargetSpawnedEntitySettings>();
    Pick(pTarget->m_oEntitySpawner, "Missing");
    pSender->AddTarget(pTarget);
    o.Spawn();
    for (int i = 0; i < 2; ++i)
        o.Spawner().Activate();
    const oCTVector<oCEntity*> vpSpawned = o.Spawner().GetTrackedEntities();
    ASSERT_EQ(vpSpawned.Count(), 2u);
    int iHeard = 0;
    auto Hear = [](void* a_p, const oCGameNamedEvent&) { ++*static_cast<int*>(a_p); };
    for (oCEntity* p : vpSpawned)
        p->AddNamedEventReceiver(&iHeard, +Hear);
    o.Named("Send")->RequestActivate();
    EXPECT_EQ(iHeard, 0);
    for (oCEntity* p : vpSpawned)
        p->RemoveNamedEventReceiver(&iHeard, +Hear);
}

// Every older layout, local or not, and files cut inside them.
TEST(oCEntityCpntEntitySpawnerSettings, OlderLayoutsLoadAndMarkTheLocalNodeUpgrade)
{
    oCEntityCpntEntitySpawnerSettings oSaved;
    oSaved.m_bAutoDeactivate = false;
    oSaved.m_oEntitySettingsGo.SetPath(oSStringRef("Child"));
    oSaved.m_oSpawnLocator.m_oPositionRef.m_sName = oCString("Bone");
    oSaved.m_oLaunchSpeedPicker.m_oDefaultValue.SetFloat(2.5f);
    const std::string sText = SaveText(oSaved);
    oSSpawnerStoredForm oForm(sText);
    ASSERT_TRUE(oForm.IsValid()) << sText;
    ASSERT_NE(oForm.m_sNodeLocator.find("s|(null)=Bone"), std::string::npos) << sText;
    auto Join = [](const std::vector<std::string>& a_rv, std::size_t a_uCount) {
        std::string s;
        for (std::size_t i = 0; i < a_uCount; ++i)
            s += a_rv[i];
        return s;
    };
    for (std::uint32_t uVersion = 0; uVersion <= 8; ++uVersion)
        for (bool bLocal : {false, true})
            for (bool bKeep : {false, true})
            {
                if (uVersion != 5 && uVersion != 6 && !bKeep)
                    continue;
                SCOPED_TRACE(std::to_string(uVersion) + (bLocal ? " local" : "") + (bKeep ? " keep" : ""));
                const std::string sOldHead = oForm.Head(uVersion);
                const std::vector<std::string> vBody = oForm.Layout(uVersion, bLocal, bKeep);
                const std::string sBody = Join(vBody, vBody.size());
                oCEntityCpntEntitySpawnerSettings oOld;
                ASSERT_TRUE(LoadText(sOldHead + oForm.m_sFront + sBody + "}\n", oOld)) << sBody;
                EXPECT_STREQ(oOld.m_oEntitySettingsGo.GetPointer().GetPath().GetText(), "Child");
                EXPECT_EQ(oOld.IsLocalNodeUpgradePending(), bLocal);
                const bool bLocalMode = uVersion <= 6 || bLocal;
                EXPECT_EQ(oOld.m_eSpawnMode, bLocalMode ? oSEntityCpntEntitySpawnerMode::LocalSpawn
                                                        : oSEntityCpntEntitySpawnerMode::WorldSpawn);
                // Versions 5 and 6 store "keep the entities"; without it the
                // spawner auto-deactivates.
                EXPECT_EQ(oOld.m_bAutoDeactivate, (uVersion == 5 || uVersion == 6) && !bKeep);
                EXPECT_STREQ(oOld.m_oSpawnLocator.m_oPositionRef.m_sName.GetText(), uVersion <= 4 ? "" : "Bone");
                EXPECT_EQ(oOld.m_oLaunchSpeedPicker.m_oDefaultValue.AsFloat(), uVersion == 8 ? 2.5f : 0.0f);
                // Cut before its last value: the read fails.
                const std::string sCut = Join(vBody, vBody.size() - 1);
                oCEntityCpntEntitySpawnerSettings oCutRead;
                EXPECT_FALSE(LoadText(sOldHead + oForm.m_sFront + sCut + "}\n", oCutRead)) << sCut;
            }

    // The current layout: a mode outside 0 and 1 fails and leaves the mode.
    for (const char* pMode : {"2", "-1"})
    {
        const std::string sBad = Replaced(sText, "\ni|(null)=0\n(null)=C2", std::string("\ni|(null)=") + pMode + "\n(null)=C2");
        oCEntityCpntEntitySpawnerSettings oBad;
        oBad.m_eSpawnMode = oSEntityCpntEntitySpawnerMode::LocalSpawn;
        EXPECT_FALSE(LoadText(sBad, oBad)) << pMode;
        EXPECT_EQ(oBad.m_eSpawnMode, oSEntityCpntEntitySpawnerMode::LocalSpawn);
    }
    oCEntityCpntEntitySpawnerSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack));
    EXPECT_EQ(SaveText(oBack), sText);
    EXPECT_FALSE(oBack.IsLocalNodeUpgradePending());
}

// Without the 3D node kind in the program, the upgrade still makes the
// spawner local; its entities then hang below the spawning entity.
TEST(oCEntityCpntEntitySpawnerSettings, TheUpgradeWithoutTheNodeKindOnlySwitchesToLocal)
{
    if (oFindMetaClassById(oCEntity3dNodeCpntLocatorSettings::NodeSettingsClassId) != nullptr)
        GTEST_SKIP() << "the 3D node kind is linked in";
    oCEntityCpntEntitySpawnerSettings oSaved;
    const oSSpawnerStoredForm oForm(SaveText(oSaved));
    oSWorld oWorld;
    oCTemplateGo& rGo = oWorld.Add("T");
    auto* pSpawner = static_cast<oCEntityCpntEntitySpawnerSettings*>(
        rGo.GetSettings().AddCpntSettings(oTCreateSerializable<oCEntityCpntEntitySpawnerSettings>()));
    ASSERT_NE(pSpawner, nullptr);
    ASSERT_TRUE(LoadText(oForm.Text(8, true), *pSpawner));
    EXPECT_TRUE(pSpawner->IsLocalNodeUpgradePending());
    oWorld.RegisterAll();
    EXPECT_FALSE(pSpawner->IsLocalNodeUpgradePending());
    EXPECT_EQ(pSpawner->m_eSpawnMode, oSEntityCpntEntitySpawnerMode::LocalSpawn);
    EXPECT_EQ(rGo.GetSettings().GetCpntSettings().Count(), 1u);
}

// The written sample pair: the parent spawns its child on start and sends
// it "COUNTER_INC", which the child's counter counts.
TEST(oSampleSpawnerTemplates, TheSpawnedChildCountsTheEventItsParentSendsIt)
{
    char aRoot[] = "/tmp/oEntitySpawnerXXXXXX";
    ASSERT_NE(mkdtemp(aRoot), nullptr);
    const std::string sRoot = std::string(aRoot) + "/";
    ASSERT_TRUE(oSampleWriteEntityTemplates(sRoot));
    oSSceneEntity o;
    ASSERT_TRUE(LoadObjectFile(&o.m_pGo->GetSettings(), oCString(oSStringRef((sRoot + "Entities/Spawner.ot").c_str())),
                               false));
    oCTemplateGo& rChild = o.m_oWorld.Add("Child");
    ASSERT_TRUE(
        LoadObjectFile(&rChild.GetSettings(), oCString(oSStringRef((sRoot + "Entities/SpawnedChild.ot").c_str())), false));
    o.Spawn();
    auto* pSpawner = o.Named<oCEntityCpntEntitySpawner>("Spawner");
    ASSERT_NE(pSpawner, nullptr);
    ASSERT_EQ(pSpawner->GetTrackedEntities().Count(), 1u);
    oCEntity* pChild = pSpawner->GetTrackedEntities()[0];
    EXPECT_EQ(pChild->GetSettings(), &rChild.GetSettings());
    auto* pCount = static_cast<oCEntityCpntCounter*>(pChild->FindCpntByName(oCHashId(oSStringRef("Count")).GetHash()));
    ASSERT_NE(pCount, nullptr);
    EXPECT_EQ(pCount->GetValue(), 1);
    // A second send counts again.
    o.Named("Send")->RequestActivate();
    EXPECT_EQ(pCount->GetValue(), 2);
    for (const char* p : {"Tester.ot", "Flow.ot", "Spawner.ot", "SpawnedChild.ot"})
        std::remove((sRoot + "Entities/" + p).c_str());
    std::remove((sRoot + "Entities").c_str());
    std::remove(aRoot);
}

// A locally spawned child (its node under its parent's) whose despawn,
// started by its spawner switching off, removes the parent from the scene:
// the parent goes during the child's teardown, and the child's node leaves
// the parent's nodes first instead of being freed with them; both entities
// are deleted once.
TEST(oCEntityCpntEntitySpawner, ALocalChildWhoseDespawnRemovesItsParent)
{
    oSSpawnerEntity o(oSEntityCpntEntitySpawnerMode::LocalSpawn, false);
    o.Spawn();
    oCEntityCpntEntitySpawner* pSpawner = &o.Spawner();
    oCEntity* pFlow = o.m_pEntity.get();
    pSpawner->RequestActivate();
    ASSERT_EQ(pSpawner->GetTrackedEntities().Count(), 1u);
    oCEntity* pChild = pSpawner->GetTrackedEntities()[0];
    ASSERT_EQ(pChild->GetNode().GetParent(), &pFlow->GetNode()) << "a local child's node is under its parent's";
    bool bDone = false;
    DespawnHook() = [&](oCTestCpnt& a_rCpnt) {
        if (bDone || a_rCpnt.Name() != "C")
            return;
        bDone = true;
        pFlow->RemoveFromSpawner();
    };
    Journal().clear();
    pSpawner->Deactivate();
    DespawnHook() = nullptr;
    (void)o.m_pEntity.release(); // its removal deleted it
    EXPECT_TRUE(bDone);
    EXPECT_EQ(o.m_oContext.GetDefaultSpawner().GetCount(), 0u);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "delete C"), 1);
}

// A spawner that keeps its children after its switch (auto-deactivating)
// despawns them when its entity despawns; a child whose despawn removes that
// entity from the scene ends the spawner's unresolving there.
TEST(oCEntityCpntEntitySpawner, AChildWhoseDespawnRemovesTheDespawningParent)
{
    oSSpawnerEntity o(oSEntityCpntEntitySpawnerMode::LocalSpawn, true);
    o.Spawn();
    oCEntityCpntEntitySpawner* pSpawner = &o.Spawner();
    oCEntity* pFlow = o.m_pEntity.get();
    pSpawner->RequestActivate();
    ASSERT_EQ(pSpawner->GetTrackedEntities().Count(), 1u);
    bool bDone = false;
    DespawnHook() = [&](oCTestCpnt& a_rCpnt) {
        if (bDone || a_rCpnt.Name() != "C" || a_rCpnt.GetEntity() == pFlow)
            return;
        bDone = true;
        pFlow->RemoveFromSpawner();
    };
    Journal().clear();
    pFlow->RequestDespawn();
    EXPECT_TRUE(o.m_oContext.RunDeferredCalls());
    DespawnHook() = nullptr;
    (void)o.m_pEntity.release(); // its removal deleted it
    EXPECT_TRUE(bDone);
    EXPECT_EQ(o.m_oContext.GetDefaultSpawner().GetCount(), 0u);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "delete C"), 1);
}

// A spawned child whose start-up activation acts on its spawner (switches it
// off, removes itself from its spawner, or despawns the whole scene): the
// child's resume walk, its spawn and the spawner's own switch each learn
// that what they stand on is gone, and stop; nothing freed is touched
// (AddressSanitizer) and no component of a removed child activates.
TEST(oCEntityCpntEntitySpawner, ChildActingOnItsSpawnerDuringStartUp)
{
    enum class oEAct
    {
        DeactivateSpawner,
        RemoveFromSpawner,
        DespawnScene,
        RemoveSpawningEntity,
    };
    struct oSCase
    {
        const char* m_pName;
        oEAct m_eAct;
        bool m_bAuto; // the scene's spawner owns the child
        bool m_bChildStays;
    };
    const oSCase aCases[] = {
        {"spawner switched off", oEAct::DeactivateSpawner, false, false},
        {"child removes itself (own spawner)", oEAct::RemoveFromSpawner, false, false},
        {"child removes itself (scene spawner)", oEAct::RemoveFromSpawner, true, false},
        {"scene despawned (own spawner)", oEAct::DespawnScene, false, false},
        {"scene despawned (scene spawner)", oEAct::DespawnScene, true, false},
        // The spawner goes with its entity; the child, the scene's, stays
        // and goes on starting (its signals no longer reach the spawner).
        {"spawning entity removed (scene spawner)", oEAct::RemoveSpawningEntity, true, true},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        oSSpawnerEntity o(oSEntityCpntEntitySpawnerMode::WorldSpawn, r.m_bAuto);
        oCTemplateGo& rChild = o.m_oWorld.Add("Child");
        oSWorld::AddCpnt(rChild, "C")->m_bActivatedOnStart = true;
        oSWorld::AddCpnt(rChild, "D")->m_bActivatedOnStart = true;
        o.Spawn();
        oCEntityCpntEntitySpawner* pSpawner = &o.Spawner();
        oCSpawner& rScene = o.m_oContext.GetDefaultSpawner();
        oCEntity* pFlow = o.m_pEntity.get();
        bool bDone = false;
        ActivateHook() = [&](oCTestCpnt& a_rCpnt) {
            if (bDone || a_rCpnt.Name() != "C" || a_rCpnt.GetEntity() == pFlow)
                return;
            bDone = true;
            switch (r.m_eAct)
            {
            case oEAct::DeactivateSpawner: pSpawner->Deactivate(); break;
            case oEAct::RemoveFromSpawner: a_rCpnt.GetEntity()->RemoveFromSpawner(); break;
            case oEAct::DespawnScene: rScene.DespawnAll(); break;
            case oEAct::RemoveSpawningEntity: pFlow->RemoveFromSpawner(); break;
            }
        };
        Journal().clear();
        pSpawner->RequestActivate();
        ActivateHook() = nullptr;
        EXPECT_TRUE(bDone);
        const std::vector<std::string>& rvJournal = Journal();
        EXPECT_EQ(std::count(rvJournal.begin(), rvJournal.end(), "activate C"), 1);
        EXPECT_EQ(std::count(rvJournal.begin(), rvJournal.end(), "activate D"), r.m_bChildStays ? 1 : 0);
        EXPECT_EQ(std::count(rvJournal.begin(), rvJournal.end(), "delete C"), r.m_bChildStays ? 0 : 1);
        EXPECT_EQ(std::count(rvJournal.begin(), rvJournal.end(), "delete D"), r.m_bChildStays ? 0 : 1);
        if (r.m_eAct == oEAct::RemoveSpawningEntity)
        {
            EXPECT_EQ(rScene.GetCount(), 1u); // the child alone
            (void)o.m_pEntity.release(); // its removal deleted it
            continue;
        }
        if (r.m_eAct == oEAct::DespawnScene)
        {
            EXPECT_EQ(rScene.GetCount(), 0u);
            (void)o.m_pEntity.release(); // the scene's despawn deleted it
            continue;
        }
        EXPECT_TRUE(pSpawner->GetTrackedEntities().IsEmpty());
        EXPECT_EQ(pSpawner->GetOwnSpawner().GetCount(), 0u);
        EXPECT_EQ(rScene.GetCount(), 1u); // the spawning entity alone
    }
}

// A created relay that removes the spawning entity (the spawner goes with
// it) or the new entity: the new entity is not linked to a freed parent,
// nor a freed entity to its parent.
TEST(oCEntityCpntEntitySpawner, ACreatedRelayThatRemovesTheSpawnerOrTheNewEntity)
{
    struct oSRelay
    {
        oCEntity* m_pFlow = nullptr;
        bool m_bNew = false; // removes the new entity, else the spawning one
        oCEntity* m_pCreated = nullptr;
        static void Created(void* a_pThis, oCEntity& a_rEntity)
        {
            oSRelay* pThis = static_cast<oSRelay*>(a_pThis);
            pThis->m_pCreated = &a_rEntity;
            (pThis->m_bNew ? &a_rEntity : pThis->m_pFlow)->RemoveFromSpawner();
        }
    };
    for (const bool bNew : {false, true})
    {
        SCOPED_TRACE(bNew ? "the new entity" : "the spawning entity");
        oSSpawnerEntity o(oSEntityCpntEntitySpawnerMode::WorldSpawn, true);
        o.Spawn();
        oSRelay oRelay{o.m_pEntity.get(), bNew};
        o.Spawner().m_oCreatedRelays.Connect(&oRelay, &oSRelay::Created);
        o.Spawner().RequestActivate();
        ASSERT_NE(oRelay.m_pCreated, nullptr);
        oCSpawner& rScene = o.m_oContext.GetDefaultSpawner();
        if (bNew)
        {
            EXPECT_TRUE(o.Spawner().GetTrackedEntities().IsEmpty());
            EXPECT_EQ(rScene.GetCount(), 1u); // the spawning entity alone
            o.Spawner().m_oCreatedRelays.Disconnect(&oRelay, &oSRelay::Created);
            continue;
        }
        EXPECT_EQ(rScene.GetCount(), 1u); // the new entity alone
        EXPECT_EQ(oRelay.m_pCreated->GetParentEntity(), nullptr);
        (void)o.m_pEntity.release(); // its removal deleted it
    }
}

// A resume whose activation removes the entity from its spawner: the enabled
// signal that follows the resume pass is not sent on the freed entity.
TEST(oCEntityCpntEntitySpawner, ResumeWhoseActivationRemovesTheEntity)
{
    oSSpawnerEntity o(oSEntityCpntEntitySpawnerMode::WorldSpawn, true);
    oSWorld::AddCpnt(*o.m_pGo, "T")->m_bActivatedOnStart = true;
    o.Spawn();
    o.m_pEntity->Suspend();
    oCEntity* pFlow = o.m_pEntity.get();
    ActivateHook() = [pFlow](oCTestCpnt& a_rCpnt) {
        if (a_rCpnt.GetEntity() == pFlow)
            pFlow->RemoveFromSpawner();
    };
    o.m_pEntity->Resume();
    ActivateHook() = nullptr;
    (void)o.m_pEntity.release(); // its removal deleted it
    EXPECT_EQ(o.m_oContext.GetDefaultSpawner().GetCount(), 0u);
}

// A spawned child whose start-up destroys the scene context the spawning
// entity runs in (the entity itself outlives it, held by the test): the
// spawn stops there (the child, if its spawner keeps it, is neither placed
// nor tracked), and the spawner, which had listed its own spawner in that
// context, does not leave the freed context's list when it is unresolved.
TEST(oCEntityCpntEntitySpawner, AStartUpThatDestroysTheSceneContextStopsTheSpawn)
{
    struct oSCase
    {
        const char* m_pName;
        oSEntityCpntEntitySpawnerMode m_eMode;
        bool m_bAuto; // the context's spawner owns the child, and deletes it with the context
    };
    const oSCase aCases[] = {
        {"world spawn, own spawner", oSEntityCpntEntitySpawnerMode::WorldSpawn, false},
        {"local spawn, own spawner", oSEntityCpntEntitySpawnerMode::LocalSpawn, false},
        {"world spawn, the context's spawner", oSEntityCpntEntitySpawnerMode::WorldSpawn, true},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        oSFlowEntity o;
        oCTemplateGo& rChild = o.m_oWorld.Add("Child");
        oSWorld::AddCpnt(rChild, "C")->m_bActivatedOnStart = true;
        oCEntityCpntEntitySpawnerSettings* pSettings = o.Add<oCEntityCpntEntitySpawnerSettings>("Spawner");
        pSettings->m_oEntitySettingsGo.SetPath(oSStringRef("Child"));
        pSettings->m_eSpawnMode = r.m_eMode;
        pSettings->m_bAutoDeactivate = r.m_bAuto;
        o.m_oWorld.RegisterAll();
        auto pContext = std::make_unique<oCEntitySceneContext>();
        o.m_pEntity = std::make_unique<oCEntity>(&o.m_pGo->GetSettings());
        o.m_pEntity->m_pSceneContext = pContext.get();
        o.m_pEntity->Spawn(nullptr);
        oCEntity* pFlow = o.m_pEntity.get();
        auto* pSpawner = o.Named<oCEntityCpntEntitySpawner>("Spawner");
        oCEntity* pChild = nullptr;
        ActivateHook() = [&](oCTestCpnt& a_rCpnt) {
            if (!pContext || a_rCpnt.Name() != "C" || a_rCpnt.GetEntity() == pFlow)
                return;
            pChild = a_rCpnt.GetEntity();
            pContext.reset();
        };
        Journal().clear();
        pSpawner->RequestActivate();
        ActivateHook() = nullptr;
        ASSERT_NE(pChild, nullptr);
        EXPECT_EQ(pContext, nullptr);
        EXPECT_EQ(pFlow->m_pSceneContext.Get(), nullptr);
        EXPECT_TRUE(pSpawner->GetTrackedEntities().IsEmpty());
        const std::vector<std::string>& rvJournal = Journal();
        EXPECT_EQ(std::count(rvJournal.begin(), rvJournal.end(), "delete C"), r.m_bAuto ? 1 : 0);
        if (!r.m_bAuto)
        {
            EXPECT_EQ(pSpawner->GetOwnSpawner().GetCount(), 1u);
            EXPECT_NE(pChild->GetNode().GetParent(), &pFlow->GetNode());
        }
        // The spawner's unresolving despawns what its own spawner holds.
        o.m_pEntity->Despawn();
        EXPECT_EQ(std::count(rvJournal.begin(), rvJournal.end(), "delete C"), 1);
        o.m_pEntity.reset();
    }
}
