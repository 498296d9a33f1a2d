// Camera shakes: the axis's stored forms and label, the seven sines in the
// transform modifier, the shake bloc's decay and distance attenuation, and
// its modifier in the camera context's tree from start to fade-out, never
// after the bloc is unregistered.

#include "CameraCineBlocTestScene.h"
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Math/oRandom.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Cinematics/Blocs/oCCineBlocCamShake.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace oCameraShakeCineBlocTest
{
using namespace oCameraCineBlocTest;
constexpr float kfPi = 3.14159265358979f;

TEST(oCCameraShakeAxis, StoredFormsLabelsAndTheOldPairs)
{
    oCCameraShakeAxis oAxis;
    EXPECT_EQ(oAxis.m_fFrequenceMean, 1.0f);
    EXPECT_TRUE(oAxis.m_bInverseSinRand);
    oCString sLabel;
    oAxis.AppendLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "No");
    oAxis.m_fAmplitudeBias = 0.5f;
    sLabel.Reset();
    oAxis.AppendLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "Yes (amplitude > 0)");

    oAxis.m_fAmplitudeMean = 2.0f;
    oAxis.m_fAmplitudeBias = 4.0f;
    oAxis.m_fFrequenceMean = 6.0f;
    oAxis.m_fFrequenceBias = 8.0f;
    oAxis.m_bInverseSinRand = false;
    const std::vector<uint8_t> vSaved = oSaveBinary(&oAxis);
    {
        oCCameraShakeAxis oBack;
        ASSERT_TRUE(oLoadBinary(vSaved, &oBack));
        EXPECT_EQ(oBack.m_fAmplitudeMean, 2.0f);
        EXPECT_EQ(oBack.m_fFrequenceBias, 8.0f);
        EXPECT_FALSE(oBack.m_bInverseSinRand);
        EXPECT_EQ(oSaveBinary(&oBack), vSaved);
    }
    // Version 1 stored (lowest, range) pairs: (2, 4) is the mean 4 and the
    // bias 2, (6, 8) the mean 10 and the bias 4.
    {
        std::vector<uint8_t> v = vSaved;
        Splice(v, ClassEntry("oCCameraShakeAxis", oCCameraShakeAxis::ClassId, 2),
               ClassEntry("oCCameraShakeAxis", oCCameraShakeAxis::ClassId, 1));
        oCCameraShakeAxis oOld;
        ASSERT_TRUE(oLoadBinary(v, &oOld));
        EXPECT_EQ(oOld.m_fAmplitudeMean, 4.0f);
        EXPECT_EQ(oOld.m_fAmplitudeBias, 2.0f);
        EXPECT_EQ(oOld.m_fFrequenceMean, 10.0f);
        EXPECT_EQ(oOld.m_fFrequenceBias, 4.0f);
        EXPECT_FALSE(oOld.m_bInverseSinRand);
    }
    // Version 0: the four floats as they are, no flag (the default stays).
    {
        std::vector<uint8_t> v = vSaved;
        Splice(v, ClassEntry("oCCameraShakeAxis", oCCameraShakeAxis::ClassId, 2),
               ClassEntry("oCCameraShakeAxis", oCCameraShakeAxis::ClassId, 0));
        oCBinaryFileBuilder oTail, oShort;
        oTail.Float(8.0f).Byte(0);
        oShort.Float(8.0f);
        Splice(v, oTail, oShort);
        oCCameraShakeAxis oOld;
        ASSERT_TRUE(oLoadBinary(v, &oOld));
        EXPECT_EQ(oOld.m_fAmplitudeMean, 2.0f);
        EXPECT_EQ(oOld.m_fAmplitudeBias, 4.0f);
        EXPECT_TRUE(oOld.m_bInverseSinRand);
    }
    // A non-finite amplitude is refused and the axis keeps its values.
    {
        std::vector<uint8_t> v = vSaved;
        oCBinaryFileBuilder oMean, oNaN;
        oMean.Float(2.0f).Float(4.0f);
        oNaN.Float(std::nanf("")).Float(4.0f);
        Splice(v, oMean, oNaN);
        oCCameraShakeAxis oTarget;
        oTarget.m_fAmplitudeMean = 7.0f;
        EXPECT_FALSE(oLoadBinary(v, &oTarget));
        EXPECT_EQ(oTarget.m_fAmplitudeMean, 7.0f);
    }
}

// Each axis is (mean + offset) × scale × sin((frequency + offset) × π × τ),
// the offsets drawn within ± the biases, the sign drawn when asked.
TEST(oCCameraShake, SevenSinesIntoTheTransformModifier)
{
    oSCameraScene o;
    oCCameraShake oShake;
    oShake.m_oMoveY.m_fAmplitudeMean = 2.0f;
    oShake.m_oMoveY.m_bInverseSinRand = false;
    oShake.m_oFov.m_fAmplitudeMean = 10.0f;
    oShake.m_oFov.m_fFrequenceMean = 0.5f;
    oShake.m_oFov.m_bInverseSinRand = false;
    oShake.SetTargetContext(&o.m_oCameras);
    oShake.Start(3.0f);
    ASSERT_TRUE(o.Root().HasChild(&oShake.GetModifier()));
    EXPECT_EQ(oShake.GetModifier().m_fWeight, 1.0f);
    EXPECT_EQ(oShake.GetModifier().m_eBlend, oCCameraModifier::BlendEaseOut);
    EXPECT_FLOAT_EQ(oShake.GetModifier().m_fBlendTime, 0.1f);
    struct oSRow
    {
        float m_fTime;
        float m_fMoveY;
        float m_fFov;
    };
    // Frequency 1 returns to 0 every second; 0.5 every two.
    for (const oSRow& r : {oSRow{3.0f, 0.0f, 0.0f}, oSRow{3.5f, 2.0f, 10.0f * std::sin(0.25f * kfPi)},
                           oSRow{4.0f, 0.0f, 10.0f}, oSRow{4.25f, 2.0f * std::sin(1.25f * kfPi), 10.0f * std::sin(0.625f * kfPi)}})
    {
        oShake.Update(r.m_fTime);
        EXPECT_NEAR(oShake.GetModifier().m_fMoveY, r.m_fMoveY, 1e-5f) << r.m_fTime;
        EXPECT_NEAR(oShake.GetModifier().m_fFieldOfViewOffset, r.m_fFov, 1e-4f) << r.m_fTime;
        EXPECT_EQ(oShake.GetModifier().m_fMoveX, 0.0f);
    }
    // An amplitude scale scales every axis.
    oShake.m_fAmplitudeScale = 0.5f;
    oShake.Update(3.5f);
    EXPECT_NEAR(oShake.GetModifier().m_fMoveY, 1.0f, 1e-5f);

    // With the random sign asked for, the draws give both signs over a few
    // starts, and an inverted axis is the negated sine; spreads stay within
    // their biases.
    oShake.m_fAmplitudeScale = 1.0f;
    oShake.m_oMoveY.m_bInverseSinRand = true;
    oShake.m_oMoveY.m_fAmplitudeBias = 0.5f;
    oShake.m_oMoveY.m_fFrequenceBias = 0.25f;
    oSRand(11);
    int iInverted = 0;
    for (int i = 0; i < 16; ++i)
    {
        oShake.Start(0.0f);
        const oCCameraShakeAxis& rAxis = oShake.m_oMoveY;
        EXPECT_LE(std::fabs(rAxis.m_fAmplitudeOffset), 0.5f);
        EXPECT_LE(std::fabs(rAxis.m_fFrequenceOffset), 0.25f);
        iInverted += rAxis.m_bInverted ? 1 : 0;
        oShake.Update(0.3f);
        const float fSine = (2.0f + rAxis.m_fAmplitudeOffset) *
                            std::sin((1.0f + rAxis.m_fFrequenceOffset) * kfPi * 0.3f);
        EXPECT_NEAR(oShake.GetModifier().m_fMoveY, rAxis.m_bInverted ? -fSine : fSine, 1e-5f);
        // A restart takes the modifier out and in again: one entry.
        EXPECT_EQ(o.Root().GetChildCount(), 1u);
    }
    EXPECT_GT(iInverted, 0);
    EXPECT_LT(iInverted, 16);

    // Stopped, it fades out over 0.1 s of modifier passes and is dropped.
    oCCamera oCamera;
    o.Root().Update(oSTime{0.05f, 0.05f}, oCamera, 1.0f);
    oShake.Stop();
    o.Root().Update(oSTime{0.05f, 0.1f}, oCamera, 1.0f);
    ASSERT_TRUE(o.Root().HasChild(&oShake.GetModifier()));
    EXPECT_GT(oShake.GetModifier().m_fWeight, 0.0f);
    EXPECT_LT(oShake.GetModifier().m_fWeight, 1.0f);
    o.Root().Update(oSTime{0.05f, 0.15f}, oCamera, 1.0f);
    o.Root().Update(oSTime{0.05f, 0.2f}, oCamera, 1.0f);
    EXPECT_FALSE(o.Root().HasChild(&oShake.GetModifier()));
}

TEST(oCCameraShake, WithoutContextStartsNothingAndDestructionLeavesTheTree)
{
    oSCameraScene o;
    {
        oCCameraShake oLoose;
        oLoose.m_oMoveX.m_fAmplitudeMean = 1.0f;
        oLoose.m_oMoveX.m_bInverseSinRand = false;
        oLoose.Start(0.0f);
        oLoose.Update(0.5f);
        EXPECT_EQ(oLoose.GetModifier().GetParentCount(), 0u);
        EXPECT_NEAR(oLoose.GetModifier().m_fMoveX, 1.0f, 1e-5f);
        oLoose.Stop();
    }
    {
        auto pShake = std::make_unique<oCCameraShake>();
        pShake->SetTargetContext(&o.m_oCameras);
        pShake->Start(0.0f);
        ASSERT_EQ(o.Root().GetChildCount(), 1u);
        // A copy starts out of the tree.
        oCCameraShake oCopy(*pShake);
        EXPECT_EQ(oCopy.GetModifier().GetParentCount(), 0u);
        EXPECT_EQ(oCopy.GetTargetContext(), &o.m_oCameras);
        pShake.reset();
        EXPECT_EQ(o.Root().GetChildCount(), 0u);
    }
}

TEST(oCCineBlocCamShake, DecayAndDistanceAttenuation)
{
    oSCameraScene o;
    auto* pBloc = o.Add<oCCineBlocCamShake>();
    pBloc->m_fDuration = 1.0f;
    pBloc->m_fDecayStart = 0.5f;
    struct oSDecay
    {
        float m_fTime;
        float m_fDecay;
    };
    for (const oSDecay& r : {oSDecay{0.0f, 1.0f}, oSDecay{0.5f, 1.0f}, oSDecay{0.75f, 0.5f}, oSDecay{1.0f, 0.0f}})
        EXPECT_FLOAT_EQ(pBloc->GetDecay(r.m_fTime), r.m_fDecay) << r.m_fTime;
    pBloc->m_fDecayStart = 1.0f;
    EXPECT_EQ(pBloc->GetDecay(1.0f), 1.0f);

    // Attenuation against the context's reference point, from the
    // cinematic's placement.
    EXPECT_EQ(pBloc->GetAttenuation(), 1.0f);
    o.m_oCinematic.RegisterAll();
    ASSERT_EQ(pBloc->GetCameraContext(), &o.m_oCameras);
    pBloc->m_bAttenuateByDistance = true;
    struct oSDistance
    {
        const char* m_pszWhat;
        oCVec3 m_v3Reference;
        bool m_bFlat;
        bool m_bScene;
        float m_fAttenuation;
    };
    const oSDistance aRows[] = {
        {"at the full distance", oCVec3(10, 0, 0), false, true, 1.0f},
        {"at the zero distance", oCVec3(0, 0, 20), false, true, 0.0f},
        {"halfway", oCVec3(0, 0, 15), false, true, 0.5f},
        {"beyond", oCVec3(0, 0, 50), false, true, 0.0f},
        {"above, counted", oCVec3(0, 15, 0), false, true, 0.5f},
        {"above, flat", oCVec3(0, 15, 0), true, true, 1.0f},
        {"the bloc's own distances", oCVec3(3, 0, 0), false, false, 0.5f},
    };
    pBloc->m_fFullDistance = 2.0f;
    pBloc->m_fZeroDistance = 4.0f;
    for (const oSDistance& r : aRows)
    {
        o.m_oCameras.m_v3ShakeReference = r.m_v3Reference;
        o.m_oCameras.m_bFlatShakeDistance = r.m_bFlat;
        pBloc->m_bUseSceneDistances = r.m_bScene;
        EXPECT_FLOAT_EQ(pBloc->GetAttenuation(), r.m_fAttenuation) << r.m_pszWhat;
    }
    // The cinematic's placement moves the distance's other end.
    o.m_oCameras.m_v3ShakeReference = oCVec3(0, 0, 25);
    o.m_oCameras.m_bFlatShakeDistance = false;
    pBloc->m_bUseSceneDistances = true;
    o.m_oCinematic.GetContext().m_m4Placement.SetTranslation(oCVec3(0, 0, 10));
    EXPECT_FLOAT_EQ(pBloc->GetAttenuation(), 0.5f);

    // Decay and attenuation scale the shake.
    pBloc->m_oShake.m_oMoveX.m_fAmplitudeMean = 1.0f;
    pBloc->m_oShake.m_oMoveX.m_fFrequenceMean = 0.5f;
    pBloc->m_oShake.m_oMoveX.m_bInverseSinRand = false;
    pBloc->m_fDecayStart = 0.5f;
    pBloc->Start(At(0.0f));
    pBloc->Update(At(0.75f));
    EXPECT_NEAR(pBloc->m_oShake.GetModifier().m_fMoveX, 0.25f * std::sin(0.375f * kfPi), 1e-5f);
    pBloc->Stop(At(1.0f));
    EXPECT_FALSE(pBloc->IsRunning());
}

// Unregistering takes the modifier out at once and forgets the context: a
// context the scene drops afterwards is never reached through the bloc.
TEST(oCCineBlocCamShake, UnregisteringLeavesTheTreeAndForgetsTheContext)
{
    oCGameScene oScene;
    auto pCameras = std::make_unique<oCCameraSceneContext>();
    oScene.AddContext(pCameras.get());
    oCCinematic oCinematic;
    oCinematic.GetContext().m_pScene = &oScene;
    auto* pBloc = oTCreateSerializable<oCCineBlocCamShake>();
    oCinematic.AddBloc(pBloc);
    oCinematic.RegisterAll();
    pBloc->Start(At(0.0f));
    ASSERT_TRUE(pCameras->GetRootModifier().HasChild(&pBloc->m_oShake.GetModifier()));
    pBloc->Unregister();
    EXPECT_EQ(pCameras->GetRootModifier().GetChildCount(), 0u);
    EXPECT_EQ(pBloc->GetCameraContext(), nullptr);
    EXPECT_EQ(pBloc->m_oShake.GetTargetContext(), nullptr);
    oScene.RemoveContext(pCameras.get());
    pCameras.reset();
    // A late stop and start reach no freed context.
    pBloc->Stop(At(1.0f));
    pBloc->Start(At(0.0f));
    pBloc->Stop(At(1.0f));
    EXPECT_EQ(pBloc->m_oShake.GetModifier().GetParentCount(), 0u);
}

TEST(oCCineBlocCamShake, StoredFormsOfEachVersion)
{
    oCCineBlocCamShake oSaved;
    oSaved.m_fDuration = 2.5f;
    oSaved.m_fDecayStart = 1.25f;
    oSaved.m_bAttenuateByDistance = true;
    oSaved.m_bUseSceneDistances = false;
    oSaved.m_fFullDistance = 3.0f;
    oSaved.m_fZeroDistance = 6.0f;
    oSaved.m_oShake.m_oRollZ.m_fAmplitudeMean = 0.125f;
    const std::vector<uint8_t> vSaved = oSaveBinary(&oSaved);
    {
        oCCineBlocCamShake oBack;
        ASSERT_TRUE(oLoadBinary(vSaved, &oBack));
        EXPECT_EQ(oBack.m_fDecayStart, 1.25f);
        EXPECT_TRUE(oBack.m_bAttenuateByDistance);
        EXPECT_FALSE(oBack.m_bUseSceneDistances);
        EXPECT_EQ(oBack.m_fZeroDistance, 6.0f);
        EXPECT_EQ(oBack.m_oShake.m_oRollZ.m_fAmplitudeMean, 0.125f);
        EXPECT_EQ(oSaveBinary(&oBack), vSaved);
        oCCineBlocCamShake oText;
        ASSERT_TRUE(oLoadText(oSaveText(&oSaved), &oText));
        EXPECT_EQ(oSaveBinary(&oText), vSaved);
    }
    // Version 1 ends after the decay start, version 0 after the duration.
    oCBinaryFileBuilder oTail, oV1, oV0;
    oTail.Float(2.5f).Float(1.25f).Byte(1).Byte(0).Float(3.0f).Float(6.0f);
    oV1.Float(2.5f).Float(1.25f);
    oV0.Float(2.5f);
    for (std::uint32_t uMinor : {1u, 0u})
    {
        std::vector<uint8_t> v = vSaved;
        Splice(v, ClassEntry("oCCineBlocCamShake", oCCineBlocCamShake::ClassId, 2),
               ClassEntry("oCCineBlocCamShake", oCCineBlocCamShake::ClassId, uMinor));
        Splice(v, oTail, uMinor == 1 ? oV1 : oV0);
        oCCineBlocCamShake oOld;
        ASSERT_TRUE(oLoadBinary(v, &oOld)) << uMinor;
        EXPECT_EQ(oOld.m_fDuration, 2.5f);
        EXPECT_EQ(oOld.m_fDecayStart, uMinor == 1 ? 1.25f : 0.0f);
        EXPECT_FALSE(oOld.m_bAttenuateByDistance);
        EXPECT_EQ(oOld.m_fFullDistance, 10.0f);
    }
    // A cut file and a non-finite duration are refused; the bloc is kept.
    {
        std::vector<uint8_t> vCut = vSaved;
        vCut.resize(vCut.size() - 6);
        std::vector<uint8_t> vNaN = vSaved;
        oCBinaryFileBuilder oNaN;
        oNaN.Float(std::nanf("")).Float(1.25f).Byte(1).Byte(0).Float(3.0f).Float(6.0f);
        Splice(vNaN, oTail, oNaN);
        for (const std::vector<uint8_t>* pv : {&vCut, &vNaN})
        {
            oCCineBlocCamShake oTarget;
            oTarget.m_fDuration = 9.0f;
            EXPECT_FALSE(oLoadBinary(*pv, &oTarget));
            EXPECT_EQ(oTarget.m_fDuration, 9.0f);
            EXPECT_EQ(oTarget.m_oShake.m_oRollZ.m_fAmplitudeMean, 0.0f);
        }
    }
    // The timeline shows the decay.
    oCTVector<oCVec2> vPoints;
    oSaved.BuildTimelineCurve(vPoints);
    ASSERT_EQ(vPoints.Count(), 3u);
    EXPECT_EQ(vPoints[1], oCVec2(1.25f, 1.0f));
    EXPECT_EQ(vPoints[2], oCVec2(2.5f, 0.0f));
}
} // namespace oCameraShakeCineBlocTest
