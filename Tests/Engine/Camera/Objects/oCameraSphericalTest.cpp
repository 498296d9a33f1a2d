// The spherical orbit camera: keys turning it, latitude limits, the pull-in
// against a wall of a small Bullet world, no world, a placement above the
// target, and its stored form.

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/Objects/oCSphericalCameraGo.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Input/oInputKeys.h"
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
#include <string>
#include <vector>

namespace oCameraSphericalTest
{
// Runs the orbit camera inside a small scene and checks its spherical coordinates, the number of
// rays it cast and the eye it writes to a camera record. The fixture owns the scene, the camera
// context and one level; a test places and starts a camera, sets keys or a physics world, then
// steps frames, each of which updates the scene before the record is filled. The last test needs
// no scene: it cuts a current binary file down to each older version and loads it back.
constexpr float Pi = 3.14159265358979f;

class oCSphericalFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Key state is global and outlives a fixture, so it is cleared on both sides of a test; a
        // key left down would turn the next camera.
        oInputResetKeys();
        m_oTest.m_oScene.AddContext(&m_oCameras);
        m_pLevel = m_oTest.NewLevel("L");
    }
    void TearDown() override
    {
        oInputResetKeys();
        m_oTest.m_oScene.Stop();
        m_oTest.m_oScene.m_pPhysicWorld = nullptr;
        EXPECT_TRUE(m_oTest.m_oScene.GetLevelManager().UnloadAll());
        m_oTest.m_oScene.RemoveContext(&m_oCameras);
    }
    // Looking at the origin from a_v3Eye; started.
    oCSphericalCameraGo* Camera(const oCVec3& a_v3Eye)
    {
        auto* p = oCGoStateTestScene::Add<oCSphericalCameraGo>(m_pLevel, "Orbit");
        // Eye and target must be set before Start, which derives the spherical coordinates from
        // them: an eye at (0, 4, 0) gives latitude pi/2 and radius 4 before any frame has run.
        p->m_v3Position = a_v3Eye;
        p->m_v3TargetPoint = oCVec3(0.0f, 0.0f, 0.0f);
        m_oTest.m_oScene.Start();
        return p;
    }
    void Frame(oCSphericalCameraGo* a_pCamera, float a_fDelta = 0.1f)
    {
        m_fTotal += a_fDelta;
        m_oTest.m_oScene.Frame(oSTime{a_fDelta, m_fTotal});
        a_pCamera->ComputeCameraParams(m_oRecord);
    }

    oCGoStateTestScene m_oTest;
    oCCameraSceneContext m_oCameras;
    oSLoadedLevel* m_pLevel = nullptr;
    oCCamera m_oRecord;
    float m_fTotal = 0.0f;
};

TEST_F(oCSphericalFixture, NoInputKeepsTheEyeOnTheNormalSphere)
{
    // The eye is placed at radius 3, but one frame is enough to put it on the normal radius of 5.
    oCSphericalCameraGo* p = Camera(oCVec3(0.0f, 0.0f, 3.0f));
    Frame(p);
    EXPECT_NEAR(m_oRecord.m_v3Position.m_fZ, 5.0f, 1e-4f);
    EXPECT_NEAR(p->GetCurrentPosition().m_fZ, 5.0f, 1e-4f);
    EXPECT_EQ(p->GetLastRayCount(), 0);
}

TEST_F(oCSphericalFixture, HoldingDForASecondTurnsHalfARoundWrapped)
{
    oCSphericalCameraGo* p = Camera(oCVec3(0.0f, 0.0f, 5.0f));
    oInputSetKeyDown(oCSphericalCameraGo::KeyD, true, 0.0f, 0.0f);
    Frame(p, 1.0f);
    // -pi from 0, in [-pi, pi): -pi, the eye behind the target.
    EXPECT_NEAR(p->GetSpherical().m_fLongitude, -Pi, 1e-5f);
    EXPECT_LT(p->GetSpherical().m_fLongitude, Pi);
    EXPECT_NEAR(m_oRecord.m_v3Position.m_fZ, -5.0f, 1e-3f);
    // A second more: a full turn, back to the front.
    Frame(p, 1.0f);
    // -pi - pi = -2 pi, which wraps to 0. The key is still down from the first frame.
    EXPECT_NEAR(p->GetSpherical().m_fLongitude, 0.0f, 1e-5f);
    // A huge frame wraps by a remainder and a non-finite one starts over.
    Frame(p, 1e7f);
    // The turn is around 3e7 radians, where neighbouring floats lie 2 apart, so only the range can
    // be checked, not an angle.
    EXPECT_GE(p->GetSpherical().m_fLongitude, -Pi);
    EXPECT_LT(p->GetSpherical().m_fLongitude, Pi);
    p->m_fSphericalSpeedX = std::numeric_limits<float>::infinity();
    Frame(p, 0.1f);
    // Infinite speed gives a non-finite longitude, which is replaced by exactly 0, hence the
    // comparison without tolerance.
    EXPECT_EQ(p->GetSpherical().m_fLongitude, 0.0f);
    EXPECT_TRUE(std::isfinite(m_oRecord.m_v3Position.m_fX));
}

TEST_F(oCSphericalFixture, LatitudeStaysWithinItsMarginAndAPlacementAboveIsClamped)
{
    struct oSCase
    {
        const char* m_pszWhat;
        float m_fMargin;
        std::uint32_t m_uKey;
        float m_fLatitude;
    };
    // The margin is taken off pi/2 at both ends: pi/16 leaves ±7 pi/16, and a margin of pi/2
    // leaves only latitude 0.
    const oSCase aCases[] = {
        {"up, default margin", Pi / 16.0f, oCSphericalCameraGo::KeyZ, Pi / 2.0f - Pi / 16.0f},
        {"down, default margin", Pi / 16.0f, oCSphericalCameraGo::KeyS, -(Pi / 2.0f - Pi / 16.0f)},
        {"up, margin pi/2", Pi / 2.0f, oCSphericalCameraGo::KeyZ, 0.0f},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pszWhat);
        oCSphericalCameraGo* p = Camera(oCVec3(0.0f, 0.0f, 5.0f));
        p->m_fLatitudeMinMax = r.m_fMargin;
        oInputSetKeyDown(r.m_uKey, true, 0.0f, 0.0f);
        for (int i = 0; i < 5; ++i)
            Frame(p, 1.0f);
        EXPECT_NEAR(p->GetSpherical().m_fLatitude, r.m_fLatitude, 1e-5f);
        // Without this the Z key of the first row would still be down while the second row holds
        // S.
        oInputResetKeys();
        m_oTest.m_oScene.Stop();
        m_pLevel->m_oLevel.RemoveObject(p);
        // RemoveObject only takes the camera out of the level, so it is destroyed here before the
        // next pass adds its own.
        oDestroySerializable(p);
    }
    oCSphericalCameraGo* p = Camera(oCVec3(0.0f, 4.0f, 0.0f));
    // Starting keeps the placement as it is, even beyond the margin; the first frame then clamps
    // it to 7 pi/16.
    EXPECT_NEAR(p->GetSpherical().m_fLatitude, Pi / 2.0f, 1e-6f);
    EXPECT_NEAR(p->GetSpherical().m_fRadius, 4.0f, 1e-6f);
    Frame(p);
    EXPECT_NEAR(p->GetSpherical().m_fLatitude, Pi / 2.0f - Pi / 16.0f, 1e-5f);
}

TEST_F(oCSphericalFixture, AWallPullsTheEyeInByEighthsDownToTheMinimum)
{
    oCBulletWorld oWorld;
    m_oTest.m_oScene.m_pPhysicWorld = &oWorld;
    // A wall across z = 3.2: radii 5, 4.5, 4, 3.5 are blocked, 3 is free.
    oIStaticBox* pWall =
        oWorld.CreateStaticBox(oCPhysicFilter(1, 0xFFFF), oCVec3(5.0f, 5.0f, 0.05f), nullptr);
    pWall->SetPosition(oCVec3(0.0f, 0.0f, 3.2f));
    pWall->SetEnabled(true);
    oCSphericalCameraGo* p = Camera(oCVec3(0.0f, 0.0f, 5.0f));
    Frame(p);
    EXPECT_NEAR(m_oRecord.m_v3Position.m_fZ, 3.0f, 1e-4f);
    // The step is (5 - 1) / 8 = 0.5, with one ray per radius tried: four blocked ones and the free
    // one at 3.
    EXPECT_EQ(p->GetLastRayCount(), 5);
    // A wall right at the centre: nine rays, the eye stops at the minimum.
    oWorld.DestroyStaticBox(pWall);
    pWall = oWorld.CreateStaticBox(oCPhysicFilter(1, 0xFFFF), oCVec3(5.0f, 5.0f, 0.05f), nullptr);
    pWall->SetPosition(oCVec3(0.0f, 0.0f, 0.5f));
    pWall->SetEnabled(true);
    Frame(p);
    // Eight steps from 5 down to 1 make nine radii. All are blocked, and the eye still stops at 1
    // rather than going closer.
    EXPECT_EQ(p->GetLastRayCount(), 9);
    EXPECT_NEAR(m_oRecord.m_v3Position.m_fZ, 1.0f, 1e-4f);
    // A minimum not below the normal radius: no pull-in, the normal radius.
    p->m_fSphericalRadiusMin = 5.0f;
    Frame(p);
    // The wall at 0.5 is still standing, so a count of 0 shows that the pull-in was skipped, not
    // that the way was free.
    EXPECT_EQ(p->GetLastRayCount(), 0);
    EXPECT_NEAR(m_oRecord.m_v3Position.m_fZ, 5.0f, 1e-4f);
    oWorld.DestroyStaticBox(pWall);
}

TEST_F(oCSphericalFixture, WithoutAPhysicsWorldNoRayIsCast)
{
    oCSphericalCameraGo* p = Camera(oCVec3(0.0f, 0.0f, 5.0f));
    Frame(p);
    EXPECT_EQ(p->GetLastRayCount(), 0);
    EXPECT_NEAR(m_oRecord.m_v3Position.m_fZ, 5.0f, 1e-4f);
}

// With KORVEL_CAMERA_SEEDS set to a folder, the files the tests build are
// written there as seeds of the camera object-file fuzz target (first byte:
// 0x80 for the binary form, plus 4 for this class).
void WriteSeed(const std::string& a_sName, std::uint8_t a_u8Kind, const std::vector<uint8_t>& a_rvBytes)
{
    const char* pszFolder = std::getenv("KORVEL_CAMERA_SEEDS");
    if (pszFolder == nullptr)
        return;
    // The folder has to exist already. If the file cannot be opened the writes do nothing and the
    // test goes on.
    std::ofstream oFile(std::string(pszFolder) + "/" + a_sName, std::ios::binary);
    oFile.put(static_cast<char>(a_u8Kind));
    oFile.write(reinterpret_cast<const char*>(a_rvBytes.data()), std::streamsize(a_rvBytes.size()));
}

TEST(oCSphericalCameraGo, EveryStoredVersionLoadsItsValues)
{
    oCSphericalCameraGo oSaved;
    oSaved.m_fSphericalRadiusNormal = 7.5f;
    oSaved.m_fSphericalRadiusMin = 2.5f;
    oSaved.m_fSphericalSpeedX = -1.25f;
    oSaved.m_fSphericalSpeedY = 0.75f;
    oSaved.m_fLatitudeMinMax = 0.3f;
    const std::vector<uint8_t> vCurrent = oSaveBinary(&oSaved);
    const std::string sText = oSaveText(&oSaved);
    WriteSeed("spherical-text", 0x04, std::vector<uint8_t>(sText.begin(), sText.end()));
    oCBinaryFileBuilder oTail;
    // The five values in stored order, 20 bytes in all, serve as a search pattern to find them in
    // the saved file.
    oTail.Float(7.5f).Float(2.5f).Float(-1.25f).Float(0.75f).Float(0.3f);
    for (std::uint32_t uVersion = 0; uVersion <= oCSphericalCameraGo::VersionMinor; ++uVersion)
    {
        SCOPED_TRACE(uVersion);
        std::vector<uint8_t> v = vCurrent;
        auto it = std::search(v.begin(), v.end(), oTail.Bytes().begin(), oTail.Bytes().end());
        ASSERT_NE(it, v.end());
        // Floats stored by versions 0 to 3. Version 2 keeps 4, so bytes 16 to 20 are erased;
        // version 3 erases nothing. The table is indexed up to VersionMinor, so a higher version
        // needs another entry here and a new number in the entry pattern below.
        const std::uint32_t auCount[4] = {1, 2, 4, 5};
        v.erase(it + 4 * auCount[uVersion], it + 20);
        oCBinaryFileBuilder oEntry, oOld;
        oEntry.String("oCSphericalCameraGo").Word(oCSphericalCameraGo::ClassId).Word(1).Word(3);
        oOld.String("oCSphericalCameraGo").Word(oCSphericalCameraGo::ClassId).Word(1).Word(uVersion);
        auto itEntry = std::search(v.begin(), v.end(), oEntry.Bytes().begin(), oEntry.Bytes().end());
        ASSERT_NE(itEntry, v.end());
        // Both entries have the same length and differ only in the last word, so the version can
        // be overwritten in place.
        std::copy(oOld.Bytes().begin(), oOld.Bytes().end(), itEntry);
        WriteSeed("spherical-v" + std::to_string(uVersion), 0x84, v);
        oCSphericalCameraGo oLoaded;
        const oCSphericalCameraGo oDefaults;
        ASSERT_TRUE(oLoadBinary(v, &oLoaded));
        EXPECT_EQ(oLoaded.m_fSphericalRadiusNormal, 7.5f);
        EXPECT_EQ(oLoaded.m_fSphericalRadiusMin, uVersion >= 1 ? 2.5f : oDefaults.m_fSphericalRadiusMin);
        EXPECT_EQ(oLoaded.m_fSphericalSpeedY, uVersion >= 2 ? 0.75f : oDefaults.m_fSphericalSpeedY);
        EXPECT_EQ(oLoaded.m_fLatitudeMinMax, uVersion >= 3 ? 0.3f : oDefaults.m_fLatitudeMinMax);
    }
    std::vector<uint8_t> vCut = vCurrent;
    vCut.resize(vCut.size() - 10);
    oCSphericalCameraGo oTarget;
    oTarget.m_fSphericalRadiusNormal = 42.0f;
    // The file is 10 bytes short. A refused load must leave the target as it was, so the radius
    // stays 42 and not the stored 7.5.
    EXPECT_FALSE(oLoadBinary(vCut, &oTarget));
    EXPECT_EQ(oTarget.m_fSphericalRadiusNormal, 42.0f);
}
} // namespace oCameraSphericalTest
