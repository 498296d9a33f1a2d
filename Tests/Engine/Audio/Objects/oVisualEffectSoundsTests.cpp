/*
 * Runs the two audio effects, a plain sound and an event, through the life their owner gives them:
 * created from a setting, attached to a node, started, stopped or detached. It also places the
 * listener from a game object. The effect tests share a fixture with a mounted test bank, a
 * movable node and a scene clock set by hand. A setting is first saved and read back, since
 * reading is what loads its sound or event. The effects use the setting, node and context by
 * pointer, so those are declared before the effect and outlive it.
 */
#include "../oFModEventTestTree.h"

#include "Kernel/Math/oCBox3.h"
#include "Engine/Audio/Objects/oCAudioListenerTestGo.h"
#include "Engine/Audio/Objects/oCVisualEffectSounds.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// The scene time an effect owner hands its runtimes.
struct oSEffectTestContext : oIVisualEffectContext
{
    // The gasp is measured on this clock and not on the time passed to Start, which stays at its
    // default in these tests. They move it by hand.
    float m_fTime = 1.0f;
    float GetSceneTime() const override { return m_fTime; }
};

// The main test bank mounted, the listener at the origin facing -Z, and a
// node at a_rAt.
struct oSEffectTestTree
{
    // Declared first and so destroyed last, after the node and the context.
    oSFModEventTestTree m_oTree;
    oCBasic3dGraphNode m_oNode;
    oSEffectTestContext m_oContext;

    explicit oSEffectTestTree(const char* a_pName, const oCVec3& a_rAt) : m_oTree(a_pName)
    {
        oEventTestWriteMain(m_oTree);
        m_oTree.m_pModule->SetListener(oCVec3(), oCVec3(0.0f, 0.0f, -1.0f), oCVec3(0.0f, 1.0f, 0.0f), oCVec3());
        m_oNode.SetTranslation(a_rAt);
        // The effects take their place from the world transform, so each move of the node is
        // followed by this update.
        m_oNode.UpdateWorldTransform();
    }
};
} // namespace

TEST(VisualEffectSound, ThePlainSoundStartsAtItsNodeOnceWithinTheGasp)
{
    oSEffectTestTree oTree("vfx-sound", oCVec3(-25.0f, 0.0f, 0.0f));
    oCVisualEffectSoundSetting oSetting;
    // Refers into oSetting. The read below fills that same object, so the reference stays good.
    oCSoundDesc& rDesc = oSetting.m_oSoundDesc;
    rDesc.m_rSound.Set(oSStringRef("Audio"), oSStringRef("tone.wav"));
    rDesc.m_fVolume = 1.0f;
    // Read back: the read loads the sound.
    ASSERT_TRUE(oEventTestLoadText(oEventTestSave(oSetting), oSetting));
    ASSERT_NE(rDesc.GetSound(), nullptr);
    // CreateRuntime hands over a new object, which the caller must delete.
    std::unique_ptr<oIVisualEffect> pEffect(oSetting.CreateRuntime());
    oCVisualEffectSound& rSound = static_cast<oCVisualEffectSound&>(*pEffect);
    // The effect points at the setting itself, so later changes to rDesc reach it.
    EXPECT_EQ(pEffect->GetSettings(), &oSetting);
    // Without a node or a context: nothing.
    pEffect->Start(oSTime());
    EXPECT_FALSE(rSound.m_oInstance.m_bPlaying);
    pEffect->SetContext(&oTree.m_oContext);
    pEffect->AttachToNode(&oTree.m_oNode);
    pEffect->Start(oSTime());
    // 25 is also the sound's minimum distance, drawn as the inner sphere below, so the tone keeps
    // its full 0.5 on the left.
    EXPECT_EQ(rSound.m_oInstance.m_v3Position, oCVec3(-25.0f, 0.0f, 0.0f));
    // The node moves: the sound stays where it started.
    oTree.m_oNode.SetTranslation(oCVec3(25.0f, 0.0f, 0.0f));
    oTree.m_oNode.UpdateWorldTransform();
    std::vector<float> af = oTree.m_oTree.Run(2);
    EXPECT_NEAR(oAudioPeak(af, 0), 0.5f, 0.01f);
    EXPECT_NEAR(oAudioPeak(af, 1), 0.0f, 0.01f);
    // Twice within the gasp: one start. The refused start still takes the
    // node's place first (which moves the playing channel too).
    const std::uint32_t uSeed = oCSoundDesc::RandomState();
    // 0.1 seconds after the start at 1.0, which is still within the gasp.
    oTree.m_oContext.m_fTime = 1.1f;
    pEffect->Start(oSTime());
    EXPECT_EQ(oCSoundDesc::RandomState(), uSeed);
    EXPECT_TRUE(rSound.m_oInstance.m_bPlaying);
    EXPECT_EQ(rSound.m_oInstance.m_v3Position, oCVec3(25.0f, 0.0f, 0.0f));
    af = oTree.m_oTree.Run(2);
    EXPECT_NEAR(oAudioPeak(af, 0), 0.0f, 0.01f);
    EXPECT_NEAR(oAudioPeak(af, 1), 0.5f, 0.01f);
    // After it: a new start.
    oTree.m_oContext.m_fTime = 2.0f;
    // A full second after the first start. The changed random state shows that this one went
    // through.
    pEffect->Start(oSTime());
    EXPECT_NE(oCSoundDesc::RandomState(), uSeed);
    oSAudioTestDrawer oDrawer;
    pEffect->DebugDraw(oDrawer, oCColor());
    // The minimum and the maximum distance, in that order.
    EXPECT_EQ(oDrawer.Radii(), (std::vector<float>{25.0f, 100.0f}));
    EXPECT_TRUE(oDrawer.m_vSpheres[0].m_cColor == oCColor(0.5f, 0.5f, 1.0f, 1.0f));
    // The effect doesn't report itself alive even right after a start, so an owner can't use
    // IsAlive to wait for the sound's end.
    EXPECT_FALSE(pEffect->IsAlive());
    // Detached: stopped.
    pEffect->DetachFromNode();
    EXPECT_FALSE(rSound.m_oInstance.m_bPlaying);
    EXPECT_EQ(pEffect->GetNode(), nullptr);

    // A 2D description plays without position though attached to a node.
    rDesc.m_b2d = true;
    // Loaded again after the flag is set, so that the load sees the 2D setting.
    rDesc.LoadSound();
    pEffect->AttachToNode(&oTree.m_oNode);
    oTree.m_oContext.m_fTime = 3.0f;
    // The node stands at x = 25. With the position cleared here, a Start that wrote the node's
    // place would show.
    rSound.m_oInstance.m_v3Position = oCVec3();
    pEffect->Start(oSTime());
    EXPECT_TRUE(rSound.m_oInstance.m_bPlaying);
    EXPECT_EQ(rSound.m_oInstance.m_v3Position, oCVec3());
    pEffect->Stop(false);
    EXPECT_FALSE(rSound.m_oInstance.m_bPlaying);
}

TEST(VisualEffectSound, FModEventEffectsKeepOneInstanceStopAtOnceAndBoundTheirRange)
{
    oSEffectTestTree oTree("vfx-event", oCVec3(-1.0f, 0.0f, 0.0f));
    oCFModEventVisualEffectSetting oSetting;
    EXPECT_STREQ(oSetting.m_sName.GetText(), "FModEvent");
    // With no event chosen there is nothing to load, and that counts as loaded.
    EXPECT_TRUE(oSetting.m_oEvent.IsLoaded());
    oCBox3 oBox(oCVec3(1.0f, 1.0f, 1.0f), oCVec3(3.0f, 3.0f, 3.0f));
    oSetting.ExtendBounds(oBox); // no event: a zero cube at the centre
    EXPECT_EQ(oBox.m_v3Min, oCVec3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(oBox.m_v3Max, oCVec3(2.0f, 2.0f, 2.0f));
    // The 3D hum (distances 1 to 20) through the stored form: read, loaded.
    oSetting.m_oEvent.SetProject(oEventTestMainRef());
    // The id and the project are stored, and the read turns them into a description.
    oSetting.m_oEvent.SetId(oTestEventId(2));
    ASSERT_TRUE(oEventTestLoadText(oEventTestSave(oSetting), oSetting));
    ASSERT_NE(oSetting.m_oEvent.GetDescription(), nullptr);
    oSetting.ExtendBounds(oBox);
    // The box had shrunk to the point (2, 2, 2), and the maximum distance of 20 is laid around it:
    // 2 - 20 = -18 and 2 + 20 = 22.
    EXPECT_EQ(oBox.m_v3Min, oCVec3(-18.0f, -18.0f, -18.0f));
    EXPECT_EQ(oBox.m_v3Max, oCVec3(22.0f, 22.0f, 22.0f));
    oSAudioTestDrawer oPreview;
    oSetting.DrawPreview(oCVec3(1.0f, 2.0f, 3.0f), oPreview, oCColor());
    EXPECT_EQ(oPreview.Radii(), (std::vector<float>{1.0f, 20.0f}));
    // The preview draws at the point it is given and needs no running effect or node.
    EXPECT_EQ(oPreview.m_vSpheres[0].m_v3At, oCVec3(1.0f, 2.0f, 3.0f));

    std::unique_ptr<oIVisualEffect> pEffect(oSetting.CreateRuntime());
    oCFModEventVisualEffect& rEffect = static_cast<oCFModEventVisualEffect&>(*pEffect);
    pEffect->AttachToNode(&oTree.m_oNode);
    // No context has been set: unlike the plain sound, the event effect starts with a node alone.
    pEffect->Start(oSTime());
    oCAudioEventInstance* pFirst = rEffect.m_oHolder.m_pInstance;
    ASSERT_NE(pFirst, nullptr);
    int32_t iInstances = 0;
    oSetting.m_oEvent.GetDescription()->GetInstanceCount(&iInstances);
    EXPECT_EQ(iInstances, 1);
    // Heard on the left, at the node.
    std::vector<float> af = oTree.m_oTree.Run(2);
    EXPECT_GT(oAudioPeak(af, 0), 0.1f);
    EXPECT_NEAR(oAudioPeak(af, 1), 0.0f, 0.01f);
    oSAudioTestDrawer oDrawer;
    pEffect->DebugDraw(oDrawer, oCColor());
    EXPECT_EQ(oDrawer.Radii(), (std::vector<float>{1.0f, 20.0f}));
    EXPECT_EQ(oDrawer.m_vSpheres[0].m_v3At, oCVec3(-1.0f, 0.0f, 0.0f));
    // A second start: one instance, the first released.
    pEffect->Start(oSTime());
    EXPECT_NE(rEffect.m_oHolder.m_pInstance, nullptr);
    // Counted after a run, to let the release of the replaced instance take effect.
    oTree.m_oTree.Run(1);
    oSetting.m_oEvent.GetDescription()->GetInstanceCount(&iInstances);
    EXPECT_EQ(iInstances, 1);
    // Detached while playing: stopped at once (no fade-out) and released.
    pEffect->DetachFromNode();
    EXPECT_EQ(rEffect.m_oHolder.m_pInstance, nullptr);
    // The first run's output is dropped. After it the output must be exactly zero, which a
    // fade-out would break.
    oTree.m_oTree.Run(1);
    EXPECT_EQ(oFModTestPeak(oTree.m_oTree.Run(1)), 0.0f);
    oSetting.m_oEvent.GetDescription()->GetInstanceCount(&iInstances);
    EXPECT_EQ(iInstances, 0);
    // A 2D event without override: a zero cube; with one: its maximum.
    oSetting.m_oEvent.SetId(oTestEventId(1));
    // Changing the id doesn't by itself exchange the loaded description, so the event is unloaded
    // and loaded again.
    oSetting.m_oEvent.Unload();
    oSetting.m_oEvent.Load();
    oBox = oCBox3(oCVec3(), oCVec3(2.0f, 2.0f, 2.0f));
    oSetting.ExtendBounds(oBox);
    EXPECT_EQ(oBox.m_v3Max, oCVec3(1.0f, 1.0f, 1.0f));
    oSetting.m_oEvent.SetDistanceOverride(true, 2.0f, 6.0f);
    oSetting.ExtendBounds(oBox);
    // The box is now the point (1, 1, 1), and the override's maximum of 6 gives 1 + 6 = 7.
    EXPECT_EQ(oBox.m_v3Max, oCVec3(7.0f, 7.0f, 7.0f));
    oSAudioTestDrawer oNone;
    // The override widens the bounds, but a 2D event still draws no spheres.
    oSetting.DrawPreview(oCVec3(), oNone, oCColor());
    EXPECT_TRUE(oNone.m_vSpheres.empty());
}

TEST(AudioListenerTestGo, TheListenerFacesTheObjectsForwardAtGameStart)
{
    oSFModEventTestTree oTree("listener");
    struct oSCase
    {
        oCQuaternion m_qRotation;
        oCVec3 m_v3Forward;
    };
    const float fHalf = std::sqrt(0.5f);
    // Rotations as x, y, z, w: none, a half turn and a quarter turn about Y. The quarter turn has
    // sin 45 = cos 45 = 0.7071 in y and w and takes +Z to +X.
    const oSCase aCases[] = {{oCQuaternion(0.0f, 0.0f, 0.0f, 1.0f), oCVec3(0.0f, 0.0f, 1.0f)},
                             {oCQuaternion(0.0f, 1.0f, 0.0f, 0.0f), oCVec3(0.0f, 0.0f, -1.0f)},
                             {oCQuaternion(0.0f, fHalf, 0.0f, fHalf), oCVec3(1.0f, 0.0f, 0.0f)}};
    for (const oSCase& r : aCases)
    {
        oCAudioListenerTestGo oGo;
        oGo.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
        oGo.SetRotation(r.m_qRotation);
        oGo.GameRegister();
        // The listener is set here, once, from the position and rotation given above, so both must
        // be in place before the start.
        oGo.GameStart();
        const oCVec3& v3Forward = oTree.m_pModule->GetListenerForward();
        EXPECT_NEAR(v3Forward.m_fX, r.m_v3Forward.m_fX, 1e-6f);
        EXPECT_NEAR(v3Forward.m_fY, r.m_v3Forward.m_fY, 1e-6f);
        EXPECT_NEAR(v3Forward.m_fZ, r.m_v3Forward.m_fZ, 1e-6f);
        EXPECT_EQ(oTree.m_pModule->GetListenerPosition(), oCVec3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(oTree.m_pModule->GetListenerUp(), oCVec3(0.0f, 1.0f, 0.0f));
        // Moving it later leaves the listener where it was.
        oGo.SetPosition(oCVec3(9.0f, 9.0f, 9.0f));
        EXPECT_EQ(oTree.m_pModule->GetListenerPosition(), oCVec3(1.0f, 2.0f, 3.0f));
        oSAudioTestDrawer oDrawer;
        // At the origin, the end of the drawn line equals its offset.
        oGo.SetPosition(oCVec3());
        oGo.DebugDraw(oDrawer, oSDebugDrawContext());
        ASSERT_EQ(oDrawer.m_av3LineEnds.size(), 2u);
        // The line is three units long along the forward direction: its z is 3, -3 and 0 in the
        // three cases.
        EXPECT_NEAR(oDrawer.m_av3LineEnds[1].m_fZ, 3.0f * r.m_v3Forward.m_fZ, 1e-5f);
        oGo.GameStop();
        oGo.GameUnregister();
    }
}
