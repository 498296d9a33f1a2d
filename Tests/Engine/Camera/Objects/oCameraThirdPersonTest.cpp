// The third-person camera in a scene: placement, distance, stick, the
// automatic swing, collision with a Bullet wall, a long frame, no target,
// and its stored form.

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Memory/oMemoryManager.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/Objects/oCCameraThirdPersonGo.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Physics/oIPhysicObject.h"
#include "Engine/World/GameObjects/States/GoStateTestObjects.h"
#include "Engine/World/Levels/oCGameLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

namespace oCameraThirdPersonTest
{
constexpr float Pi = 3.14159265358979f;

// Compares each component on its own, so the tolerance bounds each axis and not the distance. A
// NaN component fails, since no comparison with it holds. The trace adds the label to a failure,
// which would otherwise name only this helper's lines.
void ExpectVec3(const oCVec3& a_rA, const oCVec3& a_rB, const char* a_pszWhat, float a_fTolerance = 1e-4f)
{
    SCOPED_TRACE(a_pszWhat);
    EXPECT_NEAR(a_rA.m_fX, a_rB.m_fX, a_fTolerance);
    EXPECT_NEAR(a_rA.m_fY, a_rB.m_fY, a_fTolerance);
    EXPECT_NEAR(a_rA.m_fZ, a_rB.m_fZ, a_fTolerance);
}

// Angle around the vertical axis, with the height ignored: 0 along +z, Pi / 2 along +x, and plus
// or minus Pi along -z. Two headings can be subtracted directly only while the turn does not cross
// the -z seam.
float Heading(const oCVec3& a_v3)
{
    return std::atan2(a_v3.m_fX, a_v3.m_fZ);
}

// A placed object the tests move (the class itself is abstract).
class oCTestHeroGo : public oCPosRotGo
{
};

// Scene with one level, one hero and a camera context. A test makes a camera with Camera(),
// changes its settings, calls Start() and then steps with Frame(), which leaves the camera's
// result in m_oRecord. Settings such as m_bPadControl belong before Start(), because their effect
// is checked right after it.
class oCThirdPersonFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oTest.m_oScene.AddContext(&m_oCameras);
        m_pLevel = m_oTest.NewLevel("L");
        // Levels free their objects as the meta classes allocate them.
        void* pStorage = oAlignedMalloc(sizeof(oCTestHeroGo), alignof(oCTestHeroGo));
        // The global placement form constructs the hero in the aligned storage, whatever operator
        // new a base class may declare.
        m_pHero = ::new (pStorage) oCTestHeroGo();
        // The name is what the default camera path "level:Hero" refers to.
        m_pHero->SetName(oCString("Hero"));
        m_pLevel->m_oLevel.AddObject(m_pHero);
    }
    void TearDown() override
    {
        m_oTest.m_oScene.Stop();
        m_oTest.m_oScene.m_pPhysicWorld = nullptr;
        // Unloading takes the hero and any camera still in the level with it, so a test that
        // leaves its camera there needs no cleanup of its own.
        EXPECT_TRUE(m_oTest.m_oScene.GetLevelManager().UnloadAll());
        // The context is a member declared after m_oTest and is therefore destroyed before it.
        // Without this call the scene would still refer to a dead context while it is torn down.
        m_oTest.m_oScene.RemoveContext(&m_oCameras);
    }
    // A camera on the hero, no smoothing unless a test sets it; started and placed.
    oCCameraThirdPersonGo* Camera(const char* a_pszTarget = "level:Hero")
    {
        // Made through the meta class, so that the level, or oDestroySerializable in the tests
        // that loop over cases, can free it the matching way.
        auto* p = static_cast<oCCameraThirdPersonGo*>(
            oCreateSerializable(oCCameraThirdPersonGo::GetStaticMetaClass()));
        p->SetName(oCString("Tps"));
        p->m_pTarget.SetPath(oSStringRef(a_pszTarget));
        // With both times at zero the camera reaches its goal within one frame, which lets tests
        // compare against computed positions without waiting for it to settle.
        p->m_fPositionSmoothTime = 0.0f;
        p->m_fRotationSmoothTime = 0.0f;
        m_pLevel->m_oLevel.AddObject(p);
        return p;
    }
    // Starts the scene before activating the camera. The eye is already placed when this returns:
    // the first test reads GetCurrentPosition() before any Frame().
    void Start(oCCameraThirdPersonGo* a_pCamera)
    {
        m_oTest.m_oScene.Start();
        a_pCamera->SetCameraActive(true);
    }
    // One scene frame of that length, then the camera computes into m_oRecord.
    void Frame(oCCameraThirdPersonGo* a_pCamera, float a_fDelta = 0.1f)
    {
        // The scene gets both the frame length and the running total, so the total has to grow by
        // exactly the lengths passed in.
        m_fTotal += a_fDelta;
        m_oTest.m_oScene.Frame(oSTime{a_fDelta, m_fTotal});
        // Runs after the scene's frame, so the record reflects the hero's position as the test set
        // it before the call. The record is not cleared in between: what the camera does not write
        // stays from the frame before.
        a_pCamera->ComputeCameraParams(m_oRecord);
    }
    // Eye position relative to the hero. While the pivot offset is zero its length is the camera
    // distance and its heading the side the camera stands on. It needs a live m_pHero.
    oCVec3 Offset(const oCCameraThirdPersonGo* a_pCamera) const
    {
        return a_pCamera->GetCurrentPosition() - m_pHero->GetWorldPosition();
    }

    // Declared before the camera context so that the scene outlives it during destruction.
    oCGoStateTestScene m_oTest;
    oCCameraSceneContext m_oCameras;
    oSLoadedLevel* m_pLevel = nullptr;
    // Owned by the level. The test that destroys the hero sets this to null.
    oCPosRotGo* m_pHero = nullptr;
    // Kept from frame to frame, which is how tests see that a camera left it alone.
    oCCamera m_oRecord;
    float m_fTotal = 0.0f;
};

TEST_F(oCThirdPersonFixture, PlacesItselfOnTheMiddlePitchAndDistanceAndLooksAtTheTarget)
{
    oCCameraThirdPersonGo* p = Camera();
    Start(p);
    // Tilted from the vertical towards the target's forward (+z) by the
    // middle of the pitch range, at the middle distance.
    const float fPitch = (Pi / 8.0f + 2.0f * Pi / 3.0f) * 0.5f;
    // The pitch is the mean of 22.5 and 120 degrees, 71.25 degrees from the vertical. At distance
    // 2.5 that gives an eye near (0, 0.80, 2.37), in front of the hero and a little above.
    ExpectVec3(p->GetCurrentPosition(), oCVec3(0.0f, 2.5f * std::cos(fPitch), 2.5f * std::sin(fPitch)),
               "eye");
    Frame(p);
    ExpectVec3(m_oRecord.m_v3Position, p->GetCurrentPosition(), "record eye");
    const oCVec3 v3View = m_oRecord.m_v3Target - m_oRecord.m_v3Position;
    // The record's target lies one unit from the eye along the view, not at the hero. With the
    // hero at the origin the expected direction is the eye position negated and normalised.
    ExpectVec3(v3View, p->GetCurrentPosition() * (-1.0f / p->GetCurrentPosition().Length()),
               "looks at the hero");
    EXPECT_FLOAT_EQ(m_oRecord.m_fFieldOfView, 90.0f);
}

TEST_F(oCThirdPersonFixture, DistanceFollowsTheCurveOverThePitchRange)
{
    struct oSCase
    {
        const char* m_pszWhat;
        float m_fMin, m_fMax;
        // False keeps the default curve, which is 1 at the middle of the range.
        bool m_bCurveZero;
        // Expected result of min + (max - min) * curve(s): 2 + 2 * 1 = 4 with the default curve
        // and 2 + 2 * 0 = 2 with the zero one. Equal limits give 2 whatever the curve says.
        float m_fDistance;
    };
    // The placement pitch is the middle of the range, so s = 0.5.
    const oSCase aCases[] = {
        {"equal distances", 2.0f, 2.0f, true, 2.0f},
        {"curve of one", 2.0f, 4.0f, false, 4.0f},
        {"curve of zero", 2.0f, 4.0f, true, 2.0f},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pszWhat);
        oCCameraThirdPersonGo* p = Camera();
        p->m_fMinDistance = r.m_fMin;
        p->m_fMaxDistance = r.m_fMax;
        if (r.m_bCurveZero)
            p->m_oDistanceCurve.ResetToZero();
        Start(p);
        Frame(p);
        EXPECT_NEAR(Offset(p).Length(), r.m_fDistance, 1e-4f);
        // Each case uses a fresh camera of the same name. It leaves the level before it is
        // destroyed, so the level keeps no pointer to it and the next case finds only the hero
        // there.
        m_oTest.m_oScene.Stop();
        m_pLevel->m_oLevel.RemoveObject(p);
        oDestroySerializable(p);
    }
}

TEST_F(oCThirdPersonFixture, AnIdleStickLetsTheIdleTimeGrowAndADeflectionTurnsOnUnscaledTime)
{
    oCCameraThirdPersonGo* p = Camera();
    p->m_bPadControl = true;
    Start(p);
    // An assertion that ends the test, since the stick checks below mean nothing if Start() did
    // not set the stick up.
    ASSERT_TRUE(p->m_bStickReady);
    // Takes the deflection from m_afOverride instead of a device: index 0 turns the camera and
    // index 1 changes its pitch. Both are still zero here, so the next two frames count as idle,
    // 0.25 + 0.25 = 0.5 seconds.
    p->m_oStick.m_bOverride = true;
    Frame(p, 0.25f);
    Frame(p, 0.25f);
    EXPECT_NEAR(p->GetIdleTime(), 0.5f, 1e-6f);
    const float fBefore = Heading(Offset(p));
    p->m_oStick.m_afOverride[0] = 0.5f;
    Frame(p, 0.25f);
    // Exact zero: a deflection resets the idle time at once and does not merely stop it growing.
    EXPECT_EQ(p->GetIdleTime(), 0.0f);
    // Linear response: half speed, pi per second, for a quarter second.
    EXPECT_NEAR(Heading(Offset(p)) - fBefore, Pi * 0.5f * 0.25f, 1e-3f);
    // Pushing up lowers the pitch, within its limits.
    p->m_oStick.m_afOverride[0] = 0.0f;
    p->m_oStick.m_afOverride[1] = 1.0f;
    // Five seconds of full deflection, ample to run into the limit. The final check thus shows
    // that the pitch stops at Pi / 8 and does not go on over the hero's head.
    for (int i = 0; i < 20; ++i)
        Frame(p, 0.25f);
    EXPECT_NEAR(oCCameraThirdPersonGo::PitchOf(Offset(p)), Pi / 8.0f, 1e-3f);
}

TEST_F(oCThirdPersonFixture, AlignOnlyWhileMovingStopsAFinishedSwingButNotOneUnderWay)
{
    oCCameraThirdPersonGo* p = Camera();
    p->m_bAutoAlign = true;
    // Idle time must not start a swing here, which leaves the hero's movement as the one trigger
    // under test.
    p->m_bAutoAlignAfterIdle = false;
    p->m_bAutoAlignWhileMoving = true;
    p->m_fAutoAlignTime = 2.0f;
    Start(p);
    // Standing still, not aligning: no swing (the camera starts in front).
    Frame(p, 0.5f);
    EXPECT_FALSE(p->IsAligning());
    const float fStill = Heading(Offset(p));
    // Heading 0 is in front of the hero; behind it would be plus or minus Pi.
    EXPECT_NEAR(fStill, 0.0f, 1e-4f);
    // Moving: it swings a quarter of the way behind (k = 0.5 / 2).
    m_pHero->SetPosition(oCVec3(0.0f, 0.0f, 0.01f));
    Frame(p, 0.5f);
    EXPECT_TRUE(p->IsAligning());
    // Standing again, the swing under way goes on.
    const float fMoved = Heading(Offset(p));
    Frame(p, 0.5f);
    EXPECT_TRUE(p->IsAligning());
    // Absolute values, because the way behind is equally long on both sides and the test does not
    // fix the direction. The margin of 0.1 radians asks for real progress, not rounding noise.
    EXPECT_GT(std::fabs(Heading(Offset(p))), std::fabs(fMoved) + 0.1f);
}

TEST_F(oCThirdPersonFixture, ALongFrameLandsOnTheGoalInsteadOfOvershooting)
{
    oCCameraThirdPersonGo* p = Camera();
    p->m_fPositionSmoothTime = 0.5f;
    p->m_fRotationSmoothTime = 0.15f;
    p->m_fHorizontalFollow = 1.0f;
    Start(p);
    m_pHero->SetPosition(oCVec3(3.0f, 0.0f, 0.0f));
    // The frame is longer than both smoothing times. Taken as a plain fraction, 1.0 / 0.5 = 2
    // would carry the eye past the goal by the whole starting distance, so the step has to end at
    // the goal.
    Frame(p, 1.0f);
    ExpectVec3(p->GetCurrentPosition(), p->GetDesiredPosition(), "eye on the goal");
    const oCVec3 v3View = m_oRecord.m_v3Target - m_oRecord.m_v3Position;
    // Built from the eye's actual place, so the view is checked by itself and not through the
    // position check above.
    const oCVec3 v3ToHero = m_pHero->GetWorldPosition() - p->GetCurrentPosition();
    ExpectVec3(v3View, v3ToHero * (1.0f / v3ToHero.Length()), "looks at the hero");
}

TEST_F(oCThirdPersonFixture, AWallPullsTheCameraInAtOnceWithACollisionTimeOfZero)
{
    oCBulletWorld oWorld;
    m_oTest.m_oScene.m_pPhysicWorld = &oWorld;
    // The sizes are half extents: a box 0.05 deep each way, centred at z = 1, has its near face at
    // z = 0.95.
    oIStaticBox* pWall = oWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(5.0f, 5.0f, 0.05f), nullptr);
    pWall->SetPosition(oCVec3(0.0f, 0.0f, 1.0f));
    pWall->SetEnabled(true);
    oCCameraThirdPersonGo* p = Camera();
    p->m_bCollision = true;
    p->m_fCollisionSmoothTime = 0.0f;
    // All bits set on both sides, so that the filter does not exclude the wall.
    p->m_oCollisionFilter = oCPhysicFilter(0xFFFF, 0xFFFF);
    Start(p);
    Frame(p);
    // Stopped on the wall's near face (z = 0.95) along the line to the pivot.
    const oCVec3 v3Desired = p->GetDesiredPosition();
    // The pivot is the origin, so scaling the desired position moves it along the line to the
    // pivot. With the eye wanted near z = 2.37 the factor is about 0.40, giving roughly (0, 0.32,
    // 0.95). GetDesiredPosition() keeps reporting the unobstructed place while the wall holds the
    // camera in.
    ExpectVec3(p->GetCurrentPosition(), v3Desired * (0.95f / v3Desired.m_fZ), "on the wall", 1e-3f);
    // Off: the desired place again.
    p->m_bCollision = false;
    Frame(p);
    ExpectVec3(p->GetCurrentPosition(), p->GetDesiredPosition(), "free");
    oWorld.DestroyStaticBox(pWall);
}

TEST_F(oCThirdPersonFixture, AZeroDistanceKeepsAFiniteViewAtThePivot)
{
    oCCameraThirdPersonGo* p = Camera();
    // With no distance the eye coincides with the pivot, so the line between them has no
    // direction. Normalising it would divide by zero, and the view has to come from elsewhere.
    p->m_fMinDistance = 0.0f;
    p->m_fMaxDistance = 0.0f;
    p->m_v3PivotOffset = oCVec3(0.0f, 1.0f, 0.0f);
    // Automatic pitch is switched on, without waiting for idle time, so that its angle work also
    // runs on the empty offset.
    p->m_bAutoPitch = true;
    p->m_bAutoPitchAfterIdle = false;
    Start(p);
    for (int i = 0; i < 3; ++i)
    {
        Frame(p);
        ExpectVec3(m_oRecord.m_v3Position, oCVec3(0.0f, 1.0f, 0.0f), "eye at the pivot");
        const oCVec3 v3View = m_oRecord.m_v3Target - m_oRecord.m_v3Position;
        // Catches a NaN view as well as one that collapsed to zero.
        EXPECT_NEAR(v3View.Length(), 1.0f, 1e-4f);
    }
}

// A target frame that is not finite (or so large that the camera's sums
// leave the float range) is not taken: the camera keeps its last frame, the
// record stays finite, and once the target is back the camera is where a
// camera that never saw the bad frames is (smoothing on, so a poisoned
// state would show for good).
TEST_F(oCThirdPersonFixture, ABadTargetFrameIsNotTakenAndTheCameraRecovers)
{
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    struct oSCase
    {
        const char* m_pszWhat;
        oCVec3 m_v3Position;
        oCQuaternion m_qRotation;
    };
    const oSCase aCases[] = {
        {"NaN position", oCVec3(fNan, 0.0f, 0.0f), oCQuaternion()},
        {"infinite position", oCVec3(0.0f, -fInf, 0.0f), oCQuaternion()},
        {"huge position", oCVec3(3e38f, 3e38f, -3e38f), oCQuaternion()},
        {"NaN rotation", oCVec3(0.0f, 0.0f, 0.0f), oCQuaternion(fNan, 0.0f, 0.0f, 1.0f)},
    };
    auto Finite = [](const oCVec3& a_v3) {
        return std::isfinite(a_v3.m_fX) && std::isfinite(a_v3.m_fY) && std::isfinite(a_v3.m_fZ);
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pszWhat);
        m_pHero->SetPosition(oCVec3(0.0f, 0.0f, 0.0f));
        m_pHero->SetRotation(oCQuaternion());
        oCCameraThirdPersonGo* p = Camera();
        p->m_fPositionSmoothTime = 0.5f;
        p->m_fRotationSmoothTime = 0.5f;
        Start(p);
        // Eight seconds, sixteen smoothing times, let the camera settle. Otherwise it would still
        // be moving and v3Before would be no fixed place to compare with.
        for (int i = 0; i < 80; ++i)
            Frame(p);
        const oCVec3 v3Before = p->GetCurrentPosition();
        m_pHero->SetPosition(r.m_v3Position);
        m_pHero->SetRotation(r.m_qRotation);
        for (int i = 0; i < 3; ++i)
        {
            Frame(p);
            EXPECT_TRUE(Finite(m_oRecord.m_v3Position) && Finite(m_oRecord.m_v3Target));
            ExpectVec3(p->GetCurrentPosition(), v3Before, "kept");
        }
        m_pHero->SetPosition(oCVec3(0.0f, 0.0f, 0.0f));
        m_pHero->SetRotation(oCQuaternion());
        for (int i = 0; i < 80; ++i)
            Frame(p);
        // Looser than the check above, because the camera gets here by smoothing and may still be
        // a trace away.
        ExpectVec3(p->GetCurrentPosition(), v3Before, "recovered", 1e-3f);
        EXPECT_TRUE(Finite(m_oRecord.m_v3Target));
        m_oTest.m_oScene.Stop();
        m_pLevel->m_oLevel.RemoveObject(p);
        oDestroySerializable(p);
    }
}

TEST_F(oCThirdPersonFixture, WithoutATargetTheRecordIsLeftAsItIs)
{
    oCCameraThirdPersonGo* p = Camera("level:Nobody");
    Start(p);
    // Filled after Start() with values unlike the camera's own, such as 33 against its default of
    // 90, so that any write by the camera shows.
    m_oRecord.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    m_oRecord.SetFieldOfView(33.0f);
    Frame(p);
    EXPECT_EQ(m_oRecord.m_v3Position, oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(m_oRecord.m_fFieldOfView, 33.0f);
}

// The target destroyed while the camera holds it (the level drops its
// transient objects): the camera keeps its last frame and reads nothing of
// the freed object.
TEST_F(oCThirdPersonFixture, ATargetDestroyedWhileHeldLeavesTheCameraOnItsLastFrame)
{
    oCCameraThirdPersonGo* p = Camera();
    Start(p);
    // Moves the hero off its starting place first, so that the last frame differs from the initial
    // placement and a camera falling back to that would be noticed.
    m_pHero->SetPosition(oCVec3(1.0f, 0.0f, 2.0f));
    Frame(p);
    const oCVec3 v3Eye = p->GetCurrentPosition();
    const oCVec3 v3Looked = m_oRecord.m_v3Target;
    // Marks the hero alone, so the level frees it and keeps the camera.
    m_pHero->SetTransient(true);
    m_pLevel->m_oLevel.DestroyTransientObjects();
    // The hero is freed by now. Offset() must not be used from here on.
    m_pHero = nullptr;
    // The camera's reference has to come back empty instead of pointing at freed memory.
    EXPECT_EQ(p->m_pTarget.GetTarget(), nullptr);
    for (int i = 0; i < 3; ++i)
        Frame(p);
    // Exact equality: the frame is kept as it was, not computed again.
    EXPECT_EQ(p->GetCurrentPosition(), v3Eye);
    EXPECT_EQ(m_oRecord.m_v3Position, v3Eye);
    EXPECT_EQ(m_oRecord.m_v3Target, v3Looked);
}

// With KORVEL_CAMERA_SEEDS set to a folder, the files the tests build are
// written there as seeds of the camera object-file fuzz target (first byte:
// 0x80 for the binary form, plus 3 for this class).
void WriteSeed(const std::string& a_sName, std::uint8_t a_u8Kind, const std::vector<uint8_t>& a_rvBytes)
{
    // Without the variable nothing is written, so an ordinary test run leaves no files behind.
    const char* pszFolder = std::getenv("KORVEL_CAMERA_SEEDS");
    if (pszFolder == nullptr)
        return;
    std::ofstream oFile(std::string(pszFolder) + "/" + a_sName, std::ios::binary);
    oFile.put(static_cast<char>(a_u8Kind));
    oFile.write(reinterpret_cast<const char*>(a_rvBytes.data()), std::streamsize(a_rvBytes.size()));
}

// First place at or after offset a_iFrom where the pattern's bytes occur, or end() if there is
// none, which callers check before use. Inserting into or erasing from the vector invalidates the
// result, so callers keep offsets or search again.
std::vector<uint8_t>::iterator Find(std::vector<uint8_t>& a_rv, const oCBinaryFileBuilder& a_rPattern,
                                    std::ptrdiff_t a_iFrom = 0)
{
    return std::search(a_rv.begin() + a_iFrom, a_rv.end(), a_rPattern.Bytes().begin(),
                       a_rPattern.Bytes().end());
}

// The values as consecutive floats in the binary form. Giving two neighbours makes a match by
// chance less likely than one value would.
oCBinaryFileBuilder Floats(std::initializer_list<float> a_lValues)
{
    oCBinaryFileBuilder o;
    for (float f : a_lValues)
        o.Float(f);
    return o;
}

// The settings the stored-form tests save; distinct values mark where the
// items of each version sit in the binary form.
void FillStored(oCCameraThirdPersonGo& a_rSaved)
{
    a_rSaved.m_pTarget.SetPath(oSStringRef("level:Walker"));
    a_rSaved.m_bUseLookAtTarget = true;
    a_rSaved.m_pLookAtTarget.SetPath(oSStringRef("level:Hero"));
    a_rSaved.m_v3PivotOffset = oCVec3(0.0f, 1.5f, 0.0f);
    a_rSaved.m_v3LookAtOffset = oCVec3(0.25f, 0.5f, 0.0f);
    a_rSaved.m_fMinDistance = 3.5f;
    a_rSaved.m_fMaxDistance = 6.5f;
    a_rSaved.m_fYawSpeed = 2.0f;
    a_rSaved.m_fMaxPitch = 1.75f;
    a_rSaved.m_fHorizontalFollow = 0.625f;
    a_rSaved.m_bSeparateVerticalFollow = true;
    a_rSaved.m_fVerticalFollow = 0.125f;
    a_rSaved.m_bCollision = true;
    a_rSaved.m_oCollisionFilter = oCPhysicFilter(3, 5);
    a_rSaved.m_fFieldOfView = 70.0f;
    // A zero curve differs from the default, which is 1 at the middle, so a load that skips the
    // curve can be told from one that reads it.
    a_rSaved.m_oDistanceCurve.ResetToZero();
    a_rSaved.m_fAutoPitchDeadAngle = 0.05f;
    a_rSaved.m_fAutoPitchTime = 1.25f;
    a_rSaved.m_fAutoPitchIdleDelay = 2.75f;
    a_rSaved.m_bAutoPitchWhileMoving = true;
}

// Saves once in the current version, then edits a copy of the bytes into the layout of each older
// version and loads that. Items a version has must come back as saved; those it lacks must keep
// their defaults. A new minor version needs its own step here, as the class entry searched for
// below names version 5.
TEST(oCCameraThirdPersonGo, EveryStoredVersionLoadsItsItems)
{
    oCCameraThirdPersonGo oSaved;
    FillStored(oSaved);
    const std::vector<uint8_t> vCurrent = oSaveBinary(&oSaved);
    const std::string sText = oSaveText(&oSaved);
    WriteSeed("tps-text", 0x03, std::vector<uint8_t>(sText.begin(), sText.end()));
    for (std::uint32_t uVersion = 0; uVersion <= oCCameraThirdPersonGo::VersionMinor; ++uVersion)
    {
        SCOPED_TRACE(uVersion);
        std::vector<uint8_t> v = vCurrent;
        const auto itFov = Find(v, Floats({70.0f}));
        ASSERT_NE(itFov, v.end());
        const std::ptrdiff_t iFov = itFov - v.begin();
        const auto itDead = Find(v, Floats({0.05f, 1.25f}), iFov);
        ASSERT_NE(itDead, v.end());
        const std::ptrdiff_t iDead = itDead - v.begin();
        // The search starts 8 bytes on, past the dead angle and the pitch time.
        const auto itDelay = Find(v, Floats({2.75f}), iDead + 8);
        ASSERT_NE(itDelay, v.end());
        // The bytes between the pitch time and the idle delay are one stored flag. Its size is
        // measured here and not assumed.
        const std::ptrdiff_t iBool = (itDelay - v.begin()) - (iDead + 8);
        // Items newer than the version go, from the last one back.
        if (uVersion < 5)
            v.erase(v.begin() + iDead + 4, v.begin() + iDead + 4 + 8 + 2 * iBool);
        if (uVersion < 4)
            v.erase(v.begin() + iDead, v.begin() + iDead + 4);
        // What lies between the field of view and the dead angle is the distance curve. Later
        // items are already gone, but iDead still marks the curve's end because only bytes from
        // there on were erased.
        if (uVersion < 2)
            v.erase(v.begin() + iFov + 4, v.begin() + iDead);
        if (uVersion < 1)
            v.erase(v.begin() + iFov, v.begin() + iFov + 4);
        // Up to 2, a discarded word after the pitch limits and one before
        // the vertical follow.
        if (uVersion <= 2)
        {
            const auto itVertical = Find(v, Floats({0.125f}));
            ASSERT_NE(itVertical, v.end());
            // A conspicuous value: a loader that took this word for a setting, or did not skip it,
            // would fail the value checks below.
            const std::uint32_t uWord = 0xDEADBEEF;
            v.insert(itVertical, reinterpret_cast<const uint8_t*>(&uWord),
                     reinterpret_cast<const uint8_t*>(&uWord) + 4);
            const auto itPitch = Find(v, Floats({1.75f, 0.625f}));
            ASSERT_NE(itPitch, v.end());
            // Four bytes on, between the maximum pitch and the horizontal follow.
            v.insert(itPitch + 4, reinterpret_cast<const uint8_t*>(&uWord),
                     reinterpret_cast<const uint8_t*>(&uWord) + 4);
        }
        oCBinaryFileBuilder oEntry, oOldEntry;
        oEntry.String("oCCameraThirdPersonGo").Word(oCCameraThirdPersonGo::ClassId).Word(1).Word(5);
        oOldEntry.String("oCCameraThirdPersonGo").Word(oCCameraThirdPersonGo::ClassId).Word(1).Word(uVersion);
        const auto itEntry = Find(v, oEntry);
        ASSERT_NE(itEntry, v.end());
        // Both entries differ only in the version word and have the same length, so the copy
        // overwrites in place and shifts nothing.
        std::copy(oOldEntry.Bytes().begin(), oOldEntry.Bytes().end(), itEntry);
        WriteSeed("tps-v" + std::to_string(uVersion), 0x83, v);
        oCCameraThirdPersonGo oLoaded;
        // Untouched object that supplies the expected values for items the version lacks.
        const oCCameraThirdPersonGo oDefaults;
        ASSERT_TRUE(oLoadBinary(v, &oLoaded));
        EXPECT_TRUE(oLoaded.m_pTarget.GetPath().EqualsCStr("level:Walker"));
        EXPECT_EQ(oLoaded.m_fMaxPitch, 1.75f);
        // This and the vertical follow come right after the discarded words, so they show whether
        // the loader skipped exactly four bytes each time.
        EXPECT_EQ(oLoaded.m_fHorizontalFollow, 0.625f);
        EXPECT_EQ(oLoaded.m_fVerticalFollow, 0.125f);
        EXPECT_EQ(oLoaded.m_oCollisionFilter, oCPhysicFilter(3, 5));
        EXPECT_EQ(oLoaded.m_fFieldOfView, uVersion >= 1 ? 70.0f : oDefaults.m_fFieldOfView);
        EXPECT_EQ(oLoaded.m_oDistanceCurve.Evaluate(0.5f).m_fY, uVersion >= 2 ? 0.0f : 1.0f);
        EXPECT_EQ(oLoaded.m_fAutoPitchDeadAngle, uVersion >= 4 ? 0.05f : 0.0f);
        EXPECT_EQ(oLoaded.m_fAutoPitchTime, uVersion >= 5 ? 1.25f : oDefaults.m_fAutoPitchTime);
        EXPECT_EQ(oLoaded.m_fAutoPitchIdleDelay, uVersion >= 5 ? 2.75f : oDefaults.m_fAutoPitchIdleDelay);
        EXPECT_EQ(oLoaded.m_bAutoPitchWhileMoving, uVersion >= 5);
    }
}

TEST(oCCameraThirdPersonGo, StoredFormKeepsEveryValueAndARefusedFileChangesNothing)
{
    oCCameraThirdPersonGo oSaved;
    oSaved.m_pTarget.SetPath(oSStringRef("level:Hero"));
    oSaved.m_bUseLookAtTarget = true;
    oSaved.m_pLookAtTarget.SetPath(oSStringRef("level:Look"));
    oSaved.m_v3PivotOffset = oCVec3(0.0f, 1.5f, 0.0f);
    oSaved.m_v3LookAtOffset = oCVec3(0.25f, 0.5f, 0.0f);
    oSaved.m_fMinDistance = 3.5f;
    oSaved.m_fMaxDistance = 6.5f;
    oSaved.m_fYawSpeed = 2.0f;
    oSaved.m_fMaxPitch = 1.75f;
    oSaved.m_bSeparateVerticalFollow = true;
    oSaved.m_fVerticalFollow = 0.125f;
    oSaved.m_bCollision = true;
    oSaved.m_oCollisionFilter = oCPhysicFilter(3, 5);
    oSaved.m_fFieldOfView = 70.0f;
    oSaved.m_oDistanceCurve.ResetToZero();
    oSaved.m_fAutoPitchDeadAngle = 0.05f;
    oSaved.m_fAutoPitchTime = 1.25f;
    oSaved.m_bAutoPitchWhileMoving = true;
    for (const bool bBinary : {true, false})
    {
        SCOPED_TRACE(bBinary ? "binary" : "text");
        oCCameraThirdPersonGo oLoaded;
        ASSERT_TRUE(bBinary ? oLoadBinary(oSaveBinary(&oSaved), &oLoaded)
                            : oLoadText(oSaveText(&oSaved), &oLoaded));
        EXPECT_TRUE(oLoaded.m_pTarget.GetPath().EqualsCStr("level:Hero"));
        EXPECT_TRUE(oLoaded.m_pLookAtTarget.GetPath().EqualsCStr("level:Look"));
        EXPECT_TRUE(oLoaded.m_bUseLookAtTarget);
        EXPECT_EQ(oLoaded.m_v3PivotOffset, oSaved.m_v3PivotOffset);
        EXPECT_EQ(oLoaded.m_v3LookAtOffset, oSaved.m_v3LookAtOffset);
        EXPECT_EQ(oLoaded.m_fMinDistance, 3.5f);
        EXPECT_EQ(oLoaded.m_fMaxDistance, 6.5f);
        EXPECT_EQ(oLoaded.m_fYawSpeed, 2.0f);
        EXPECT_EQ(oLoaded.m_fMaxPitch, 1.75f);
        EXPECT_TRUE(oLoaded.m_bSeparateVerticalFollow);
        EXPECT_EQ(oLoaded.m_fVerticalFollow, 0.125f);
        EXPECT_TRUE(oLoaded.m_bCollision);
        EXPECT_EQ(oLoaded.m_oCollisionFilter, oCPhysicFilter(3, 5));
        EXPECT_EQ(oLoaded.m_fFieldOfView, 70.0f);
        EXPECT_EQ(oLoaded.m_oDistanceCurve.Evaluate(0.5f).m_fY, 0.0f);
        // Not set above: the stick curve must come through as its linear default.
        EXPECT_EQ(oLoaded.m_oStickCurve.Evaluate(0.5f).m_fY, 0.5f);
        EXPECT_EQ(oLoaded.m_fAutoPitchDeadAngle, 0.05f);
        EXPECT_EQ(oLoaded.m_fAutoPitchTime, 1.25f);
        EXPECT_TRUE(oLoaded.m_bAutoPitchWhileMoving);
        if (bBinary)
            EXPECT_EQ(oSaveBinary(&oLoaded), oSaveBinary(&oSaved));
    }
    std::vector<uint8_t> vCut = oSaveBinary(&oSaved);
    // Cutting at the end lets the loader get through most items before it fails, which is when a
    // loader writing straight into the object would already have changed it.
    vCut.resize(vCut.size() - 10);
    oCCameraThirdPersonGo oTarget;
    // A marker unlike the stored 3.5, so a partial load would show.
    oTarget.m_fMinDistance = 42.0f;
    EXPECT_FALSE(oLoadBinary(vCut, &oTarget));
    EXPECT_EQ(oTarget.m_fMinDistance, 42.0f);
    EXPECT_TRUE(oTarget.m_pTarget.GetPath().IsEmpty() ||
                !oTarget.m_pTarget.GetPath().EqualsCStr("level:Hero"));
}
} // namespace oCameraThirdPersonTest
