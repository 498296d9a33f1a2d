// The particle bloc's effect and node in the scene graph exactly while it
// runs (also when it goes while running), the disable-shadows blocs counted
// across overlaps, the shadow-mask bloc, and their stored forms.

#include "ObjectCineBlocTestScene.h"

#include "Kernel/Threads/oThread.h"
#include "Engine/Cinematics/Blocs/oCCineBlocParticle.h"
#include "Engine/Cinematics/Blocs/oShadowCineBlocs.h"
#include "Engine/Cinematics/Blocs/oSoundCineBlocs.h"
#include "Engine/Render/Pipeline/oCSpotLightShadowMaskGo.h"
#include "Engine/Render/Pipeline/oLightComponents.h"
#include "Engine/Render/Pipeline/oLightGameObjects.h"
#include "Engine/Render/Pipeline/oSRenderSwitches.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oGraphAttachActTestKit.h"
#include "Engine/Vfx/Particles/oC3dParticleEffect.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <functional>
#include <memory>
#include <new>

namespace oEffectShadowCineBlocsTest
{
using oCameraCineBlocTest::At;
using oObjectCineBlocTest::oSObjectScene;

std::uint32_t RootChildren(oCGameScene& a_rScene) { return a_rScene.GetSceneGraph().GetRoot().GetChildren().GetCount(); }

// Without a scene nothing is made. With one, the start hangs a node at the
// placement under the root with the effect on it; the stop takes both away.
TEST(oCCineBlocParticle, TheEffectAndItsNodeLiveExactlyWhileItRuns)
{
    oSObjectScene o;
    auto* pBloc = o.Bloc<oCCineBlocParticle>();
    EXPECT_EQ(pBloc->GetDuration(), 5.0f);
    o.m_oCinematic.RegisterAll();
    const std::uint32_t uBefore = RootChildren(o.m_oScene);

    o.m_oCinematic.GetContext().m_pScene = nullptr;
    pBloc->Start(At(0.0f));
    EXPECT_TRUE(pBloc->IsRunning());
    EXPECT_EQ(pBloc->GetEffect(), nullptr);
    pBloc->Stop(At(5.0f));
    EXPECT_FALSE(pBloc->IsRunning());
    o.m_oCinematic.GetContext().m_pScene = &o.m_oScene;

    o.m_oCinematic.GetContext().m_m4Placement.SetTranslationPart(oCVec3(1.0f, 2.0f, 3.0f));
    pBloc->Start(At(0.0f));
    ASSERT_NE(pBloc->GetEffect(), nullptr);
    ASSERT_NE(pBloc->GetNode(), nullptr);
    EXPECT_EQ(pBloc->GetNode()->GetParent(), &o.m_oScene.GetSceneGraph().GetRoot());
    EXPECT_EQ(RootChildren(o.m_oScene), uBefore + 1);
    EXPECT_EQ(pBloc->GetNode()->GetTranslation(), oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(pBloc->GetEffect()->GetNode(), pBloc->GetNode());
    EXPECT_EQ(pBloc->GetEffect()->m_pScene, &o.m_oScene);
    pBloc->Stop(At(5.0f));
    EXPECT_EQ(pBloc->GetEffect(), nullptr);
    EXPECT_EQ(pBloc->GetNode(), nullptr);
    EXPECT_EQ(RootChildren(o.m_oScene), uBefore);
}

// A bloc that leaves while it runs (unregistered, or destroyed with its
// cinematic, which stops nobody) takes its effect and node with it.
TEST(oCCineBlocParticle, LeavingWhileRunningDetachesTheEffectAndTheNode)
{
    for (bool bDestroy : {false, true})
    {
        oSObjectScene o;
        const std::uint32_t uBefore = RootChildren(o.m_oScene);
        auto pCinematic = std::make_unique<oCCinematic>();
        pCinematic->GetContext().m_pScene = &o.m_oScene;
        auto* pBloc = oTCreateSerializable<oCCineBlocParticle>();
        pCinematic->AddBloc(pBloc);
        pCinematic->RegisterAll();
        pBloc->Start(At(0.0f));
        ASSERT_EQ(RootChildren(o.m_oScene), uBefore + 1);
        if (bDestroy)
            pCinematic.reset();
        else
        {
            pBloc->Unregister();
            EXPECT_EQ(pBloc->GetEffect(), nullptr);
        }
        EXPECT_EQ(RootChildren(o.m_oScene), uBefore) << bDestroy;
        // A frame of the scene graph finds nothing of it.
        o.m_oScene.GetSceneGraph().GetRoot().RefreshDirtyChain();
    }
}

// The node is the bloc's, but it hangs in the scene graph: code that deletes
// the graph's nodes first (a scene tearing down its root) leaves the bloc
// nothing to delete twice when it stops.
TEST(oCCineBlocParticle, ANodeDeletedBeforeTheStopIsNotDeletedAgain)
{
    oSObjectScene o;
    auto* pBloc = o.Bloc<oCCineBlocParticle>();
    o.m_oCinematic.RegisterAll();
    pBloc->Start(At(0.0f));
    ASSERT_NE(pBloc->GetNode(), nullptr);
    ASSERT_TRUE(o.m_oScene.GetSceneGraph().GetRoot().DeleteAllChildren());
    EXPECT_EQ(pBloc->GetNode(), nullptr);
    EXPECT_EQ(pBloc->GetEffect()->GetNode(), nullptr);
    pBloc->Stop(At(5.0f));
    EXPECT_EQ(pBloc->GetEffect(), nullptr);
}

// The effect's attach at the start tells the scene graph's listeners, which
// may act then: the effect is started only while it is still the bloc's and
// the bloc stands. A listener that stops the cinematic or restarts the bloc
// leaves the bloc as that left it; an effect a listener deleted is forgotten
// (not deleted again at the stop); a destroyed bloc takes what it made along.
TEST(oCCineBlocParticle, WhatTheGraphsListenersDoAtTheEffectsAttachLeavesTheBlocWhole)
{
    enum class oEAct
    {
        Nothing,
        TakesTheNodeOut,
        AttachesAnotherEffect,
        RestartsTheBloc,
        StopsTheCinematic,
        DestroysTheBloc,
        DeletesTheEffect,
    };
    struct oSCase
    {
        const char* m_pWhat;
        oEAct m_eAct;
        bool m_bEffect; // the bloc holds an effect after the start
        bool m_bNode;   // the bloc holds a node after the start
        int m_iRootChildren; // more than before the start
    };
    const oSCase aCases[] = {
        {"nothing", oEAct::Nothing, true, true, 1},
        {"takes the node out of the graph", oEAct::TakesTheNodeOut, true, true, 0},
        {"attaches another effect to the node", oEAct::AttachesAnotherEffect, true, true, 1},
        {"restarts the bloc", oEAct::RestartsTheBloc, true, true, 1},
        {"stops the cinematic", oEAct::StopsTheCinematic, false, false, 0},
        {"destroys the bloc", oEAct::DestroysTheBloc, false, false, 0},
        {"deletes the effect", oEAct::DeletesTheEffect, false, true, 1},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        oSObjectScene o;
        oCCineBlocParticle* pBloc = o.Bloc<oCCineBlocParticle>();
        o.m_oCinematic.RegisterAll();
        const std::uint32_t uBefore = RootChildren(o.m_oScene);
        std::unique_ptr<oC3dParticleEffect> pOther;
        oSActAtAttach oListener;
        oListener.m_fnAct = [&](oI3dObject& a_rObject) {
            switch (c.m_eAct)
            {
            case oEAct::Nothing:
                break;
            case oEAct::TakesTheNodeOut:
                EXPECT_TRUE(a_rObject.GetNode()->RemoveFromParent());
                break;
            case oEAct::AttachesAnotherEffect:
                pOther = std::make_unique<oC3dParticleEffect>();
                pOther->Attach(a_rObject.GetNode());
                break;
            case oEAct::RestartsTheBloc:
                pBloc->Stop(At(0.0f));
                pBloc->Start(At(0.0f));
                break;
            case oEAct::StopsTheCinematic:
                o.m_oCinematic.UnregisterAll();
                break;
            case oEAct::DestroysTheBloc:
                EXPECT_TRUE(o.m_oCinematic.TakeBloc(pBloc));
                oDestroySerializable(pBloc);
                pBloc = nullptr;
                break;
            case oEAct::DeletesTheEffect:
                delete pBloc->GetEffect();
                break;
            }
        };
        o.m_oScene.GetSceneGraph().AddListener(&oListener, &oSActAtAttach::Hear);
        pBloc->Start(At(0.0f));
        EXPECT_FALSE(oListener.m_fnAct) << "the listener was told";
        EXPECT_EQ(RootChildren(o.m_oScene), uBefore + std::uint32_t(c.m_iRootChildren));
        if (pBloc)
        {
            EXPECT_EQ(pBloc->GetEffect() != nullptr, c.m_bEffect);
            EXPECT_EQ(pBloc->GetNode() != nullptr, c.m_bNode);
            if (pBloc->GetEffect())
                EXPECT_EQ(pBloc->GetEffect()->GetNode(), pBloc->GetNode());
            pBloc->Stop(At(5.0f));
            EXPECT_EQ(pBloc->GetEffect(), nullptr);
            EXPECT_EQ(pBloc->GetNode(), nullptr);
        }
        if (pOther)
            pOther->Detach();
        EXPECT_EQ(RootChildren(o.m_oScene), uBefore);
        o.m_oScene.GetSceneGraph().RemoveListener(&oListener, &oSActAtAttach::Hear);
    }
}

TEST(oCCineBlocParticle, StoredFormHoldsTheSettingThenTheDuration)
{
    oCCineBlocParticle oSaved;
    oSaved.m_fDuration = 2.75f;
    oSaved.m_oParticleSetting.m_bOnlyWhenVisible = true;
    const std::vector<uint8_t> vSaved = oSaveBinary(&oSaved);
    oCCineBlocParticle oBack;
    ASSERT_TRUE(oLoadBinary(vSaved, &oBack));
    EXPECT_EQ(oBack.m_fDuration, 2.75f);
    EXPECT_TRUE(oBack.m_oParticleSetting.m_bOnlyWhenVisible);
    EXPECT_EQ(oSaveBinary(&oBack), vSaved);
    // The duration is the last value: a file cut before it is refused.
    std::vector<uint8_t> v = vSaved;
    oCBinaryFileBuilder oDuration, oNone;
    oDuration.Float(2.75f).End();
    oNone.End();
    const auto it = std::find_end(v.begin(), v.end(), oDuration.Bytes().begin(), oDuration.Bytes().end());
    ASSERT_NE(it, v.end());
    v.erase(it, it + 4);
    oCCineBlocParticle oCut;
    EXPECT_FALSE(oLoadBinary(v, &oCut));
}

// Bloc A runs from 0 to 4 s and B from 2 to 3 s: shadows are off from 0 s
// until A's stop, although B's stop comes first; a bloc destroyed while it
// runs lets go of its hold.
TEST(oCDisableShadowCineBloc, OverlapsAreCountedAndTheLastStopSwitchesBack)
{
    oSObjectScene o;
    auto* pA = o.Bloc<oCDisableShadowCineBloc>();
    pA->SetDuration(4.0f);
    auto* pB = o.Bloc<oCDisableShadowCineBloc>();
    pB->SetStartTime(2.0f);
    pB->SetDuration(1.0f);
    o.m_oCinematic.SetDuration(10.0f);
    o.m_oCinematic.RegisterAll();
    ASSERT_TRUE(oGetRenderSwitches().m_bShadows);
    oCCinematicPlayer& rPlayer = o.m_oCinematic.GetPlayer();
    rPlayer.Play(0.0f, false, true);
    struct oSRow
    {
        float m_fAt;
        bool m_bShadows;
        std::uint32_t m_uHolds;
    };
    const oSRow aRows[] = {{0.5f, false, 1}, {2.5f, false, 2}, {3.5f, false, 1}, {4.5f, true, 0}};
    float fTime = 0.0f;
    for (const oSRow& r : aRows)
    {
        rPlayer.Update(r.m_fAt - fTime);
        fTime = r.m_fAt;
        EXPECT_EQ(oGetRenderSwitches().m_bShadows, r.m_bShadows) << r.m_fAt;
        EXPECT_EQ(oCDisableShadowCineBloc::GetHoldCount(), r.m_uHolds) << r.m_fAt;
    }
    EXPECT_TRUE(rPlayer.Reset());

    // A second start of a running bloc holds once; destruction lets go.
    auto* pC = oTCreateSerializable<oCDisableShadowCineBloc>();
    pC->Start(At(0.0f));
    pC->Start(At(0.0f));
    EXPECT_EQ(oCDisableShadowCineBloc::GetHoldCount(), 1u);
    EXPECT_FALSE(oGetRenderSwitches().m_bShadows);
    oDestroySerializable(pC);
    EXPECT_EQ(oCDisableShadowCineBloc::GetHoldCount(), 0u);
    EXPECT_TRUE(oGetRenderSwitches().m_bShadows);
}

// The mask bloc applies its mask at the start even when the mask's script
// had activated it already (its entry gone since another camera became
// active), and its stop deactivates it. Without a mask only the running
// flag changes.
TEST(oCSpotLightShadowMaskCineBloc, ActivatesTheMaskAgainAndDeactivatesItAtTheStop)
{
    oSetMainThreadId(oGetCurrentThreadId());
    oSObjectScene o;
    auto* pLight = o.Object<oCSpotLightGo>("Light");
    auto* pCamera = o.Object<oCOmniLightGo>("Camera");
    auto* pOther = o.Object<oCOmniLightGo>("Other camera");
    auto* pMask = oTCreateSerializable<oCSpotLightShadowMaskGo>();
    pMask->SetName(oCString("Mask"));
    pMask->m_pLight.SetPath(oSStringRef("Light"));
    pMask->m_pCamera.SetPath(oSStringRef("Camera"));
    pMask->oCMatrixGo::SetPosition(oCVec3(0.0f, 0.0f, 10.0f));
    o.m_pLevel->m_oLevel.AddObject(pMask);
    const oCGoCptSpotLight& rLight = pLight->m_oLight;
    auto* pBloc = o.Bloc<oCSpotLightShadowMaskCineBloc>();
    pBloc->m_pShadowMask.SetPath(oSStringRef("scene:Mask"));
    o.m_oCinematic.RegisterAll();
    o.m_oCinematic.PostGameRegisterAll();
    ASSERT_EQ(pBloc->m_pShadowMask.Get(), pMask);
    oCString sLabel;
    pBloc->AppendLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "scene:Mask");

    struct oSRow
    {
        const char* m_pszWhat;
        bool m_bScriptFirst; // the script activated it before the start
        bool m_bOtherCamera; // then another camera took its entry away
    };
    const oSRow aRows[] = {
        {"inactive", false, false},
        {"already active", true, false},
        {"already active, entry gone", true, true},
    };
    for (const oSRow& r : aRows)
    {
        if (r.m_bScriptFirst)
            pMask->Sc_Activate();
        if (r.m_bOtherCamera)
        {
            pMask->OnActiveCameraChanged(pOther);
            ASSERT_EQ(rLight.GetOverrides().Count(), 0u) << r.m_pszWhat;
            // The script's own activation does nothing now.
            pMask->Sc_Activate();
            ASSERT_EQ(rLight.GetOverrides().Count(), 0u) << r.m_pszWhat;
        }
        pBloc->Start(At(0.0f));
        EXPECT_TRUE(pMask->IsActive()) << r.m_pszWhat;
        EXPECT_TRUE(pMask->IsApplied()) << r.m_pszWhat;
        EXPECT_EQ(rLight.GetOverrides().Count(), 1u) << r.m_pszWhat;
        pBloc->Stop(At(1.0f));
        EXPECT_FALSE(pMask->IsActive()) << r.m_pszWhat;
        EXPECT_FALSE(pMask->IsApplied()) << r.m_pszWhat;
        EXPECT_EQ(rLight.GetOverrides().Count(), 0u) << r.m_pszWhat;
    }
    (void)pCamera;

    // No mask: the running flag alone.
    auto* pEmpty = o.Bloc<oCSpotLightShadowMaskCineBloc>();
    pEmpty->Start(At(0.0f));
    EXPECT_TRUE(pEmpty->IsRunning());
    EXPECT_EQ(rLight.GetOverrides().Count(), 0u);
    pEmpty->Stop(At(1.0f));
    EXPECT_FALSE(pEmpty->IsRunning());

    // Stored: the duration, then the pointer.
    oCSpotLightShadowMaskCineBloc oSaved;
    oSaved.SetDuration(2.5f);
    oSaved.m_pShadowMask.SetPath(oSStringRef("scene:Mask"));
    const std::vector<uint8_t> vSaved = oSaveBinary(&oSaved);
    oCSpotLightShadowMaskCineBloc oBack;
    ASSERT_TRUE(oLoadBinary(vSaved, &oBack));
    EXPECT_EQ(oBack.GetDuration(), 2.5f);
    EXPECT_STREQ(oBack.m_pShadowMask.GetPath().GetText(), "scene:Mask");
    EXPECT_EQ(oSaveBinary(&oBack), vSaved);
    oCBinaryFileBuilder oTail;
    oTail.Float(2.5f).Word(2).String("scene:Mask");
    std::vector<uint8_t> v = vSaved;
    ASSERT_NE(std::search(v.begin(), v.end(), oTail.Bytes().begin(), oTail.Bytes().end()), v.end());
    oCDisableShadowCineBloc oShadows;
    oShadows.SetDuration(4.0f);
    oCDisableShadowCineBloc oShadowsBack;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oShadows), &oShadowsBack));
    EXPECT_EQ(oShadowsBack.GetDuration(), 4.0f);
}
} // namespace oEffectShadowCineBlocsTest

namespace oEffectShadowCineBlocsTest
{
// A cinematic holding a bloc of each sound, effect and shadow kind saves and
// loads back in both forms, each bloc under its own class; the event blocs'
// old class names load inside a cinematic too.
TEST(oSoundEffectShadowCineBlocs, CinematicsHoldEveryKindInBothForms)
{
    oCCinematic oSaved;
    oSaved.AddBloc(oTCreateSerializable<oCPlayFModEventCineBloc>());
    oSaved.AddBloc(oTCreateSerializable<oCStopFModEventCineBloc>());
    oSaved.AddBloc(oTCreateSerializable<oCCineBlocSound>());
    oSaved.AddBloc(oTCreateSerializable<oCCineBlocParticle>());
    oSaved.AddBloc(oTCreateSerializable<oCDisableShadowCineBloc>());
    oSaved.AddBloc(oTCreateSerializable<oCSpotLightShadowMaskCineBloc>());
    const std::vector<uint8_t> vSaved = oSaveBinary(&oSaved);
    const auto Classes = [](const oCCinematic& a_rCinematic) {
        std::vector<std::uint32_t> v;
        for (const oICineBloc* p : a_rCinematic.GetBlocs())
            v.push_back(p ? p->GetMetaClass()->GetId() : 0u);
        return v;
    };
    const std::vector<std::uint32_t> vClasses = {oCPlayFModEventCineBloc::ClassId, oCStopFModEventCineBloc::ClassId,
                                                 oCCineBlocSound::ClassId,          oCCineBlocParticle::ClassId,
                                                 oCDisableShadowCineBloc::ClassId,  oCSpotLightShadowMaskCineBloc::ClassId};
    {
        oCCinematic oBack;
        ASSERT_TRUE(oLoadBinary(vSaved, &oBack));
        EXPECT_EQ(Classes(oBack), vClasses);
        EXPECT_EQ(oSaveBinary(&oBack), vSaved);
        oCCinematic oText;
        ASSERT_TRUE(oLoadText(oSaveText(&oSaved), &oText));
        EXPECT_EQ(oSaveBinary(&oText), vSaved);
    }
    for (const auto& [pszNew, pszOld] : {std::pair{"oCPlayFModEventCineBloc", "oCCineBlocFModEvent"},
                                         std::pair{"oCStopFModEventCineBloc", "oCCineBlocStopFModEvent"}})
    {
        std::vector<uint8_t> v = vSaved;
        oCBinaryFileBuilder oNew, oOld;
        oNew.String(pszNew);
        oOld.String(pszOld);
        oCameraCineBlocTest::Splice(v, oNew, oOld);
        oCCinematic oRead;
        ASSERT_TRUE(oLoadBinary(v, &oRead)) << pszOld;
        EXPECT_EQ(Classes(oRead), vClasses) << pszOld;
    }
}
} // namespace oEffectShadowCineBlocsTest

namespace oEffectShadowCineBlocsTest
{
// The editor's members of the sound and particle blocs, by identifier.
TEST(oSoundEffectShadowCineBlocs, TheBlocsReflectTheirMembers)
{
    struct oSRow
    {
        oIMetaClass* m_pClass;
        std::uint32_t m_uId;
        const char* m_pszName;
    };
    const oSRow aRows[] = {
        {oCPlayFModEventCineBloc::GetStaticMetaClass(), 0x06A2B21C, "m_oEvent"},
        {oCPlayFModEventCineBloc::GetStaticMetaClass(), 0x06DCE8EE, "m_sInstanceIdentifier"},
        {oCPlayFModEventCineBloc::GetStaticMetaClass(), 0x06DCE8EF, "m_b3d"},
        {oCPlayFModEventCineBloc::GetStaticMetaClass(), 0x06DCE8F2, "m_bUpdate3d"},
        {oCPlayFModEventCineBloc::GetStaticMetaClass(), 0x06DCE8F1, "m_bStopOnBlocExit"},
        {oCStopFModEventCineBloc::GetStaticMetaClass(), 0x06DCE984, "m_sInstanceIdentifier"},
        {oCStopFModEventCineBloc::GetStaticMetaClass(), 0x06DCE983, "m_bForceStop"},
        {oCCineBlocSound::GetStaticMetaClass(), 0x06DCE6DC, "m_oDesc"},
        {oCCineBlocSound::GetStaticMetaClass(), 0x06DCE6DB, "m_fDuration"},
        {oCCineBlocParticle::GetStaticMetaClass(), 0x05C40488, "m_fDuration"},
        {oCCineBlocParticle::GetStaticMetaClass(), 0x05C3FE13, "m_oParticleSetting"},
        {oCSpotLightShadowMaskCineBloc::GetStaticMetaClass(), 0x07FB009A, "m_pShadowMask"},
    };
    for (const oSRow& r : aRows)
    {
        oIMetaMember* pMember = r.m_pClass->FindMemberById(r.m_uId, false);
        ASSERT_NE(pMember, nullptr) << r.m_pszName;
        EXPECT_STREQ(pMember->GetName().GetText(), r.m_pszName);
    }
    EXPECT_NE(oCPlayFModEventCineBloc::GetStaticMetaClass()->FindMemberById(0x06DCE8DB, false), nullptr);
}
} // namespace oEffectShadowCineBlocsTest

namespace oEffectShadowCineBlocsTest
{
// An effector whose stop calls out once (the call is taken before it runs).
std::function<void()> g_fnAtStop;

class oCStopCallingEffectorSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oCStopCallingEffectorSettings);

public:
    oMETA_CLASS_VIRTUALS()
    oIMetaClass* GetRuntimeMetaClass() const override;
};

class oCStopCallingEffector : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oCStopCallingEffector);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    void Apply(oSParticleStorage&, const oSParticleUpdateContext&) override {}
    void OnStop(bool) override
    {
        const std::function<void()> fnAct = std::move(g_fnAtStop);
        g_fnAtStop = nullptr;
        if (fnAct)
            fnAct(); // may destroy this effector: nothing after it
    }
};

oIMetaClass* oCStopCallingEffectorSettings::GetRuntimeMetaClass() const
{
    return oCStopCallingEffector::GetStaticMetaClass();
}
} // namespace oEffectShadowCineBlocsTest

oMETA_CLASS_DEFINE_CONCRETE(oEffectShadowCineBlocsTest::oCStopCallingEffectorSettings, 0x7E5C3301,
                            oI3dParticleEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oEffectShadowCineBlocsTest::oCStopCallingEffector, 0x7E5C3302, oI3dParticleEffector,
                            oEMetaRoute::Virtual)

namespace oEffectShadowCineBlocsTest
{
// The bloc's stop tells the effect's runtimes to stop, and they may act then:
// the effect is detached and deleted only while it stands, and the node the
// bloc held is let go only while the bloc stands and still holds it. A
// restart leaves the bloc with what the restart made; a destroyed bloc took
// its node along; an effect deleted (or rebuilt in its storage) is not
// deleted again.
TEST(oCCineBlocParticle, WhatTheEffectsRuntimesDoAtTheStopLeavesTheBlocWhole)
{
    enum class oEAct
    {
        Nothing,
        TakesTheNodeOut,
        AttachesAnotherEffect,
        RestartsTheBloc,
        StopsTheCinematic,
        DestroysTheBloc,
        DeletesTheEffect,
        RebuildsTheEffect,
    };
    struct oSCase
    {
        const char* m_pWhat;
        oEAct m_eAct;
        bool m_bHeld; // the bloc holds an effect and a node after the stop
    };
    const oSCase aCases[] = {
        {"nothing", oEAct::Nothing, false},
        {"takes the node out of the graph", oEAct::TakesTheNodeOut, false},
        {"attaches another effect to the node", oEAct::AttachesAnotherEffect, false},
        {"restarts the bloc", oEAct::RestartsTheBloc, true},
        {"stops the cinematic", oEAct::StopsTheCinematic, false},
        {"destroys the bloc", oEAct::DestroysTheBloc, false},
        {"deletes the effect", oEAct::DeletesTheEffect, false},
        {"rebuilds the effect in its storage", oEAct::RebuildsTheEffect, false},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        oSObjectScene o;
        oCCineBlocParticle* pBloc = o.Bloc<oCCineBlocParticle>();
        pBloc->m_oParticleSetting.m_oModifiers.AddSettings(static_cast<oCStopCallingEffectorSettings*>(
            oCreateSerializable(oCStopCallingEffectorSettings::GetStaticMetaClass())));
        o.m_oCinematic.RegisterAll();
        const std::uint32_t uBefore = RootChildren(o.m_oScene);
        pBloc->Start(At(0.0f));
        ASSERT_NE(pBloc->GetEffect(), nullptr);
        ASSERT_EQ(pBloc->GetEffect()->GetEffectors().GetCount(), 1u);
        oC3dParticleEffect* pStopped = pBloc->GetEffect();
        std::unique_ptr<oC3dParticleEffect> pOther;
        oC3dParticleEffect* pRebuilt = nullptr;
        bool bTold = false;
        g_fnAtStop = [&] {
            bTold = true;
            switch (c.m_eAct)
            {
            case oEAct::Nothing:
                break;
            case oEAct::TakesTheNodeOut:
                EXPECT_TRUE(pStopped->GetNode()->RemoveFromParent());
                break;
            case oEAct::AttachesAnotherEffect:
                pOther = std::make_unique<oC3dParticleEffect>();
                pOther->Attach(pStopped->GetNode());
                break;
            case oEAct::RestartsTheBloc:
                pBloc->Start(At(1.0f));
                break;
            case oEAct::StopsTheCinematic:
                o.m_oCinematic.UnregisterAll();
                break;
            case oEAct::DestroysTheBloc:
                EXPECT_TRUE(o.m_oCinematic.TakeBloc(pBloc));
                oDestroySerializable(pBloc);
                pBloc = nullptr;
                break;
            case oEAct::DeletesTheEffect:
                delete pStopped;
                break;
            case oEAct::RebuildsTheEffect:
                pStopped->~oC3dParticleEffect();
                pRebuilt = new (pStopped) oC3dParticleEffect();
                break;
            }
        };
        pBloc->Stop(At(5.0f));
        EXPECT_TRUE(bTold) << "the runtime was told";
        g_fnAtStop = nullptr;
        if (pOther)
            pOther->Detach();
        if (pBloc)
        {
            EXPECT_EQ(pBloc->GetEffect() != nullptr, c.m_bHeld);
            EXPECT_EQ(pBloc->GetNode() != nullptr, c.m_bHeld);
            EXPECT_EQ(RootChildren(o.m_oScene), uBefore + (c.m_bHeld ? 1u : 0u));
            if (pBloc->GetEffect())
            {
                EXPECT_NE(pBloc->GetEffect(), pRebuilt);
                EXPECT_EQ(pBloc->GetEffect()->GetNode(), pBloc->GetNode());
            }
            pBloc->Stop(At(6.0f));
            EXPECT_EQ(pBloc->GetEffect(), nullptr);
            EXPECT_EQ(pBloc->GetNode(), nullptr);
        }
        EXPECT_EQ(RootChildren(o.m_oScene), uBefore);
        delete pRebuilt;
    }
}
} // namespace oEffectShadowCineBlocsTest
