// Stored forms of stagings, basic cameras and general cameras: every
// version a file may hold, written word by word, read back into the fields
// each version carries; and the general camera's behaviour in a scene.

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Memory/oMemoryManager.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/Objects/oCCameraGameObject.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/Objects/oCCameraStagingGO.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/World/GameObjects/States/GoStateTestObjects.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

namespace oCameraStoredFormTest
{
// Replaces the first run of a_rOld in a_rvBytes by a_rNew; false when there is none.
bool Splice(std::vector<uint8_t>& a_rvBytes, const oCBinaryFileBuilder& a_rOld,
            const oCBinaryFileBuilder& a_rNew)
{
    // Both builders are matched byte by byte, so a single word that differs from what the saver
    // wrote makes the search fail and the caller's ASSERT_TRUE stop the test.
    const auto it =
        std::search(a_rvBytes.begin(), a_rvBytes.end(), a_rOld.Bytes().begin(), a_rOld.Bytes().end());
    if (it == a_rvBytes.end())
        return false;
    // The place is kept as an offset because the erase invalidates the iterator. The new run may
    // be shorter or longer than the old one, and the bytes after it move accordingly.
    const std::ptrdiff_t iAt = it - a_rvBytes.begin();
    a_rvBytes.erase(it, it + std::ptrdiff_t(a_rOld.Bytes().size()));
    a_rvBytes.insert(a_rvBytes.begin() + iAt, a_rNew.Bytes().begin(), a_rNew.Bytes().end());
    return true;
}

// With KORVEL_CAMERA_SEEDS set to a folder, the files the tests build are
// written there as seeds of the camera object-file fuzz target (its first
// byte: 0x80 for the binary form, plus the class: 0 staging, 1 basic
// camera, 2 general camera).
void WriteSeed(const std::string& a_sName, std::uint8_t a_u8Kind, const std::vector<uint8_t>& a_rvBytes)
{
    // With the variable unset nothing is written, so an ordinary test run leaves no files behind.
    const char* pszFolder = std::getenv("KORVEL_CAMERA_SEEDS");
    if (pszFolder == nullptr)
        return;
    // The folder has to exist beforehand, since the stream creates the file but no directory. A
    // file of the same name from an earlier run is replaced.
    std::ofstream oFile(std::string(pszFolder) + "/" + a_sName, std::ios::binary);
    oFile.put(static_cast<char>(a_u8Kind));
    oFile.write(reinterpret_cast<const char*>(a_rvBytes.data()), std::streamsize(a_rvBytes.size()));
}

// A stored pointer is the word 2 followed by its path. The builder is returned by reference, so
// further words can be chained after it.
oCBinaryFileBuilder& Pointer(oCBinaryFileBuilder& a_rOut, const char* a_pszPath)
{
    return a_rOut.Word(2).String(a_pszPath);
}

oCBinaryFileBuilder& Vec3(oCBinaryFileBuilder& a_rOut, float a_fX, float a_fY, float a_fZ)
{
    return a_rOut.Float(a_fX).Float(a_fY).Float(a_fZ);
}

// Only the last word differs between two entries of one class, so swapping entries changes the
// version the loader sees and keeps the entry's length.
oCBinaryFileBuilder ClassEntry(const char* a_pszName, std::uint32_t a_uId, std::uint32_t a_uMinor)
{
    oCBinaryFileBuilder o;
    o.String(a_pszName).Word(a_uId).Word(1).Word(a_uMinor);
    return o;
}

// The staging body as a file of that version holds it, for the values of
// SavedStaging (the box corners written up to 5 are ±4).
oCBinaryFileBuilder StagingBody(std::uint32_t a_uVersion)
{
    // The writes follow the order of the file, not of the class. For the newest version the result
    // must equal what oSaveBinary writes after FillStaging, because the tests search the saved
    // file for exactly these bytes.
    oCBinaryFileBuilder o;
    // Up to version 5 the corners come first. From version 6 on they follow the matrix further
    // down, so a body holds them once, in one of the two places.
    if (a_uVersion <= 5)
    {
        Vec3(o, -4.0f, -4.0f, -4.0f);
        Vec3(o, 4.0f, 4.0f, 4.0f);
    }
    Pointer(o, "level:Hero");
    Pointer(o, "level:Cam");
    // Only version 0 has this word, in the place where later versions hold the parent's path. The
    // version test checks no field against the 77.
    if (a_uVersion == 0)
        o.Word(77);
    if (a_uVersion >= 1)
        Pointer(o, "level:P");
    if (a_uVersion >= 2)
        o.Float(0.75f);
    if (a_uVersion >= 3)
        o.Float(1.5f);
    if (a_uVersion >= 4)
        o.Word(3);
    // Detection is written as off, the opposite of what the test expects for versions without this
    // byte, so a byte that was not read would show.
    if (a_uVersion >= 5)
        o.Byte(0);
    if (a_uVersion >= 6)
    {
        // The multiples of 5 (0, 5, 10, 15) are the diagonal and get 1, while 12 to 14 hold the
        // translation (1, 2, 3). That is an identity matrix after the SetTranslationPart call in
        // FillStaging.
        for (int i = 0; i < 16; ++i)
            o.Float(i == 12 ? 1.0f : i == 13 ? 2.0f : i == 14 ? 3.0f : (i % 5 == 0 ? 1.0f : 0.0f));
        Vec3(o, -2.0f, -2.0f, -2.0f);
        Vec3(o, 2.0f, 2.0f, 2.0f);
    }
    if (a_uVersion >= 7)
        o.Byte(1);
    if (a_uVersion >= 8)
    {
        Pointer(o, "level:T");
        o.Float(0.25f);
    }
    return o;
}

// These values and those in StagingBody have to change together, or the splice no longer finds the
// body. Several differ on purpose from what older versions load, such as priority 3 against 0 and
// a box of 2 against 4.
void FillStaging(oCCameraStagingGO& a_rStaging)
{
    a_rStaging.m_pActivator.SetPath(oSStringRef("level:Hero"));
    a_rStaging.m_pCamera.SetPath(oSStringRef("level:Cam"));
    a_rStaging.m_pParent.SetPath(oSStringRef("level:P"));
    a_rStaging.m_pTransition.SetPath(oSStringRef("level:T"));
    a_rStaging.m_fMargin = 0.75f;
    a_rStaging.m_fBlendTime = 1.5f;
    a_rStaging.m_iPriority = 3;
    a_rStaging.m_bDetectionAtStart = false;
    a_rStaging.m_m4Box.SetTranslationPart(oCVec3(1.0f, 2.0f, 3.0f));
    a_rStaging.m_v3BoxMin = oCVec3(-2.0f, -2.0f, -2.0f);
    a_rStaging.m_v3BoxMax = oCVec3(2.0f, 2.0f, 2.0f);
    a_rStaging.m_bRequiresLevelSignal = true;
    a_rStaging.m_fTransitionBlendTime = 0.25f;
}

TEST(oCCameraStagingGO, EveryStoredVersionLoadsItsFields)
{
    oCCameraStagingGO oSaved;
    FillStaging(oSaved);
    // The object is saved once, and the files of the other versions are made from copies of these
    // bytes. The header and whatever else surrounds the body thus come from the real writer.
    const std::vector<uint8_t> vCurrent = oSaveBinary(&oSaved);
    const std::string sText = oSaveText(&oSaved);
    WriteSeed("staging-text", 0x00, std::vector<uint8_t>(sText.begin(), sText.end()));
    for (std::uint32_t uVersion = 0; uVersion <= oCCameraStagingGO::VersionMinor; ++uVersion)
    {
        SCOPED_TRACE(uVersion);
        std::vector<uint8_t> v = vCurrent;
        // At the newest version this swaps the body for an equal one, which still proves that
        // StagingBody agrees with the writer.
        ASSERT_TRUE(Splice(v, StagingBody(oCCameraStagingGO::VersionMinor), StagingBody(uVersion)));
        // The entry tells the loader which layout to expect. If it kept the newest version, the
        // loader would look for fields that the older body does not hold.
        ASSERT_TRUE(Splice(
            v, ClassEntry("oCCameraStagingGO", oCCameraStagingGO::ClassId, oCCameraStagingGO::VersionMinor),
            ClassEntry("oCCameraStagingGO", oCCameraStagingGO::ClassId, uVersion)));
        WriteSeed("staging-v" + std::to_string(uVersion), 0x80, v);
        oCCameraStagingGO oLoaded;
        ASSERT_TRUE(oLoadBinary(v, &oLoaded));
        // A fresh object supplies the expected value for the margin, which a file older than
        // version 2 does not carry.
        const oCCameraStagingGO oDefaults;
        EXPECT_TRUE(oLoaded.m_pActivator.GetPath().EqualsCStr("level:Hero"));
        EXPECT_TRUE(oLoaded.m_pCamera.GetPath().EqualsCStr("level:Cam"));
        EXPECT_EQ(oLoaded.m_pParent.GetPath().IsEmpty(), uVersion < 1);
        EXPECT_EQ(oLoaded.m_fMargin, uVersion >= 2 ? 0.75f : oDefaults.m_fMargin);
        EXPECT_EQ(oLoaded.m_fBlendTime, uVersion >= 3 ? 1.5f : 0.0f);
        EXPECT_EQ(oLoaded.m_iPriority, uVersion >= 4 ? 3 : 0);
        // The saved object has detection off, so true for versions 0 to 4 can't come from the
        // file's body, which has no such byte.
        EXPECT_EQ(oLoaded.m_bDetectionAtStart, uVersion < 5);
        const oCVec3 v3Translation = oLoaded.m_m4Box.GetTranslation();
        EXPECT_EQ(v3Translation, uVersion >= 6 ? oCVec3(1.0f, 2.0f, 3.0f) : oCVec3(0.0f, 0.0f, 0.0f));
        // Version 5 gives a box of half size 4 about the origin, version 6 one of half size 2
        // moved by (1, 2, 3). The two checks together show which pair of corners was read.
        EXPECT_EQ(oLoaded.m_v3BoxMax.m_fX, uVersion >= 6 ? 2.0f : 4.0f);
        EXPECT_EQ(oLoaded.m_bRequiresLevelSignal, uVersion >= 7);
        EXPECT_EQ(oLoaded.m_fTransitionBlendTime, uVersion >= 8 ? 0.25f : 0.0f);
    }
    // A cut file is refused and leaves the object as it was.
    std::vector<uint8_t> vCut = vCurrent;
    // Twelve bytes off the end leave the start of the file intact, so the loader can begin its
    // work before it meets the missing part. The 42 then shows that no partial result reached the
    // object.
    vCut.resize(vCut.size() - 12);
    oCCameraStagingGO oTarget;
    oTarget.m_iPriority = 42;
    EXPECT_FALSE(oLoadBinary(vCut, &oTarget));
    EXPECT_EQ(oTarget.m_iPriority, 42);
}

TEST(oCBasicCameraGo, StoresItsPlacementAndResetsTheCurrentOne)
{
    oCBasicCameraGo oSaved;
    oSaved.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    // 0.36 + 0.64 = 1, so this is a unit quaternion and a rotation as it stands. Its y can be
    // compared exactly after the load.
    oSaved.SetRotation(oCQuaternion(0.0f, 0.6f, 0.0f, 0.8f));
    WriteSeed("basic", 0x81, oSaveBinary(&oSaved));
    const std::string sText = oSaveText(&oSaved);
    WriteSeed("basic-text", 0x01, std::vector<uint8_t>(sText.begin(), sText.end()));
    oCBasicCameraGo oLoaded;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oSaved), &oLoaded));
    EXPECT_EQ(oLoaded.GetPosition(), oCVec3(1.0f, 2.0f, 3.0f));
    // The file holds one placement. Loading has to set the current position from it as well, or
    // the camera would stand elsewhere until something moved it.
    EXPECT_EQ(oLoaded.GetCurrentPosition(), oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(oLoaded.GetRotation().m_fY, 0.6f);
    // Only the current position moves here, as it would during play. After a start and a stop it
    // has to be back at the stored one, which the 9s never touched.
    oLoaded.SetCurrentPosition(oCVec3(9.0f, 9.0f, 9.0f));
    oLoaded.GameStart();
    oLoaded.GameStop();
    EXPECT_EQ(oLoaded.GetCurrentPosition(), oCVec3(1.0f, 2.0f, 3.0f));
}

// The general camera body of a version, for the values of FillCamera.
oCBinaryFileBuilder CameraBody(std::uint32_t a_uVersion, bool a_bLocalBool = true, std::int32_t a_iMode = 1)
{
    // The local bool matters only for versions 7 to 18 and the mode only from 19 on. The default
    // mode of 1 is the stored form of TargetLocal, which FillCamera sets, so the newest body
    // matches the saved file.
    oCBinaryFileBuilder o;
    Vec3(o, 1.0f, 2.0f, 3.0f);
    Vec3(o, 4.0f, 5.0f, 6.0f);
    if (a_uVersion >= 2)
    {
        Pointer(o, "level:Target");
        Vec3(o, 0.0f, 1.0f, 0.0f);
    }
    if (a_uVersion >= 3)
        o.Float(50.0f);
    // Up to version 10 the fog is its switch, start, end and colour. From 11 on a word comes
    // first, then the colour, the start and end, and the switch last. The same values are used in
    // both, so a load in the wrong order gives a wrong fog end or colour.
    if (a_uVersion >= 3 && a_uVersion <= 10)
        o.Byte(1).Float(11.0f).Float(22.0f).Float(0.1f).Float(0.2f).Float(0.3f).Float(0.4f);
    if (a_uVersion >= 11)
        o.Word(0).Float(0.1f).Float(0.2f).Float(0.3f).Float(0.4f).Float(11.0f).Float(22.0f).Byte(1);
    if (a_uVersion >= 4)
        o.Byte(1);
    if (a_uVersion >= 6)
        o.Byte(1);
    // This bool is the forerunner of the mode word at the end: set means TargetLocal, clear means
    // World. Version 19 drops the byte here and writes the word there instead.
    if (a_uVersion >= 7 && a_uVersion <= 18)
        o.Byte(a_bLocalBool ? 1 : 0);
    if (a_uVersion >= 8)
        o.Float(2.0f).Float(7.0f);
    if (a_uVersion >= 9)
        for (int i = 0; i < 4; ++i)
            Pointer(o, "level:L");
    if (a_uVersion >= 10)
        o.Float(0.5f);
    if (a_uVersion >= 12)
        for (int i = 0; i < 4; ++i)
            Pointer(o, "level:Off");
    if (a_uVersion >= 13)
        o.Byte(1);
    if (a_uVersion >= 14)
        o.Float(0.3f).Float(0.4f);
    // These four are elements 4 to 7 of the same array whose first half was written at version 9.
    // They are stored apart because they joined the body later.
    if (a_uVersion >= 15)
        for (int i = 0; i < 4; ++i)
            Pointer(o, "level:L2");
    if (a_uVersion >= 16)
        Vec3(o, 0.0f, 5.0f, 2.0f);
    if (a_uVersion >= 17)
        o.Float(0.5f).Float(900.0f);
    if (a_uVersion >= 18)
        o.Byte(0);
    // The cast keeps the bits, so a mode of -1 is stored as 0xFFFFFFFF and reads back as -1.
    if (a_uVersion >= 19)
        o.Word(static_cast<std::uint32_t>(a_iMode));
    return o;
}

// As with the staging, this has to agree with the newest CameraBody value for value, or no splice
// succeeds.
void FillCamera(oCCameraGameObject& a_rCamera)
{
    a_rCamera.m_v3Position = oCVec3(1.0f, 2.0f, 3.0f);
    a_rCamera.m_v3TargetPoint = oCVec3(4.0f, 5.0f, 6.0f);
    a_rCamera.m_pTarget.SetPath(oSStringRef("level:Target"));
    a_rCamera.m_v3TargetOffset = oCVec3(0.0f, 1.0f, 0.0f);
    a_rCamera.m_fFieldOfView = 50.0f;
    a_rCamera.m_bFogEnabled = true;
    a_rCamera.m_fFogStart = 11.0f;
    a_rCamera.m_fFogEnd = 22.0f;
    const float afFog[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    std::copy(afFog, afFog + 4, a_rCamera.m_afFogColor);
    a_rCamera.m_bApplyToGameCamera = true;
    a_rCamera.m_bFollowTarget = true;
    a_rCamera.m_fTrackingSpeed = 2.0f;
    // No expectation reads this field back, but its 7 is part of the bytes the splice looks for.
    a_rCamera.m_fSpare = 7.0f;
    for (int i = 0; i < 4; ++i)
    {
        // One pass fills both halves of the lights to switch on, with different paths, so that a
        // mix-up of the two stored groups changes the bytes.
        a_rCamera.m_apLightsOn[i].SetPath(oSStringRef("level:L"));
        a_rCamera.m_apLightsOn[i + 4].SetPath(oSStringRef("level:L2"));
        a_rCamera.m_apLightsOff[i].SetPath(oSStringRef("level:Off"));
    }
    a_rCamera.m_fRoll = 0.5f;
    a_rCamera.m_bSwitchAllLightsOff = true;
    a_rCamera.m_afDeadZone[0] = 0.3f;
    a_rCamera.m_afDeadZone[1] = 0.4f;
    a_rCamera.m_v3FollowOffset = oCVec3(0.0f, 5.0f, 2.0f);
    a_rCamera.m_fNear = 0.5f;
    a_rCamera.m_fFar = 900.0f;
    a_rCamera.m_bDirect = false;
    a_rCamera.m_iOffsetMode = oECameraGoOffsetMode::TargetLocal;
}

TEST(oCCameraGameObject, EveryStoredVersionLoadsItsFields)
{
    oCCameraGameObject oSaved;
    FillCamera(oSaved);
    const std::vector<uint8_t> vCurrent = oSaveBinary(&oSaved);
    const std::string sText = oSaveText(&oSaved);
    WriteSeed("camera-text", 0x02, std::vector<uint8_t>(sText.begin(), sText.end()));
    const oCBinaryFileBuilder oCurrentEntry =
        ClassEntry("oCCameraGameObject", oCCameraGameObject::ClassId, oCCameraGameObject::VersionMinor);
    // CameraBody makes no difference between versions 0 and 1, so the lowest version built here is
    // 1.
    for (std::uint32_t uVersion = 1; uVersion <= oCCameraGameObject::VersionMinor; ++uVersion)
    {
        SCOPED_TRACE(uVersion);
        std::vector<uint8_t> v = vCurrent;
        ASSERT_TRUE(Splice(v, CameraBody(oCCameraGameObject::VersionMinor), CameraBody(uVersion)));
        ASSERT_TRUE(Splice(v, oCurrentEntry,
                           ClassEntry("oCCameraGameObject", oCCameraGameObject::ClassId, uVersion)));
        WriteSeed("camera-v" + std::to_string(uVersion), 0x82, v);
        oCCameraGameObject oLoaded;
        // 33 is neither the 50 in the file nor the default of 70, so a refused load that wrote or
        // reset the field would be noticed.
        oLoaded.m_fFieldOfView = 33.0f;
        // CameraBody gives the same bytes for versions 4 and 5, so between those two only the
        // version in the class entry decides whether the load is refused.
        if (uVersion <= 4)
        {
            // The embedded object of those versions is of no kept class.
            EXPECT_FALSE(oLoadBinary(v, &oLoaded));
            EXPECT_EQ(oLoaded.m_fFieldOfView, 33.0f);
            continue;
        }
        ASSERT_TRUE(oLoadBinary(v, &oLoaded));
        const oCCameraGameObject oDefaults;
        EXPECT_EQ(oLoaded.m_v3TargetPoint, oCVec3(4.0f, 5.0f, 6.0f));
        EXPECT_EQ(oLoaded.m_fFieldOfView, 50.0f);
        EXPECT_TRUE(oLoaded.m_bFogEnabled);
        EXPECT_EQ(oLoaded.m_fFogEnd, 22.0f);
        EXPECT_EQ(oLoaded.m_afFogColor[3], 0.4f);
        EXPECT_TRUE(oLoaded.m_bApplyToGameCamera);
        EXPECT_EQ(oLoaded.m_bFollowTarget, uVersion >= 6);
        // TargetLocal comes from the bool for versions 7 to 18 and from the mode word from 19 on.
        // Before 7 the file says nothing and the offsets stay in world space.
        EXPECT_EQ(oLoaded.m_iOffsetMode,
                  uVersion >= 7 ? oECameraGoOffsetMode::TargetLocal : oECameraGoOffsetMode::World);
        EXPECT_EQ(oLoaded.m_fTrackingSpeed, uVersion >= 8 ? 2.0f : 0.0f);
        EXPECT_EQ(oLoaded.m_apLightsOn[0].GetPath().IsEmpty(), uVersion < 9);
        EXPECT_EQ(oLoaded.m_fRoll, uVersion >= 10 ? 0.5f : 0.0f);
        EXPECT_EQ(oLoaded.m_apLightsOff[3].GetPath().IsEmpty(), uVersion < 12);
        EXPECT_EQ(oLoaded.m_bSwitchAllLightsOff, uVersion >= 13);
        EXPECT_EQ(oLoaded.m_afDeadZone[1], uVersion >= 14 ? 0.4f : oDefaults.m_afDeadZone[1]);
        // Element 7 belongs to the second group and is empty up to version 14, although element 0
        // is filled from version 9 on.
        EXPECT_EQ(oLoaded.m_apLightsOn[7].GetPath().IsEmpty(), uVersion < 15);
        EXPECT_EQ(oLoaded.m_v3FollowOffset,
                  uVersion >= 16 ? oCVec3(0.0f, 5.0f, 2.0f) : oDefaults.m_v3FollowOffset);
        EXPECT_EQ(oLoaded.m_fFar, uVersion >= 17 ? 900.0f : oDefaults.m_fFar);
        EXPECT_EQ(oLoaded.m_bDirect, uVersion < 18);
    }
    // Version 7 with its bool clear: world offsets.
    {
        std::vector<uint8_t> v = vCurrent;
        ASSERT_TRUE(Splice(v, CameraBody(oCCameraGameObject::VersionMinor), CameraBody(7, false)));
        ASSERT_TRUE(
            Splice(v, oCurrentEntry, ClassEntry("oCCameraGameObject", oCCameraGameObject::ClassId, 7)));
        oCCameraGameObject oLoaded;
        ASSERT_TRUE(oLoadBinary(v, &oLoaded));
        EXPECT_EQ(oLoaded.m_iOffsetMode, oECameraGoOffsetMode::World);
    }
    // Offset modes outside 0 to 2 fail the load and leave the object alone.
    for (std::int32_t iMode : {3, -1, 1000})
    {
        // 3 is the first value past the top, -1 the first below the bottom, and 1000 lies far
        // outside.
        SCOPED_TRACE(iMode);
        std::vector<uint8_t> v = vCurrent;
        // Only the mode word changes and the layout stays the newest, so the class entry needs no
        // splice.
        ASSERT_TRUE(Splice(v, CameraBody(oCCameraGameObject::VersionMinor), CameraBody(19, true, iMode)));
        oCCameraGameObject oLoaded;
        EXPECT_FALSE(oLoadBinary(v, &oLoaded));
        EXPECT_EQ(oLoaded.m_iOffsetMode, oECameraGoOffsetMode::World);
        // The file holds 50, so the default of 70 shows that the fields read before the bad mode
        // were not kept either.
        EXPECT_EQ(oLoaded.m_fFieldOfView, 70.0f);
    }
}

// Records what a gizmo draws.
class oCGizmoDrawer : public oIDebugDrawer
{
public:
    // Lines are kept in the order drawn, since the test looks at the first one. Of the colours
    // only the last survives, which is enough while a gizmo uses one colour.
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor& a_cColor, float) override
    {
        m_vLines.push_back({a_v3From, a_v3To});
        m_cLast = a_cColor;
    }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    void DrawLabel(const char*, const oCVec3&, float, const oCColor&) override { ++m_iLabels; }
    std::vector<std::pair<oCVec3, oCVec3>> m_vLines;
    oCColor m_cLast;
    int m_iLabels = 0;
};

// The gizmo: the marker always; the frustum only for a visible camera, small
// (far 1) unless full frusta are asked for, blue unless highlighted.
TEST(oICameraInterfaceGo, TheGizmoDrawsItsMarkerAndFrustum)
{
    oCBasicCameraGo oCamera;
    oSDebugDrawContext oOptions;
    oOptions.m_cColor = oCColor(1.0f, 0.5f, 0.0f, 1.0f);
    struct oSCase
    {
        const char* m_pszWhat;
        bool m_bVisible, m_bHighlighted, m_bFull;
        std::size_t m_uLines;
        float m_fFarDepth;
    };
    // The far depth is 1 for the small gizmo and the 50 passed in for a full one. The last case
    // leaves the full flag off, so its 50 comes from the highlight alone.
    const oSCase aCases[] = {
        {"invisible: the marker alone", false, false, false, 0, 0.0f},
        {"small gizmo", true, false, false, 12, 1.0f},
        {"full frustum", true, false, true, 12, 50.0f},
        {"highlighted is full", true, true, false, 12, 50.0f},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszWhat);
        oCamera.SetVisible(rCase.m_bVisible);
        oCGizmoDrawer oDrawer;
        // The eye is at the origin and looks along +z, so the z of a far corner is the depth of
        // the frustum itself.
        oCamera.DrawCameraGizmo(oDrawer, oOptions, oCVec3(0.0f, 0.0f, 0.0f), oCVec3(0.0f, 0.0f, 10.0f), 1.0f,
                                0.5f, 50.0f, rCase.m_bHighlighted, rCase.m_bFull);
        EXPECT_EQ(oDrawer.m_iLabels, 1);
        ASSERT_EQ(oDrawer.m_vLines.size(), rCase.m_uLines);
        // With no lines recorded the checks below would read past the end of an empty vector.
        if (rCase.m_uLines == 0)
            continue;
        // The first line runs from the eye to a far corner.
        EXPECT_NEAR(oDrawer.m_vLines[0].second.m_fZ, rCase.m_fFarDepth, 1e-4f);
        // The options' colour has a blue of 0 and the plain gizmo is blue, so this one component
        // tells the two apart.
        EXPECT_EQ(oDrawer.m_cLast.m_fB, rCase.m_bHighlighted ? 0.0f : 1.0f);
    }
}

// An object that stands where it is put, for targets.
class oCPlacedGo : public oCBasicCameraGo
{
};

class oCGeneralCameraFixture : public ::testing::Test
{
protected:
    // The context joins the scene before the level and its objects exist, so it is there by the
    // time a test starts the scene.
    void SetUp() override
    {
        m_oTest.m_oScene.AddContext(&m_oCameras);
        m_pLevel = m_oTest.NewLevel("L");
    }
    void TearDown() override
    {
        // The scene stops first, then its levels unload, and the context goes last. Members are
        // destroyed in reverse order, the context before the scene, so the scene must have let go
        // of it by then.
        m_oTest.m_oScene.Stop();
        EXPECT_TRUE(m_oTest.m_oScene.GetLevelManager().UnloadAll());
        m_oTest.m_oScene.RemoveContext(&m_oCameras);
    }
    oCPlacedGo* Placed(const char* a_pszName, const oCVec3& a_v3Position)
    {
        // The level frees its objects through the matching aligned allocator, so plain new would
        // not fit. After AddObject the level owns the object, and the pointer returned is only for
        // the test's use.
        void* pStorage = oAlignedMalloc(sizeof(oCPlacedGo), alignof(oCPlacedGo));
        auto* p = ::new (pStorage) oCPlacedGo();
        p->SetName(oCString(a_pszName));
        p->SetPosition(a_v3Position);
        m_pLevel->m_oLevel.AddObject(p);
        return p;
    }
    // Unlike Placed, this returns the camera outside the level. The test sets its fields first and
    // adds it afterwards, as adding registers it at once. A null target leaves the path empty.
    oCCameraGameObject* Camera(const char* a_pszTarget)
    {
        auto* p =
            static_cast<oCCameraGameObject*>(oCreateSerializable(oCCameraGameObject::GetStaticMetaClass()));
        p->SetName(oCString("Cam"));
        if (a_pszTarget != nullptr)
            p->m_pTarget.SetPath(oSStringRef(a_pszTarget));
        return p;
    }
    void Frame(float a_fDelta)
    {
        // The total grows by the same delta that is passed on, so the scene sees a clock that
        // agrees with its steps.
        m_fTotal += a_fDelta;
        m_oTest.m_oScene.Frame(oSTime{a_fDelta, m_fTotal});
    }

    oCGoStateTestScene m_oTest;
    oCCameraSceneContext m_oCameras;
    oSLoadedLevel* m_pLevel = nullptr;
    float m_fTotal = 0.0f;
};

// Following with an offset of (0, 5, 0) places the eye at the target plus
// (1, 0, 0); a roll of 0 keeps the world up even looking straight down; a
// roll with the eye on the target gives a unit up.
TEST_F(oCGeneralCameraFixture, FollowAndRollCases)
{
    Placed("Target", oCVec3(2.0f, 0.0f, 0.0f));
    oCCameraGameObject* p = Camera("level:Target");
    p->m_bFollowTarget = true;
    p->m_v3FollowOffset = oCVec3(0.0f, 5.0f, 0.0f);
    m_pLevel->m_oLevel.AddObject(p);
    m_oTest.m_oScene.Start();
    oCCamera oRecord;
    // The call is made directly, with no frame run. Besides filling the record it moves the
    // camera's own current position, which the second check reads.
    p->ComputeCameraParams(oRecord);
    EXPECT_EQ(oRecord.m_v3Position, oCVec3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(p->GetCurrentPosition(), oCVec3(3.0f, 0.0f, 0.0f));

    struct oSCase
    {
        const char* m_pszWhat;
        oCVec3 m_v3Forward;
        float m_fRoll;
    };
    // The first two views are parallel to the world up and the third has no length, so a cross
    // product of view and up is zero in all three. The last is the ordinary case.
    const oSCase aCases[] = {
        {"roll 0 looking down", {0.0f, -1.0f, 0.0f}, 0.0f},
        {"rolled looking down", {0.0f, -1.0f, 0.0f}, 0.3f},
        {"rolled with no view", {0.0f, 0.0f, 0.0f}, 0.3f},
        {"rolled looking ahead", {0.0f, 0.0f, 4.0f}, 3.14159265f / 2.0f},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszWhat);
        const oCVec3 v3Up = oCameraRollUp(rCase.m_v3Forward, rCase.m_fRoll);
        EXPECT_NEAR(v3Up.Length(), 1.0f, 1e-5f);
        // Without a roll the up must be the world up exactly, so no tolerance is given.
        if (rCase.m_fRoll == 0.0f)
            EXPECT_EQ(v3Up, oCVec3(0.0f, 1.0f, 0.0f));
    }
    // A quarter roll looking along +z turns the up to -x (right of (0, 1, 0) x z is +x).
    const oCVec3 v3Quarter = oCameraRollUp(oCVec3(0.0f, 0.0f, 4.0f), 3.14159265f / 2.0f);
    EXPECT_NEAR(v3Quarter.m_fX, -1.0f, 1e-5f);
}

// A tracked target that moves behind the eye has no place on the screen and
// is chased as if outside the dead zone; one inside the dead zone is not.
TEST_F(oCGeneralCameraFixture, TrackingChasesTargetsOutsideTheDeadZone)
{
    oCPlacedGo* pTarget = Placed("Target", oCVec3(0.0f, 0.0f, 10.0f));
    oCCameraGameObject* p = Camera("level:Target");
    // With frames of 0.1 the step is 10 x 0.1 = 1, so a single frame carries the look-at all the
    // way to the target.
    p->m_fTrackingSpeed = 10.0f;
    p->m_bApplyToGameCamera = true;
    m_pLevel->m_oLevel.AddObject(p);
    m_oTest.m_oScene.Start();
    oCCamera& rMain = m_oCameras.GetMain();
    // This is set after the start, so the first frame begins from a known view: the eye at the
    // origin, looking straight at the target.
    rMain.SetPositionTarget(oCVec3(0.0f, 0.0f, 0.0f), oCVec3(0.0f, 0.0f, 10.0f));
    // A small move stays in the dead zone.
    pTarget->SetPosition(oCVec3(0.1f, 0.0f, 10.0f));
    // 0.1 aside at a depth of 10 is an angle of about 0.01 radians, little enough for the look-at
    // to stay where it was.
    Frame(0.1f);
    EXPECT_EQ(p->GetSmoothedLookAt(), oCVec3(0.0f, 0.0f, 10.0f));
    EXPECT_TRUE(p->Sc_GetCameraIsActive());
    // Behind the eye: chased at full rate (u = 1).
    pTarget->SetPosition(oCVec3(0.0f, 0.0f, -5.0f));
    Frame(0.1f);
    EXPECT_EQ(p->GetSmoothedLookAt(), oCVec3(0.0f, 0.0f, -5.0f));
    // The view has just turned round by half a circle in one frame. A division by a vanishing
    // depth or length on the way would show here as NaN or infinity.
    for (float f : {rMain.m_v3Target.m_fX, rMain.m_v3Target.m_fZ, rMain.m_v3Up.m_fY})
        EXPECT_TRUE(std::isfinite(f));
    // A paused scene (delta 0) leaves the main camera alone when direct.
    const oCVec3 v3Before = rMain.m_v3Target;
    // The target moves before the frame, so a camera that did follow it would change the main
    // camera's target and fail the check.
    pTarget->SetPosition(oCVec3(0.0f, 0.0f, 20.0f));
    Frame(0.0f);
    EXPECT_EQ(rMain.m_v3Target, v3Before);
}

// The data check warns of fog and of a target that does not resolve, but
// not of a target path ending in ":".
TEST_F(oCGeneralCameraFixture, TheDataCheckWarnsOfFogAndLostTargets)
{
    struct oSCase
    {
        const char* m_pszWhat;
        const char* m_pszTarget;
        bool m_bFog;
        const char* m_pszLine; // expected among the entries, or null for none of these two
    };
    const oSCase aCases[] = {
        {"fog", nullptr, true, "Camera 'Cam' uses FOG settings, not supported, specially on PS4"},
        {"lost target", "level:Nobody", false, "Camera 'Cam' can't resolve target ''level:Nobody'"},
        {"a path ending in a colon", "level:", false, nullptr},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszWhat);
        oCCameraGameObject* p = Camera(rCase.m_pszTarget);
        p->m_bFogEnabled = rCase.m_bFog;
        // The scene is not started in this test, so the check works on the objects of the level
        // alone.
        m_pLevel->m_oLevel.AddObject(p);
        oSCheckReport oReport;
        p->CheckData(0, oReport);
        // Where no line is expected nothing in the loop could set this flag, so it starts out
        // true.
        bool bFogLine = false, bTargetLine = false, bExpected = rCase.m_pszLine == nullptr;
        // The report may hold other entries. Only the two kinds of line are looked for, and an
        // expected one has to match in full, down to its quotes.
        for (const oSCheckReport::oSEntry* pEntry : oReport.GetEntries())
        {
            const std::string sText = pEntry->m_sText.GetText();
            bFogLine |= sText.find("uses FOG") != std::string::npos;
            bTargetLine |= sText.find("can't resolve target") != std::string::npos;
            bExpected |= rCase.m_pszLine != nullptr && sText == rCase.m_pszLine;
        }
        EXPECT_TRUE(bExpected);
        EXPECT_EQ(bFogLine, rCase.m_bFog);
        EXPECT_EQ(bTargetLine,
                  rCase.m_pszTarget != nullptr && std::string(rCase.m_pszTarget) == "level:Nobody");
        // Removing the camera gives it back to the test, which then has to destroy it. Left in the
        // level, it would stand beside the next case's camera of the same name.
        m_pLevel->m_oLevel.RemoveObject(p);
        oDestroySerializable(p);
    }
}

// A staging's label names its camera.
TEST(oCCameraStagingGO, TheLabelNamesTheCamera)
{
    oCCameraStagingGO oStaging;
    oCString sLabel;
    oStaging.m_pCamera.SetPath(oSStringRef("level:Cam"));
    oStaging.AppendLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "Staging-level:Cam");
    oStaging.SetName(oCString("Hall"));
    // AppendLabel adds to the text it is given, so the label is emptied before the second call. An
    // unnamed staging shows "Staging" in place of its name.
    sLabel = oCString();
    oStaging.AppendLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "Hall-level:Cam");
}

// Applied indirectly, the camera drives the main camera through its own
// modifier under the context's root, which leaves at stop.
TEST_F(oCGeneralCameraFixture, IndirectApplyGoesThroughItsModifier)
{
    // With no target object the camera looks at its fixed target point, 5 along +z from the eye.
    oCCameraGameObject* p = Camera(nullptr);
    p->m_bApplyToGameCamera = true;
    p->m_bDirect = false;
    p->m_v3Position = oCVec3(0.0f, 3.0f, 0.0f);
    p->m_v3TargetPoint = oCVec3(0.0f, 3.0f, 5.0f);
    m_pLevel->m_oLevel.AddObject(p);
    m_oTest.m_oScene.Start();
    // The modifier is in place from the start of the scene, before any frame has run.
    EXPECT_TRUE(m_oCameras.HasModifier(&p->GetModifier()));
    Frame(0.1f);
    EXPECT_EQ(m_oCameras.GetMain().m_v3Position, oCVec3(0.0f, 3.0f, 0.0f));
    // The scene is stopped inside the test so that the removal can be observed. TearDown then
    // calls Stop once more on the stopped scene.
    m_oTest.m_oScene.Stop();
    EXPECT_FALSE(m_oCameras.HasModifier(&p->GetModifier()));
    EXPECT_FALSE(p->IsApplied());
}
} // namespace oCameraStoredFormTest
