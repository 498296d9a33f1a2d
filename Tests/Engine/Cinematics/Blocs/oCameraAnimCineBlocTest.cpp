// The camera root's blend envelope and the camera animation: its path from
// its own track or an animation's bones, its placement, roll and duration,
// the three sinks it writes, its modifiers in the tree exactly while it
// runs (under the root bloc's modifier when there is one), and its stored
// forms back to the first version.

#include "CameraCineBlocTestScene.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Camera/Objects/oCCameraGameObject.h"
#include "Engine/Cinematics/oCCinematicGo.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/Cinematics/Blocs/oCCamRootCineBloc.h"
#include "Engine/Cinematics/Blocs/oCCineBlocCamAnim.h"
#include "Engine/Game/oIGame.h"

#include <cmath>
#include <memory>

namespace oCameraAnimCineBlocTest
{
using namespace oCameraCineBlocTest;

constexpr float kfPi = 3.14159265358979f;

void ExpectNear(const oCVec3& a_rv3Actual, const oCVec3& a_rv3Expected, const char* a_pszWhat)
{
    EXPECT_NEAR(a_rv3Actual.m_fX, a_rv3Expected.m_fX, 1e-4f) << a_pszWhat;
    EXPECT_NEAR(a_rv3Actual.m_fY, a_rv3Expected.m_fY, 1e-4f) << a_pszWhat;
    EXPECT_NEAR(a_rv3Actual.m_fZ, a_rv3Expected.m_fZ, 1e-4f) << a_pszWhat;
}

oSBoneTransform Key(const oCVec3& a_rv3Position, const oCQuaternion& a_qRotation = oCQuaternion())
{
    oSBoneTransform o;
    o.m_v3Translation = a_rv3Position;
    o.m_qRotation = a_qRotation;
    return o;
}

// A manual path from (0, 0, 0) to (10, 0, 0) over 2 s, looking along +Z.
void StraightPath(oCCineBlocCamAnim& a_rBloc)
{
    a_rBloc.m_iMode = oSCineCamAnimMode::Manual;
    a_rBloc.m_oTrack.AddKey(0.0f, Key(oCVec3(0, 0, 0)));
    a_rBloc.m_oTrack.AddKey(2.0f, Key(oCVec3(10, 0, 0)));
}

class oCAnimTestGame : public oIGame
{
};

TEST(oCCamRootCineBloc, TheEnvelopeBlendsInAndOutAroundTheRun)
{
    struct oSRow
    {
        const char* m_pszWhat;
        oCCameraModifier::EBlend m_eBlend;
        float m_fBlendTime;
        float m_fAfterFirst;  // weight after the first pass of 0.5 s
        bool m_bInTreeAfterStop; // after a pass of 0.25 s past the stop
    };
    const oSRow aRows[] = {
        {"a cut", oCCameraModifier::BlendLinear, 0.0f, 1.0f, false},
        {"no blend", oCCameraModifier::BlendNone, 2.0f, 1.0f, false},
        {"linear over 2 s", oCCameraModifier::BlendLinear, 2.0f, 0.25f, true},
    };
    for (const oSRow& r : aRows)
    {
        oSCameraScene o;
        auto* pRoot = o.Add<oCCamRootCineBloc>();
        pRoot->m_eBlend = r.m_eBlend;
        pRoot->m_fBlendTime = r.m_fBlendTime;
        o.m_oCinematic.RegisterAll();
        ASSERT_EQ(pRoot->GetTargetModifier(), &o.Root()) << r.m_pszWhat;
        pRoot->Start(At(0.0f));
        ASSERT_TRUE(o.Root().HasChild(&pRoot->GetOwnModifier())) << r.m_pszWhat;
        oCCamera oCamera;
        o.Root().Update(oSTime{0.5f, 0.5f}, oCamera, 1.0f);
        EXPECT_FLOAT_EQ(pRoot->GetOwnModifier().m_fWeight, r.m_fAfterFirst) << r.m_pszWhat;
        pRoot->Stop(At(1.0f));
        // A quarter second after the stop: a linear blend is halfway down.
        o.Root().Update(oSTime{0.25f, 0.75f}, oCamera, 1.0f);
        EXPECT_EQ(o.Root().HasChild(&pRoot->GetOwnModifier()), r.m_bInTreeAfterStop) << r.m_pszWhat;
        if (r.m_bInTreeAfterStop)
        {
            EXPECT_FLOAT_EQ(pRoot->GetOwnModifier().m_fWeight, 0.125f) << r.m_pszWhat;
            // A restart while it fades: one entry, not two.
            pRoot->Start(At(0.0f));
            EXPECT_EQ(o.Root().GetChildCount(), 1u) << r.m_pszWhat;
            pRoot->Stop(At(1.0f));
        }
        // Unregistered: out at once, the root forgotten.
        o.m_oCinematic.UnregisterAll();
        EXPECT_EQ(o.Root().GetChildCount(), 0u) << r.m_pszWhat;
        EXPECT_EQ(pRoot->GetTargetModifier(), nullptr) << r.m_pszWhat;
    }
}

TEST(oCCamRootCineBloc, StoredFormAndRefusedKinds)
{
    oCCamRootCineBloc oSaved;
    oSaved.m_eBlend = oCCameraModifier::BlendEaseInOut;
    oSaved.m_fBlendTime = 0.75f;
    oSaved.m_fDuration = 3.0f;
    const std::vector<uint8_t> vSaved = oSaveBinary(&oSaved);
    oCCamRootCineBloc oBack;
    ASSERT_TRUE(oLoadBinary(vSaved, &oBack));
    EXPECT_EQ(oBack.m_eBlend, oCCameraModifier::BlendEaseInOut);
    EXPECT_EQ(oBack.m_fBlendTime, 0.75f);
    EXPECT_EQ(oBack.GetDuration(), 3.0f);
    EXPECT_EQ(oSaveBinary(&oBack), vSaved);
    for (std::int32_t iKind : {-1, 5})
    {
        std::vector<uint8_t> v = vSaved;
        oCBinaryFileBuilder oKind, oBad;
        oKind.Word(std::uint32_t(oCCameraModifier::BlendEaseInOut)).Float(0.75f);
        oBad.Word(std::uint32_t(iKind)).Float(0.75f);
        Splice(v, oKind, oBad);
        oCCamRootCineBloc oTarget;
        EXPECT_FALSE(oLoadBinary(v, &oTarget)) << iKind;
        EXPECT_EQ(oTarget.m_eBlend, oCCameraModifier::BlendNone);
        EXPECT_EQ(oTarget.m_fBlendTime, 1.0f);
    }
}

TEST(oCCineBlocCamAnim, TheManualPathItsPlacementRollAndDuration)
{
    oSCameraScene o;
    auto* pBloc = o.Add<oCCineBlocCamAnim>();
    StraightPath(*pBloc);
    pBloc->m_fTargetDistance = 2.0f;
    o.m_oCinematic.RegisterAll();
    EXPECT_EQ(pBloc->GetTrackLength(), 2.0f);
    EXPECT_EQ(pBloc->GetDuration(), 2.0f);
    oCVec3 v3Eye, v3Target, v3Up;
    pBloc->Evaluate(1.0f, v3Eye, v3Target, v3Up);
    ExpectNear(v3Eye, oCVec3(5, 0, 0), "halfway");
    ExpectNear(v3Target, oCVec3(5, 0, 2), "the target along the forward row");
    ExpectNear(v3Up, oCVec3(0, 1, 0), "up");
    // Speed and start offset: track time = speed × t + offset; looping wraps.
    pBloc->m_fSpeed = 2.0f;
    pBloc->m_fStartOffset = 0.5f;
    EXPECT_FLOAT_EQ(pBloc->GetDuration(), 0.75f);
    pBloc->Evaluate(0.25f, v3Eye, v3Target, v3Up);
    ExpectNear(v3Eye, oCVec3(5, 0, 0), "speed and offset");
    pBloc->Evaluate(1.5f, v3Eye, v3Target, v3Up);
    ExpectNear(v3Eye, oCVec3(7.5f, 0, 0), "3.5 s wraps to 1.5 s");
    pBloc->m_bLoop = false;
    pBloc->Evaluate(1.5f, v3Eye, v3Target, v3Up);
    ExpectNear(v3Eye, oCVec3(10, 0, 0), "held at the end");
    // Durations: set one, a negative one is ignored, speed 0 is unbounded.
    pBloc->SetDuration(0.5f);
    EXPECT_FLOAT_EQ(pBloc->m_fEndTrim, 0.5f);
    pBloc->SetDuration(-1.0f);
    EXPECT_FLOAT_EQ(pBloc->m_fEndTrim, 0.5f);
    pBloc->m_fSpeed = 0.0f;
    EXPECT_TRUE(std::isinf(pBloc->GetDuration()));
    EXPECT_FALSE(std::isnan(pBloc->GetDuration()));
    pBloc->m_fSpeed = 1.0f;
    pBloc->m_fStartOffset = 0.0f;
    pBloc->m_bLoop = true;

    // The cinematic's placement carries the path, its rotation the up.
    oCQuaternion qTurn;
    qTurn.SetFromAngleAxis(kfPi / 2.0f, oCVec3(0, 0, 1));
    o.m_oCinematic.GetContext().m_m4Placement.SetRotationTranslation(oCVec3(0, 0, 10), qTurn);
    pBloc->Evaluate(1.0f, v3Eye, v3Target, v3Up);
    const oCMatrix4& rPlacement = o.m_oCinematic.GetContext().m_m4Placement;
    ExpectNear(v3Eye, rPlacement.TransformPoint(oCVec3(5, 0, 0)), "placed eye");
    ExpectNear(v3Up, rPlacement.RotateVector(oCVec3(0, 1, 0)), "placed up");
    o.m_oCinematic.GetContext().m_m4Placement = oCMatrix4();

    // A roll of a quarter turn: the up built from eye and target alone.
    pBloc->m_fRoll = kfPi / 2.0f;
    pBloc->Evaluate(1.0f, v3Eye, v3Target, v3Up);
    ExpectNear(pBloc->GetRolledUp(v3Eye, v3Target, v3Up), oCVec3(-1, 0, 0), "rolled");
    pBloc->m_fRoll = 0.0f;
    ExpectNear(pBloc->GetRolledUp(v3Eye, v3Target, oCVec3(0, 0, 1)), oCVec3(0, 0, 1), "no roll keeps the up");

    // Far past the end a looping path wraps by remainder; a path whose last
    // key time is 0 or less holds its first key.
    pBloc->Evaluate(1.0e9f + 1.0f, v3Eye, v3Target, v3Up);
    EXPECT_TRUE(std::isfinite(v3Eye.m_fX));
    {
        oCCineBlocCamAnim oBackwards;
        oBackwards.m_iMode = oSCineCamAnimMode::Manual;
        oBackwards.m_oTrack.AddKey(-2.0f, Key(oCVec3(1, 0, 0)));
        oBackwards.m_oTrack.AddKey(-1.0f, Key(oCVec3(2, 0, 0)));
        for (float fTime : {0.0f, 0.5f, 7.0f})
        {
            oBackwards.Evaluate(fTime, v3Eye, v3Target, v3Up);
            ExpectNear(v3Eye, oCVec3(1, 0, 0), "a path ending before 0");
        }
    }

    // Translate moves every key.
    pBloc->Translate(oCVec3(0, 3, 0));
    pBloc->Evaluate(0.0f, v3Eye, v3Target, v3Up);
    ExpectNear(v3Eye, oCVec3(0, 3, 0), "translated");
}

TEST(oCCineBlocCamAnim, BoneModesFallBackToTheOriginLookingAlongZ)
{
    auto* pAnimation = oTCreateSerializable<oCAnimation>();
    pAnimation->m_uLoaded = 1;
    oCAnimationTrack& rSingle = pAnimation->AddTrack(oCString("single"));
    rSingle.AddKey(0.0f, Key(oCVec3(9, 9, 9)));
    oCAnimationTrack& rEye = pAnimation->AddTrack(oCString("eye"));
    rEye.AddKey(0.0f, Key(oCVec3(0, 0, 0)));
    rEye.AddKey(1.0f, Key(oCVec3(0, 0, 4)));
    oCAnimationTrack& rTarget = pAnimation->AddTrack(oCString("target"));
    rTarget.AddKey(0.0f, Key(oCVec3(1, 0, 0)));
    rTarget.AddKey(1.0f, Key(oCVec3(3, 0, 0)));
    oCCineBlocCamAnim oBloc;
    oBloc.m_rAnimation.HoldResource(pAnimation);
    struct oSRow
    {
        const char* m_pszWhat;
        std::int32_t m_iMode, m_iEye, m_iTarget;
        oCVec3 m_v3Eye, m_v3Target;
    };
    const oSRow aRows[] = {
        {"bone matrix", oSCineCamAnimMode::BoneMatrix, 1, oCCineBlocCamAnim::NoBone, oCVec3(0, 0, 2), oCVec3(0, 0, 3)},
        {"a bone past the tracks", oSCineCamAnimMode::BoneMatrix, 3, 0, oCVec3(0, 0, 0), oCVec3(0, 0, 1)},
        {"a single-key bone", oSCineCamAnimMode::BoneMatrix, 0, 0, oCVec3(0, 0, 0), oCVec3(0, 0, 1)},
        {"the default bone", oSCineCamAnimMode::BoneMatrix, oCCineBlocCamAnim::NoBone, 0, oCVec3(0, 0, 0),
         oCVec3(0, 0, 1)},
        {"two bones", oSCineCamAnimMode::BonePositionAndBoneTarget, 1, 2, oCVec3(0, 0, 2), oCVec3(2, 0, 0)},
        {"a single-key target", oSCineCamAnimMode::BonePositionAndBoneTarget, 1, 0, oCVec3(0, 0, 2), oCVec3(0, 0, 1)},
        {"a target past the tracks", oSCineCamAnimMode::BonePositionAndBoneTarget, 1, 7, oCVec3(0, 0, 0),
         oCVec3(0, 0, 1)},
    };
    for (const oSRow& r : aRows)
    {
        oBloc.m_iMode = r.m_iMode;
        oBloc.m_iEyeBone = r.m_iEye;
        oBloc.m_iTargetBone = r.m_iTarget;
        oCVec3 v3Eye, v3Target, v3Up;
        oBloc.Evaluate(0.5f, v3Eye, v3Target, v3Up);
        ExpectNear(v3Eye, r.m_v3Eye, r.m_pszWhat);
        ExpectNear(v3Target, r.m_v3Target, r.m_pszWhat);
        ExpectNear(v3Up, oCVec3(0, 1, 0), r.m_pszWhat);
    }
    // A clip that is not loaded counts as none.
    pAnimation->m_uLoaded = 0;
    oBloc.m_iMode = oSCineCamAnimMode::BoneMatrix;
    oBloc.m_iEyeBone = 1;
    oCVec3 v3Eye, v3Target, v3Up;
    oBloc.Evaluate(0.5f, v3Eye, v3Target, v3Up);
    ExpectNear(v3Eye, oCVec3(0, 0, 0), "not loaded");
    // The clip belongs to no library here: freed by hand once let go.
    oBloc.m_rAnimation.ReleaseResource();
    oDestroySerializable(pAnimation);
}

// Without a root bloc the modifiers cut in under the context's root at the
// start and out at the stop; with one they hang under its modifier; a
// "level:" path counts as no camera; an unresolved named camera writes
// nothing anywhere.
TEST(oCCineBlocCamAnim, TheSinksAndTheModifiersPlaceInTheTree)
{
    {
        oSCameraScene o;
        auto* pBloc = o.Add<oCCineBlocCamAnim>();
        StraightPath(*pBloc);
        pBloc->m_fWeight = 0.5f;
        pBloc->m_fFieldOfView = 50.0f;
        pBloc->m_fNear = 0.25f;
        pBloc->m_fFar = 300.0f;
        pBloc->m_pCamera.SetPath(oSStringRef("level:"));
        o.m_oCinematic.RegisterAll();
        EXPECT_FALSE(pBloc->HasCameraSink());
        EXPECT_EQ(pBloc->GetTargetModifier(), &o.Root());
        EXPECT_EQ(pBloc->GetPositionModifier().m_fWeight, 0.0f);
        pBloc->Start(At(0.0f));
        ASSERT_EQ(o.Root().GetChildCount(), 2u);
        pBloc->Update(At(1.0f));
        EXPECT_EQ(pBloc->GetPositionModifier().m_fWeight, 0.5f);
        ExpectNear(pBloc->GetPositionModifier().m_v3Eye, oCVec3(5, 0, 0), "eye");
        ExpectNear(pBloc->GetPositionModifier().m_v3Target, oCVec3(5, 0, 1), "target");
        EXPECT_EQ(pBloc->GetPositionModifier().m_fFieldOfView, 50.0f);
        EXPECT_EQ(pBloc->GetNearFarModifier().m_fNear, 0.25f);
        EXPECT_EQ(pBloc->GetNearFarModifier().m_fFar, 300.0f);
        pBloc->Stop(At(2.0f));
        EXPECT_EQ(o.Root().GetChildCount(), 0u);
        // Unregistered while running: out at once.
        pBloc->Start(At(0.0f));
        o.m_oCinematic.UnregisterAll();
        EXPECT_EQ(o.Root().GetChildCount(), 0u);
        EXPECT_EQ(pBloc->GetTargetModifier(), nullptr);
    }
    {
        oSCameraScene o;
        auto* pRoot = o.Add<oCCamRootCineBloc>();
        auto* pBloc = o.Add<oCCineBlocCamAnim>();
        StraightPath(*pBloc);
        o.m_oCinematic.RegisterAll();
        EXPECT_EQ(pBloc->GetTargetModifier(), &pRoot->GetOwnModifier());
        pRoot->Start(At(0.0f));
        pBloc->Start(At(0.0f));
        EXPECT_EQ(pRoot->GetOwnModifier().GetChildCount(), 2u);
        EXPECT_EQ(o.Root().GetChildCount(), 1u);
        // The root bloc leaves the cinematic before the next start: the
        // modifiers go under the context's root, not under a freed modifier.
        pBloc->Stop(At(2.0f));
        pRoot->Stop(At(2.0f));
        ASSERT_TRUE(o.m_oCinematic.RemoveBloc(pRoot));
        oDestroySerializable(pRoot);
        pBloc->Start(At(0.0f));
        EXPECT_EQ(o.Root().GetChildCount(), 2u);
        pBloc->Stop(At(2.0f));
    }
    {
        oSCameraScene o;
        auto* pBloc = o.Add<oCCineBlocCamAnim>();
        StraightPath(*pBloc);
        pBloc->m_pCamera.SetPath(oSStringRef("NoSuchCamera"));
        o.m_oCinematic.RegisterAll();
        EXPECT_TRUE(pBloc->HasCameraSink());
        pBloc->Start(At(0.0f));
        pBloc->Update(At(1.0f));
        EXPECT_EQ(o.Root().GetChildCount(), 0u);
        EXPECT_EQ(pBloc->GetPositionModifier().m_fWeight, 0.0f);
        pBloc->Stop(At(2.0f));
    }
}

TEST(oCCineBlocCamAnim, FollowsItsRootBlocAwayByItsPlace)
{
    ExpectCameraBlocsFollowTheirRootAway<oCCineBlocCamAnim>();
}

// A scene without a camera context: the game's main camera record gets the
// camera, its view matrix marked stale; without a game nothing is written.
TEST(oCCineBlocCamAnim, WithoutAContextTheMainCameraRecordIsWritten)
{
    oCAnimTestGame oGame;
    oCGameScene oScene;
    oScene.Attach(&oGame);
    oCCinematic oCinematic;
    oCinematic.GetContext().m_pScene = &oScene;
    auto* pBloc = oTCreateSerializable<oCCineBlocCamAnim>();
    StraightPath(*pBloc);
    pBloc->m_fFieldOfView = 40.0f;
    pBloc->m_fNear = 0.5f;
    pBloc->m_fFar = 200.0f;
    pBloc->m_fRoll = kfPi / 2.0f;
    oCinematic.AddBloc(pBloc);
    oCinematic.RegisterAll();
    EXPECT_EQ(pBloc->GetTargetModifier(), nullptr);
    pBloc->Start(At(0.0f));
    pBloc->Update(At(1.0f));
    const oCCamera& rCamera = oGame.GetGameCamera();
    ExpectNear(rCamera.m_v3Position, oCVec3(5, 0, 0), "eye");
    ExpectNear(rCamera.m_v3Target, oCVec3(5, 0, 1), "target");
    ExpectNear(rCamera.m_v3Up, oCVec3(-1, 0, 0), "rolled up");
    EXPECT_EQ(rCamera.m_fFieldOfView, 40.0f);
    EXPECT_EQ(rCamera.m_fNear, 0.5f);
    EXPECT_EQ(rCamera.m_fFar, 200.0f);
    pBloc->Stop(At(2.0f));
    oCinematic.UnregisterAll();

    oCCinematic oNoGame;
    oCGameScene oBare;
    oNoGame.GetContext().m_pScene = &oBare;
    auto* pLoose = oTCreateSerializable<oCCineBlocCamAnim>();
    StraightPath(*pLoose);
    oNoGame.AddBloc(pLoose);
    oNoGame.RegisterAll();
    pLoose->Start(At(0.0f));
    pLoose->Update(At(1.0f));
    pLoose->Stop(At(2.0f));
    oNoGame.UnregisterAll();
}

TEST(oCCineBlocCamAnim, EditingOperations)
{
    oCCineBlocCamAnim oBloc;
    oBloc.m_iMode = oSCineCamAnimMode::Manual;
    oCCamera oView;
    oView.SetPositionTarget(oCVec3(1, 2, 3), oCVec3(1, 2, 13));
    oBloc.SetFirstKeyFromCamera(oView);
    ASSERT_EQ(oBloc.m_oTrack.GetKeyCount(), 2u);
    oCVec3 v3Eye, v3Target, v3Up;
    oBloc.Evaluate(0.0f, v3Eye, v3Target, v3Up);
    ExpectNear(v3Eye, oCVec3(1, 2, 3), "first key's eye");
    ExpectNear(v3Target, oCVec3(1, 2, 4), "looking at the view's target");
    // Smoothing moves an inner key towards its neighbours' line.
    oBloc.m_oTrack.ClearKeys();
    oBloc.m_oTrack.AddKey(0.0f, Key(oCVec3(0, 0, 0)));
    oBloc.m_oTrack.AddKey(1.0f, Key(oCVec3(1, 5, 0)));
    oBloc.m_oTrack.AddKey(2.0f, Key(oCVec3(2, 0, 0)));
    oBloc.SmoothTrack(false, true);
    ExpectNear(oBloc.m_oTrack.m_vKeys[1].m_v3Translation, oCVec3(1, 0, 0), "smoothed");
    ExpectNear(oBloc.m_oTrack.m_vKeys[2].m_v3Translation, oCVec3(2, 0, 0), "the ends stay");
}

TEST(oCCineBlocCamAnim, StoredFormsBackToTheFirstVersion)
{
    oCCineBlocCamAnim oSaved;
    oSaved.m_iMode = oSCineCamAnimMode::BonePositionAndBoneTarget;
    oSaved.m_iEyeBone = 77;
    oSaved.m_iTargetBone = 88;
    oSaved.m_oTrack.AddKey(0.0f, Key(oCVec3(1, 2, 3)));
    oSaved.m_oTrack.AddKey(2.0f, Key(oCVec3(4, 5, 6)));
    oSaved.m_fStartOffset = 0.25f;
    oSaved.m_fEndTrim = 0.5f;
    oSaved.m_fWeight = 0.75f;
    oSaved.m_fFieldOfView = 55.0f;
    oSaved.m_fSpeed = 1.5f;
    oSaved.m_fRoll = 0.125f;
    oSaved.m_bUseReferenceRotation = false;
    oSaved.m_fNear = 0.375f;
    oSaved.m_fFar = 900.0f;
    oSaved.m_afReserved[0] = 6.5f;
    oSaved.m_afReserved[1] = 7.5f;
    oSaved.m_fTargetDistance = 3.25f;
    oSaved.m_bLoop = false;
    oSaved.m_pCamera.SetPath(oSStringRef("CamX"));
    const std::vector<uint8_t> vSaved = oSaveBinary(&oSaved);
    {
        oCCineBlocCamAnim oBack;
        ASSERT_TRUE(oLoadBinary(vSaved, &oBack));
        EXPECT_EQ(oBack.m_iEyeBone, 77);
        EXPECT_EQ(oBack.m_oTrack.GetKeyCount(), 2u);
        EXPECT_EQ(oBack.m_fTargetDistance, 3.25f);
        EXPECT_FALSE(oBack.m_bLoop);
        EXPECT_STREQ(oBack.m_pCamera.GetPath().GetText(), "CamX");
        EXPECT_EQ(oSaveBinary(&oBack), vSaved);
        oCCineBlocCamAnim oText;
        ASSERT_TRUE(oLoadText(oSaveText(&oSaved), &oText));
        EXPECT_EQ(oSaveBinary(&oText), vSaved);
    }
    const oCBinaryFileBuilder oEntry14 = ClassEntry("oCCineBlocCamAnim", oCCineBlocCamAnim::ClassId, 14);
    oCBinaryFileBuilder oModes;
    oModes.Word(2).Word(77).Word(88);
    const oCBinaryFileBuilder oTrim = Floats({0.25f, 0.5f});
    oCBinaryFileBuilder oTail14 = Floats({0.375f, 900.0f, 6.5f, 7.5f, 3.25f});
    oTail14.Byte(0);
    // Version 10: no modes, one float after the trims into both reserved
    // floats, the planes last.
    {
        std::vector<uint8_t> v = vSaved;
        Splice(v, oEntry14, ClassEntry("oCCineBlocCamAnim", oCCineBlocCamAnim::ClassId, 10));
        Splice(v, oModes, oCBinaryFileBuilder());
        Splice(v, oTrim, Floats({0.25f, 0.5f, 9.5f}));
        Splice(v, oTail14, Floats({0.375f, 900.0f}));
        oCCineBlocCamAnim oOld;
        ASSERT_TRUE(oLoadBinary(v, &oOld));
        EXPECT_EQ(oOld.m_iMode, oSCineCamAnimMode::BoneMatrix);
        EXPECT_EQ(oOld.m_iEyeBone, oCCineBlocCamAnim::NoBone);
        EXPECT_EQ(oOld.m_afReserved[0], 9.5f);
        EXPECT_EQ(oOld.m_afReserved[1], 9.5f);
        EXPECT_EQ(oOld.m_fFar, 900.0f);
        EXPECT_EQ(oOld.m_fTargetDistance, 1.0f);
        EXPECT_TRUE(oOld.m_bLoop);
        EXPECT_FALSE(oOld.m_bUseReferenceRotation);
        EXPECT_EQ(oOld.m_oTrack.GetKeyCount(), 2u);
    }
    // Version 1: a float before the camera pointer, the pointer, the track.
    {
        std::vector<uint8_t> v = vSaved;
        Splice(v, oEntry14, ClassEntry("oCCineBlocCamAnim", oCCineBlocCamAnim::ClassId, 1));
        oCBinaryFileBuilder oPath, oFloatAndPath;
        oPath.String("CamX");
        oFloatAndPath.Float(-3.0f).String("CamX");
        Splice(v, oPath, oFloatAndPath);
        Splice(v, oModes, oCBinaryFileBuilder());
        // Everything after the track goes.
        oCBinaryFileBuilder oAfterTrack = Floats({0.25f, 0.5f, 0.75f, 55.0f, 1.5f, 0.125f});
        const auto it = std::search(v.begin(), v.end(), oAfterTrack.Bytes().begin(), oAfterTrack.Bytes().end());
        ASSERT_NE(it, v.end());
        // The reference pointer and the rest lie between these floats and
        // the end of the object: cut from the floats to the tail's end.
        const auto itTail = std::search(v.begin(), v.end(), oTail14.Bytes().begin(), oTail14.Bytes().end());
        ASSERT_NE(itTail, v.end());
        v.erase(it, itTail + std::ptrdiff_t(oTail14.Bytes().size()));
        oCCineBlocCamAnim oOld;
        ASSERT_TRUE(oLoadBinary(v, &oOld));
        EXPECT_STREQ(oOld.m_pCamera.GetPath().GetText(), "CamX");
        EXPECT_EQ(oOld.m_oTrack.GetKeyCount(), 2u);
        EXPECT_EQ(oOld.m_fStartOffset, 0.0f);
        EXPECT_EQ(oOld.m_fFieldOfView, 70.0f);
        EXPECT_EQ(oOld.m_fFar, 5000.0f);
    }
    // A mode past 2 and a non-finite speed are refused; the bloc is kept.
    {
        std::vector<uint8_t> vMode = vSaved;
        oCBinaryFileBuilder oMode3;
        oMode3.Word(3).Word(77).Word(88);
        Splice(vMode, oModes, oMode3);
        std::vector<uint8_t> vSpeed = vSaved;
        Splice(vSpeed, Floats({55.0f, 1.5f}), Floats({55.0f, std::nanf("")}));
        for (const std::vector<uint8_t>* pv : {&vMode, &vSpeed})
        {
            oCCineBlocCamAnim oTarget;
            EXPECT_FALSE(oLoadBinary(*pv, &oTarget));
            EXPECT_EQ(oTarget.m_iMode, oSCineCamAnimMode::BoneMatrix);
            EXPECT_EQ(oTarget.m_fSpeed, 1.0f);
            EXPECT_EQ(oTarget.m_oTrack.GetKeyCount(), 0u);
        }
    }
}

// Through a cinematic object in a started scene: a camera animation whose
// pointer names a camera object of the level moves that object (position,
// target point, field of view and roll), not the modifier tree.
TEST(oCCineBlocCamAnim, ANamedCameraObjectOfTheLevelIsTheSink)
{
    oCGameScene oScene;
    oCCameraSceneContext oCameras;
    oScene.AddContext(&oCameras);
    oSLoadedLevel* pLevel = oScene.GetLevelManager().CreateEmptyLevel();
    pLevel->m_oIdentifier.UiSetShortId(oCString("L"));
    oScene.Start();
    auto* pCamera = oTCreateSerializable<oCCameraGameObject>();
    pCamera->SetName(oCString("Cam"));
    pLevel->m_oLevel.AddObject(pCamera);
    auto* pGo = oTCreateSerializable<oCCinematicGo>();
    pGo->SetName(oCString("Shot"));
    oCCinematic& rTimeline = pGo->m_oCinematic.m_oCinematic;
    rTimeline.SetDuration(2.0f);
    auto* pBloc = oTCreateSerializable<oCCineBlocCamAnim>();
    StraightPath(*pBloc);
    pBloc->m_fFieldOfView = 45.0f;
    pBloc->m_fRoll = 0.5f;
    pBloc->m_pCamera.SetPath(oSStringRef("level:Cam"));
    rTimeline.AddBloc(pBloc);
    pLevel->m_oLevel.AddObject(pGo);
    ASSERT_EQ(pBloc->m_pCamera.Get(), pCamera);
    pGo->Sc_PlayCinematic();
    for (int i = 0; i < 4; ++i)
        oScene.Frame(oSTime{0.25f, oScene.GetGameTime().m_fTotal + 0.25f});
    ExpectNear(pCamera->GetPosition(), oCVec3(5, 0, 0), "the object at the path's middle");
    ExpectNear(pCamera->m_v3TargetPoint, oCVec3(5, 0, 1), "its target point");
    EXPECT_EQ(pCamera->m_fFieldOfView, 45.0f);
    EXPECT_EQ(pCamera->m_fRoll, 0.5f);
    EXPECT_EQ(oCameras.GetRootModifier().GetChildCount(), 0u);
    pGo->Sc_StopCinematic();
    EXPECT_TRUE(oScene.GetLevelManager().UnloadAll());
    oScene.RemoveContext(&oCameras);
}
} // namespace oCameraAnimCineBlocTest
