/*
 * Puts particle, trail and beam effects through one sequence: attach to a node, start, delete the
 * node while the effect runs, run more frames, then attach to a new node. A maker for each family
 * builds the setting and the effect and returns functions that hide the different attach calls, so
 * a single loop can drive them. The shared pointer filled by the maker is what keeps setting and
 * effect alive, and the functions may be called only until it is reset. The second test checks the
 * node reference by itself.
 */
#include "Common/Files/oISerializable.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oCTGraphNodeRef.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Vfx/Beams/oC3dBeamEffect.h"
#include "Engine/Vfx/Beams/oC3dBeamEffectSetting.h"
#include "Engine/Vfx/Beams/oC3dBeamEmitter.h"
#include "Engine/Vfx/Particles/oC3dParticleEffect.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitterPoint.h"
#include "Engine/Vfx/Trails/oC3dTrailEffect.h"
#include "Engine/Vfx/Trails/oC3dTrailEffectSetting.h"
#include "Engine/Vfx/Trails/oI3dTrailEmitter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Every effect family hangs on a node it does not own and learns its end the
// same way (oCTGraphNodeRef): the node deleted while the effect runs, the
// frames that follow touch nothing of it and the effect ends up detached.
namespace
{
// The cast holds because the object is created from T's own metaclass. The caller owns the result
// until it goes to a settings list or to oDestroySerializable.
template <class T> T* NewRecord()
{
    return static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
}

// Lets a shared_ptr release a record by the counterpart of oCreateSerializable instead of a plain
// delete.
struct oSDestroyRecord
{
    void operator()(oISerializable* a_p) const { oDestroySerializable(a_p); }
};

// One family under test: its effect, made, attached and started on the node.
struct oSEffectUnderTest
{
    // The makers put a raw effect pointer into these functions, so holding them does not keep the
    // effect alive.
    std::function<oI3dGraphNode*()> m_fnGetNode;
    std::function<bool()> m_fnIsScheduled;
    std::function<void(oI3dGraphNode*)> m_fnAttach;
    std::function<void()> m_fnStart;
};

struct oSNodeEndCase
{
    const char* m_szName;
    // Builds the effect (kept alive by what the functions capture).
    std::function<oSEffectUnderTest(std::shared_ptr<void>&, oCTResourcePtr<oCMaterial>&)> m_fnMake;
};

oSEffectUnderTest MakeParticle(std::shared_ptr<void>& a_rHold, oS3dParticleEffectSimulationSpace a_eSpace)
{
    auto pSetting = std::shared_ptr<oC3dParticleEffectSetting>(NewRecord<oC3dParticleEffectSetting>(), oSDestroyRecord());
    auto* pEmitter = NewRecord<oC3dParticleEmitterPointSettings>();
    // Four particles that live 5 s outlast the few 0.1 s frames of the test. The effect therefore
    // leaves its step because of the node, not because it ran out of particles.
    pEmitter->m_uBurst = 4;
    pEmitter->m_oLifeTime.Set(5.0f, 5.0f);
    pSetting->m_oEmitters.AddSettings(pEmitter);
    pSetting->m_eSimulationSpace = a_eSpace;
    auto pEffect = std::make_shared<oC3dParticleEffect>();
    pEffect->ApplySettings(pSetting.get());
    // The effect goes before its setting.
    a_rHold = std::shared_ptr<void>(nullptr, [pSetting, pEffect](void*) mutable {
        pEffect.reset();
        pSetting.reset();
    });
    oC3dParticleEffect* p = pEffect.get();
    return {[p] { return p->GetNode(); }, [p] { return p->IsScheduled(); }, [p](oI3dGraphNode* a_pNode) { p->Attach(a_pNode); },
            [p] { p->Start(oSTime()); }};
}

oSEffectUnderTest MakeTrail(std::shared_ptr<void>& a_rHold, oCTResourcePtr<oCMaterial>& a_rMaterial,
                            oS3dTrailEffectSimulationSpace a_eSpace)
{
    auto pSetting = std::shared_ptr<oC3dTrailEffectSetting>(NewRecord<oC3dTrailEffectSetting>(), oSDestroyRecord());
    auto* pEmitter = NewRecord<oC3dTrailEmitterPointSettings>();
    pEmitter->m_fLife = 1.0f;
    pSetting->m_oEmitters.AddSettings(pEmitter);
    pSetting->m_eSimulationSpace = a_eSpace;
    // The setting takes hold of the caller's material, which stays alive in the test for the whole
    // run.
    pSetting->m_oMaterial.HoldResource(a_rMaterial.Get());
    auto pEffect = std::make_shared<oC3dTrailEffect>();
    pEffect->ApplySettings(pSetting.get());
    a_rHold = std::shared_ptr<void>(nullptr, [pSetting, pEffect](void*) mutable {
        pEffect.reset();
        pSetting.reset();
    });
    oC3dTrailEffect* p = pEffect.get();
    return {[p] { return p->GetNode(); }, [p] { return p->IsScheduled(); },
            [p](oI3dGraphNode* a_pNode) { p->AttachToNode(a_pNode); }, [p] { p->Start(oSTime()); }};
}

oSEffectUnderTest MakeBeam(std::shared_ptr<void>& a_rHold)
{
    auto pSetting = std::shared_ptr<oC3dBeamEffectSetting>(NewRecord<oC3dBeamEffectSetting>(), oSDestroyRecord());
    // The emitter keeps its default values; the setting itself gets only a target.
    pSetting->m_oEmitters.AddSettings(NewRecord<oC3dBeamEmitterSettings>());
    pSetting->m_v3TargetPosition = oCVec3(0, 5, 0);
    auto pEffect = std::make_shared<oC3dBeamEffect>();
    pEffect->ApplySettings(pSetting.get());
    a_rHold = std::shared_ptr<void>(nullptr, [pSetting, pEffect](void*) mutable {
        pEffect.reset();
        pSetting.reset();
    });
    oC3dBeamEffect* p = pEffect.get();
    return {[p] { return p->GetNode(); }, [p] { return p->IsScheduled(); },
            [p](oI3dGraphNode* a_pNode) { p->AttachToNode(a_pNode); }, [p] { p->Start(oSTime()); }};
}

// Particles and trails appear once for each simulation space, since the space decides where an
// effect's objects hang: a particle holder in world space hangs on the graph's root, not on the
// node that is deleted.
const oSNodeEndCase g_aNodeEndCases[] = {
    {"ParticlesInWorldSpace",
     [](std::shared_ptr<void>& a_rHold, oCTResourcePtr<oCMaterial>&) {
         return MakeParticle(a_rHold, oS3dParticleEffectSimulationSpace::World);
     }},
    {"ParticlesInLocalSpace",
     [](std::shared_ptr<void>& a_rHold, oCTResourcePtr<oCMaterial>&) {
         return MakeParticle(a_rHold, oS3dParticleEffectSimulationSpace::Local);
     }},
    {"TrailsInWorldSpace",
     [](std::shared_ptr<void>& a_rHold, oCTResourcePtr<oCMaterial>& a_rMaterial) {
         return MakeTrail(a_rHold, a_rMaterial, oS3dTrailEffectSimulationSpace::World);
     }},
    {"TrailsInLocalSpace",
     [](std::shared_ptr<void>& a_rHold, oCTResourcePtr<oCMaterial>& a_rMaterial) {
         return MakeTrail(a_rHold, a_rMaterial, oS3dTrailEffectSimulationSpace::Local);
     }},
    {"Beams", [](std::shared_ptr<void>& a_rHold, oCTResourcePtr<oCMaterial>&) { return MakeBeam(a_rHold); }},
};
} // namespace

TEST(EffectNodeEnd, ANodeDeletedWhileEachFamilyRunsIsNeverTouchedAgain)
{
    for (const oSNodeEndCase& rCase : g_aNodeEndCases)
    {
        SCOPED_TRACE(rCase.m_szName);
        oSScheduler oHost;
        oCSceneGraph oGraph;
        oGraph.SetStepHost(&oHost);
        oCTResourcePtr<oCMaterial> pMaterial = oNewDynamicResource(oCMaterial::GetLibrary(), 0);
        // Declared after the host and the graph, so the effect goes before them even when an
        // ASSERT leaves the test early.
        std::shared_ptr<void> pHold;
        const oSEffectUnderTest oEffect = rCase.m_fnMake(pHold, pMaterial);
        auto* pNode = new oCBasic3dGraphNode();
        ASSERT_TRUE(oGraph.AddNode(pNode));
        pNode->SetTranslation(oCVec3(1, 2, 3));
        oEffect.m_fnAttach(pNode);
        oEffect.m_fnStart();
        oSTime oTime;
        oTime.m_fDelta = 0.1f;
        EXPECT_TRUE(oHost.Run(oTime));
        // Makes sure that the effect is attached and running, as otherwise the checks after the
        // deletion would pass without proving anything.
        ASSERT_EQ(oEffect.m_fnGetNode(), pNode);
        ASSERT_TRUE(oEffect.m_fnIsScheduled());

        // Deleted while it is still in the graph and the effect is scheduled.
        delete pNode;
        EXPECT_EQ(oEffect.m_fnGetNode(), nullptr) << "the effect is told at once";
        // Frames after the deletion would reach the dead node if the effect still held it; the
        // first of them gives the effect the chance to leave its step.
        for (int i = 0; i < 3; ++i)
        {
            oTime.m_fTotal += oTime.m_fDelta;
            EXPECT_TRUE(oHost.Run(oTime));
        }
        EXPECT_FALSE(oEffect.m_fnIsScheduled()) << "a frame lets the effect go of its node";

        // It hangs on a new node as on the first.
        auto* pOther = new oCBasic3dGraphNode();
        ASSERT_TRUE(oGraph.AddNode(pOther));
        oEffect.m_fnAttach(pOther);
        oEffect.m_fnStart();
        EXPECT_TRUE(oHost.Run(oTime));
        EXPECT_EQ(oEffect.m_fnGetNode(), pOther);
        // Ends the effect while its new node, the graph and the host still exist. The functions in
        // oEffect must not be called after this.
        pHold.reset();
    }
}

TEST(EffectNodeEnd, AReferenceKnowsItsNodeWentAndCopiesKnowItToo)
{
    auto* pNode = new oCBasic3dGraphNode();
    oCGraphNodeRef oRef(pNode);
    oCGraphNodeRef oEmpty;
    EXPECT_EQ(oRef.Get(), pNode);
    EXPECT_FALSE(oRef.IsGone());
    // A reference that had no node is not gone: the flag tells a deleted node from an absent one,
    // though Get answers null in both cases.
    EXPECT_FALSE(oEmpty.IsGone());
    // A child deleted with its parent goes dead before its parent's own
    // objects and children are torn down.
    auto* pChild = new oCBasic3dGraphNode();
    ASSERT_TRUE(pNode->AddChild(pChild));
    oCGraphNodeRef oChild(pChild);
    delete pNode;
    EXPECT_EQ(oRef.Get(), nullptr);
    EXPECT_TRUE(oRef.IsGone());
    EXPECT_TRUE(oChild.IsGone());
    // Copied after the deletion, so the copy has to take over the gone state, not just the null
    // pointer.
    const oCGraphNodeRef oCopy(oRef);
    EXPECT_TRUE(oCopy.IsGone());
    // Resetting makes it an ordinary empty reference again.
    oRef.Reset();
    EXPECT_FALSE(oRef.IsGone());
}
