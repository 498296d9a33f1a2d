// The basic follow camera in a scene: offsets in the target's frame, the
// manual orientation's thresholds, the fade with visibility, the ground
// probe, long frames and a scene without a camera context.

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Memory/oMemoryManager.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/Objects/oCBasicCamGo.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Physics/oIPhysicObject.h"
#include "Engine/World/GameObjects/States/GoStateTestObjects.h"
#include "Engine/World/Levels/oCGameLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace oCameraBasicFollowTest
{
// Runs the follow camera inside a small test scene with one level and one hero, then compares its
// computed eye, look-at point and blend weight with hand-worked numbers. The fixture builds the
// scene, a test adds a camera aimed at the hero by path, starts the scene, moves the hero and
// steps frames. Results are read from the camera's modifier, which the shared camera context
// blends into the frame camera. Tests that loop over cases stop the scene and destroy their camera
// before the next case. The last test needs no scene: it cuts a saved camera back to older stored
// versions and loads them.
constexpr float Pi = 3.14159265358979f;

// Compares per component with an absolute tolerance, so a NaN in either vector fails too. The
// trace puts the vector's name in the failure message.
void ExpectVec3(const oCVec3& a_rA, const oCVec3& a_rB, const char* a_pszWhat, float a_fTolerance = 1e-4f)
{
    SCOPED_TRACE(a_pszWhat);
    EXPECT_NEAR(a_rA.m_fX, a_rB.m_fX, a_fTolerance);
    EXPECT_NEAR(a_rA.m_fY, a_rB.m_fY, a_fTolerance);
    EXPECT_NEAR(a_rA.m_fZ, a_rB.m_fZ, a_fTolerance);
}

class oCFollowHeroGo : public oCPosRotGo
{
};

// Owns the scene and the camera context. The level owns the hero and the cameras added to it, so a
// test that removes a camera must destroy it itself.
class oCFollowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pLevel = m_oTest.NewLevel("L");
        // The level frees its objects the way the meta classes allocate them, so the hero needs
        // aligned storage and placement new rather than a plain new.
        void* pStorage = oAlignedMalloc(sizeof(oCFollowHeroGo), alignof(oCFollowHeroGo));
        m_pHero = ::new (pStorage) oCFollowHeroGo();
        // The cameras find the hero by this name through the path "level:Hero".
        m_pHero->SetName(oCString("Hero"));
        m_pLevel->m_oLevel.AddObject(m_pHero);
    }
    void TearDown() override
    {
        m_oTest.m_oScene.Stop();
        m_oTest.m_oScene.m_pPhysicWorld = nullptr;
        // The levels go while the camera context is still attached; the context is detached last,
        // and only if a test added it.
        EXPECT_TRUE(m_oTest.m_oScene.GetLevelManager().UnloadAll());
        if (m_bContext)
            m_oTest.m_oScene.RemoveContext(&m_oCameras);
    }
    // Returns a configured camera that the level already holds. Fields a test changes afterwards
    // are set before it starts the scene. With false the context stays out of the scene.
    oCBasicCamGo* Camera(bool a_bContext = true)
    {
        if (a_bContext && !m_bContext)
            m_oTest.m_oScene.AddContext(&m_oCameras);
        // Stays set once the context is in, so a loop that calls this for several cases adds it
        // only once and TearDown still knows to remove it.
        m_bContext = m_bContext || a_bContext;
        auto* p = static_cast<oCBasicCamGo*>(oCreateSerializable(oCBasicCamGo::GetStaticMetaClass()));
        p->SetName(oCString("Follow"));
        p->m_pTarget.SetPath(oSStringRef("level:Hero"));
        // Both offsets are in the hero's frame: with the hero unturned at the origin the eye is at
        // (0, 2, -4) and the look-at point at (0, 1, 0). Most expected values below start from
        // these.
        p->m_v3CamPosOffset = oCVec3(0.0f, 2.0f, -4.0f);
        p->m_v3CamTgtOffset = oCVec3(0.0f, 1.0f, 0.0f);
        p->m_bAssignAudioListener = false;
        m_pLevel->m_oLevel.AddObject(p);
        return p;
    }
    void Frame(float a_fDelta = 0.1f)
    {
        // The running total advances with the delta, so the scene sees a consistent clock even
        // when a test mixes frame lengths.
        m_fTotal += a_fDelta;
        m_oTest.m_oScene.Frame(oSTime{a_fDelta, m_fTotal});
    }

    oCGoStateTestScene m_oTest;
    oCCameraSceneContext m_oCameras;
    bool m_bContext = false;
    oSLoadedLevel* m_pLevel = nullptr;
    oCFollowHeroGo* m_pHero = nullptr;
    float m_fTotal = 0.0f;
};

TEST_F(oCFollowFixture, OffsetsFollowTheTargetFrameWithoutLagByDefault)
{
    oCBasicCamGo* p = Camera();
    m_oTest.m_oScene.Start();
    // Starting the scene registers the modifier, and stopping it takes the modifier out again, as
    // the end of the test checks.
    EXPECT_TRUE(m_oCameras.HasModifier(&p->GetModifier()));
    // Turned a quarter about +Y: its Z axis is +X.
    m_pHero->SetPosition(oCVec3(1.0f, 0.0f, 0.0f));
    // The half angle goes into the quaternion: pi/4 gives a turn of pi/2. The offset's -4 along Z
    // becomes -4 along X, so the eye's x is 1 - 4 = -3, while the look-at offset lies on the turn
    // axis and only moves with the hero.
    m_pHero->SetRotation(oCQuaternion(0.0f, std::sin(Pi / 4.0f), 0.0f, std::cos(Pi / 4.0f)));
    Frame();
    ExpectVec3(p->GetModifier().m_v3Eye, oCVec3(-3.0f, 2.0f, 0.0f), "eye");
    ExpectVec3(p->GetModifier().m_v3Target, oCVec3(1.0f, 1.0f, 0.0f), "look-at");
    EXPECT_EQ(p->GetModifier().m_fWeight, 1.0f);
    ExpectVec3(m_oCameras.GetMain().m_v3Position, oCVec3(-3.0f, 2.0f, 0.0f), "frame camera");
    m_oTest.m_oScene.Stop();
    EXPECT_FALSE(m_oCameras.HasModifier(&p->GetModifier()));
}

// The eye's and the look-at point's free looks each run under their own
// amplitude: an eye amplitude of (0.5, 0) with none for the look-at point
// and the stick full right swings the eye from (0, 2, -4) to
// (-1.918, 2, -3.510) round the target (the origin) and leaves the look-at
// point (0, 1, 0); the other way round the look-at point turns (straight
// above the target, it comes off the pole by the latitude clamp to
// (-0.048, 0.995, 0.088)) and the eye stays.
TEST_F(oCFollowFixture, TheEyesAndTheLookAtsFreeLooksEachRunUnderTheirOwnAmplitude)
{
    struct oSCase
    {
        const char* m_pszWhat;
        oCVec2 m_v2Eye, m_v2LookAt;
        oCVec3 m_v3Eye, m_v3LookAt;
    };
    // The eye turns by 0.5 rad: -4 * sin 0.5 = -1.918 and -4 * cos 0.5 = -3.510. The look-at point
    // is held 0.1 rad off the pole: its height is cos 0.1 = 0.9950, and the remaining sin 0.1 =
    // 0.0998 splits into 0.0479 and 0.0876 by the same half radian.
    const oSCase aCases[] = {
        {"eye only", oCVec2(0.5f, 0.0f), oCVec2(0.0f, 0.0f), oCVec3(-1.918f, 2.0f, -3.510f), oCVec3(0.0f, 1.0f, 0.0f)},
        {"look-at only", oCVec2(0.0f, 0.0f), oCVec2(0.5f, 0.0f), oCVec3(0.0f, 2.0f, -4.0f),
         oCVec3(-0.0479f, 0.9950f, 0.0876f)},
        {"neither", oCVec2(0.0f, 0.0f), oCVec2(0.0f, 0.0f), oCVec3(0.0f, 2.0f, -4.0f), oCVec3(0.0f, 1.0f, 0.0f)},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pszWhat);
        oCBasicCamGo* p = Camera();
        p->m_v2FreeLookPosAmplitude = r.m_v2Eye;
        p->m_v2FreeLookTgtAmplitude = r.m_v2LookAt;
        m_oTest.m_oScene.Start();
        p->m_oStick.m_bOverride = true;
        // Without manual orientation the angle is amplitude times stick, reached within one frame
        // whatever its length; in manual mode it builds up over time instead.
        p->m_oStick.m_afOverride[0] = 1.0f;
        Frame();
        ExpectVec3(p->GetModifier().m_v3Eye, r.m_v3Eye, "eye", 1e-3f);
        ExpectVec3(p->GetModifier().m_v3Target, r.m_v3LookAt, "look-at", 1e-3f);
        m_oTest.m_oScene.Stop();
        // Removal hands the camera back to the test, which destroys it to match its creation
        // through the meta class. Left in place, it would still be in the level beside the next
        // case's camera.
        m_pLevel->m_oLevel.RemoveObject(p);
        oDestroySerializable(p);
    }
}

// A target frame that is not finite (or so large that the offsets leave the
// float range) is not taken: with smoothing the camera keeps its eye and
// look-at point while the frames are bad and eases back to the target when
// it is usable again, as if the bad frames had not been.
TEST_F(oCFollowFixture, ABadTargetFrameIsNotTakenAndTheCameraRecovers)
{
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    struct oSCase
    {
        const char* m_pszWhat;
        oCVec3 m_v3Position;
        oCQuaternion m_qRotation;
    };
    // The huge position is itself finite, since a float reaches about 3.4e38, so testing the
    // position alone for NaN or infinity would let it through.
    const oSCase aCases[] = {
        {"NaN position", oCVec3(fNan, 0.0f, 0.0f), oCQuaternion()},
        {"infinite position", oCVec3(0.0f, fInf, 0.0f), oCQuaternion()},
        {"huge position", oCVec3(3e38f, 3e38f, -3e38f), oCQuaternion()},
        {"NaN rotation", oCVec3(0.0f, 0.0f, 0.0f), oCQuaternion(0.0f, fNan, 0.0f, 1.0f)},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pszWhat);
        m_pHero->SetPosition(oCVec3(0.0f, 0.0f, 0.0f));
        m_pHero->SetRotation(oCQuaternion());
        oCBasicCamGo* p = Camera();
        p->m_fCamPosSmooth = 2.0f;
        p->m_fCamTgtSmooth = 2.0f;
        m_oTest.m_oScene.Start();
        for (int i = 0; i < 40; ++i)
            Frame();
        // Copied before the bad frames, because the modifier is overwritten as the camera
        // computes.
        const oCVec3 v3Eye = p->GetModifier().m_v3Eye;
        ExpectVec3(v3Eye, oCVec3(0.0f, 2.0f, -4.0f), "settled");
        m_pHero->SetPosition(r.m_v3Position);
        m_pHero->SetRotation(r.m_qRotation);
        for (int i = 0; i < 3; ++i)
        {
            Frame();
            ExpectVec3(p->GetModifier().m_v3Eye, v3Eye, "kept");
            ExpectVec3(p->GetModifier().m_v3Target, oCVec3(0.0f, 1.0f, 0.0f), "kept look-at");
        }
        m_pHero->SetPosition(oCVec3(0.0f, 0.0f, 0.0f));
        m_pHero->SetRotation(oCQuaternion());
        // Smoothing starts from the last eye, so a NaN blended in even once would never leave it.
        // Coming back to the plain offsets shows that none got in.
        for (int i = 0; i < 40; ++i)
            Frame();
        ExpectVec3(p->GetModifier().m_v3Eye, oCVec3(0.0f, 2.0f, -4.0f), "recovered");
        m_oTest.m_oScene.Stop();
        m_pLevel->m_oLevel.RemoveObject(p);
        oDestroySerializable(p);
    }
}

TEST_F(oCFollowFixture, ManualOrientationEndsPastAMoveOf02OrATurnOfAnEighthPi)
{
    struct oSCase
    {
        const char* m_pszWhat;
        oCVec3 m_v3Position;
        float m_fTurn; // radians about +Y
        bool m_bEnds;
    };
    // The move is judged by its squared length against 0.2 * 0.2 = 0.04: 0.19 gives 0.0361 and
    // 0.21 gives 0.0441. At 0.15 on two axes neither axis passes 0.2, yet the sum 0.045 does. The
    // turns lie 0.02 either side of pi/8, about 0.393.
    const oSCase aCases[] = {
        {"still", oCVec3(0.0f, 0.0f, 0.0f), 0.0f, false},
        {"0.19 along x", oCVec3(0.19f, 0.0f, 0.0f), 0.0f, false},
        {"0.21 along x", oCVec3(0.21f, 0.0f, 0.0f), 0.0f, true},
        {"0.15 on two axes (0.0450 squared)", oCVec3(0.15f, 0.0f, 0.15f), 0.0f, true},
        {"a turn below pi/8", oCVec3(0.0f, 0.0f, 0.0f), Pi / 8.0f - 0.02f, false},
        {"a turn above pi/8", oCVec3(0.0f, 0.0f, 0.0f), Pi / 8.0f + 0.02f, true},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pszWhat);
        m_pHero->SetPosition(oCVec3(0.0f, 0.0f, 0.0f));
        m_pHero->SetRotation(oCQuaternion());
        oCBasicCamGo* p = Camera();
        p->m_bEnableManualOrientation = true;
        p->m_fManualOrientationFadeOutTime = 2.0f;
        p->m_v2FreeLookPosAmplitude = oCVec2(1.0f, 1.0f);
        m_oTest.m_oScene.Start();
        p->m_oStick.m_bOverride = true;
        p->m_oStick.m_afOverride[0] = 1.0f;
        // In manual mode the stick drives a rate: amplitude 1 at full stick for 0.5 s gives a yaw
        // of 0.5.
        Frame(0.5f);
        EXPECT_TRUE(p->IsManual());
        EXPECT_NEAR(p->GetYaw(), 0.5f, 1e-6f);
        // The stick is released first, so only the hero's own movement decides whether the mode
        // ends.
        p->m_oStick.m_afOverride[0] = 0.0f;
        m_pHero->SetPosition(r.m_v3Position);
        m_pHero->SetRotation(
            oCQuaternion(0.0f, std::sin(r.m_fTurn * 0.5f), 0.0f, std::cos(r.m_fTurn * 0.5f)));
        Frame(0.5f);
        EXPECT_EQ(p->IsManual(), !r.m_bEnds);
        // The fade timer starts at the fade-out time, less this frame.
        EXPECT_NEAR(p->GetFadeTimer(), r.m_bEnds ? 1.5f : 0.0f, 1e-6f);
        m_oTest.m_oScene.Stop();
        m_pLevel->m_oLevel.RemoveObject(p);
        oDestroySerializable(p);
    }
}

TEST_F(oCFollowFixture, VisibilityFadesTheWeightOverTwoSecondsAtHalfARate)
{
    oCBasicCamGo* p = Camera();
    p->m_fSmoothIntensity = 0.5f;
    m_oTest.m_oScene.Start();
    EXPECT_EQ(p->GetModifier().m_fWeight, 0.0f);
    // Each frame adds 0.5 * 0.5 = 0.25, so the weight reaches 1 on the fourth frame; the fifth
    // checks that it stops there.
    for (int i = 1; i <= 5; ++i)
    {
        Frame(0.5f);
        EXPECT_NEAR(p->GetModifier().m_fWeight, std::min(0.25f * static_cast<float>(i), 1.0f), 1e-6f);
    }
    p->SetVisible(false);
    // Hiding drops the weight to zero at once, without waiting for a frame or fading out.
    EXPECT_EQ(p->GetModifier().m_fWeight, 0.0f);
}

TEST_F(oCFollowFixture, LongFramesAndAFadeOutTimeOfZeroNeverOvershoot)
{
    oCBasicCamGo* p = Camera();
    p->m_fCamPosSmooth = 2.0f;
    p->m_fCamTgtSmooth = 2.0f;
    p->m_bEnableManualOrientation = true;
    // A fade share worked out by dividing by this time would not be finite, hence the finite check
    // at the end.
    p->m_fManualOrientationFadeOutTime = 0.0f;
    m_oTest.m_oScene.Start();
    // Rate 2 over a second would go twice the way: it lands on the goal.
    Frame(1.0f);
    ExpectVec3(p->GetModifier().m_v3Eye, oCVec3(0.0f, 2.0f, -4.0f), "eye");
    ExpectVec3(p->GetModifier().m_v3Target, oCVec3(0.0f, 1.0f, 0.0f), "look-at");
    EXPECT_TRUE(std::isfinite(p->GetModifier().m_v3Eye.m_fX));
}

TEST_F(oCFollowFixture, TheGroundProbeKeepsTheEyeOneAboveTheGround)
{
    oCBulletWorld oWorld;
    m_oTest.m_oScene.m_pPhysicWorld = &oWorld;
    // The vector holds half extents, so the box is 1 high and its top lies 0.5 above the position
    // set below.
    oIStaticBox* pGround = oWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(20.0f, 0.5f, 20.0f), nullptr);
    // Its top 0.5 above the computed eye (y = 2).
    pGround->SetPosition(oCVec3(0.0f, 2.0f, 0.0f));
    pGround->SetEnabled(true);
    oCBasicCamGo* p = Camera();
    // At the usual height of 1 the look-at point would be under the box, whose underside is at
    // 1.5; at 4 it is clear of the top.
    p->m_v3CamTgtOffset = oCVec3(0.0f, 4.0f, 0.0f);
    m_oTest.m_oScene.Start();
    Frame();
    // The top is at 2 + 0.5 = 2.5, and one unit above that is 3.5.
    EXPECT_NEAR(p->GetModifier().m_v3Eye.m_fY, 3.5f, 1e-3f);
    oWorld.DestroyStaticBox(pGround);
    // Ground 3 below the eye: nothing raised.
    pGround = oWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(20.0f, 0.5f, 20.0f), nullptr);
    pGround->SetPosition(oCVec3(0.0f, -1.5f, 0.0f));
    pGround->SetEnabled(true);
    // The top is now at -1, and one above it is 0, already below the eye. A single frame brings
    // the eye back to 2, so the earlier raise is not remembered.
    Frame();
    EXPECT_NEAR(p->GetModifier().m_v3Eye.m_fY, 2.0f, 1e-3f);
    oWorld.DestroyStaticBox(pGround);
}

TEST_F(oCFollowFixture, WithoutACameraContextNothingHangs)
{
    oCBasicCamGo* p = Camera(false);
    // The bounds: a unit cube round the placement, started or not.
    p->SetPosition(oCVec3(5.0f, 1.0f, 0.0f));
    oCBox3 oBounds;
    p->GetBounds(oBounds);
    // The cube is centred on the camera's own placement, not on the eye it computes from the hero.
    EXPECT_EQ(oBounds.m_v3Min, oCVec3(4.5f, 0.5f, -0.5f));
    EXPECT_EQ(oBounds.m_v3Max, oCVec3(5.5f, 1.5f, 0.5f));
    m_oTest.m_oScene.Start();
    Frame();
    // No parent means the modifier was attached to nothing, yet the eye below is still computed:
    // following does not depend on the context.
    EXPECT_EQ(p->GetModifier().GetParentCount(), 0u);
    ExpectVec3(p->GetModifier().m_v3Eye, oCVec3(0.0f, 2.0f, -4.0f), "still computed");
}

// The target destroyed while the camera follows it, with smoothing on: the
// eye and the look-at stay where the last frame put them.
TEST_F(oCFollowFixture, ATargetDestroyedWhileHeldLeavesTheCameraOnItsLastFrame)
{
    oCBasicCamGo* p = Camera();
    p->m_fCamPosSmooth = 2.0f;
    m_oTest.m_oScene.Start();
    m_pHero->SetPosition(oCVec3(1.0f, 0.0f, 3.0f));
    Frame();
    Frame();
    const oCVec3 v3Eye = p->GetModifier().m_v3Eye;
    const oCVec3 v3Target = p->GetModifier().m_v3Target;
    // Marking the hero transient lets the level destroy it in the middle of the run, while the
    // camera still refers to it.
    m_pHero->SetTransient(true);
    m_pLevel->m_oLevel.DestroyTransientObjects();
    m_pHero = nullptr;
    // The camera's reference must come back null rather than keep pointing at the freed hero.
    EXPECT_EQ(p->m_pTarget.GetTarget(), nullptr);
    for (int i = 0; i < 3; ++i)
        Frame();
    // Compared exactly, not within a tolerance: even a small further step of the smoothing towards
    // the old goal would fail.
    EXPECT_EQ(p->GetModifier().m_v3Eye, v3Eye);
    EXPECT_EQ(p->GetModifier().m_v3Target, v3Target);
}

// With KORVEL_CAMERA_SEEDS set to a folder, the files the tests build are
// written there as seeds of the camera object-file fuzz target (first byte:
// 0x80 for the binary form, plus 5 for this class).
void WriteSeed(const std::string& a_sName, std::uint8_t a_u8Kind, const std::vector<uint8_t>& a_rvBytes)
{
    const char* pszFolder = std::getenv("KORVEL_CAMERA_SEEDS");
    // Without the variable nothing is written, so a normal run leaves no files behind.
    if (pszFolder == nullptr)
        return;
    std::ofstream oFile(std::string(pszFolder) + "/" + a_sName, std::ios::binary);
    oFile.put(static_cast<char>(a_u8Kind));
    oFile.write(reinterpret_cast<const char*>(a_rvBytes.data()), std::streamsize(a_rvBytes.size()));
}

// Saves one camera in the current form, then makes each older file from it by cutting off the
// newer items and rewriting the version in the class entry. Items missing from an older file must
// read as their defaults.
TEST(oCBasicCamGo, EveryStoredVersionLoadsItsItems)
{
    oCBasicCamGo oSaved;
    // The saved values differ from what an older file must yield, so a loaded item can be told
    // from a defaulted one. The floats searched for below also need byte patterns that do not turn
    // up earlier in the file.
    oSaved.m_v3CamPosOffset = oCVec3(0.5f, 2.5f, -4.5f);
    oSaved.m_v2FreeLookPosAmplitude = oCVec2(0.75f, 0.625f);
    oSaved.m_pTarget.SetPath(oSStringRef("level:Walker"));
    oSaved.m_fCamHeightFov = 55.0f;
    oSaved.m_bMoveWithLeftPad = true;
    oSaved.m_bEnableManualOrientation = true;
    oSaved.m_fManualOrientationFadeOutTime = 0.875f;
    oSaved.m_bUsePhysicCollision = false;
    oSaved.m_fTargetRadius = 2.25f;
    oSaved.m_fSmoothIntensity = 0.375f;
    oSaved.m_bAssignAudioListener = false;
    const std::vector<uint8_t> vCurrent = oSaveBinary(&oSaved);
    const std::string sText = oSaveText(&oSaved);
    WriteSeed("follow-text", 0x05, std::vector<uint8_t>(sText.begin(), sText.end()));
    oCBinaryFileBuilder oFov;
    oFov.Float(55.0f);
    // The builder encodes the float as the file does, so its bytes give the item's offset without
    // a fixed position.
    const auto itFov =
        std::search(vCurrent.begin(), vCurrent.end(), oFov.Bytes().begin(), oFov.Bytes().end());
    ASSERT_NE(itFov, vCurrent.end());
    const std::ptrdiff_t iFov = itFov - vCurrent.begin();
    oCBinaryFileBuilder oFadeOut, oIntensity;
    oFadeOut.Float(0.875f);
    oIntensity.Float(0.375f);
    const std::ptrdiff_t iFadeOut =
        std::search(vCurrent.begin(), vCurrent.end(), oFadeOut.Bytes().begin(), oFadeOut.Bytes().end()) -
        vCurrent.begin();
    const std::ptrdiff_t iIntensity =
        std::search(vCurrent.begin(), vCurrent.end(), oIntensity.Bytes().begin(), oIntensity.Bytes().end()) -
        vCurrent.begin();
    // A bool's size in the binary form: the two bools between the field of
    // view and the fade-out time.
    const std::ptrdiff_t iBool = (iFadeOut - (iFov + 4)) / 2;
    // The last item is the audio listener's bool, right after the four bytes of the smooth
    // intensity.
    const std::ptrdiff_t iEnd = iIntensity + 4 + iBool;
    // Where each version's items start.
    const std::ptrdiff_t aiStart[7] = {iFov,           iFov + 4, iFov + 4 + iBool, iFadeOut, iIntensity,
                                       iIntensity + 4, iEnd};
    for (std::uint32_t uVersion = 0; uVersion <= oCBasicCamGo::VersionMinor; ++uVersion)
    {
        SCOPED_TRACE(uVersion);
        std::vector<uint8_t> v = vCurrent;
        // Entry n of the table is where the items newer than version n begin. Version 1 keeps the
        // field of view and loses what follows; version 6 erases nothing. A new minor version
        // needs another table entry and a new number in the entry searched for below.
        v.erase(v.begin() + aiStart[uVersion], v.begin() + iEnd);
        oCBinaryFileBuilder oEntry, oOld;
        oEntry.String("oCBasicCamGo").Word(oCBasicCamGo::ClassId).Word(1).Word(6);
        oOld.String("oCBasicCamGo").Word(oCBasicCamGo::ClassId).Word(1).Word(uVersion);
        const auto itEntry = std::search(v.begin(), v.end(), oEntry.Bytes().begin(), oEntry.Bytes().end());
        ASSERT_NE(itEntry, v.end());
        // Both entries differ only in the final word and have the same length, so the old one
        // overwrites in place and no offset shifts.
        std::copy(oOld.Bytes().begin(), oOld.Bytes().end(), itEntry);
        WriteSeed("follow-v" + std::to_string(uVersion), 0x85, v);
        oCBasicCamGo oLoaded;
        const oCBasicCamGo oDefaults;
        ASSERT_TRUE(oLoadBinary(v, &oLoaded));
        EXPECT_EQ(oLoaded.m_v3CamPosOffset, oCVec3(0.5f, 2.5f, -4.5f));
        EXPECT_EQ(oLoaded.m_v2FreeLookPosAmplitude.m_fY, 0.625f);
        EXPECT_TRUE(oLoaded.m_pTarget.GetPath().EqualsCStr("level:Walker"));
        EXPECT_EQ(oLoaded.m_fCamHeightFov, uVersion >= 1 ? 55.0f : oDefaults.m_fCamHeightFov);
        EXPECT_EQ(oLoaded.m_bMoveWithLeftPad, uVersion >= 2);
        EXPECT_EQ(oLoaded.m_bEnableManualOrientation, uVersion >= 3);
        EXPECT_EQ(oLoaded.m_fTargetRadius, uVersion >= 4 ? 2.25f : oDefaults.m_fTargetRadius);
        // Saved as false, so true here means the file was too old to hold it and the default
        // stayed.
        EXPECT_EQ(oLoaded.m_bUsePhysicCollision, uVersion < 4);
        EXPECT_EQ(oLoaded.m_fSmoothIntensity, uVersion >= 5 ? 0.375f : 0.0f);
        EXPECT_EQ(oLoaded.m_bAssignAudioListener, uVersion < 6);
    }
    std::vector<uint8_t> vCut = vCurrent;
    // Ends the file two bytes into the smooth intensity's float.
    vCut.resize(static_cast<std::size_t>(iIntensity + 2));
    oCBasicCamGo oTarget;
    oTarget.m_fCamHeightFov = 42.0f;
    EXPECT_FALSE(oLoadBinary(vCut, &oTarget));
    // The field of view lies before the cut and could have been read, but a failed load must leave
    // the object as it was.
    EXPECT_EQ(oTarget.m_fCamHeightFov, 42.0f);
}
} // namespace oCameraBasicFollowTest
