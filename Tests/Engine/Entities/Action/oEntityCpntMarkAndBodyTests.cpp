/*
 * Checks the bodies that move an entity, and the stored form of a wider set of component kinds, at
 * three levels. The first test works on raw memory through the metaclass callbacks, with no entity
 * or scene. The second spawns one body and follows its impulses from the call through the force
 * list to their expiry in a frame. The last sends settings through text: build, save, load into a
 * template, spawn, run frames, despawn. Its navigation context has to join the scene before the
 * spawn and leave it after the despawn.
 */
#include "Engine/Entities/oEntityCpntComputeTestKit.h"

#include "Engine/Entities/Action/oCEntityCpntBasicDynamic.h"
#include "Engine/Entities/Action/oCEntityCpntBasicMove.h"
#include "Engine/Entities/oCEntityCpntDetourMarkArea.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace oEntityComputeKit;
using oEType = oCEntityValueUnion::oEType;

// The callbacks build into memory the caller owns, so each object made here is paired with an
// explicit destroy call. The byte arrays run no destructor of their own.
TEST(oCEntityCpntBasicBodies, MetaClassesBuildAndCopyThemInPlace)
{
    // Dynamic: default in place, zero; a copy takes vectors and listeners.
    {
        oIMetaClass* pClass = oCEntityCpntBasicDynamic::GetStaticMetaClass();
        auto* pMeta = static_cast<oCMetaClass*>(pClass);
        alignas(oCEntityCpntBasicDynamic) unsigned char aStorage[sizeof(oCEntityCpntBasicDynamic)];
        // Filling the storage with a nonzero pattern makes the zero checks below meaningful: a
        // member the constructor skipped would still hold 0xCD bytes instead of passing by luck.
        std::memset(aStorage, 0xCD, sizeof aStorage);
        // Null storage must give null back, not a crash or an allocation.
        EXPECT_EQ(pMeta->GetConstructCallback()(nullptr), nullptr);
        auto* pBody = static_cast<oCEntityCpntBasicDynamic*>(pMeta->GetConstructCallback()(aStorage));
        EXPECT_EQ(pBody->GetSettings(), nullptr);
        EXPECT_FALSE(pBody->m_oForces.HasModifiers());
        EXPECT_EQ(pBody->m_oGravity.m_v3Value, oCVec3());
        EXPECT_EQ(pBody->m_oVelocity.m_v3Value, oCVec3());
        EXPECT_FALSE(pBody->m_bGrounded);
        EXPECT_EQ(pBody->m_au32GroundState[1], 0u);
        EXPECT_EQ(pBody->m_oOutputs.m_oSpeed.Count(), 0u);
        pBody->m_oGravity.m_v3Value = oCVec3(0.0f, -10.0f, 0.0f);
        pBody->m_oForceRatio.m_oValue.SetFloat(0.5f);
        alignas(oCEntityCpntBasicDynamic) unsigned char aCopy[sizeof(oCEntityCpntBasicDynamic)];
        // The target is raw, unfilled memory, so this has to be a copy construction. An assignment
        // would treat the garbage in it as a live object.
        pMeta->GetCopyConstructCallback()(aCopy, pBody);
        auto* pCopy = reinterpret_cast<oCEntityCpntBasicDynamic*>(aCopy);
        EXPECT_EQ(pCopy->m_oGravity.m_v3Value, oCVec3(0.0f, -10.0f, 0.0f));
        EXPECT_EQ(pCopy->m_oForceRatio.GetFloat(), 0.5f);
        // The original is still alive here. Destroying both, copy first, also exercises that
        // neither releases something the other holds.
        pMeta->GetDestroyCallback()(pCopy);
        pMeta->GetDestroyCallback()(pBody);
    }
    // Move: the copy takes the velocity, the listener and the locator.
    {
        auto* pMeta = static_cast<oCMetaClass*>(oCEntityCpntBasicMove::GetStaticMetaClass());
        alignas(oCEntityCpntBasicMove) unsigned char aStorage[sizeof(oCEntityCpntBasicMove)];
        auto* pMove = static_cast<oCEntityCpntBasicMove*>(pMeta->GetConstructCallback()(aStorage));
        EXPECT_EQ(pMove->m_oVelocity.m_v3Value, oCVec3());
        EXPECT_EQ(pMove->m_au32SpeedState[0], 0u);
        EXPECT_FALSE(pMove->m_oLocator.IsBound());
        oCEntityCpntBasicMoveSettings oSettings;
        oCEntity3dLocatorSettings oLocator;
        oLocator.m_oLocalTransform.AddPosition(0.0f, 1.0f, 0.0f);
        // Bound without an entity, the locator has just its local transform to go by, so the world
        // position read from the copy below is the local offset (0, 1, 0). The locator settings
        // are declared before the copy is made and outlive both objects.
        pMove->m_oLocator.Bind(nullptr, &oLocator);
        pMove->m_oVelocity.m_v3Value = oCVec3(1.0f, 2.0f, 3.0f);
        pMove->m_oSpeed.m_oValue.SetFloat(4.0f);
        alignas(oCEntityCpntBasicMove) unsigned char aCopy[sizeof(oCEntityCpntBasicMove)];
        pMeta->GetCopyConstructCallback()(aCopy, pMove);
        auto* pCopy = reinterpret_cast<oCEntityCpntBasicMove*>(aCopy);
        EXPECT_EQ(pCopy->m_oVelocity.m_v3Value, oCVec3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(pCopy->m_oSpeed.GetFloat(), 4.0f);
        EXPECT_EQ(pCopy->m_oLocator.GetWorldPosition(), oCVec3(0.0f, 1.0f, 0.0f));
        pMeta->GetDestroyCallback()(pCopy);
        pMeta->GetDestroyCallback()(pMove);
    }
    // The factory hands over ownership, hence the unique_ptr.
    std::unique_ptr<oCEntityVec3Modifier> pZero(oNewEntityVec3Modifier());
    EXPECT_EQ(pZero->m_v3Value, oCVec3());
}

TEST(oCEntityCpntBasicDynamic, TimedImpulsesAreTemporaryForcesFreedWhenTheyExpire)
{
    oSComputeEntity o;
    o.Add<oCEntityCpntBasicDynamicSettings>("Body");
    o.Spawn();
    auto* pBody = o.Named<oCEntityCpntBasicDynamic>("Body");
    EXPECT_EQ(pBody->GetForces().GetName(), oCString("Force"));
    pBody->AddImpulse(oCVec3(1.0f, 0.0f, 0.0f), 0.0f);
    // A negative duration takes the same path as zero: both impulses go straight into the
    // velocity. Together they are (1, 2, 0), and the expected (0.01, 0.02, 0) means a default
    // weight of 100.
    pBody->AddImpulse(oCVec3(0.0f, 2.0f, 0.0f), -1.0f);
    // Without a duration the velocity takes it, divided by the weight.
    EXPECT_EQ(pBody->GetVelocity().m_v3Value, oCVec3(0.01f, 0.02f, 0.0f));
    // Neither call may leave a timed entry behind, otherwise the counts checked after the next two
    // impulses would be off.
    EXPECT_EQ(pBody->GetTimedImpulseCount(), 0u);
    pBody->AddImpulse(oCVec3(0.0f, 0.0f, 5.0f), 0.05f);
    pBody->AddImpulse(oCVec3(0.0f, 0.0f, 7.0f), 0.5f);
    EXPECT_EQ(pBody->GetForces().GetTemporaryCount(), 2);
    EXPECT_TRUE(pBody->GetForces().IsRegistered());
    // The computer adds up the modifiers it is run over: 5 and 7 along z give 12, so both impulses
    // act at the same time.
    oCEntityModifierVec3AddComputer oSum;
    pBody->GetForces().ComputeModifiers(oSum);
    EXPECT_EQ(oSum.m_v3Result, oCVec3(0.0f, 0.0f, 12.0f));
    // The countdown runs in the step phase; the short one goes first.
    o.Frame(0.1f);
    // One frame of 0.1 outlasts the 0.05 impulse and leaves about 0.4 of the 0.5 one. The force
    // list and the body's own count must drop together.
    EXPECT_EQ(pBody->GetForces().GetTemporaryCount(), 1);
    EXPECT_EQ(pBody->GetTimedImpulseCount(), 1u);
    // The body goes with one still held: it is freed with it (the leak
    // check holds the rest).
}

#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Engine/Entities/oCEntityCpntAttackPosComputer.h"
#include "Engine/Entities/Action/oCEntityCpntCharacterLocomotion.h"
#include "Engine/Entities/oCEntityCpntHitPoint.h"
#include "Engine/Entities/oCEntityCpntHittable.h"
#include "Engine/Entities/oCEntityCpntPadSteering.h"
#include "Engine/Entities/oCEntityCpntSmoothValue.h"
#include "Engine/Entities/oCEntityCpntStringFormatValue.h"
#include "Engine/Entities/oCEntityCpntTimer.h"

TEST(oEntityCpntComputingKinds, EachKindIsReadBackFromAStoredTemplateAndRunsActive)
{
    // Each kind appears once. The lookup by metaclass further down relies on that, as a repeated
    // kind would match more than one settings object.
    oIMetaClass* const apKinds[] = {
        oCEntityCpntStringFormatValueSettings::GetStaticMetaClass(),
        oCEntityCpntTimerSettings::GetStaticMetaClass(),
        oCEntityCpntSmoothValueSettings::GetStaticMetaClass(),
        oCEntityCpntCharacterLocomotionSettings::GetStaticMetaClass(),
        oCEntityCpntPadSteeringSettings::GetStaticMetaClass(),
        oCEntityCpntAttackPosComputerSettings::GetStaticMetaClass(),
        oCEntityCpntHittableSettings::GetStaticMetaClass(),
        oCEntityCpntHitPointSettings::GetStaticMetaClass(),
        oCEntityCpntDetourMarkAreaSettings::GetStaticMetaClass(),
        oCEntityCpntBasicDynamicSettings::GetStaticMetaClass(),
        oCEntityCpntBasicMoveSettings::GetStaticMetaClass(),
    };
    oCEntitySettings oStored;
    for (oIMetaClass* pKind : apKinds)
    {
        oIEntityCpntSettings* p = oStored.CreateCpntSettings(pKind);
        ASSERT_NE(p, nullptr);
        // Without this flag the components would spawn inactive and the activity checks at the end
        // would prove nothing.
        p->m_bActivatedOnStart = true;
    }
    oCMemoryTextStream oStream;
    oCTextSaver oSaver;
    // The header has to come first in the stream, and the && keeps that order and stops at the
    // first failure. The loader below mirrors it with the same "Object" name.
    ASSERT_TRUE(oSaver.WriteHeader(oStream) && oSaver.Process(&oStored, "Object"));

    oSComputeEntity o;
    oCDetourSceneContext oNavigation;
    // Added before the spawn so that the mark area finds a navigation world to register in.
    o.m_oScene.AddContext(&oNavigation);
    // A fresh stream holding a copy of the text is read from its start, whatever position the
    // writing left in the other one.
    oCMemoryTextStream oIn;
    oIn.Text = oStream.Text;
    oCTextLoader oLoader;
    ASSERT_TRUE(oLoader.ReadHeader(oIn) && oLoader.Process(&o.m_pGo->GetSettings(), "Object"));
    // Equal counts show that no kind was dropped or doubled while loading, before the loop below
    // matches them one by one.
    ASSERT_EQ(o.m_pGo->GetSettings().GetCpntSettings().Count(), std::size(apKinds));
    o.Spawn();
    ASSERT_EQ(o.m_pEntity->GetCpnts().Count(), std::size(apKinds));
    for (oIMetaClass* pKind : apKinds)
    {
        const oIEntityCpntSettings* pSettings = nullptr;
        // Metaclasses are compared by address, so a match means the very same class and not one
        // derived from it.
        for (const oIEntityCpntSettings* p : o.m_pGo->GetSettings().GetCpntSettings())
            if (p->GetMetaClass() == pKind)
                pSettings = p;
        ASSERT_NE(pSettings, nullptr);
        oIEntityCpnt* pCpnt = o.m_pEntity->FindCpntBySettings(pSettings);
        ASSERT_NE(pCpnt, nullptr);
        EXPECT_EQ(pCpnt->GetMetaClass(), pSettings->GetCpntMetaClass());
    }
    // Eight frames of 0.5 make 4 seconds, enough to pass the timer's 3.
    for (int i = 0; i < 8; ++i)
        o.Frame(0.5f);
    // The timer ends (duration 3, one tick); the others stay active.
    EXPECT_FALSE(o.m_pEntity->FindCpnt<oCEntityCpntTimer>()->IsActive());
    EXPECT_TRUE(o.m_pEntity->FindCpnt<oCEntityCpntCharacterLocomotion>()->IsActive());
    EXPECT_TRUE(o.m_pEntity->FindCpnt<oCEntityCpntDetourMarkArea>()->IsActive());
    // The mark stands in the navigation world while it is spawned.
    EXPECT_EQ(oNavigation.GetWorld().GetAreaMarks().Count(), 1u);
    // Despawning comes before the context is removed, so the mark can be seen to leave a
    // navigation world that still belongs to the scene.
    o.m_oContext.GetDefaultSpawner().DespawnAll();
    EXPECT_EQ(oNavigation.GetWorld().GetAreaMarks().Count(), 0u);
    // The context is declared after the scene's owner and is therefore destroyed first, so it has
    // to be taken out of the scene by hand.
    o.m_oScene.RemoveContext(&oNavigation);
}
