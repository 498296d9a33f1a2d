// The camera-shake kind of visual effects: its noise under the scene's
// camera context from a start to a faded or cut stop, a context destroyed
// before the shake, its stored form, and a modifier walk whose modifiers
// remove, add and destroy shakes.

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Vfx/Effects/oCVisualEffectCameraShake.h"
#include "Engine/Vfx/Effects/oCVisualEffectSettings.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace oVisualEffectCameraShakeTest
{
oCVisualEffectCameraShakeSetting* NewShake(const char* a_pszName)
{
    auto* p = static_cast<oCVisualEffectCameraShakeSetting*>(
        oCreateSerializable(oCVisualEffectCameraShakeSetting::GetStaticMetaClass()));
    p->m_sName = a_pszName;
    p->m_oNoise.m_v3MoveAmount = oCVec3(0.5f, 1.0f, 0.25f);
    p->m_oNoise.m_v3MoveFrequency = oCVec3(3.0f, 5.0f, 7.0f);
    p->m_oNoise.m_v3RollAmount = oCVec3(0.01f, 0.02f, 0.03f);
    p->m_oNoise.m_v3RollFrequency = oCVec3(2.0f, 4.0f, 6.0f);
    return p;
}

// A game scene with a camera context, a node, and a list of one shake
// applied to a pool on that node in that scene.
class VisualEffectCameraShake : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pCameras = std::make_unique<oCCameraSceneContext>();
        m_oScene.AddContext(m_pCameras.get());
        m_pNode = new oCBasic3dGraphNode();
        ASSERT_TRUE(m_oGraph.AddNode(m_pNode));
        m_pSetting = NewShake("Rumble");
        m_oList.AddSettings(m_pSetting);
    }
    void TearDown() override
    {
        m_oPool.Clear();
        if (m_pCameras)
            m_oScene.RemoveContext(m_pCameras.get());
    }
    // Applies the list; with a node and a scene as asked.
    oCVisualEffectCameraShake& Apply(bool a_bNode = true, bool a_bScene = true)
    {
        if (a_bNode)
            m_oPool.AttachToNode(m_pNode);
        if (a_bScene)
            m_oPool.SetScene(&m_oScene);
        EXPECT_TRUE(m_oList.UpdateRuntimePool(m_oPool));
        EXPECT_EQ(m_oPool.GetCount(), 1u);
        return *static_cast<oCVisualEffectCameraShake*>(m_oPool.Get(0));
    }
    oCCameraModifier& Root() { return m_pCameras->GetRootModifier(); }
    // One scene frame of a_fDelta seconds (the camera's steps run in it);
    // the main camera's eye after it.
    oCVec3 Frame(float a_fDelta)
    {
        m_oTime.m_fDelta = a_fDelta;
        m_oTime.m_fTotal += a_fDelta;
        m_oScene.Frame(m_oTime);
        return m_pCameras->GetMain().m_v3Position;
    }

    oCGameScene m_oScene;
    std::unique_ptr<oCCameraSceneContext> m_pCameras;
    oCSceneGraph m_oGraph;
    oCBasic3dGraphNode* m_pNode = nullptr;
    oCVisualEffectSettings m_oList;
    oCVisualEffectCameraShakeSetting* m_pSetting = nullptr;
    oCVisualEffectRtPool m_oPool;
    oSTime m_oTime;
};
} // namespace oVisualEffectCameraShakeTest

using namespace oVisualEffectCameraShakeTest;

// Without a node, a scene or a camera context a start leaves no noise in
// any tree; with all three the setting's noise hangs once at full weight,
// however often it starts, and moves the camera. The shake is never busy
// and traverses nothing.
TEST_F(VisualEffectCameraShake, AStartHangsTheNoiseOnceOnlyWithNodeSceneAndContext)
{
    struct oSCase
    {
        const char* m_pszWhat;
        bool m_bNode, m_bScene, m_bContext;
    };
    for (const oSCase& r : {oSCase{"no node", false, true, true}, oSCase{"no scene", true, false, true},
                            oSCase{"no context", true, true, false}})
    {
        SCOPED_TRACE(r.m_pszWhat);
        if (!r.m_bContext)
            m_oScene.RemoveContext(m_pCameras.get());
        oCVisualEffectCameraShake& rShake = Apply(r.m_bNode, r.m_bScene);
        m_oPool.Start(m_oTime);
        EXPECT_EQ(Root().GetChildCount(), 0u);
        EXPECT_EQ(rShake.GetNoise().GetParentCount(), 0u);
        EXPECT_EQ(rShake.GetCameraContext(), nullptr);
        m_oPool.Clear();
        m_oPool.DetachFromNode();
        m_oPool.SetScene(nullptr);
        if (!r.m_bContext)
            m_oScene.AddContext(m_pCameras.get());
    }

    const oCVec3 v3Still = Frame(0.1f);
    oCVisualEffectCameraShake& rShake = Apply();
    m_oPool.Start(m_oTime);
    m_oPool.Start(m_oTime);
    ASSERT_EQ(Root().GetChildCount(), 1u);
    EXPECT_TRUE(Root().HasChild(&rShake.GetNoise()));
    EXPECT_EQ(rShake.GetCameraContext(), m_pCameras.get());
    EXPECT_EQ(rShake.GetNoise().m_v3MoveAmount, m_pSetting->m_oNoise.m_v3MoveAmount);
    EXPECT_EQ(rShake.GetNoise().m_v3RollFrequency, m_pSetting->m_oNoise.m_v3RollFrequency);
    EXPECT_EQ(rShake.GetNoise().m_fWeight, 1.0f);
    EXPECT_NE(Frame(0.1f), v3Still);
    EXPECT_FALSE(m_oPool.IsAlive());
    struct oSAll : oIRsRuntimeTraverser
    {
        int m_iSeen = 0;
        bool Visit(oIRsRuntime*) override { return ++m_iSeen, true; }
    } oSeen;
    EXPECT_FALSE(m_oPool.Traverse(oSeen));
    EXPECT_EQ(oSeen.m_iSeen, 0);
    // Detaching forgets the node only: the noise goes on shaking.
    m_oPool.DetachFromNode();
    EXPECT_TRUE(Root().HasChild(&rShake.GetNoise()));
    // Destroying the shake takes it out of the tree.
    m_oPool.Clear();
    EXPECT_EQ(Root().GetChildCount(), 0u);
    const oCVec3 v3Eye = Frame(0.1f);
    EXPECT_EQ(Frame(0.1f), v3Eye);
}

// A stop ends the shake at once when immediate, when the noise has no
// blend kind or no blend time (a graceful stop that could never fade);
// otherwise the noise fades out over its blend time and the tree drops it.
// Without a scene a stop changes nothing. A shake stopped twice, or
// started again while it fades, stays one entry.
TEST_F(VisualEffectCameraShake, AStopCutsOrFadesByTheNoisesBlend)
{
    struct oSCase
    {
        bool m_bImmediate;
        oCCameraModifier::EBlend m_eBlend;
        float m_fBlendTime;
        bool m_bFades;
    };
    for (const oSCase& r : {oSCase{true, oCCameraModifier::BlendLinear, 0.5f, false},
                            oSCase{false, oCCameraModifier::BlendLinear, 0.0f, false},
                            oSCase{false, oCCameraModifier::BlendLinear, 1e-8f, false},
                            oSCase{false, oCCameraModifier::BlendNone, 0.5f, false},
                            oSCase{false, oCCameraModifier::BlendLinear, 0.5f, true},
                            oSCase{false, oCCameraModifier::BlendEaseInOut, 0.5f, true}})
    {
        SCOPED_TRACE(::testing::Message() << "immediate " << r.m_bImmediate << " blend " << r.m_eBlend << " over "
                                          << r.m_fBlendTime);
        m_pSetting->m_oNoise.m_eBlend = r.m_eBlend;
        m_pSetting->m_oNoise.m_fBlendTime = r.m_fBlendTime;
        oCVisualEffectCameraShake& rShake = Apply();
        m_oPool.Start(m_oTime);
        Frame(0.1f);
        EXPECT_EQ(rShake.GetNoise().m_fWeight, 1.0f) << "a start is at full weight at once";
        m_oPool.Stop(r.m_bImmediate);
        m_oPool.Stop(r.m_bImmediate);
        EXPECT_FALSE(rShake.GetNoise().m_bActive);
        if (!r.m_bFades)
        {
            EXPECT_EQ(rShake.GetNoise().m_fWeight, 0.0f);
            const oCVec3 v3Eye = Frame(0.1f);
            EXPECT_EQ(Root().GetChildCount(), 0u);
            EXPECT_EQ(Frame(0.1f), v3Eye);
        }
        else
        {
            Frame(0.2f);
            EXPECT_GT(rShake.GetNoise().m_fWeight, 0.0f);
            EXPECT_LT(rShake.GetNoise().m_fWeight, 1.0f);
            EXPECT_TRUE(Root().HasChild(&rShake.GetNoise()));
            // Started again mid-fade: back at full weight, still once.
            m_oPool.Start(m_oTime);
            EXPECT_EQ(rShake.GetNoise().m_fWeight, 1.0f);
            EXPECT_EQ(Root().GetChildCount(), 1u);
            m_oPool.Stop(false);
            for (int i = 0; i < 8 && Root().GetChildCount() > 0; ++i)
                Frame(0.1f);
            EXPECT_EQ(Root().GetChildCount(), 0u) << "faded out within the blend time";
            EXPECT_EQ(rShake.GetNoise().m_fWeight, 0.0f);
        }
        m_oPool.Clear();
    }

    // No scene: the stop leaves the noise active.
    oCVisualEffectCameraShake& rShake = Apply();
    m_oPool.Start(m_oTime);
    rShake.SetScene(nullptr);
    rShake.Stop(true);
    EXPECT_TRUE(rShake.GetNoise().m_bActive);
    EXPECT_EQ(rShake.GetNoise().m_fWeight, 1.0f);
}

// A camera context destroyed before the shake is forgotten: the shake's
// stop, a new start in the scene left without a context, a copy and the
// shake's destruction never reach it. A start after the scene got another
// context hangs the noise there and takes it out of the first.
TEST_F(VisualEffectCameraShake, AContextDestroyedFirstIsForgotten)
{
    oCVisualEffectCameraShake& rShake = Apply();
    m_oPool.Start(m_oTime);
    ASSERT_EQ(rShake.GetCameraContext(), m_pCameras.get());

    // Another context takes the scene's place: the noise moves.
    m_oScene.RemoveContext(m_pCameras.get());
    oCCameraSceneContext oOther;
    m_oScene.AddContext(&oOther);
    m_oPool.Start(m_oTime);
    EXPECT_EQ(Root().GetChildCount(), 0u);
    EXPECT_TRUE(oOther.HasModifier(&rShake.GetNoise()));
    EXPECT_EQ(rShake.GetCameraContext(), &oOther);
    m_oScene.RemoveContext(&oOther);
    m_oScene.AddContext(m_pCameras.get());
    m_oPool.Start(m_oTime);
    EXPECT_FALSE(oOther.HasModifier(&rShake.GetNoise()));
    ASSERT_TRUE(Root().HasChild(&rShake.GetNoise()));

    // The context goes while the noise hangs under it.
    m_oScene.RemoveContext(m_pCameras.get());
    m_pCameras.reset();
    EXPECT_EQ(rShake.GetCameraContext(), nullptr);
    EXPECT_EQ(rShake.GetNoise().GetParentCount(), 0u);
    oCVisualEffectCameraShake oCopy(rShake);
    EXPECT_EQ(oCopy.GetCameraContext(), nullptr);
    m_oPool.Stop(false);
    m_oPool.Start(m_oTime);
    EXPECT_EQ(rShake.GetNoise().GetParentCount(), 0u);
    m_oPool.Clear();
}

// A copy has the original's settings, scene, node, context and noise
// values; its noise stands in no tree, and it goes without taking the
// original's noise out.
TEST_F(VisualEffectCameraShake, ACopyKeepsTheContextButHangsNothing)
{
    oCVisualEffectCameraShake& rShake = Apply();
    m_oPool.Start(m_oTime);
    {
        oCVisualEffectCameraShake oCopy(rShake);
        EXPECT_EQ(oCopy.GetSettings(), m_pSetting);
        EXPECT_EQ(oCopy.GetScene(), &m_oScene);
        EXPECT_EQ(oCopy.GetNode(), m_pNode);
        EXPECT_EQ(oCopy.GetCameraContext(), m_pCameras.get());
        EXPECT_EQ(oCopy.GetNoise().m_v3MoveAmount, m_pSetting->m_oNoise.m_v3MoveAmount);
        EXPECT_EQ(oCopy.GetNoise().GetParentCount(), 0u);
        EXPECT_EQ(Root().GetChildCount(), 1u);
    }
    EXPECT_TRUE(Root().HasChild(&rShake.GetNoise()));
}

// Both loaders keep the name and the twelve noise floats; a file whose
// visual-effect setting is of the first version has no name; a short file
// is refused and leaves the setting as it was.
TEST_F(VisualEffectCameraShake, StoredFormsOfEveryVersionAndARefusedFile)
{
    auto ExpectNoise = [&](const oCVisualEffectCameraShakeSetting& a_r)
    {
        EXPECT_EQ(a_r.m_oNoise.m_v3MoveAmount, m_pSetting->m_oNoise.m_v3MoveAmount);
        EXPECT_EQ(a_r.m_oNoise.m_v3MoveFrequency, m_pSetting->m_oNoise.m_v3MoveFrequency);
        EXPECT_EQ(a_r.m_oNoise.m_v3RollAmount, m_pSetting->m_oNoise.m_v3RollAmount);
        EXPECT_EQ(a_r.m_oNoise.m_v3RollFrequency, m_pSetting->m_oNoise.m_v3RollFrequency);
    };
    {
        oCVisualEffectSettings oText, oBinary;
        ASSERT_TRUE(oLoadText(oSaveText(&m_oList), &oText));
        const std::vector<uint8_t> vBytes = oSaveBinary(&m_oList);
        ASSERT_TRUE(oLoadBinary(vBytes, &oBinary));
        EXPECT_EQ(oSaveBinary(&oBinary), vBytes);
        for (oCVisualEffectSettings* p : {&oText, &oBinary})
        {
            ASSERT_EQ(p->GetCount(), 1u);
            ASSERT_EQ(p->Get(0)->GetMetaClass(), oCVisualEffectCameraShakeSetting::GetStaticMetaClass());
            EXPECT_EQ(std::string(p->Get(0)->m_sName.c_str()), "Rumble");
            ExpectNoise(*static_cast<oCVisualEffectCameraShakeSetting*>(p->Get(0)));
        }
    }
    // The setting alone; then with the base's version 1.0 and no name.
    std::vector<uint8_t> vBytes = oSaveBinary(m_pSetting);
    auto Replace = [&](const oCBinaryFileBuilder& a_rOld, const oCBinaryFileBuilder& a_rNew)
    {
        const auto it = std::search(vBytes.begin(), vBytes.end(), a_rOld.Bytes().begin(), a_rOld.Bytes().end());
        ASSERT_NE(it, vBytes.end());
        const std::ptrdiff_t iAt = it - vBytes.begin();
        vBytes.erase(it, it + std::ptrdiff_t(a_rOld.Bytes().size()));
        vBytes.insert(vBytes.begin() + iAt, a_rNew.Bytes().begin(), a_rNew.Bytes().end());
    };
    oCBinaryFileBuilder oNewBase, oOldBase, oNamed, oUnnamed;
    oNewBase.String("oIVisualEffectSetting").Word(oIVisualEffectSetting::ClassId).Word(1).Word(1);
    oOldBase.String("oIVisualEffectSetting").Word(oIVisualEffectSetting::ClassId).Word(1).Word(0);
    oNamed.String("Rumble").Float(0.5f);
    oUnnamed.Float(0.5f);
    Replace(oNewBase, oOldBase);
    Replace(oNamed, oUnnamed);
    oCVisualEffectCameraShakeSetting oOld;
    oOld.m_sName = "Kept";
    ASSERT_TRUE(oLoadBinary(vBytes, &oOld));
    EXPECT_EQ(std::string(oOld.m_sName.c_str()), "Kept");
    ExpectNoise(oOld);

    std::vector<uint8_t> vShort = oSaveBinary(m_pSetting);
    vShort.resize(vShort.size() - 12);
    oCVisualEffectCameraShakeSetting oTarget;
    oTarget.m_sName = "Before";
    oTarget.m_oNoise.m_v3MoveAmount = oCVec3(9.0f, 9.0f, 9.0f);
    EXPECT_FALSE(oLoadBinary(vShort, &oTarget));
    EXPECT_EQ(std::string(oTarget.m_sName.c_str()), "Before");
    EXPECT_EQ(oTarget.m_oNoise.m_v3MoveAmount, oCVec3(9.0f, 9.0f, 9.0f));
}

namespace oVisualEffectCameraShakeTest
{
// Runs a hook from its Apply.
class oCHookModifier : public oCCameraModifier
{
public:
    void Apply(const oSTime&, oCCamera&, float) override
    {
        ++m_iApplied;
        if (m_fnHook)
            m_fnHook();
    }
    int m_iApplied = 0;
    std::function<void()> m_fnHook;
};
} // namespace oVisualEffectCameraShakeTest

// A modifier ahead of the shakes in the camera tree destroys one shake's
// pool, stops another and starts a third from its Apply: the walk goes on
// without the destroyed noise, the new one joins the next frame.
TEST_F(VisualEffectCameraShake, AModifierWalkMayRemoveAddAndDestroyShakes)
{
    oCHookModifier oHook;
    Root().AddChild(&oHook);
    struct oSShake
    {
        oCVisualEffectSettings m_oList;
        std::unique_ptr<oCVisualEffectRtPool> m_pPool = std::make_unique<oCVisualEffectRtPool>();
    };
    std::vector<std::unique_ptr<oSShake>> vShakes;
    for (int i = 0; i < 3; ++i)
    {
        auto p = std::make_unique<oSShake>();
        p->m_oList.AddSettings(NewShake("S"));
        p->m_pPool->AttachToNode(m_pNode);
        p->m_pPool->SetScene(&m_oScene);
        EXPECT_TRUE(p->m_oList.UpdateRuntimePool(*p->m_pPool));
        vShakes.push_back(std::move(p));
    }
    vShakes[0]->m_pPool->Start(m_oTime);
    vShakes[1]->m_pPool->Start(m_oTime);
    ASSERT_EQ(Root().GetChildCount(), 3u);
    oHook.m_fnHook = [&]
    {
        vShakes[0]->m_pPool.reset();
        vShakes[1]->m_pPool->Stop(true);
        vShakes[2]->m_pPool->Start(m_oTime);
        oHook.m_fnHook = nullptr;
    };
    Frame(0.1f);
    EXPECT_EQ(oHook.m_iApplied, 1);
    auto* pThird = static_cast<oCVisualEffectCameraShake*>(vShakes[2]->m_pPool->Get(0));
    auto* pSecond = static_cast<oCVisualEffectCameraShake*>(vShakes[1]->m_pPool->Get(0));
    EXPECT_FALSE(Root().HasChild(&pSecond->GetNoise())) << "the cut stop was dropped by the walk";
    EXPECT_TRUE(Root().HasChild(&pThird->GetNoise()));
    EXPECT_EQ(Root().GetChildCount(), 2u);
    Frame(0.1f);
    EXPECT_EQ(oHook.m_iApplied, 2);
    Root().RemoveChild(&oHook);
}
