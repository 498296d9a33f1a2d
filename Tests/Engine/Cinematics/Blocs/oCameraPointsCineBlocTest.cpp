// The camera point animation: each shot's eye and target between the
// placed points, roll and field of view, the blend weights and the blend
// from the previous camera, the modifiers in the tree between start and
// stop, the main camera record without a tree, and the stored forms.

#include "CameraCineBlocTestScene.h"
#include "ObjectCineBlocTestScene.h"
#include "Engine/Application/oSystemServices.h"
#include "Engine/Cinematics/Blocs/oCCamAnimPointsCineBloc.h"
#include "Engine/Cinematics/Blocs/oCCamRootCineBloc.h"
#include "Engine/Game/oIGame.h"
#include "Kernel/Math/oCQuaternion.h"

#include <cmath>
#include <functional>
#include <new>
#include <string>

namespace oCameraPointsCineBlocTest
{
using namespace oCameraCineBlocTest;

// Compares component by component within an absolute 1e-4, so rounding in the trigonometric shots
// passes. The checks are non-fatal: a wrong X still lets Y and Z report, and the label tells which
// table row failed.
void ExpectNear(const oCVec3& a_rv3Actual, const oCVec3& a_rv3Expected, const char* a_pszWhat)
{
    EXPECT_NEAR(a_rv3Actual.m_fX, a_rv3Expected.m_fX, 1e-4f) << a_pszWhat;
    EXPECT_NEAR(a_rv3Actual.m_fY, a_rv3Expected.m_fY, 1e-4f) << a_pszWhat;
    EXPECT_NEAR(a_rv3Actual.m_fZ, a_rv3Expected.m_fZ, 1e-4f) << a_pszWhat;
}

// Adds nothing to the interface class; the tests need an instance to attach to a scene, because
// the game camera they set up and read back is reached through it.
class oCPointsTestGame : public oIGame
{
};

// Start eye (5, 0, 0), start target the origin, end eye (0, 0, 5), end
// target (0, 0, 3); linear ease over 1 s.
TEST(oCCamAnimPointsCineBloc, EachShotBetweenThePoints)
{
    // The orbit radius is 5 at both ends and the views turn from the X axis to the Z axis, so
    // halfway is 45 degrees: 5 / sqrt(2), about 3.536, on both axes.
    const float fHalf = 5.0f / std::sqrt(2.0f);
    struct oSRow
    {
        const char* m_pszWhat;
        std::int32_t m_iShot;
        bool m_bKeep;
        float m_fTime;
        oCVec3 m_v3Eye, m_v3Target;
    };
    // The rotation row looks from (5, 0, 0) towards (0, 0, 3): (-5, 0, 3) has length sqrt(34), and
    // the target is set one unit ahead of the eye. Lateral tracking shifts both points by the
    // target's move, (0, 0, 3). Distance tracking slides the eye along its view to 2.5, with the
    // target one unit ahead at 1.5. The moving pivot ends at z = 3: the end distance of 2 puts the
    // eye at 5, the kept start distance of 5 puts it at 8.
    const oSRow aRows[] = {
        {"linear midpoint", oSCamAnimShot::Linear, false, 0.5f, oCVec3(2.5f, 0, 2.5f), oCVec3(0, 0, 1.5f)},
        {"static ignores the end", oSCamAnimShot::Static, false, 0.75f, oCVec3(5, 0, 0), oCVec3(0, 0, 0)},
        {"rotation keeps the eye", oSCamAnimShot::Rotation, false, 1.0f, oCVec3(5, 0, 0),
         oCVec3(5, 0, 0) + oCVec3(-5, 0, 3) * (1.0f / std::sqrt(34.0f))},
        {"orbit start", oSCamAnimShot::Orbit, false, 0.0f, oCVec3(5, 0, 0), oCVec3(0, 0, 0)},
        {"orbit halfway", oSCamAnimShot::Orbit, false, 0.5f, oCVec3(fHalf, 0, fHalf), oCVec3(0, 0, 0)},
        {"orbit end", oSCamAnimShot::Orbit, false, 1.0f, oCVec3(0, 0, 5), oCVec3(0, 0, 0)},
        {"orbit with the pivot moving, end", oSCamAnimShot::OrbitWithTargetMovement, false, 1.0f, oCVec3(0, 0, 5),
         oCVec3(0, 0, 3)},
        {"orbit keeping the distance", oSCamAnimShot::OrbitWithTargetMovement, true, 1.0f, oCVec3(0, 0, 8),
         oCVec3(0, 0, 3)},
        {"lateral tracking", oSCamAnimShot::LateralTracking, false, 1.0f, oCVec3(5, 0, 3), oCVec3(0, 0, 3)},
        {"distance tracking", oSCamAnimShot::DistanceTracking, false, 0.5f, oCVec3(2.5f, 0, 0), oCVec3(1.5f, 0, 0)},
        {"a spline without curves", oSCamAnimShot::Spline, false, 0.5f, oCVec3(0, 0, 0), oCVec3(0, 0, 0)},
    };
    for (const oSRow& r : aRows)
    {
        // A fresh bloc for each row, so the fields not set here hold their defaults and nothing
        // carries over from the row before.
        oCCamAnimPointsCineBloc oBloc;
        oBloc.m_eEase = oSEase::Linear;
        // By default both targets are the origin. Moving the end one separates the shots that
        // follow the target from those that ignore it.
        oBloc.m_v3EndTarget = oCVec3(0, 0, 3);
        oBloc.m_iShot = r.m_iShot;
        oBloc.m_bKeepDistance = r.m_bKeep;
        const oCCamAnimPointsCineBloc::oSShot oShot = oBloc.EvaluateShot(r.m_fTime);
        ExpectNear(oShot.m_v3Eye, r.m_v3Eye, r.m_pszWhat);
        ExpectNear(oShot.m_v3Target, r.m_v3Target, r.m_pszWhat);
    }
    // A bloc of no duration (or less) stands at its end.
    for (float fDuration : {0.0f, -1.0f})
    {
        // Progress cannot be time / duration here, as that would divide by zero or run backwards.
        // It counts as complete, so even time 0 gives the end eye.
        oCCamAnimPointsCineBloc oNone;
        oNone.m_fDuration = fDuration;
        ExpectNear(oNone.EvaluateShot(0.0f).m_v3Eye, oCVec3(0, 0, 5), "no duration: the end eye");
    }
    // An eye on its target looks along +Z.
    oCCamAnimPointsCineBloc oOnTarget;
    // With the three points equal, both view directions have no length and cannot be normalised.
    // The +Z fallback gives (1, 1, 1) + (0, 0, 1) = (1, 1, 2), not a NaN.
    oOnTarget.m_v3StartEye = oOnTarget.m_v3StartTarget = oOnTarget.m_v3EndTarget = oCVec3(1, 1, 1);
    oOnTarget.m_iShot = oSCamAnimShot::Rotation;
    ExpectNear(oOnTarget.EvaluateShot(0.5f).m_v3Target, oCVec3(1, 1, 2), "rotation from the target itself");
    // Roll and field of view follow the eased progress (InOutSine: half at
    // half time).
    oOnTarget.m_fStartFieldOfView = 40.0f;
    oOnTarget.m_fEndFieldOfView = 80.0f;
    oOnTarget.m_fEndRoll = 1.0f;
    EXPECT_NEAR(oOnTarget.EvaluateShot(0.5f).m_fFieldOfView, 60.0f, 1e-4f);
    EXPECT_NEAR(oOnTarget.EvaluateShot(0.5f).m_fRoll, 0.5f, 1e-5f);
    // Time 2 lies past the duration of 1 s; progress is held at 1, so the field of view stays at
    // its end value of 80.
    EXPECT_NEAR(oOnTarget.EvaluateShot(2.0f).m_fFieldOfView, 80.0f, 1e-4f);
    // The cinematic's placement moves every point when asked.
    oSCameraScene o;
    // The placement comes from the cinematic that holds the bloc, so this bloc has to be added to
    // one. Neither registration nor a start is needed for the evaluation to find it.
    auto* pPlaced = o.Add<oCCamAnimPointsCineBloc>();
    pPlaced->m_iShot = oSCamAnimShot::Static;
    o.m_oCinematic.GetContext().m_m4Placement.SetTranslation(oCVec3(0, 10, 0));
    ExpectNear(pPlaced->EvaluateShot(0.0f).m_v3Eye, oCVec3(5, 0, 0), "not asked");
    // The flag is read at evaluation: the same bloc goes from (5, 0, 0) to (5, 10, 0) with no
    // other call between.
    pPlaced->m_bUseCinematicPlacement = true;
    ExpectNear(pPlaced->EvaluateShot(0.0f).m_v3Eye, oCVec3(5, 10, 0), "placed");
}

// The turning shots build their looks along unit directions with the
// world's up; they must turn as the kernel's look quaternion does, with its
// fallback when a view is (nearly) vertical, to rounding: the reference here
// is SetFromDirectionAndUp, Slerp and Rotate as they stand.
TEST(oCCamAnimPointsCineBloc, TurningShotsLookAsTheKernelQuaternion)
{
    // Works on a copy, since Normalize changes its vector. When it reports failure the direction
    // becomes +Z, the same fallback that the shot of an eye on its own target shows.
    const auto Direction = [](const oCVec3& a_rv3) {
        oCVec3 v3 = a_rv3;
        return v3.Normalize() ? v3 : oCVec3(0, 0, 1);
    };
    // Interpolates the two whole orientations and then turns the forward axis +Z. This differs
    // from interpolating the directions themselves: near the vertical, the sideways axis picked by
    // the fallback also shapes the path between the ends.
    const auto Turn = [&](const oCVec3& a_rv3D0, const oCVec3& a_rv3D1, float a_fT) {
        oCQuaternion q0, q1, q;
        q0.SetFromDirectionAndUp(Direction(a_rv3D0), oCVec3(0, 1, 0));
        q1.SetFromDirectionAndUp(Direction(a_rv3D1), oCVec3(0, 1, 0));
        q.Slerp(q0, q1, a_fT);
        return q.Rotate(oCVec3(0, 0, 1));
    };
    struct oSPoints
    {
        const char* m_pszWhat;
        oCVec3 m_v3S, m_v3T0, m_v3E, m_v3T1;
    };
    // The two guard rows lean 0.001 and 0.002 off the vertical, so their cosines with the up axis
    // are about 0.9999995 and 0.999998. They are meant to fall on either side of the limit where
    // the look falls back, so changing that limit in one implementation alone can break these
    // rows.
    const oSPoints aPoints[] = {
        {"level views", oCVec3(5, 0, 0), oCVec3(0, 0, 0), oCVec3(0, 0, 5), oCVec3(0, 0, 3)},
        {"oblique views", oCVec3(3, 4, -2), oCVec3(-1, 0.5f, 2), oCVec3(-4, -3, 1), oCVec3(2, -1, -3)},
        {"straight down, then level", oCVec3(0, 6, 0), oCVec3(0, 0, 0), oCVec3(-7, 0, 1), oCVec3(1, 0, 2)},
        {"within the vertical guard", oCVec3(0.001f, 1, 0), oCVec3(0, 0, 0), oCVec3(0, -1, 0.001f),
         oCVec3(0, 0, 0)},
        {"just outside the guard", oCVec3(0.002f, 1, 0), oCVec3(0, 0, 0), oCVec3(0, -1, -0.002f),
         oCVec3(0, 0, 0)},
        {"straight up, then down", oCVec3(0, -2, 0), oCVec3(0, 0, 0), oCVec3(0, 3, 0), oCVec3(0, 1, 0)},
    };
    for (const oSPoints& r : aPoints)
        for (float fT : {0.0f, 0.3f, 1.0f})
        {
            oCCamAnimPointsCineBloc oBloc;
            // With a linear ease and the default duration of 1 s, the time passed to EvaluateShot
            // equals the progress, so fT can go straight into the reference formulas.
            oBloc.m_eEase = oSEase::Linear;
            oBloc.m_v3StartEye = r.m_v3S;
            oBloc.m_v3StartTarget = r.m_v3T0;
            oBloc.m_v3EndEye = r.m_v3E;
            oBloc.m_v3EndTarget = r.m_v3T1;
            const oCVec3& S = r.m_v3S;
            const oCVec3& T0 = r.m_v3T0;
            const oCVec3& E = r.m_v3E;
            const oCVec3& T1 = r.m_v3T1;
            const std::string sWhat = std::string(r.m_pszWhat) + " at " + std::to_string(fT);
            oBloc.m_iShot = oSCamAnimShot::Rotation;
            // Turn returns a unit vector, so the expected target is one unit from the fixed start
            // eye, whatever the distance to the placed targets.
            ExpectNear(oBloc.EvaluateShot(fT).m_v3Target, S + Turn(T0 - S, T1 - S, fT),
                       ("rotation, " + sWhat).c_str());
            oBloc.m_iShot = oSCamAnimShot::Orbit;
            // The orbit's radius runs linearly between the two eye distances. In the row that
            // starts straight down they are 6 and sqrt(50), about 7.071, so at 0.3 the radius is
            // about 6.321.
            const float fOrbit = (T0 - S).Length() + ((T0 - E).Length() - (T0 - S).Length()) * fT;
            // The directions run from eye to pivot, so the eye is found by going back from the
            // pivot along the turned view.
            ExpectNear(oBloc.EvaluateShot(fT).m_v3Eye, T0 - Turn(T0 - S, T0 - E, fT) * fOrbit,
                       ("orbit, " + sWhat).c_str());
            oBloc.m_iShot = oSCamAnimShot::OrbitWithTargetMovement;
            // Holds the radius at the start distance, which is why the expected eye below uses the
            // length of T0 - S at every time.
            oBloc.m_bKeepDistance = true;
            // The pivot moves in a straight line while the view turns from T0 - S to T1 - E: each
            // end looks from its own eye to its own target.
            const oCVec3 v3Pivot = T0 + (T1 - T0) * fT;
            ExpectNear(oBloc.EvaluateShot(fT).m_v3Eye, v3Pivot - Turn(T0 - S, T1 - E, fT) * (T0 - S).Length(),
                       ("orbit with the pivot moving, " + sWhat).c_str());
        }
}

TEST(oCCamAnimPointsCineBloc, BlendWeightsAndTheBlendFromThePreviousCamera)
{
    oCCamAnimPointsCineBloc oBloc;
    // The two 1 s blends overlap in 1.5 s, as the blend out begins at 1.5 - 1.0 = 0.5. At 0.5 the
    // weight is still the blend in's 0.5, at 0.75 both ramps give 0.75, and at 1.0 the blend out
    // gives 0.5 although the blend in is complete.
    oBloc.m_fDuration = 1.5f;
    oBloc.m_fBlendInTime = 1.0f;
    oBloc.m_fBlendOutTime = 1.0f;
    oBloc.m_eBlendInEase = oSEase::Linear;
    oBloc.m_eBlendOutEase = oSEase::Linear;
    struct oSRow
    {
        float m_fTime, m_fWeight;
    };
    // From 0.5 to 1.0 the blend out replaces the blend in.
    for (const oSRow& r : {oSRow{0.0f, 0.0f}, oSRow{0.25f, 0.25f}, oSRow{0.5f, 0.5f}, oSRow{0.75f, 0.75f},
                           oSRow{1.0f, 0.5f}, oSRow{1.5f, 0.0f}})
        EXPECT_NEAR(oBloc.GetWeight(r.m_fTime), r.m_fWeight, 1e-5f) << r.m_fTime;
    oCTVector<oCVec2> vPoints;
    oBloc.BuildTimelineCurve(vPoints);
    ASSERT_EQ(vPoints.Count(), 4u);
    // The third point is the start of the blend out, drawn at full weight. The timeline curve
    // marks the ramps' corners and does not resolve their overlap: GetWeight gives 0.5 at this
    // same time.
    EXPECT_EQ(vPoints[2], oCVec2(0.5f, 1.0f));

    // Blending from the camera shown at the start: the shot moves from it
    // at full weight.
    oSCameraScene o;
    oCPointsTestGame oGame;
    o.m_oScene.Attach(&oGame);
    // This pose and the field of view below must be in the game camera before Start, which is the
    // moment the bloc takes the previous camera from.
    oGame.GetGameCamera().SetPositionTarget(oCVec3(0, 10, 0), oCVec3(0, 10, 1));
    oGame.GetGameCamera().SetFieldOfView(30.0f);
    auto* pBloc = o.Add<oCCamAnimPointsCineBloc>();
    pBloc->m_iShot = oSCamAnimShot::Static;
    pBloc->m_fDuration = 2.0f;
    pBloc->m_fBlendInTime = 1.0f;
    pBloc->m_eBlendInEase = oSEase::Linear;
    pBloc->m_bBlendFromPreviousCamera = true;
    o.m_oCinematic.RegisterAll();
    pBloc->Start(At(0.0f));
    pBloc->Update(At(0.5f));
    // The blend is already in the modifier's values. A weight of 0.5 here would blend the shot a
    // second time with whatever the camera holds.
    EXPECT_EQ(pBloc->GetPositionModifier().m_fWeight, 1.0f);
    // The static shot stays at (5, 0, 0), so halfway from (0, 10, 0) is (2.5, 5, 0). The field of
    // view goes from 30 to the default 70, hence 50.
    ExpectNear(pBloc->GetPositionModifier().m_v3Eye, oCVec3(2.5f, 5, 0), "halfway from the previous eye");
    EXPECT_NEAR(pBloc->GetPositionModifier().m_fFieldOfView, 50.0f, 1e-4f);
    pBloc->Stop(At(2.0f));
    o.m_oCinematic.UnregisterAll();
}

// The position modifier always, the near/far one only when overriding, the
// fog one unless the fog is left alone; under the root bloc when there is
// one; all out at the stop and at the unregistration.
TEST(oCCamAnimPointsCineBloc, ModifiersAndTheMainCameraRecord)
{
    {
        oSCameraScene o;
        auto* pRoot = o.Add<oCCamRootCineBloc>();
        auto* pBloc = o.Add<oCCamAnimPointsCineBloc>();
        pBloc->m_bOverrideNearFar = true;
        pBloc->m_fNear = 0.5f;
        pBloc->m_fFar = 50.0f;
        // Mode 1 turns the fog on with the distances below. The later cases use mode 2, which
        // leaves the fog alone, and mode 0, which turns it off.
        pBloc->m_uFogMode = 1;
        pBloc->m_fFogNear = 3.0f;
        pBloc->m_fFogFar = 30.0f;
        o.m_oCinematic.RegisterAll();
        // The parent modifier is found at registration, before any start, and forgotten at
        // unregistration, as the null check at the end of this block shows.
        EXPECT_EQ(pBloc->GetTargetModifier(), &pRoot->GetOwnModifier());
        pBloc->Start(At(0.0f));
        // Position, near/far and fog modifiers make three children.
        EXPECT_EQ(pRoot->GetOwnModifier().GetChildCount(), 3u);
        EXPECT_EQ(pBloc->GetNearFarModifier().m_fFar, 50.0f);
        EXPECT_TRUE(pBloc->GetFogModifier().m_bFogEnabled);
        EXPECT_EQ(pBloc->GetFogModifier().m_fFogFar, 30.0f);
        pBloc->Stop(At(1.0f));
        EXPECT_EQ(pRoot->GetOwnModifier().GetChildCount(), 0u);
        // The override and fog settings are read again at the next start, so after these changes
        // just the position modifier goes in.
        pBloc->m_bOverrideNearFar = false;
        pBloc->m_uFogMode = 2;
        pBloc->Start(At(0.0f));
        EXPECT_EQ(pRoot->GetOwnModifier().GetChildCount(), 1u);
        // The bloc is still running here: unregistering must take its modifier out without a Stop.
        o.m_oCinematic.UnregisterAll();
        EXPECT_EQ(pRoot->GetOwnModifier().GetChildCount(), 0u);
        EXPECT_EQ(pBloc->GetTargetModifier(), nullptr);
    }
    // No camera context: the main camera record, with the overrides.
    {
        oCPointsTestGame oGame;
        // No camera context is added to this scene, so registration finds no modifier to hang
        // under and the bloc writes to the game's camera record instead.
        oCGameScene oScene;
        oScene.Attach(&oGame);
        oCCinematic oCinematic;
        oCinematic.GetContext().m_pScene = &oScene;
        auto* pBloc = oTCreateSerializable<oCCamAnimPointsCineBloc>();
        pBloc->m_eEase = oSEase::Linear;
        pBloc->m_bOverrideNearFar = true;
        pBloc->m_fFar = 60.0f;
        pBloc->m_uFogMode = 0;
        oCinematic.AddBloc(pBloc);
        oCinematic.RegisterAll();
        EXPECT_EQ(pBloc->GetTargetModifier(), nullptr);
        // Turned on first, so that finding it off after the update shows that fog mode 0 was
        // applied and not that it was off all along.
        oGame.GetGameCamera().m_oFog.m_bEnabled = true;
        pBloc->Start(At(0.0f));
        pBloc->Update(At(0.5f));
        const oCCamera& rCamera = oGame.GetGameCamera();
        ExpectNear(rCamera.m_v3Position, oCVec3(2.5f, 0, 2.5f), "eye");
        ExpectNear(rCamera.m_v3Up, oCVec3(0, 1, 0), "up");
        EXPECT_EQ(rCamera.m_fFar, 60.0f);
        EXPECT_FALSE(rCamera.m_oFog.m_bEnabled);
        pBloc->Stop(At(1.0f));
        oCinematic.UnregisterAll();
    }
}

TEST(oCCamAnimPointsCineBloc, FollowsItsRootBlocAwayByItsPlace)
{
    ExpectCameraBlocsFollowTheirRootAway<oCCamAnimPointsCineBloc>();
}

TEST(oCCamAnimPointsCineBloc, StoredFormsOfOldVersions)
{
    // The values differ so that a field read from the wrong place shows. Runs of them also serve
    // as search patterns below, such as the floats 1 to 12 of the four points, so changing a value
    // here means changing the patterns too.
    oCCamAnimPointsCineBloc oSaved;
    oSaved.m_fDuration = 2.0f;
    oSaved.m_v3StartEye = oCVec3(1, 2, 3);
    oSaved.m_v3StartTarget = oCVec3(4, 5, 6);
    oSaved.m_v3EndEye = oCVec3(7, 8, 9);
    oSaved.m_v3EndTarget = oCVec3(10, 11, 12);
    oSaved.m_eEase = oSEase::InOutQuad;
    oSaved.m_fStartFieldOfView = 33.0f;
    oSaved.m_fStartRoll = 0.125f;
    oSaved.m_fEndRoll = 0.25f;
    oSaved.m_fEndFieldOfView = 66.0f;
    oSaved.m_bOverrideNearFar = true;
    oSaved.m_fNear = 0.75f;
    oSaved.m_fFar = 750.0f;
    oSaved.m_iShot = oSCamAnimShot::DistanceTracking;
    // Pair B differs from the near and far planes (0.75 and 750), which lets the version 12 case
    // tell a stored pair from one derived from the planes.
    oSaved.m_afPairB[0] = 2.5f;
    oSaved.m_afPairB[1] = 250.0f;
    oSaved.m_bOrbitTargetCurve = true;
    oSaved.m_pReference.SetPath(oSStringRef("Ref"));
    const std::vector<uint8_t> vSaved = oSaveBinary(&oSaved);
    {
        oCCamAnimPointsCineBloc oBack;
        ASSERT_TRUE(oLoadBinary(vSaved, &oBack));
        EXPECT_EQ(oBack.m_eEase, oSEase::InOutQuad);
        EXPECT_EQ(oBack.m_iShot, oSCamAnimShot::DistanceTracking);
        EXPECT_EQ(oBack.m_fEndFieldOfView, 66.0f);
        EXPECT_EQ(oBack.m_afPairB[1], 250.0f);
        EXPECT_TRUE(oBack.m_bOrbitTargetCurve);
        // Saving again and comparing bytes covers the stored fields that have no check of their
        // own.
        EXPECT_EQ(oSaveBinary(&oBack), vSaved);
        oCCamAnimPointsCineBloc oText;
        ASSERT_TRUE(oLoadText(oSaveText(&oSaved), &oText));
        EXPECT_EQ(oSaveBinary(&oText), vSaved);
    }
    const oCBinaryFileBuilder oEntry = ClassEntry("oCCamAnimPointsCineBloc", oCCamAnimPointsCineBloc::ClassId, 15);
    // Rewrites just the version in the class entry of a copy. The body still has the version 15
    // layout, so each case below must cut or replace the fields its old version did not have.
    const auto AtVersion = [&](std::uint32_t a_uMinor) {
        std::vector<uint8_t> v = vSaved;
        Splice(v, oEntry, ClassEntry("oCCamAnimPointsCineBloc", oCCamAnimPointsCineBloc::ClassId, a_uMinor));
        return v;
    };
    // Version 12: everything up to pair A; pair B comes from the planes.
    {
        std::vector<uint8_t> v = AtVersion(12);
        // Pair A was left at its default of 50 and 50, which makes it the marker: what follows it,
        // pair B and the orbit flag included, is cut.
        CutToObjectEnd(v, Floats({50.0f, 50.0f}));
        oCCamAnimPointsCineBloc oOld;
        ASSERT_TRUE(oLoadBinary(v, &oOld));
        EXPECT_EQ(oOld.m_afPairB[0], 0.75f);
        EXPECT_EQ(oOld.m_afPairB[1], 750.0f);
        EXPECT_FALSE(oOld.m_bOrbitTargetCurve);
        EXPECT_EQ(oOld.m_iShot, oSCamAnimShot::DistanceTracking);
    }
    // Version 8: up to the reference pointer; the end field of view is the
    // start one, the shot "Linear".
    {
        std::vector<uint8_t> v = AtVersion(8);
        oCBinaryFileBuilder oReference;
        oReference.String("Ref");
        // The end field of view of 66 lies behind the reference and goes with the cut, so the
        // loader fills it from the start value, 33. The planes lie before it and are still read.
        CutToObjectEnd(v, oReference);
        oCCamAnimPointsCineBloc oOld;
        ASSERT_TRUE(oLoadBinary(v, &oOld));
        EXPECT_EQ(oOld.m_fEndFieldOfView, 33.0f);
        EXPECT_EQ(oOld.m_iShot, oSCamAnimShot::Linear);
        EXPECT_EQ(oOld.m_eEase, oSEase::InOutQuad);
        EXPECT_EQ(oOld.m_fFar, 750.0f);
        EXPECT_STREQ(oOld.m_pReference.GetPath().GetText(), "Ref");
    }
    // Version 0: start eye, a rotation, end eye, a rotation, the ease flag
    // (true: InOutSine), the start field of view and both rolls.
    {
        std::vector<uint8_t> v = AtVersion(0);
        // The twelve floats of four points become fourteen: each target's three floats give way to
        // the four of an identity rotation. The old rotations do not become targets, so the start
        // target keeps its default.
        Splice(v, Floats({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
               Floats({1, 2, 3, 0, 0, 0, 1, 7, 8, 9, 0, 0, 0, 1}));
        oCBinaryFileBuilder oEase, oFlag;
        // The ease was one flag byte where it is now a four-byte word. The start field of view,
        // 33, is part of both patterns to pin the match to the right place. Flag 0 loads as
        // Linear.
        oEase.Word(std::uint32_t(oSEase::InOutQuad)).Float(33.0f);
        oFlag.Byte(0).Float(33.0f);
        Splice(v, oEase, oFlag);
        CutToObjectEnd(v, Floats({33.0f, 0.125f, 0.25f}));
        oCCamAnimPointsCineBloc oOld;
        ASSERT_TRUE(oLoadBinary(v, &oOld));
        ExpectNear(oOld.m_v3StartEye, oCVec3(1, 2, 3), "start eye");
        ExpectNear(oOld.m_v3EndEye, oCVec3(7, 8, 9), "end eye");
        ExpectNear(oOld.m_v3StartTarget, oCVec3(0, 0, 0), "start target default");
        EXPECT_EQ(oOld.m_eEase, oSEase::Linear);
        EXPECT_EQ(oOld.m_fEndRoll, 0.25f);
        EXPECT_FALSE(oOld.m_bOverrideNearFar);
    }
    // A shot past 7 or an ease past 30 is refused; the bloc is kept.
    {
        std::vector<uint8_t> vShot = vSaved;
        oCBinaryFileBuilder oShot, oBadShot;
        oShot.Word(std::uint32_t(oSCamAnimShot::DistanceTracking)).Byte(0).Float(5.0f);
        // 8 is the first shot number past the range, as 31 is the first ease below. The byte and
        // float that follow the shot are repeated unchanged to make the pattern more specific.
        oBadShot.Word(8).Byte(0).Float(5.0f);
        Splice(vShot, oShot, oBadShot);
        std::vector<uint8_t> vEase = vSaved;
        oCBinaryFileBuilder oEase, oBadEase;
        oEase.Word(std::uint32_t(oSEase::InOutQuad)).Float(33.0f);
        oBadEase.Word(31).Float(33.0f);
        Splice(vEase, oEase, oBadEase);
        for (const std::vector<uint8_t>* pv : {&vShot, &vEase})
        {
            oCCamAnimPointsCineBloc oTarget;
            EXPECT_FALSE(oLoadBinary(*pv, &oTarget));
            EXPECT_EQ(oTarget.m_iShot, oSCamAnimShot::Linear);
            // The file holds (1, 2, 3) as the start eye, ahead of both bad values. Finding the
            // default here shows that a refused load leaves no partly read fields behind.
            ExpectNear(oTarget.m_v3StartEye, oCVec3(5, 0, 0), "kept");
        }
    }
}
// Copying the points onto their objects tells each object's transform
// listeners. A listener of the first object destroys the next object (not
// moved), points the next pointer at another object (moved in its turn),
// destroys the bloc or builds another bloc in its storage: the copy ends
// then, and the other objects stay where they were.
TEST(oCCamAnimPointsCineBloc, CopyingThePointsMeetsListenersThatDestroyObjectsOrTheBloc)
{
    enum class oEAction
    {
        Nothing,
        DestroyNextObject,
        RetargetNextPointer,
        DestroyBloc,
        RebuildBlocInPlace,
    };
    const struct
    {
        oEAction m_eAction;
        // Whether points 1 to 3 end on their stored positions; if not, their objects must still be
        // where they were placed.
        bool m_bOthersMoved;
    } aCases[] = {
        {oEAction::Nothing, true},
        {oEAction::DestroyNextObject, true},
        {oEAction::RetargetNextPointer, true},
        {oEAction::DestroyBloc, false},
        {oEAction::RebuildBlocInPlace, false},
    };
    struct oSListener
    {
        std::function<void()> m_fn;
        // The listener entry takes a plain function and a void pointer, so this turns the pointer
        // back into the listener and calls its closure. The second argument is not used.
        static void Changed(void* a_p, std::uint32_t) { static_cast<oSListener*>(a_p)->m_fn(); }
    };
    const bool bWasUnattended = oIsUnattended();
    // The confirmation answers yes.
    oSetUnattended(true);
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(static_cast<int>(r.m_eAction));
        oObjectCineBlocTest::oSObjectScene s;
        // Differs from all four stored points, two of which are the origin, so a moved object can
        // be told from one left alone.
        const oCVec3 v3Away(100.0f, 100.0f, 100.0f);
        oCGameObject* apObjects[4] = {};
        for (int i = 0; i < 4; ++i)
            apObjects[i] = s.Placed(("P" + std::to_string(i)).c_str(), v3Away);
        oCGameObject* pSpare = s.Placed("Spare", v3Away);
        auto* pBloc = s.Bloc<oCCamAnimPointsCineBloc>();
        for (int i = 0; i < 4; ++i)
            pBloc->m_apPoints[i].SetPath(oSStringRef(("scene:P" + std::to_string(i)).c_str()));
        s.m_oCinematic.RegisterAll();
        // Registration has resolved the paths. This stops the test at once if a pointer misses its
        // object, since the results below would then mean nothing.
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(pBloc->m_apPoints[i].GetTarget(), apObjects[i]);
        oSListener oListener;
        bool bActed = false;
        oListener.m_fn = [&] {
            // Acts once, even if the transform changes again. The flag is set before the action,
            // so a notification raised by the action itself cannot destroy or rebuild the bloc
            // twice.
            if (bActed)
                return;
            bActed = true;
            switch (r.m_eAction)
            {
            case oEAction::Nothing:
                break;
            case oEAction::DestroyNextObject:
                s.Destroy(apObjects[1]);
                // Cleared so that the position checks after the copy skip the destroyed object.
                apObjects[1] = nullptr;
                break;
            case oEAction::RetargetNextPointer:
                pBloc->m_apPoints[1].SetPath(oSStringRef("scene:Spare"));
                EXPECT_TRUE(pBloc->m_apPoints[1].Resolve());
                // The spare takes over slot 1 in the checks: it must reach the stored start
                // target, the origin.
                apObjects[1] = pSpare;
                break;
            case oEAction::DestroyBloc:
                // Taken out of the cinematic first, which hands the bloc back to the caller;
                // otherwise the cinematic would keep a pointer to a destroyed bloc.
                EXPECT_TRUE(s.m_oCinematic.RemoveBloc(pBloc));
                oDestroySerializable(pBloc);
                pBloc = nullptr;
                break;
            case oEAction::RebuildBlocInPlace:
                EXPECT_TRUE(s.m_oCinematic.RemoveBloc(pBloc));
                pBloc->~oCCamAnimPointsCineBloc();
                // The new bloc has the same address as the old one, so comparing addresses cannot
                // tell the copy that its bloc is gone. Its point pointers are unset and it belongs
                // to no cinematic.
                new (pBloc) oCCamAnimPointsCineBloc();
                break;
            }
        };
        const oSGoTransformListener oEntry{&oListener, &oSListener::Changed};
        apObjects[0]->SetTransformListener(oEntry, oSGoTransformListener(), true);
        // The listener runs inside this call, so on return pBloc may be null or point to the
        // rebuilt bloc.
        pBloc->CopyPointsToObjects();
        EXPECT_TRUE(bActed);
        // The first object is moved before its listeners are told, so it reaches its point in all
        // five cases, even when the bloc dies in the notification.
        ExpectNear(apObjects[0]->GetWorldPosition(), oCVec3(5, 0, 0), "the first point");
        // The bloc's default points in pointer order: start eye, start target, end eye, end
        // target.
        const oCVec3 av3Stored[4] = {oCVec3(5, 0, 0), oCVec3(0, 0, 0), oCVec3(0, 0, 5), oCVec3(0, 0, 0)};
        for (int i = 1; i < 4; ++i)
            if (apObjects[i])
                ExpectNear(apObjects[i]->GetWorldPosition(), r.m_bOthersMoved ? av3Stored[i] : v3Away,
                           ("point " + std::to_string(i)).c_str());
        if (apObjects[1] != pSpare)
            ExpectNear(pSpare->GetWorldPosition(), v3Away, "the spare");
        // The rebuilt bloc was not added back to the cinematic, so it has to be destroyed here by
        // hand.
        if (r.m_eAction == oEAction::RebuildBlocInPlace)
            oDestroySerializable(pBloc);
        // The entry points at oListener, which goes out of scope before the scene does. Taking it
        // off keeps the scene's teardown from calling into a dead listener.
        if (oCGameObject* pFirst = apObjects[0])
            pFirst->SetTransformListener(oEntry, oSGoTransformListener(), false);
    }
    // The setting outlives this test, so the former value is put back for those that run after it.
    oSetUnattended(bWasUnattended);
}
} // namespace oCameraPointsCineBlocTest
