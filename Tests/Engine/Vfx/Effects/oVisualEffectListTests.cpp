#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Vfx/Beams/oC3dBeamEffectors.h"
#include "Engine/Vfx/Beams/oC3dBeamEmitter.h"
#include "Engine/Vfx/Beams/oC3dBeamRenderers.h"
#include "Engine/Vfx/Effects/oCVisualEffectKinds.h"
#include "Engine/Vfx/Effects/oCVisualEffectSettings.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorDamping.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitterPoint.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace oVisualEffectListTest
{
// What the test runtimes were asked, in order, by name ("A start").
std::vector<std::string> g_vsLog;
int g_iMade = 0;

class oCLoggedEffect;

// A setting whose runtime logs; the box is its own record.
class oCLoggedSetting : public oIVisualEffectSetting
{
    oMETA_CLASS_DECLARE(oCLoggedSetting);

public:
    oMETA_CLASS_VIRTUALS()
    oIMetaClass* GetRuntimeMetaClass() const override;
    oIVisualEffect* CreateRuntime() override { return nullptr; }
    void ComputeBounds(const oCMatrix4& a_rm4Transform, oSVfxBounds& a_rBounds) const override
    {
        if (!m_bHasBox)
            return;
        a_rBounds.m_m4Transform = m_m4Own;
        a_rBounds.m_v3Min = m_v3Min;
        a_rBounds.m_v3Max = m_v3Max;
        m_vSeen.push_back(a_rm4Transform);
    }
    bool m_bHasBox = false;
    oCMatrix4 m_m4Own;
    oCVec3 m_v3Min, m_v3Max;
    mutable std::vector<oCMatrix4> m_vSeen;
    // Called from the runtime's Start, once per start.
    std::function<void(oCLoggedEffect&)> m_fnOnStart;
    bool m_bAlive = false;
    bool m_bTraverseAnswer = true;
};

// Another kind, for lists whose kinds change.
class oCOtherSetting : public oCLoggedSetting
{
    oMETA_CLASS_DECLARE(oCOtherSetting);

public:
    oMETA_CLASS_VIRTUALS()
    oIMetaClass* GetRuntimeMetaClass() const override;
};

class oCLoggedEffect : public oIVisualEffect
{
    oMETA_CLASS_DECLARE(oCLoggedEffect);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    oCLoggedEffect() { ++g_iMade; }
    ~oCLoggedEffect() override { Log("gone"); }
    // Taken when settings are applied: a test may delete settings a runtime
    // still points at (their list then rebuilds the pool).
    std::string Name() const { return m_sName.empty() ? "?" : m_sName; }
    void Log(const std::string& a_s) const { g_vsLog.push_back(Name() + " " + a_s); }
    void AttachToNode(oI3dGraphNode* a_pNode) override
    {
        m_oNode.Set(a_pNode);
        Log("attach");
    }
    void DetachFromNode() override
    {
        m_oNode.Reset();
        Log("detach");
    }
    void Start(const oSTime&) override
    {
        Log("start");
        if (Setting().m_fnOnStart)
            Setting().m_fnOnStart(*this);
    }
    void Stop(bool a_bImmediate) override { Log(a_bImmediate ? "kill" : "stop"); }
    void SetScene(oCGameScene* a_pScene) override
    {
        m_pScene = a_pScene;
        Log("scene");
    }
    bool Traverse(oIRsRuntimeTraverser& a_rTraverser) override
    {
        Log("traverse");
        return oIVisualEffect::Traverse(a_rTraverser) && Setting().m_bTraverseAnswer;
    }
    bool IsAlive() const override { return m_pSettings && Setting().m_bAlive; }
    oCLoggedSetting& Setting() const { return *static_cast<oCLoggedSetting*>(m_pSettings); }
    oCGameScene* m_pScene = nullptr;
    std::string m_sName;

protected:
    void OnSettingsSet() override
    {
        m_sName = static_cast<oIVisualEffectSetting*>(m_pSettings)->m_sName.c_str();
        Log("apply");
    }
    void OnSettingsCleared() override { Log("clear"); }
};

class oCOtherEffect : public oCLoggedEffect
{
    oMETA_CLASS_DECLARE(oCOtherEffect);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
};

oIMetaClass* oCLoggedSetting::GetRuntimeMetaClass() const { return oCLoggedEffect::GetStaticMetaClass(); }
oIMetaClass* oCOtherSetting::GetRuntimeMetaClass() const { return oCOtherEffect::GetStaticMetaClass(); }
} // namespace oVisualEffectListTest

oMETA_CLASS_DEFINE_CONCRETE(oVisualEffectListTest::oCLoggedSetting, 0x7E5B3101, oIVisualEffectSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oVisualEffectListTest::oCOtherSetting, 0x7E5B3102, oVisualEffectListTest::oCLoggedSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oVisualEffectListTest::oCLoggedEffect, 0x7E5B3103, oIVisualEffect, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oVisualEffectListTest::oCOtherEffect, 0x7E5B3104, oVisualEffectListTest::oCLoggedEffect,
                            oEMetaRoute::Virtual)

using namespace oVisualEffectListTest;

namespace oVisualEffectListTest
{
template<class T>
T* Named(const char* a_pszName = "")
{
    T* p = static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
    p->m_sName = a_pszName;
    return p;
}

// Logged settings "A", "B" and "C" added to the list; answers "A".
oCLoggedSetting* AddLoggedABC(oCVisualEffectSettings& a_rList)
{
    auto* pFirst = Named<oCLoggedSetting>("A");
    a_rList.AddSettings(pFirst);
    a_rList.AddSettings(Named<oCLoggedSetting>("B"));
    a_rList.AddSettings(Named<oCLoggedSetting>("C"));
    return pFirst;
}

class VisualEffectList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_vsLog.clear();
        g_iMade = 0;
    }
    void TearDown() override { g_vsLog.clear(); }
};

std::vector<oIRsRuntime*> Runtimes(const oCVisualEffectRtPool& a_rPool)
{
    return std::vector<oIRsRuntime*>(a_rPool.GetRuntimes().begin(), a_rPool.GetRuntimes().end());
}
} // namespace

// Applying a list to a pool: the same kinds in the same order keep every
// runtime (re-applied, nothing made); a kind changed anywhere rebuilds the
// whole pool in list order, the old runtimes detached, cleared and gone
// first; each new runtime is attached and given the scene as it comes.
TEST_F(VisualEffectList, ApplyingTwiceKeepsTheRuntimesAndAChangedKindRebuildsThemAll)
{
    oCBasic3dGraphNode oNode;
    oCGameScene oScene;
    oCVisualEffectSettings oList;
    oList.AddSettings(Named<oCLoggedSetting>("A"));
    oList.AddSettings(Named<oCLoggedSetting>("B"));
    oCVisualEffectRtPool oPool;
    oPool.AttachToNode(&oNode);
    oPool.SetScene(&oScene);

    EXPECT_TRUE(oList.UpdateRuntimePool(oPool));
    EXPECT_EQ(g_vsLog, (std::vector<std::string>{"A apply", "A attach", "A scene", "B apply", "B attach", "B scene"}));
    const std::vector<oIRsRuntime*> vFirst = Runtimes(oPool);
    ASSERT_EQ(vFirst.size(), 2u);

    g_vsLog.clear();
    EXPECT_TRUE(oList.UpdateRuntimePool(oPool));
    EXPECT_EQ(Runtimes(oPool), vFirst);
    EXPECT_EQ(g_iMade, 2);
    EXPECT_TRUE(g_vsLog.empty()) << "the same settings again change nothing";

    // The second setting becomes another kind.
    oList.RemoveSettings(oList.GetSettings(1));
    oList.AddSettings(Named<oCOtherSetting>("C"));
    g_vsLog.clear();
    EXPECT_TRUE(oList.UpdateRuntimePool(oPool));
    EXPECT_EQ(g_iMade, 4);
    EXPECT_EQ(g_vsLog, (std::vector<std::string>{"A detach", "A clear", "A gone", "B detach", "B clear", "B gone",
                                                 "A apply", "A attach", "A scene", "C apply", "C attach", "C scene"}));
    ASSERT_EQ(oPool.GetCount(), 2u);
    EXPECT_EQ(oPool.Get(0)->GetMetaClass(), oCLoggedEffect::GetStaticMetaClass());
    EXPECT_EQ(oPool.Get(1)->GetMetaClass(), oCOtherEffect::GetStaticMetaClass());
    EXPECT_EQ(oPool.Get(1)->GetNode(), &oNode);
    EXPECT_EQ(static_cast<oCLoggedEffect*>(oPool.Get(1))->m_pScene, &oScene);

    g_vsLog.clear();
    oPool.Stop(true);
    oPool.DetachFromNode();
    oPool.Clear();
    EXPECT_EQ(g_vsLog, (std::vector<std::string>{"A kill", "C kill", "A detach", "C detach", "A clear", "A gone",
                                                 "C clear", "C gone"}));
    EXPECT_EQ(oPool.GetNode(), nullptr);
}

// The pool's questions over its runtimes: an empty pool traverses to true
// and is not alive; a traversal ends at the first runtime that answers
// false; one live runtime makes the pool alive.
TEST_F(VisualEffectList, TraverseStopsAtTheFirstFalseAndOneLiveRuntimeKeepsThePoolAlive)
{
    struct oSCase
    {
        std::vector<bool> m_vbAnswers;
        std::vector<bool> m_vbAlive;
        bool m_bTraversed;
        std::size_t m_uVisited;
        bool m_bAlive;
    };
    const oSCase aCases[] = {
        {{}, {}, true, 0, false},
        {{true, true}, {false, false}, true, 2, false},
        {{true, false, true}, {false, false, true}, false, 2, true},
        {{false, true}, {true, false}, false, 1, true},
    };
    for (const oSCase& r : aCases)
    {
        g_vsLog.clear();
        oCVisualEffectSettings oList;
        for (std::size_t i = 0; i < r.m_vbAnswers.size(); ++i)
        {
            auto* p = Named<oCLoggedSetting>(std::to_string(i).c_str());
            p->m_bTraverseAnswer = r.m_vbAnswers[i];
            p->m_bAlive = r.m_vbAlive[i];
            oList.AddSettings(p);
        }
        oCVisualEffectRtPool oPool;
        EXPECT_TRUE(oList.UpdateRuntimePool(oPool));
        oIRsRuntimeTraverser oTraverser;
        g_vsLog.clear();
        EXPECT_EQ(oPool.Traverse(oTraverser), r.m_bTraversed);
        EXPECT_EQ(g_vsLog.size(), r.m_uVisited);
        EXPECT_EQ(oPool.IsAlive(), r.m_bAlive);
    }
}

// A runtime's start may take another runtime out, add one, or destroy the
// pool: the walk passes over the one taken out, leaves the new one for the
// next walk and ends at once with the pool.
TEST_F(VisualEffectList, HandlersMayRemoveAddAndDestroyWhileThePoolWalks)
{
    oCVisualEffectSettings oList;
    oCLoggedSetting* pFirst = AddLoggedABC(oList);
    auto* pAdded = Named<oCLoggedSetting>("D");
    auto pPool = std::make_unique<oCVisualEffectRtPool>();
    EXPECT_TRUE(oList.UpdateRuntimePool(*pPool));

    pFirst->m_fnOnStart = [&](oCLoggedEffect&) {
        pPool->DestroyRuntime(pPool->Get(1));
        oIRsRuntime* pNew = oCreateRsRuntime(pAdded->GetRuntimeMetaClass());
        pNew->ApplySettings(pAdded);
        pPool->AddRuntime(pNew);
    };
    g_vsLog.clear();
    pPool->Start(oSTime());
    EXPECT_EQ(g_vsLog, (std::vector<std::string>{"A start", "B clear", "B gone", "D apply", "C start"}));

    pFirst->m_fnOnStart = [&](oCLoggedEffect&) { pPool.reset(); };
    g_vsLog.clear();
    pPool->Start(oSTime());
    EXPECT_EQ(pPool, nullptr);
    EXPECT_EQ(g_vsLog, (std::vector<std::string>{"A start", "A clear", "A gone", "C clear", "C gone", "D clear",
                                                 "D gone"}));
    oDestroySerializable(pAdded);
}

// A pool that can give a runtime back and take the same object again, as
// the allocator does when a runtime made during a walk gets the address of
// one destroyed in it.
class oCReusingPool : public oCVisualEffectRtPool
{
public:
    void TakeOutAndAddAgain(oIRsRuntime* a_pRuntime)
    {
        ASSERT_TRUE(m_vpRuntimes.Remove(a_pRuntime));
        OnRuntimeRemoved(a_pRuntime);
        AddRuntime(a_pRuntime);
    }
};

// The walk knows the runtimes by their addition, not their address: one
// added at the address of one taken out waits for the next walk.
TEST_F(VisualEffectList, ARuntimeAddedAtTheAddressOfOneTakenOutDuringAWalkWaitsForTheNextWalk)
{
    oCVisualEffectSettings oList;
    oCLoggedSetting* pFirst = AddLoggedABC(oList);
    oCReusingPool oPool;
    EXPECT_TRUE(oList.UpdateRuntimePool(oPool));
    oIRsRuntime* pSecond = oPool.Get(1);
    pFirst->m_fnOnStart = [&](oCLoggedEffect&) { oPool.TakeOutAndAddAgain(pSecond); };
    g_vsLog.clear();
    oPool.Start(oSTime());
    EXPECT_EQ(g_vsLog, (std::vector<std::string>{"A start", "C start"}));

    pFirst->m_fnOnStart = nullptr;
    g_vsLog.clear();
    oPool.Start(oSTime());
    EXPECT_EQ(g_vsLog, (std::vector<std::string>{"A start", "C start", "B start"}));
}

// Bounds: no setting gives the empty box under the identity; one setting
// gives its own record, transform included; several are each carried
// through the transform they left and merged, under the identity. A merged
// box still all zero is replaced by the next one.
TEST_F(VisualEffectList, BoundsOfNoneOneAndSeveralSettings)
{
    oCMatrix4 m4At;
    m4At.SetTranslation(oCVec3(10.0f, 0.0f, 0.0f));
    oCMatrix4 m4Shift;
    m4Shift.SetTranslation(oCVec3(0.0f, 5.0f, 0.0f));

    oCVisualEffectSettings oList;
    oSVfxBounds oEmpty;
    oList.ComputeBounds(m4At, oEmpty);
    EXPECT_EQ(oEmpty.m_v3Min.m_fX, FLT_MAX);
    EXPECT_EQ(oEmpty.m_v3Max.m_fZ, -FLT_MAX);
    EXPECT_EQ(oEmpty.m_m4Transform, oCMatrix4());

    auto* pOne = Named<oCLoggedSetting>("A");
    pOne->m_bHasBox = true;
    pOne->m_m4Own = m4Shift;
    pOne->m_v3Min = oCVec3(-1.0f, -1.0f, -1.0f);
    pOne->m_v3Max = oCVec3(1.0f, 1.0f, 1.0f);
    oList.AddSettings(pOne);
    oSVfxBounds oOne;
    oList.ComputeBounds(m4At, oOne);
    EXPECT_EQ(oOne.m_m4Transform, m4Shift) << "one setting: its record as it is";
    EXPECT_TRUE(oOne.m_v3Min.Equals(oCVec3(-1.0f, -1.0f, -1.0f)));
    ASSERT_EQ(pOne->m_vSeen.size(), 1u);
    EXPECT_EQ(pOne->m_vSeen[0], m4At);

    // A zero box first, then the shifted unit box and a box far out.
    oCVisualEffectSettings oThree;
    auto* pZero = Named<oCLoggedSetting>("Z");
    pZero->m_bHasBox = true;
    oThree.AddSettings(pZero);
    auto* pShifted = Named<oCLoggedSetting>("S");
    pShifted->m_bHasBox = true;
    pShifted->m_m4Own = m4Shift;
    pShifted->m_v3Min = oCVec3(-1.0f, -1.0f, -1.0f);
    pShifted->m_v3Max = oCVec3(1.0f, 1.0f, 1.0f);
    oThree.AddSettings(pShifted);
    auto* pFar = Named<oCLoggedSetting>("F");
    pFar->m_bHasBox = true;
    pFar->m_v3Min = oCVec3(2.0f, 0.0f, 0.0f);
    pFar->m_v3Max = oCVec3(3.0f, 0.5f, 0.5f);
    oThree.AddSettings(pFar);
    oSVfxBounds oMerged;
    oThree.ComputeBounds(m4At, oMerged);
    EXPECT_EQ(oMerged.m_m4Transform, oCMatrix4());
    EXPECT_TRUE(oMerged.m_v3Min.Equals(oCVec3(-1.0f, 0.0f, -1.0f))) << "the zero box is replaced, not merged";
    EXPECT_TRUE(oMerged.m_v3Max.Equals(oCVec3(3.0f, 6.0f, 1.0f)));
}

// A list round-trips through both loaders with its kinds, their names and
// their effect settings; a visual-effect setting of the first version has
// no name.
TEST_F(VisualEffectList, AListOfEveryKindRoundTripsThroughBothLoaders)
{
    oCVisualEffectSettings oList;
    auto* pParticle = Named<oCVisualEffectParticleSetting>("Torch");
    pParticle->m_oEffectSetting.m_oEmitters.AddSettings(
        static_cast<oIRsSettings*>(oCreateSerializable(oC3dParticleEmitterPointSettings::GetStaticMetaClass())));
    oList.AddSettings(pParticle);
    oList.AddSettings(Named<oCVisualEffectTrailSetting>("Sparks"));
    oList.AddSettings(Named<oCVisualEffectBeamSetting>("Beam"));
    for (bool bBinary : {true, false})
    {
        oCVisualEffectSettings oRead;
        if (bBinary)
        {
            oCTVector<uint8_t> vBytes;
            ASSERT_TRUE(SaveToBinaryBuffer(&oList, vBytes));
            ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
        }
        else
        {
            oCString sText;
            ASSERT_TRUE(SaveToText(&oList, sText));
            ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.c_str();
        }
        ASSERT_EQ(oRead.GetCount(), 3u);
        EXPECT_EQ(oRead.Get(0)->GetMetaClass(), oCVisualEffectParticleSetting::GetStaticMetaClass());
        EXPECT_EQ(oRead.Get(1)->GetMetaClass(), oCVisualEffectTrailSetting::GetStaticMetaClass());
        EXPECT_EQ(oRead.Get(2)->GetMetaClass(), oCVisualEffectBeamSetting::GetStaticMetaClass());
        EXPECT_EQ(oRead.FindByName("Sparks"), 1);
        EXPECT_EQ(oRead.FindByName("Spark"), -1);
        EXPECT_EQ(static_cast<oCVisualEffectParticleSetting*>(oRead.Get(0))->m_oEffectSetting.m_oEmitters.GetCount(), 1u);
    }
}

namespace oVisualEffectListTest
{
class VisualEffectKinds : public VisualEffectList
{
protected:
    void SetUp() override
    {
        VisualEffectList::SetUp();
        m_oGraph.SetStepHost(&m_oHost);
        m_pNode = new oCBasic3dGraphNode();
        ASSERT_TRUE(m_oGraph.AddNode(m_pNode));
    }
    oSScheduler m_oHost;
    oCSceneGraph m_oGraph;
    oCBasic3dGraphNode* m_pNode = nullptr;
};

// Counts the runtimes it visits by class.
class oCCountingTraverser : public oIRsRuntimeTraverser
{
public:
    bool Visit(oIRsRuntime* a_pRuntime) override
    {
        m_vpClasses.push_back(a_pRuntime->GetMetaClass());
        return true;
    }
    std::vector<oIMetaClass*> m_vpClasses;
};
} // namespace

// Pausing a particle effect never started and resuming it leaves it not
// emitting; pausing a started one ends its emission, resuming sets it
// emitting and schedules it again. The effect is alive while scheduled.
TEST_F(VisualEffectKinds, PausingAParticleEffectKeepsTheEmissionItHad)
{
    for (bool bStarted : {false, true})
    {
        oCVisualEffectSettings oList;
        auto* pSetting = Named<oCVisualEffectParticleSetting>("P");
        auto* pEmitter = static_cast<oC3dParticleEmitterPointSettings*>(
            oCreateSerializable(oC3dParticleEmitterPointSettings::GetStaticMetaClass()));
        pEmitter->m_fEmissionRate = 10.0f;
        pSetting->m_oEffectSetting.m_oEmitters.AddSettings(pEmitter);
        oList.AddSettings(pSetting);
        oCVisualEffectRtPool oPool;
        oPool.AttachToNode(m_pNode);
        EXPECT_TRUE(oList.UpdateRuntimePool(oPool));
        auto* pEffect = static_cast<oCVisualEffectParticle*>(oPool.Get(0));
        ASSERT_NE(pEffect, nullptr);
        if (bStarted)
            oPool.Start(oSTime());
        EXPECT_EQ(pEffect->GetEffect().IsEmitting(), bStarted);
        EXPECT_EQ(oPool.IsAlive(), bStarted);

        oPool.SetPaused(true);
        EXPECT_FALSE(pEffect->GetEffect().IsEmitting());
        EXPECT_TRUE(pEffect->IsPaused());
        oPool.SetPaused(false);
        EXPECT_FALSE(pEffect->IsPaused());
        EXPECT_EQ(pEffect->GetEffect().IsEmitting(), bStarted) << (bStarted ? "started" : "never started");
        EXPECT_EQ(pEffect->GetEffect().IsScheduled(), bStarted);

        oPool.Stop(true);
        oPool.DetachFromNode();
        oPool.Clear();
    }
}

// A beam's traversal visits itself, its effectors and its emitters, never
// its renderers; a particle's visits its renderers too.
TEST_F(VisualEffectKinds, TraversalReachesTheWrappedRuntimesAndABeamsNeverItsRenderers)
{
    oCVisualEffectSettings oList;
    auto* pBeam = Named<oCVisualEffectBeamSetting>("B");
    pBeam->m_oEffectSetting.m_oEmitters.AddSettings(
        static_cast<oIRsSettings*>(oCreateSerializable(oC3dBeamEmitterSettings::GetStaticMetaClass())));
    pBeam->m_oEffectSetting.m_oEffectors.AddSettings(
        static_cast<oIRsSettings*>(oCreateSerializable(oC3dBeamEffectorColorRampSetting::GetStaticMetaClass())));
    pBeam->m_oEffectSetting.m_oRenderers.AddSettings(
        static_cast<oIRsSettings*>(oCreateSerializable(oC3dBillboardBeamRendererSetting::GetStaticMetaClass())));
    oList.AddSettings(pBeam);
    auto* pParticle = Named<oCVisualEffectParticleSetting>("P");
    pParticle->m_oEffectSetting.m_oEmitters.AddSettings(
        static_cast<oIRsSettings*>(oCreateSerializable(oC3dParticleEmitterPointSettings::GetStaticMetaClass())));
    pParticle->m_oEffectSetting.m_oModifiers.AddSettings(
        static_cast<oIRsSettings*>(oCreateSerializable(oC3dParticleEffectorDampingSettings::GetStaticMetaClass())));
    oList.AddSettings(pParticle);
    oList.AddSettings(Named<oCVisualEffectTrailSetting>("T"));
    oCVisualEffectRtPool oPool;
    oPool.AttachToNode(m_pNode);
    EXPECT_TRUE(oList.UpdateRuntimePool(oPool));
    ASSERT_EQ(oPool.GetCount(), 3u);

    oCCountingTraverser oTraverser;
    EXPECT_TRUE(oPool.Traverse(oTraverser));
    const std::vector<oIMetaClass*> vExpected = {
        oCVisualEffectBeam::GetStaticMetaClass(),     oC3dBeamEffectorColorRamp::GetStaticMetaClass(),
        oC3dBeamEmitter::GetStaticMetaClass(),        oCVisualEffectParticle::GetStaticMetaClass(),
        oC3dParticleEffectorDamping::GetStaticMetaClass(), oC3dParticleEmitterPoint::GetStaticMetaClass(),
        oCVisualEffectTrail::GetStaticMetaClass()};
    EXPECT_EQ(oTraverser.m_vpClasses, vExpected);

    oPool.SetTarget(oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(static_cast<oCVisualEffectBeam*>(oPool.Get(0))->GetEffect().GetTarget().Equals(oCVec3(1.0f, 2.0f, 3.0f)));
    EXPECT_TRUE(static_cast<oCVisualEffectParticle*>(oPool.Get(1))->GetEffect().m_v3TargetPosition.Equals(
        oCVec3(1.0f, 2.0f, 3.0f)));
    oPool.Stop(true);
    oPool.DetachFromNode();
    oPool.Clear();
}

// The type filter stops the traversal at the first runtime of exactly the
// class it wants, wrapped runtimes included; a base class of the visited
// runtimes matches none of them.
TEST_F(VisualEffectKinds, TheTypeFilterStopsAtTheFirstRuntimeOfExactlyItsClass)
{
    oCVisualEffectSettings oList;
    for (const char* pName : {"P1", "P2"})
    {
        auto* pParticle = Named<oCVisualEffectParticleSetting>(pName);
        pParticle->m_oEffectSetting.m_oEmitters.AddSettings(
            static_cast<oIRsSettings*>(oCreateSerializable(oC3dParticleEmitterPointSettings::GetStaticMetaClass())));
        oList.AddSettings(pParticle);
    }
    oList.AddSettings(Named<oCVisualEffectTrailSetting>("T"));
    oCVisualEffectRtPool oPool;
    oPool.AttachToNode(m_pNode);
    EXPECT_TRUE(oList.UpdateRuntimePool(oPool));
    ASSERT_EQ(oPool.GetCount(), 3u);
    auto* pFirst = static_cast<oCVisualEffectParticle*>(oPool.Get(0));
    oIRsRuntime* pFirstEmitter = pFirst->GetEffect().GetEmitters().GetRuntime(0);

    struct oSCase
    {
        const char* m_pWhat;
        oIMetaClass* m_pWanted;
        oIRsRuntime* m_pExpected;
    };
    const oSCase aCases[] = {
        {"an effect", oCVisualEffectParticle::GetStaticMetaClass(), pFirst},
        {"a wrapped runtime", oC3dParticleEmitterPoint::GetStaticMetaClass(), pFirstEmitter},
        {"the last effect", oCVisualEffectTrail::GetStaticMetaClass(), oPool.Get(2)},
        {"a base class", oIVisualEffect::GetStaticMetaClass(), nullptr},
        {"an absent class", oCVisualEffectBeam::GetStaticMetaClass(), nullptr},
        {"no class", nullptr, nullptr},
    };
    for (const oSCase& rCase : aCases)
    {
        oCTypeRuntimeFilter oFilter(rCase.m_pWanted);
        EXPECT_EQ(oPool.Traverse(oFilter), rCase.m_pExpected == nullptr) << rCase.m_pWhat;
        EXPECT_EQ(oFilter.GetFound(), rCase.m_pExpected) << rCase.m_pWhat;
    }
    oPool.Stop(true);
    oPool.DetachFromNode();
    oPool.Clear();
}

namespace
{
// The triangle lists handed over, by vertex count and first height.
class oCListDrawer : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override {}
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    void DrawTriangleList(const oSVertex* a_pVertices, uint32_t a_uCount, bool, float) override
    {
        m_vuCounts.push_back(a_uCount);
        m_vfFirstY.push_back(a_uCount != 0 ? a_pVertices[0].m_v3Position.m_fY : 0.0f);
    }
    std::vector<uint32_t> m_vuCounts;
    std::vector<float> m_vfFirstY;
};
} // namespace

// The list's beam kind draws its effect: the renderer's last geometry
// reaches the drawer.
TEST_F(VisualEffectKinds, ABeamOfTheListDrawsItsRenderersGeometry)
{
    oCVisualEffectSettings oList;
    auto* pBeam = Named<oCVisualEffectBeamSetting>("B");
    pBeam->m_oEffectSetting.m_oRenderers.AddSettings(
        static_cast<oIRsSettings*>(oCreateSerializable(oC3dBillboardBeamRendererSetting::GetStaticMetaClass())));
    oList.AddSettings(pBeam);
    oCVisualEffectRtPool oPool;
    oPool.AttachToNode(m_pNode);
    EXPECT_TRUE(oList.UpdateRuntimePool(oPool));
    ASSERT_EQ(oPool.GetCount(), 1u);
    oPool.Start(oSTime{0.1f, 0.1f});
    oC3dBeamEffect& rEffect = static_cast<oCVisualEffectBeam*>(oPool.Get(0))->GetEffect();
    ASSERT_EQ(rEffect.GetRenderers().GetCount(), 1u);
    oCMeshBuffer* pBuffer = rEffect.GetRenderers().Get(0)->GetMeshBuffer();
    ASSERT_NE(pBuffer, nullptr);
    pBuffer->m_oParts.Clear();
    pBuffer->m_oParts.GetFirstMesh()->AddTriangle(oCVec3(0, 2.5f, 0), oCVec3(1, 2.5f, 0), oCVec3(0, 2.5f, 1));
    oCListDrawer oDrawer;
    oPool.DebugDraw(oDrawer, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(oDrawer.m_vuCounts, std::vector<uint32_t>{3u});
    EXPECT_EQ(oDrawer.m_vfFirstY, std::vector<float>{2.5f});
    oPool.Stop(true);
    oPool.DetachFromNode();
    oPool.Clear();
}
