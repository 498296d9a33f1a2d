#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityModifiers.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySpawnData.h"

#include "Engine/World/Scene/oIGameScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct oSSceneFixture
{
    oSSceneFixture()
    {
        m_oScene.AddContext(&m_oContext);
        m_oContext.OnSceneStarting();
    }
    ~oSSceneFixture()
    {
        m_oContext.OnSceneStopping();
        m_oContext.OnSceneStopped();
        m_oScene.RemoveContext(&m_oContext);
    }
    oCEntity* Spawn(const oCVec3& a_v3Position)
    {
        oCEntitySpawnData oData;
        oData.m_v3Position = a_v3Position;
        oCEntity* p = m_oContext.CreateEntity(nullptr);
        m_oContext.GetDefaultSpawner().AttachSpawned(p, &oData);
        return p;
    }
    void Frame(float a_fDelta)
    {
        const oSTime oTime{a_fDelta, 0.0f};
        EXPECT_TRUE(m_oScene.GetUnscaledScheduler().Run(oTime));
        EXPECT_TRUE(m_oScene.GetMainScheduler().Run(oTime));
    }
    oIGameScene m_oScene;
    oCEntitySceneContext m_oContext;
};

struct oSMoves
{
    std::vector<float> m_vfNewX;
    static void Moved(void* a_p, const oCVec3&, const oCVec3& a_rNew)
    {
        static_cast<oSMoves*>(a_p)->m_vfNewX.push_back(a_rNew.m_fX);
    }
};
} // namespace

TEST(oCEntityMotion, TheVelocityStepMovesByTheSummedModifiersInEverySliceWhileThereAreAny)
{
    oSSceneFixture oF;
    oCEntity* pEntity = oF.Spawn(oCVec3(1, 0, 0));
    EXPECT_EQ(pEntity->m_pSceneContext, &oF.m_oContext);
    EXPECT_EQ(pEntity->m_v3Position.m_fX, 1.0f);
    oSMoves oMoves;
    pEntity->AddMovedListener({&oMoves, &oSMoves::Moved});
    oSScheduler& rStep = oF.m_oContext.m_oStepScheduler;
    EXPECT_EQ(rStep.FindStep(500, oCEntity::ClassId), nullptr);
    oCEntityVec3Modifier oForward(oCVec3(1, 0, 0)), oSide(oCVec3(0, 0, 2));
    pEntity->GetVelocityModifiers().AddPermanentModifier(&oForward);
    pEntity->GetVelocityModifiers().AddPermanentModifier(&oSide);
    EXPECT_TRUE(pEntity->IsInVelocityStep());
    EXPECT_NE(rStep.FindStep(500, oCEntity::ClassId), nullptr);
    // 0.1 s in slices of 0.04, 0.04 and 0.02.
    oF.Frame(0.1f);
    ASSERT_EQ(oMoves.m_vfNewX.size(), 3u);
    EXPECT_FLOAT_EQ(pEntity->m_v3Position.m_fX, 1.1f);
    EXPECT_FLOAT_EQ(pEntity->m_v3Position.m_fZ, 0.2f);
    EXPECT_EQ(pEntity->m_v3Velocity.m_fZ, 2.0f);
    // Time scale 0: recombined, not moved.
    pEntity->m_fTimeScale = 0.0f;
    oF.Frame(0.02f);
    EXPECT_EQ(oMoves.m_vfNewX.size(), 3u);
    pEntity->m_fTimeScale = 1.0f;
    // Modifiers that cancel out keep the entity in the step without moving.
    oCEntityVec3Modifier oBack(oCVec3(-1, 0, -2));
    pEntity->GetVelocityModifiers().AddPermanentModifier(&oBack);
    oF.Frame(0.02f);
    EXPECT_EQ(oMoves.m_vfNewX.size(), 3u);
    EXPECT_TRUE(pEntity->IsInVelocityStep());
    // The last modifier gone, the step goes too.
    for (oCEntityVec3Modifier* p : {&oForward, &oSide, &oBack})
        pEntity->GetVelocityModifiers().RemovePermanentModifier(p);
    EXPECT_FALSE(pEntity->IsInVelocityStep());
    EXPECT_EQ(rStep.FindStep(500, oCEntity::ClassId), nullptr);
    // A temporary velocity of 0.05 s moves in three 0.02 s frames, then stops.
    oMoves.m_vfNewX.clear();
    pEntity->GetVelocityModifiers().AddTemporaryModifier(&oForward, 0.05f);
    for (int i = 0; i < 4; ++i)
        oF.Frame(0.02f);
    EXPECT_EQ(oMoves.m_vfNewX.size(), 3u);
    EXPECT_FALSE(pEntity->IsInVelocityStep());
    // A delta too small to change the position reports nothing.
    oMoves.m_vfNewX.clear();
    pEntity->m_v3Position.Set(1e8f, 0, 0);
    EXPECT_TRUE(pEntity->Translate(oCVec3(1e-3f, 0, 0)));
    EXPECT_TRUE(oMoves.m_vfNewX.empty());
}

TEST(oCEntityMotion, ADespawnRequestedInsideAPhaseIsCarriedOutOnceAfterTheLastPhase)
{
    oSSceneFixture oF;
    oCEntity* pEntity = oF.Spawn(oCVec3());
    oCEntityVec3Modifier oForward(oCVec3(1, 0, 0));
    pEntity->GetVelocityModifiers().AddTemporaryModifier(&oForward, 5.0f);
    // The entity asks twice from its own move, inside the step phase.
    pEntity->AddMovedListener({pEntity, [](void* a_p, const oCVec3&, const oCVec3&) {
                                   static_cast<oCEntity*>(a_p)->RequestDespawn();
                                   static_cast<oCEntity*>(a_p)->RequestDespawn();
                               }});
    oF.Frame(0.02f);
    EXPECT_EQ(oF.m_oContext.GetDefaultSpawner().GetCount(), 0u);
    EXPECT_EQ(oF.m_oContext.GetDeferredCalls().m_oList.m_uCount, 0u);
    EXPECT_EQ(oF.m_oContext.m_oStepScheduler.GetStepCount(), 0u);
    oF.Frame(0.02f);
}

namespace
{
// Three moved listeners (A, B, C); A acts once, on the first move.
struct oSMovedListenerActs
{
    enum class oEAct
    {
        RemoveNext,
        ReaddNext, // removes B and adds it again: a new entry with B's value
        AddNew,
        DestroyEntity,
    };
    struct oSCell
    {
        oSMovedListenerActs* m_pOwner;
        char m_cName;
    };
    oSSceneFixture m_oF;
    oCEntity* m_pEntity = m_oF.Spawn(oCVec3());
    oSCell m_aCells[4];
    std::string m_oHeard;
    oEAct m_eAct = oEAct::RemoveNext;
    bool m_bActed = false;

    explicit oSMovedListenerActs(oEAct a_eAct) : m_eAct(a_eAct)
    {
        for (int i = 0; i < 4; ++i)
            m_aCells[i] = oSCell{this, char('A' + i)};
        for (int i = 0; i < 3; ++i)
            m_pEntity->AddMovedListener(Listener(i));
    }
    oCEntity::oSMovedListener Listener(int a_i) { return {&m_aCells[a_i], &Moved}; }
    static void Moved(void* a_p, const oCVec3&, const oCVec3&)
    {
        oSCell& rCell = *static_cast<oSCell*>(a_p);
        oSMovedListenerActs& r = *rCell.m_pOwner;
        r.m_oHeard += rCell.m_cName;
        if (std::exchange(r.m_bActed, true))
            return;
        switch (r.m_eAct)
        {
        case oEAct::RemoveNext: r.m_pEntity->RemoveMovedListener(r.Listener(1)); break;
        case oEAct::ReaddNext:
            r.m_pEntity->RemoveMovedListener(r.Listener(1));
            r.m_pEntity->AddMovedListener(r.Listener(1));
            break;
        case oEAct::AddNew: r.m_pEntity->AddMovedListener(r.Listener(3)); break;
        case oEAct::DestroyEntity:
            r.m_pEntity->RemoveFromSpawner();
            r.m_pEntity = nullptr;
            break;
        }
    }
};
} // namespace

// Moved listeners that change the entity's listeners while told: a removed
// one is not told, one added (also one removed and added again) waits for
// the next move, a destroyed entity ends the telling.
TEST(oCEntityMotion, MovedListenersChangingTheListenersWhileTold)
{
    using oEAct = oSMovedListenerActs::oEAct;
    const struct
    {
        oEAct m_eAct;
        const char* m_pFirst;
        const char* m_pSecond;
    } aCases[] = {
        {oEAct::RemoveNext, "AC", "AC"},
        {oEAct::ReaddNext, "AC", "ACB"},
        {oEAct::AddNew, "ABC", "ABCD"},
        {oEAct::DestroyEntity, "A", ""},
    };
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(int(r.m_eAct));
        oSMovedListenerActs o(r.m_eAct);
        // The move answers whether the entity outlived its listeners.
        const bool bStays = o.m_pEntity->MoveTo(oCVec3(1, 0, 0));
        EXPECT_EQ(bStays, o.m_pEntity != nullptr);
        EXPECT_EQ(o.m_oHeard, r.m_pFirst);
        if (!o.m_pEntity)
            continue;
        o.m_oHeard.clear();
        EXPECT_TRUE(o.m_pEntity->MoveTo(oCVec3(2, 0, 0)));
        EXPECT_EQ(o.m_oHeard, r.m_pSecond);
    }
}
