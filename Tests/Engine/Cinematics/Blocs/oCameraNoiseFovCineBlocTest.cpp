// The camera noise bloc's eased intensity and the field-of-view bloc's
// curve, both in the camera context's tree exactly while they run and out
// of it once unregistered; their stored forms.

#include "CameraCineBlocTestScene.h"
#include "Engine/Cinematics/Blocs/oCCineBlocCamFov.h"
#include "Engine/Cinematics/Blocs/oCCineBlocCamNoise.h"

#include <cmath>
#include <memory>

namespace oCameraNoiseFovCineBlocTest
{
using namespace oCameraCineBlocTest;

TEST(oCCineBlocCamNoise, TheIntensityEasesInAndOutWithACosine)
{
    oCCineBlocCamNoise oBloc;
    EXPECT_EQ(oBloc.GetDuration(), 5.0f);
    oBloc.m_fEaseInOut = 1.0f;
    oBloc.m_fMaxIntensity = 0.8f;
    struct oSRow
    {
        float m_fDuration;
        float m_fEase;
        float m_fTime;
        float m_fWeight;
    };
    const oSRow aRows[] = {
        {5.0f, 1.0f, 0.0f, 0.0f}, {5.0f, 1.0f, 0.5f, 0.4f}, {5.0f, 1.0f, 1.0f, 0.8f}, {5.0f, 1.0f, 4.0f, 0.8f},
        {5.0f, 1.0f, 4.5f, 0.4f}, {5.0f, 1.0f, 5.0f, 0.0f},
        // No ease: the maximum throughout.
        {5.0f, 0.0f, 0.0f, 0.8f}, {5.0f, 0.0f, 5.0f, 0.8f},
        // An ease longer than half the duration: in below the ease time,
        // out only after it.
        {2.0f, 1.5f, 0.75f, 0.4f}, {2.0f, 1.5f, 1.25f, 0.8f * (1.0f - std::cos(3.14159265f * 1.25f / 1.5f)) / 2.0f},
        {2.0f, 1.5f, 1.75f, 0.8f * (1.0f - std::cos(3.14159265f * 0.25f / 1.5f)) / 2.0f},
    };
    for (const oSRow& r : aRows)
    {
        oBloc.m_fDuration = r.m_fDuration;
        oBloc.m_fEaseInOut = r.m_fEase;
        EXPECT_NEAR(oBloc.GetIntensity(r.m_fTime), r.m_fWeight, 1e-5f)
            << r.m_fDuration << " " << r.m_fEase << " " << r.m_fTime;
    }
    oBloc.m_fMaxIntensity = 0.0f;
    EXPECT_EQ(oBloc.GetIntensity(0.5f), 0.0f);

    oCTVector<oCVec2> vEased, vFlat;
    oBloc.m_fDuration = 5.0f;
    oBloc.m_fEaseInOut = 1.0f;
    oBloc.BuildTimelineCurve(vEased);
    ASSERT_EQ(vEased.Count(), 4u);
    EXPECT_EQ(vEased[2], oCVec2(4.0f, 1.0f));
    oBloc.m_fEaseInOut = 0.0f;
    oBloc.BuildTimelineCurve(vFlat);
    ASSERT_EQ(vFlat.Count(), 2u);
    EXPECT_EQ(vFlat[0], oCVec2(0.0f, 1.0f));
}

// Start hangs the modifier under the context's root, updates set its
// weight, Stop takes it out; Unregister takes it out at once and forgets
// the context. A cinematic without a scene touches no tree.
TEST(oCameraCineBlocs, NoiseAndFovModifiersAreInTheTreeExactlyWhileTheyRun)
{
    oSCameraScene o;
    auto* pNoise = o.Add<oCCineBlocCamNoise>();
    auto* pFov = o.Add<oCCineBlocCamFov>();
    pNoise->m_fEaseInOut = 1.0f;
    pNoise->m_fMaxIntensity = 0.8f;
    pNoise->m_oCamModifier.m_v3MoveAmount = oCVec3(1, 0, 0);
    const oCVec2 av2Curve[2] = {oCVec2(0.0f, 30.0f), oCVec2(1.0f, 90.0f)};
    pFov->m_oCurve.SetFromPoints(av2Curve, 2);
    pFov->m_fDuration = 2.0f;
    o.m_oCinematic.RegisterAll();
    ASSERT_EQ(pNoise->GetCameraContext(), &o.m_oCameras);
    ASSERT_EQ(pFov->GetCameraContext(), &o.m_oCameras);
    pNoise->Start(At(0.0f));
    pFov->Start(At(0.0f));
    EXPECT_TRUE(o.Root().HasChild(&pNoise->m_oCamModifier));
    EXPECT_TRUE(o.Root().HasChild(&pFov->GetModifier()));
    EXPECT_EQ(pFov->GetModifier().m_fWeight, 1.0f);
    pNoise->Update(At(0.5f));
    pFov->Update(At(0.5f));
    EXPECT_NEAR(pNoise->m_oCamModifier.m_fWeight, 0.4f, 1e-5f);
    EXPECT_NEAR(pFov->GetModifier().m_fFieldOfView, 45.0f, 1e-3f);
    // The modifiers act on the frame camera: the field of view blends to
    // the curve's value at the modifier's weight.
    oCCamera oCamera;
    oCamera.m_fFieldOfView = 60.0f;
    pNoise->m_oCamModifier.LeaveParents();
    o.Root().Update(oSTime{0.0f, 0.0f}, oCamera, 1.0f);
    EXPECT_NEAR(oCamera.m_fFieldOfView, 45.0f, 1e-3f);
    o.Root().AddChild(&pNoise->m_oCamModifier);
    pNoise->Stop(At(5.0f));
    pFov->Stop(At(2.0f));
    EXPECT_EQ(o.Root().GetChildCount(), 0u);

    // Unregistered while running: out at once, the context forgotten.
    pNoise->Start(At(0.0f));
    pFov->Start(At(0.0f));
    o.m_oCinematic.UnregisterAll();
    EXPECT_EQ(o.Root().GetChildCount(), 0u);
    EXPECT_EQ(pNoise->GetCameraContext(), nullptr);
    EXPECT_EQ(pFov->GetCameraContext(), nullptr);

    // Without a scene: registered, started and stopped, no tree touched.
    oCCinematic oLoose;
    auto* pLooseNoise = oTCreateSerializable<oCCineBlocCamNoise>();
    auto* pLooseFov = oTCreateSerializable<oCCineBlocCamFov>();
    oLoose.AddBloc(pLooseNoise);
    oLoose.AddBloc(pLooseFov);
    oLoose.RegisterAll();
    pLooseNoise->Start(At(0.0f));
    pLooseFov->Start(At(0.0f));
    pLooseFov->Update(At(0.5f));
    EXPECT_EQ(pLooseNoise->m_oCamModifier.GetParentCount(), 0u);
    EXPECT_EQ(pLooseFov->GetModifier().GetParentCount(), 0u);
    pLooseNoise->Stop(At(1.0f));
    pLooseFov->Stop(At(1.0f));
    oLoose.UnregisterAll();
}

// The fault the unregistration mends: a context dropped after the bloc is
// unregistered is never reached by a later stop.
TEST(oCameraCineBlocs, ALateStopAfterUnregisteringReachesNoFreedContext)
{
    oCGameScene oScene;
    auto pCameras = std::make_unique<oCCameraSceneContext>();
    oScene.AddContext(pCameras.get());
    oCCinematic oCinematic;
    oCinematic.GetContext().m_pScene = &oScene;
    auto* pNoise = oTCreateSerializable<oCCineBlocCamNoise>();
    auto* pFov = oTCreateSerializable<oCCineBlocCamFov>();
    oCinematic.AddBloc(pNoise);
    oCinematic.AddBloc(pFov);
    oCinematic.RegisterAll();
    pNoise->Start(At(0.0f));
    pFov->Start(At(0.0f));
    pNoise->Unregister();
    pFov->Unregister();
    oScene.RemoveContext(pCameras.get());
    pCameras.reset();
    pNoise->Stop(At(1.0f));
    pFov->Stop(At(1.0f));
    pNoise->Start(At(0.0f));
    pFov->Start(At(0.0f));
    EXPECT_EQ(pNoise->m_oCamModifier.GetParentCount(), 0u);
    EXPECT_EQ(pFov->GetModifier().GetParentCount(), 0u);
}

TEST(oCCineBlocCamFov, TheCurveOverTheNormalisedTimeAndItsStoredForms)
{
    oCCineBlocCamFov oBloc;
    EXPECT_EQ(oBloc.GetDuration(), 1.0f);
    EXPECT_NEAR(oBloc.GetFieldOfView(0.5f), 70.0f, 1e-4f);
    const oCVec2 av2Curve[2] = {oCVec2(0.0f, 30.0f), oCVec2(1.0f, 90.0f)};
    oBloc.m_oCurve.SetFromPoints(av2Curve, 2);
    // Duration 0 evaluates at t / 0.01.
    oBloc.m_fDuration = 0.0f;
    EXPECT_NEAR(oBloc.GetFieldOfView(0.005f), 60.0f, 1e-3f);
    oBloc.m_fDuration = 4.0f;
    EXPECT_NEAR(oBloc.GetFieldOfView(1.0f), 45.0f, 1e-3f);
    oCTVector<oCVec2> vPoints;
    oBloc.BuildTimelineCurve(vPoints);
    ASSERT_EQ(vPoints.Count(), 17u);
    EXPECT_NEAR(vPoints[8].m_fX, 2.0f, 1e-6f);
    EXPECT_NEAR(vPoints[8].m_fY, 60.0f, 1e-3f);
    EXPECT_NEAR(vPoints[16].m_fY, 90.0f, 1e-3f);

    const std::vector<uint8_t> vSaved = oSaveBinary(&oBloc);
    {
        oCCineBlocCamFov oBack;
        ASSERT_TRUE(oLoadBinary(vSaved, &oBack));
        EXPECT_EQ(oBack.GetDuration(), 4.0f);
        EXPECT_NEAR(oBack.GetFieldOfView(1.0f), 45.0f, 1e-3f);
        EXPECT_EQ(oSaveBinary(&oBack), vSaved);
    }
    // Version 0 holds one more float after the duration.
    {
        std::vector<uint8_t> v = vSaved;
        Splice(v, ClassEntry("oCCineBlocCamFov", oCCineBlocCamFov::ClassId, 2),
               ClassEntry("oCCineBlocCamFov", oCCineBlocCamFov::ClassId, 0));
        oCBinaryFileBuilder oDuration, oWithExtra;
        oDuration.Float(4.0f);
        oWithExtra.Float(4.0f).Float(-7.0f);
        Splice(v, oDuration, oWithExtra);
        oCCineBlocCamFov oOld;
        ASSERT_TRUE(oLoadBinary(v, &oOld));
        EXPECT_EQ(oOld.GetDuration(), 4.0f);
        EXPECT_NEAR(oOld.GetFieldOfView(1.0f), 45.0f, 1e-3f);
        // Read as version 2, the extra float runs into the curve: refused,
        // the bloc kept.
        std::vector<uint8_t> vWrong = v;
        Splice(vWrong, ClassEntry("oCCineBlocCamFov", oCCineBlocCamFov::ClassId, 0),
               ClassEntry("oCCineBlocCamFov", oCCineBlocCamFov::ClassId, 2));
        oCCineBlocCamFov oTarget;
        oTarget.m_fDuration = 9.0f;
        EXPECT_FALSE(oLoadBinary(vWrong, &oTarget));
        EXPECT_EQ(oTarget.GetDuration(), 9.0f);
        EXPECT_NEAR(oTarget.GetFieldOfView(4.5f), 70.0f, 1e-4f);
    }
}

TEST(oCCineBlocCamNoise, StoredForm)
{
    oCCineBlocCamNoise oSaved;
    oSaved.m_fDuration = 3.0f;
    oSaved.m_fEaseInOut = 0.5f;
    oSaved.m_fMaxIntensity = 0.25f;
    oSaved.m_oCamModifier.m_v3MoveAmount = oCVec3(1, 2, 3);
    oSaved.m_oCamModifier.m_v3RollFrequency = oCVec3(4, 5, 6);
    const std::vector<uint8_t> vSaved = oSaveBinary(&oSaved);
    oCCineBlocCamNoise oBack;
    ASSERT_TRUE(oLoadBinary(vSaved, &oBack));
    EXPECT_EQ(oBack.m_fDuration, 3.0f);
    EXPECT_EQ(oBack.m_fEaseInOut, 0.5f);
    EXPECT_EQ(oBack.m_fMaxIntensity, 0.25f);
    EXPECT_EQ(oBack.m_oCamModifier.m_v3MoveAmount, oCVec3(1, 2, 3));
    EXPECT_EQ(oBack.m_oCamModifier.m_v3RollFrequency, oCVec3(4, 5, 6));
    EXPECT_EQ(oSaveBinary(&oBack), vSaved);
    oCCineBlocCamNoise oText;
    ASSERT_TRUE(oLoadText(oSaveText(&oSaved), &oText));
    EXPECT_EQ(oSaveBinary(&oText), vSaved);
    // A cut file is refused and the bloc kept.
    std::vector<uint8_t> vCut = vSaved;
    vCut.resize(vCut.size() - 10);
    oCCineBlocCamNoise oTarget;
    EXPECT_FALSE(oLoadBinary(vCut, &oTarget));
    EXPECT_EQ(oTarget.m_fDuration, 5.0f);
    EXPECT_EQ(oTarget.m_oCamModifier.m_v3MoveAmount, oCVec3(0, 0, 0));
}
} // namespace oCameraNoiseFovCineBlocTest
