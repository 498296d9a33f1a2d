/*
 * Exercises the animation tester object: defaults, stored versions, playback, bone twists,
 * scheduling, debug drawing and text exports. The fixture builds a skeleton, a geometry and a clip
 * in memory and plugs them into the tester's geometry component. Playback tests then call
 * PrepareAnimation to set up the player and Run to advance one frame, and read the result from the
 * object's bone matrices or the tester's pose. Exports ask a global save dialog hook, which the
 * fixture points at a recording function. Because hook, recorded answers and resource libraries
 * outlive a single test, SetUp and TearDown reset them.
 */
#include "Engine/Editor/oCAnimTesterGO.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Files/oFilesTestFolder.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Threads/oThread.h"
#include "Common/Reflection/CopyRefusalTestHelpers.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Engine/Application/oDeveloperFileTools.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Application/oSaveFileDialog.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oUIShellCalls.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace AnimTesterTest
{
oSTime Frame(float a_fDelta)
{
    oSTime o;
    o.m_fDelta = a_fDelta;
    return o;
}

// The export dialog of the tests: records what it was asked and answers the
// path set here (empty: cancelled).
struct oSDialogAnswer
{
    // Static because Answer is a static function with no user argument; SetUp clears both members
    // so that no test sees the requests of the one before.
    static inline std::string s_sAnswer;
    static inline std::vector<std::string> s_vsAsked;
    static bool Answer(const oSSaveFileDialogRequest& a_rRequest, oCString& a_rsChosen)
    {
        // Noted before the cancel check, so a cancelled dialog still counts as asked. The export
        // test relies on this to tell "cancelled" from "never opened".
        s_vsAsked.push_back(a_rRequest.m_pInitialName);
        if (s_sAnswer.empty())
            return false;
        a_rsChosen = oCString(oSStringRef(s_sAnswer.c_str()));
        return true;
    }
};

// A tester whose geometry component shows an animated object of three bones
// ("root", its children "rig:weapon" and "gatling") and holds a two-second
// clip: "root" moves along x from 0 to 2 in three keys, "weapon" keeps the
// identity in three keys.
class oAnimTester : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        m_pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
        m_pSkeleton->AddBone(oCString("root"));
        // The parent is set through the returned reference at once, so no reference is kept across
        // the next AddBone. Both children hang from bone 0, and the order of the calls fixes the
        // indices the tests use: root 0, rig:weapon 1, gatling 2.
        m_pSkeleton->AddBone(oCString("rig:weapon")).m_iParentIndex = 0;
        m_pSkeleton->AddBone(oCString("gatling")).m_iParentIndex = 0;
        m_pSkeleton->Rebuild();
        m_pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
        m_pGeometry->m_pSkeleton.Assign(m_pSkeleton.Get());
        m_oObject.SetGeometry(m_pGeometry.Get());
        m_oTester.GetGeometry().m_pObject = &m_oObject;
        m_oTester.GetGeometry().m_bReady = true;
        m_pClip = oNewDynamicResource(oCAnimation::GetLibrary(), 0);
        m_pClip->m_fDuration = 2.0f;
        oCAnimationTrack& rRoot = m_pClip->AddTrack(oCString("root"));
        oCAnimationTrack& rWeapon = m_pClip->AddTrack(oCString("weapon"));
        for (int i = 0; i < 3; ++i)
        {
            // The weapon track takes the key while it is still the default transform; only then is
            // the translation set for the root, so swapping these steps would make the weapon move
            // too. Key i lies at time i with x = i, so the root's x equals the clip time: at 0.5 s
            // it is 0.5.
            oSBoneTransform oKey;
            rWeapon.AddKey(float(i), oKey);
            oKey.m_v3Translation = oCVec3(float(i), 0.0f, 0.0f);
            rRoot.AddKey(float(i), oKey);
        }
        m_pClip->m_uLoaded = 1;
        // Set gives the reference its names and HoldResource the clip built above. The last part
        // of the path, walk.oanim, comes back in the file name that the export proposes.
        m_oTester.m_rAnimation.Set(oSStringRef("Anims"), oSStringRef("Samples\\walk.oanim"));
        m_oTester.m_rAnimation.HoldResource(m_pClip.Get());
        oSDialogAnswer::s_sAnswer.clear();
        oSDialogAnswer::s_vsAsked.clear();
        oSetSaveFileDialog(&oSDialogAnswer::Answer);
    }
    // The tester is unregistered while its object is still attached, because that is when the
    // object gets its own pose back. The component's pointer, the clip and the geometry are then
    // let go before the libraries are released, so that nothing here still refers to a resource at
    // that point.
    void TearDown() override
    {
        oSetSaveFileDialog(nullptr);
        m_oTester.GameUnregister();
        m_oTester.GetGeometry().m_pObject = nullptr;
        m_oTester.GetGeometry().m_bReady = false;
        m_oTester.m_rAnimation.ReleaseResource();
        m_oObject.ClearGeometry();
        m_pClip.Release();
        m_pGeometry.Release();
        m_pSkeleton.Release();
        oCAnimation::GetLibrary().ReleaseAll();
        oReleaseMeshResourceLibraries();
    }
    // The bone's model-space translation and rotation in the pose handed to
    // the object.
    oCVec3 BoneAt(std::uint32_t a_uBone) const
    {
        return m_oObject.GetBoneMatrices()[a_uBone].GetTranslation();
    }

    oCTResourcePtr<oCSkeleton> m_pSkeleton;
    oCTResourcePtr<oCGeometry> m_pGeometry;
    oCTResourcePtr<oCAnimation> m_pClip;
    oCAnimGraphic3dObject m_oObject;
    oCAnimTesterGO m_oTester;
};

// What a drawing asked for, by colour.
class oCTesterDrawer : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor& a_cColor, float) override { Note(a_cColor); }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor& a_cColor, float) override { Note(a_cColor); }
    void DrawSphere(const oCVec3&, float, const oCColor& a_cColor) override { Note(a_cColor); }
    void DrawAlignedBox(const oCBox3&, const oCColor& a_cColor, float) override { ++m_iAlignedBoxes, Note(a_cColor); }
    void DrawPlacedBox(const oCVec3& a_v3Min, const oCVec3& a_v3Max, const oCMatrix4&, const oCColor& a_cColor) override
    {
        // The corners are kept as passed, without the matrix, so tests compare them in the box's
        // own space.
        m_vPlacedBoxes.push_back({a_v3Min, a_v3Max});
        Note(a_cColor);
    }
    // Labels leave no trace, so a test that expects no colours says nothing about text.
    void DrawLabel(const char*, const oCVec3&, float, const oCColor&) override {}
    // The key is the text of red, green and blue with six decimals, alpha left out: a half grey
    // becomes "0.500000,0.500000,0.500000", whatever its transparency.
    void Note(const oCColor& a_cColor)
    {
        m_vsColours.push_back(std::to_string(a_cColor.m_fR) + "," + std::to_string(a_cColor.m_fG) + "," +
                              std::to_string(a_cColor.m_fB));
    }
    // Sends the wanted colour through Note on a second drawer, so that both sides of the
    // comparison are formatted by the same code.
    bool Drew(float a_fR, float a_fG, float a_fB) const
    {
        oCColor c(a_fR, a_fG, a_fB, 1.0f);
        oCTesterDrawer o;
        o.Note(c);
        return std::find(m_vsColours.begin(), m_vsColours.end(), o.m_vsColours[0]) != m_vsColours.end();
    }
    std::vector<std::string> m_vsColours;
    std::vector<oCBox3> m_vPlacedBoxes;
    int m_iAlignedBoxes = 0;
};

// Splits at newlines; a final newline does not add an empty line, so "a\nb\n" gives two entries
// and an empty text none. Without a further newline uEnd is npos, substr takes the rest and u
// jumps to the end, which stops the loop.
std::vector<std::string> Lines(const std::string& a_s)
{
    std::vector<std::string> v;
    std::size_t u = 0;
    while (u < a_s.size())
    {
        const std::size_t uEnd = a_s.find('\n', u);
        v.push_back(a_s.substr(u, uEnd - u));
        u = uEnd == std::string::npos ? a_s.size() : uEnd + 1;
    }
    return v;
}
} // namespace AnimTesterTest
using namespace AnimTesterTest;

TEST(oAnimTesterGO, StartsWithItsDefaultsAndIsNeverCopied)
{
    auto* pClass = static_cast<oCMetaClass*>(oCAnimTesterGO::GetStaticMetaClass());
    EXPECT_STREQ(pClass->GetLabel().GetText(), "Animation tester");
    EXPECT_EQ(pClass->GetId(), 85395920u);
    // The major number sits in the low 16 bits and the minor in the high ones: 1 + 7 x 65536 =
    // 458753 for version 1.7. The binary file stores the same pair as two separate words.
    EXPECT_EQ(pClass->GetVersion(), 1u | (7u << 16));
    EXPECT_TRUE(pClass->HasFlag(oEMetaItemFlag::ScriptExposed));
    EXPECT_EQ(pClass->GetCopyConstructCallback(), nullptr);
    oExpectCopyRefused<oCAnimTesterGO>("animation tester");

    oCAnimTesterGO oTester;
    EXPECT_STREQ(oTester.m_sBoneNameA.c_str(), "weapon");
    EXPECT_STREQ(oTester.m_sBoneNameB.c_str(), "gatling");
    EXPECT_EQ(oTester.m_fTwistAngleA, 0.0f);
    EXPECT_EQ(oTester.m_fPlaySpeed, 1.0f);
    EXPECT_EQ(oTester.m_fFixedTime, 0.0f);
    EXPECT_FALSE(oTester.m_bUseFixedTime);
    EXPECT_EQ(oTester.m_iBoneIndexA, -1);
    EXPECT_EQ(oTester.m_iBoneIndexB, -1);
    // The two arrays pair up by position, so a switch added to one needs its default at the same
    // place in the other. Only the bind pose and the skeleton at the node start switched on.
    const bool abSwitches[] = {oTester.m_bDrawBindPose,      oTester.m_bDrawSkeletonAtNode, oTester.m_bDrawPoseBox,
                               oTester.m_bDrawGraphicBounds, oTester.m_bDrawGrownPoseBox,   oTester.m_bDrawAnimPoseAtTime,
                               oTester.m_bDrawTrajectory,    oTester.m_bDrawPosedSkeleton};
    const bool abDefaults[] = {true, true, false, false, false, false, false, false};
    EXPECT_TRUE(std::equal(std::begin(abSwitches), std::end(abSwitches), std::begin(abDefaults)));
    // The empty box is inside out, with its minimum at the largest float and its maximum at the
    // lowest, so the first point merged into it sets both corners.
    EXPECT_EQ(oTester.GetSkinning().m_b3Bounds.m_v3Min.m_fX, 3.4028235e38f);
    EXPECT_EQ(oTester.GetSkinning().m_b3Bounds.m_v3Max.m_fY, -3.4028235e38f);
    EXPECT_EQ(oTester.GetSkinning().m_m4Transform, oCMatrix4());
    ASSERT_EQ(oTester.GetComponents().Count(), 1u);
    EXPECT_EQ(oTester.GetComponents()[0], &oTester.GetGeometry());
    oCBox3 b3;
    oTester.GetBounds(b3);
    EXPECT_EQ(b3.m_v3Min.m_fX, 3.4028235e38f) << "no graphic object: the empty box";
}

// A held clip shows the clamped fixed time whatever the frames; a playing
// one moves by speed x frame time.
TEST_F(oAnimTester, PlaysOrHoldsTheClipAtTheClampedFixedTime)
{
    // Held cases clamp to the clip's 0 to 2 seconds: -1 gives 0, 7 gives 2 and NaN gives 0.
    // Playing cases ignore the fixed time, so 1.5 has no effect there and speed 0.5 x 1 s gives
    // 0.5. Speed 2 lands exactly on the end and must show the last key, not the first one again.
    struct
    {
        bool m_bFixed;
        float m_fFixedTime;
        float m_fSpeed;
        float m_fExpectedX;
    } const aCases[] = {
        {true, -1.0f, 1.0f, 0.0f}, {true, 0.0f, 1.0f, 0.0f},    {true, 0.5f, 1.0f, 0.5f},
        {true, 2.0f, 1.0f, 2.0f},  {true, 7.0f, 1.0f, 2.0f},    {true, NAN, 1.0f, 0.0f},
        {false, 1.5f, 0.5f, 0.5f}, {false, 0.0f, 2.0f, 2.0f},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(std::to_string(c.m_fFixedTime) + (c.m_bFixed ? " held" : " playing"));
        // Ends what the previous case played, so each playing case counts from 0. Without it the
        // last case could carry on from the 0.5 s reached before instead of starting afresh.
        EXPECT_TRUE(m_oTester.GetPlayer().Stop());
        m_oTester.m_bUseFixedTime = c.m_bFixed;
        m_oTester.m_fFixedTime = c.m_fFixedTime;
        m_oTester.m_fPlaySpeed = c.m_fSpeed;
        m_oTester.PrepareAnimation();
        EXPECT_EQ(m_oTester.IsFrozen(), c.m_bFixed);
        EXPECT_EQ(m_oTester.GetPlayer().GetSkeleton(), m_pSkeleton.Get());
        m_oTester.Run(Frame(1.0f));
        ASSERT_EQ(m_oObject.GetBoneMatrices().Count(), 3u);
        EXPECT_NEAR(BoneAt(0).m_fX, c.m_fExpectedX, 1e-5f);
        EXPECT_EQ(&m_oObject.GetPoseInUse(), &m_oTester.GetSkinning()) << "the object shows the tester's pose";
    }
    // Infinity compares like any large number and ends at the duration; NaN, for which every
    // ordering comparison is false, is the one that falls to 0 in the table above.
    EXPECT_EQ(oCAnimTesterGO::ClampFixedTime(INFINITY, 2.0f), 2.0f);
    // Without a ready component nothing moves.
    m_oTester.GetGeometry().m_bReady = false;
    const float fBefore = m_oTester.GetPlayer().GetCurrentTime();
    m_oTester.Run(Frame(0.25f));
    EXPECT_EQ(m_oTester.GetPlayer().GetCurrentTime(), fBefore);
}

// Each twist looks its bone up (namespace-free names match after the last
// colon) and turns it about Z after the clip; an angle of 0 skips the
// look-up and leaves the stored index.
TEST_F(oAnimTester, TwistsTheNamedBonesAboutZ)
{
    // The index tells what happened: -1 afterwards means looked up and not found, an unchanged 5
    // or 7, both beyond the three bones, means no look-up at all. An empty name and a NaN angle
    // skip it just as 0 does. A prefix is overlooked on the skeleton's side only: "weapon" finds
    // "rig:weapon", but "rig:gatling" does not find the bone called "gatling".
    struct
    {
        const char* m_pName;
        float m_fAngle;
        std::int32_t m_iIndexBefore;
        std::int32_t m_iExpectedIndex;
        bool m_bTurned;
    } const aCases[] = {
        {"weapon", 1.5707964f, -1, 1, true},  {"rig:weapon", 1.5707964f, -1, 1, true},
        {"weapon", 0.0f, 7, 7, false},        {"nosuch", 1.0f, 5, -1, false},
        {"", 1.0f, 5, 5, false},              {"weapon", NAN, 5, 5, false},
        {"rig:gatling", 1.0f, 5, -1, false},
    };
    // Holding the clip at one second makes the pose the same in every case, whatever the frame
    // time. The weapon track is the identity there, so a rotation found on bone 1 can come only
    // from the twist.
    m_oTester.m_bUseFixedTime = true;
    m_oTester.m_fFixedTime = 1.0f;
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(std::string(c.m_pName) + " " + std::to_string(c.m_fAngle));
        m_oTester.m_sBoneNameA = oCString(c.m_pName);
        m_oTester.m_fTwistAngleA = c.m_fAngle;
        m_oTester.m_iBoneIndexA = c.m_iIndexBefore;
        m_oTester.m_fTwistAngleB = 0.0f;
        m_oTester.PrepareAnimation();
        m_oTester.Run(Frame(0.1f));
        EXPECT_EQ(m_oTester.m_iBoneIndexA, c.m_iExpectedIndex);
        const oCQuaternion& q = m_oTester.GetPose().m_vBones[1].m_qRotation;
        if (c.m_bTurned)
        {
            // A quaternion stores half the angle: a twist of 1.5707964, a quarter turn, gives z
            // and w of about 0.70711 each.
            EXPECT_NEAR(q.m_fZ, std::sin(c.m_fAngle / 2.0f), 1e-5f);
            EXPECT_NEAR(q.m_fW, std::cos(c.m_fAngle / 2.0f), 1e-5f);
            // The bone's x axis now points along y in the model.
            EXPECT_NEAR(m_oObject.GetBoneMatrices()[1].GetRow(0).m_fY, 1.0f, 1e-5f);
        }
        else
            EXPECT_EQ(q, oCQuaternion());
    }
    // The second twist on "gatling", the first off.
    m_oTester.m_fTwistAngleA = 0.0f;
    m_oTester.m_fTwistAngleB = -1.0f;
    // Run is called without a new PrepareAnimation, so changed angles must take effect on the next
    // frame. The second twist gives z = sin(-0.5), about -0.479. Bone 1 is back at the identity
    // because the pose is built anew from the clip and twists do not add up over frames.
    m_oTester.Run(Frame(0.1f));
    EXPECT_EQ(m_oTester.m_iBoneIndexB, 2);
    EXPECT_NEAR(m_oTester.GetPose().m_vBones[2].m_qRotation.m_fZ, std::sin(-0.5f), 1e-5f);
    EXPECT_EQ(m_oTester.GetPose().m_vBones[1].m_qRotation, oCQuaternion());
}

// From registration to unregistration the tester is a priority-0 step of its
// scene's main scheduler, and the scheduler's runs play the clip.
TEST_F(oAnimTester, IsAStepOfItsScenesSchedulerWhileRegistered)
{
    oCGameScene oScene;
    m_oTester.SetScene(&oScene);
    // Set before GameRegister, which is what turns the stored position into the world position
    // checked below.
    m_oTester.m_v3StoredPosition = oCVec3(1.0f, 2.0f, 3.0f);
    m_oTester.GameRegister();
    EXPECT_EQ(m_oTester.GetScheduler(), &oScene.GetMainScheduler());
    EXPECT_EQ(m_oTester.m_iPriority, 0);
    EXPECT_EQ(m_oTester.GetWorldPosition(), oCVec3(1.0f, 2.0f, 3.0f)) << "the stored position applied";
    // PrepareAnimation was not called here: registering alone has to put the clip into the player,
    // so the scheduler's first run can already move the bones.
    EXPECT_EQ(m_oTester.GetPlayer().GetCurrentClip(), m_pClip.Get());
    EXPECT_TRUE(oScene.GetMainScheduler().Run(Frame(0.5f)));
    EXPECT_NEAR(BoneAt(0).m_fX, 0.5f, 1e-5f);
    m_oTester.GameUnregister();
    EXPECT_EQ(m_oTester.GetScheduler(), nullptr);
    EXPECT_FALSE(m_oTester.IsStepScheduled());
    EXPECT_NE(&m_oObject.GetPoseInUse(), &m_oTester.GetSkinning()) << "the object back on its own pose";
    // The scheduler must still run well with its step gone; a pointer to the tester left in its
    // list would show up here.
    EXPECT_TRUE(oScene.GetMainScheduler().Run(Frame(0.5f)));
    // The scene is a local while the tester belongs to the fixture, so the pointer has to go
    // before the scene does. TearDown calls GameUnregister once more, which therefore has to
    // accept a tester that is already unregistered.
    m_oTester.SetScene(nullptr);
}

// The switches choose the drawings; the clip's drawings need the clip.
TEST_F(oAnimTester, DrawsWhatItsSwitchesAsk)
{
    m_oTester.PrepareAnimation();
    // One frame of 0.5 s at the default speed of 1 puts the root at x = 0.5, the extent the pose
    // box is checked against further down.
    m_oTester.Run(Frame(0.5f));
    {
        oCTesterDrawer oDrawer;
        m_oTester.DebugDraw(oDrawer, oSDebugDrawContext());
        EXPECT_TRUE(oDrawer.Drew(1.0f, 1.0f, 1.0f)) << "bind pose, white";
        EXPECT_TRUE(oDrawer.Drew(0.0f, 0.0f, 1.0f)) << "skeleton at the node, blue";
        EXPECT_FALSE(oDrawer.Drew(1.0f, 1.0f, 0.0f));
        EXPECT_TRUE(oDrawer.m_vPlacedBoxes.empty());
    }
    m_oTester.m_bDrawBindPose = m_oTester.m_bDrawSkeletonAtNode = false;
    // The graphic bounds arrive as an axis-aligned box and the two pose boxes as boxes with a
    // matrix, so the drawer's separate counters tell them apart.
    m_oTester.m_bDrawPoseBox = m_oTester.m_bDrawGrownPoseBox = m_oTester.m_bDrawGraphicBounds = true;
    {
        oCTesterDrawer oDrawer;
        m_oTester.DebugDraw(oDrawer, oSDebugDrawContext());
        EXPECT_FALSE(oDrawer.Drew(1.0f, 1.0f, 1.0f));
        EXPECT_EQ(oDrawer.m_iAlignedBoxes, 1) << "graphic bounds, grey";
        EXPECT_TRUE(oDrawer.Drew(0.5f, 0.5f, 0.5f));
        ASSERT_EQ(oDrawer.m_vPlacedBoxes.size(), 2u);
        // The pose box spans the bones at 0.5 s; the geometry's box is empty
        // here, so the grown one is the pose box.
        EXPECT_NEAR(oDrawer.m_vPlacedBoxes[0].m_v3Max.m_fX, 0.5f, 1e-5f);
        EXPECT_TRUE(oDrawer.Drew(1.0f, 0.0f, 0.0f)) << "grown pose box, red";
    }
    m_oTester.m_rAnimation.ReleaseResource();
    {
        oCTesterDrawer oDrawer;
        m_oTester.DebugDraw(oDrawer, oSDebugDrawContext());
        EXPECT_TRUE(oDrawer.m_vPlacedBoxes.empty()) << "no clip: no pose boxes";
        // The graphic bounds come from the object, not from the clip, so this box stays when the
        // clip is released.
        EXPECT_EQ(oDrawer.m_iAlignedBoxes, 1);
    }
    // The switches are still on here; the component not being ready is enough to suppress every
    // drawing.
    m_oTester.GetGeometry().m_bReady = false;
    oCTesterDrawer oNothing;
    m_oTester.DebugDraw(oNothing, oSDebugDrawContext());
    EXPECT_TRUE(oNothing.m_vsColours.empty());
}

// Every field reads back at 1.7; each older version reads its own fields
// and leaves the later ones at their defaults.
TEST(oAnimTesterGO, ReadsEveryVersionFrom10To17)
{
    // The values are set away from the defaults, so a field that a loader skips shows up in the
    // comparison. The rotation has unit length, 0.36 + 0.64 = 1, so normalising it would not
    // change it.
    oCAnimTesterGO oTester;
    oTester.m_v3StoredPosition = oCVec3(1.0f, -2.0f, 3.5f);
    oTester.m_qStoredRotation = oCQuaternion(0.0f, 0.6f, 0.0f, 0.8f);
    oTester.GetGeometry().m_v3Scale = oCVec3(2.0f, 2.0f, 2.0f);
    oTester.m_bDrawBindPose = false;
    oTester.m_bDrawSkeletonAtNode = false;
    oTester.m_bDrawAnimPoseAtTime = true;
    oTester.m_rAnimation.Set(oSStringRef("Anims"), oSStringRef("Samples\\walk.oanim"));
    oTester.m_fPlaySpeed = 0.25f;
    oTester.m_fFixedTime = 1.5f;
    oTester.m_bUseFixedTime = true;
    oTester.m_bDrawPosedSkeleton = true;
    oTester.m_sBoneNameA = oCString("hand");
    oTester.m_fTwistAngleA = 0.5f;
    oTester.m_sBoneNameB = oCString("barrel");
    oTester.m_fTwistAngleB = -0.75f;
    oTester.m_bDrawTrajectory = true;
    oTester.m_bDrawPoseBox = true;
    oTester.m_bDrawGraphicBounds = true;
    oTester.m_bDrawGrownPoseBox = true;

    for (const bool bBinary : {false, true})
    {
        oCAnimTesterGO oBack;
        ASSERT_TRUE(bBinary ? oLoadBinary(oSaveBinary(&oTester), &oBack) : oLoadText(oSaveText(&oTester), &oBack));
        // Comparing the saved texts covers all stored fields at once, including those that have no
        // check of their own here.
        EXPECT_EQ(oSaveText(&oBack), oSaveText(&oTester));
        EXPECT_EQ(oBack.GetGeometry().m_v3Scale, oCVec3(2.0f, 2.0f, 2.0f));
    }

    const std::vector<uint8_t> vCurrent = oSaveBinary(&oTester);
    // Finds the class entry in the saved bytes by its name, id, major and minor number. The minor
    // is the last of these words, so it lies four bytes before the end of the match; that is the
    // place patched for each older version.
    oCBinaryFileBuilder oEntry;
    oEntry.String("oCAnimTesterGO").Word(oCAnimTesterGO::ClassId).Word(1).Word(7);
    const auto itEntry = std::search(vCurrent.begin(), vCurrent.end(), oEntry.Bytes().begin(), oEntry.Bytes().end());
    ASSERT_NE(itEntry, vCurrent.end());
    const std::size_t uMinorAt = std::size_t(itEntry - vCurrent.begin()) + oEntry.Bytes().size() - 4;
    // The fields each version added, spelled out; the file ends with the
    // root's end mark.
    std::vector<std::vector<uint8_t>> vvAdded(8);
    // The index is the minor version that brought the fields, in the order in which the file holds
    // them; entry 0 stays empty because the fields of 1.0 are taken from the saved file itself. A
    // new version needs its own entry here and a longer loop.
    vvAdded[1] = oCBinaryFileBuilder().Float(0.25f).Float(1.5f).Bytes();
    vvAdded[2] = oCBinaryFileBuilder().Byte(1).Bytes();
    vvAdded[3] = oCBinaryFileBuilder().Byte(1).Bytes();
    vvAdded[4] = oCBinaryFileBuilder().String("hand").Float(0.5f).String("barrel").Float(-0.75f).Bytes();
    vvAdded[5] = oCBinaryFileBuilder().Byte(1).Bytes();
    vvAdded[6] = oCBinaryFileBuilder().Byte(1).Byte(1).Bytes();
    vvAdded[7] = oCBinaryFileBuilder().Byte(1).Bytes();
    std::vector<uint8_t> vTail;
    for (std::uint32_t u = 1; u <= 7; ++u)
        vTail.insert(vTail.end(), vvAdded[u].begin(), vvAdded[u].end());
    const std::vector<uint8_t> vEnd = oCBinaryFileBuilder().End().Bytes();
    ASSERT_GE(vCurrent.size(), vTail.size() + 4);
    // The end mark takes the last four bytes and the added fields stand directly before it, so
    // everything up to this offset is what a 1.0 file holds. The comparison that follows guards
    // this: if the saver's layout changed, cutting here would build files no version ever had.
    const std::size_t uTailAt = vCurrent.size() - 4 - vTail.size();
    ASSERT_TRUE(std::equal(vTail.begin(), vTail.end(), vCurrent.begin() + std::ptrdiff_t(uTailAt)))
        << "the spelled-out fields are the saver's";
    ASSERT_TRUE(std::equal(vEnd.begin(), vEnd.end(), vCurrent.end() - 4));

    for (std::uint32_t uMinor = 0; uMinor < 7; ++uMinor)
    {
        SCOPED_TRACE("1." + std::to_string(uMinor));
        // Builds an older file from the common start, the patched minor number, the groups up to
        // that version and the end mark. For 1.2 these are the play speed, the fixed time and the
        // fixed-time switch, so the posed skeleton's switch, which came with 1.3, must stay at its
        // default. Version 1.7 is left to the round trip above.
        std::vector<uint8_t> v(vCurrent.begin(), vCurrent.begin() + std::ptrdiff_t(uTailAt));
        std::memcpy(&v[uMinorAt], &uMinor, 4);
        for (std::uint32_t u = 1; u <= uMinor; ++u)
            v.insert(v.end(), vvAdded[u].begin(), vvAdded[u].end());
        v.insert(v.end(), vEnd.begin(), vEnd.end());
        oCAnimTesterGO oOld;
        ASSERT_TRUE(oLoadBinary(v, &oOld));
        EXPECT_EQ(oOld.m_v3StoredPosition, oCVec3(1.0f, -2.0f, 3.5f));
        EXPECT_EQ(oOld.m_qStoredRotation, oCQuaternion(0.0f, 0.6f, 0.0f, 0.8f));
        EXPECT_FALSE(oOld.m_bDrawBindPose);
        EXPECT_FALSE(oOld.m_bDrawSkeletonAtNode);
        EXPECT_TRUE(oOld.m_bDrawAnimPoseAtTime);
        EXPECT_STREQ(oOld.m_rAnimation.GetPath().GetText(), "Samples\\walk.oanim");
        EXPECT_EQ(oOld.m_fPlaySpeed, uMinor >= 1 ? 0.25f : 1.0f);
        EXPECT_EQ(oOld.m_fFixedTime, uMinor >= 1 ? 1.5f : 0.0f);
        EXPECT_EQ(oOld.m_bUseFixedTime, uMinor >= 2);
        EXPECT_EQ(oOld.m_bDrawPosedSkeleton, uMinor >= 3);
        EXPECT_STREQ(oOld.m_sBoneNameA.c_str(), uMinor >= 4 ? "hand" : "weapon");
        EXPECT_EQ(oOld.m_fTwistAngleB, uMinor >= 4 ? -0.75f : 0.0f);
        EXPECT_EQ(oOld.m_bDrawTrajectory, uMinor >= 5);
        EXPECT_EQ(oOld.m_bDrawPoseBox, uMinor >= 6);
        EXPECT_EQ(oOld.m_bDrawGraphicBounds, uMinor >= 6);
        EXPECT_FALSE(oOld.m_bDrawGrownPoseBox);
        // Cut inside its last field, the file fails.
        std::vector<uint8_t> vCut = v;
        // Removes the one byte in front of the four-byte end mark. The last field then swallows
        // the first byte of the mark and only three remain for the mark itself, so the load has to
        // fail in every version.
        vCut.erase(vCut.end() - 5, vCut.end() - 4);
        oCAnimTesterGO oCut;
        EXPECT_FALSE(oLoadBinary(vCut, &oCut));
    }
}

// Two tracks of three keys: per track a name line and seven lines of three
// values each, every value followed by a semicolon; rotations in degrees.
// The export asked through the toolkit's dialog, answered by keys: the
// folder typed first is opened, then the file name typed is written.
TEST_F(oAnimTester, ExportThroughTheToolkitDialogWritesTheTypedFile)
{
    oCFilesTestFolder oFolder;
    oFolder.Write("out/keep.txt", "k");
    struct oSKeys
    {
        std::vector<std::string> m_vsSteps;
        std::size_t m_uNext = 0;
        // Plays one step per call and answers false once none is left. The counter moves on before
        // the step is carried out, so a call made from within the routed key would go on to the
        // next step and not repeat this one.
        static bool Frame(void* a_pUser)
        {
            oSKeys& rKeys = *static_cast<oSKeys*>(a_pUser);
            if (rKeys.m_uNext >= rKeys.m_vsSteps.size())
                return false;
            const std::string& rsStep = rKeys.m_vsSteps[rKeys.m_uNext++];
            // A step holding just a newline means Return pressed and released; the others are
            // typed character by character. The cast to unsigned char keeps bytes above 127 from
            // turning negative.
            if (rsStep == "\n")
            {
                oGetUIManager()->RouteKey(oUIKey_Return, true);
                oGetUIManager()->RouteKey(oUIKey_Return, false);
            }
            else
                for (char c : rsStep)
                    oGetUIManager()->RouteCharacter(static_cast<unsigned char>(c), 0);
            return true;
        }
    };
    oSKeys oKeys;
    oKeys.m_vsSteps = {oFolder.Native("out"), "\n", "walk.anim.csv", "\n"};
    // The manager and a desktop have to exist before the export starts, because the dialog runs on
    // them and the steps reach the manager through oGetUIManager.
    oSUIManager* pManager = new oSUIManager;
    pManager->m_vpDesktops.Add(new oCUIDesktop);
    oSetSaveFileDialog(&oRunToolkitSaveFileDialog);
    oSetSaveFileDialogFrame(&oSKeys::Frame, &oKeys);
    m_oTester.ExportAnimation();
    // The frame hook holds the address of the local oKeys, so it is cleared as soon as the export
    // returns. Both hooks go before the manager they work with is deleted.
    oSetSaveFileDialogFrame(nullptr, nullptr);
    oSetSaveFileDialog(nullptr);
    delete pManager;
    // All four steps were used: the folder, Return, the file name, Return. Fewer would mean that
    // the dialog closed early, for instance by taking the folder as the file to write.
    EXPECT_EQ(oKeys.m_uNext, 4u);
    const std::vector<std::string> vsLines = Lines(oFolder.Read("out/walk.anim.csv"));
    ASSERT_EQ(vsLines.size(), 16u);
    EXPECT_EQ(vsLines[0], "root");
}

TEST_F(oAnimTester, ExportsTheClipAsSixteenLines)
{
    oSBoneTransform oTurned;
    oTurned.m_qRotation.SetFromAngleAxis(1.5707964f, oCVec3(1.0f, 0.0f, 0.0f));
    // Replaces the weapon's third key with a quarter turn about x, so that exactly one rotation
    // value in the file is not 0.
    m_pClip->m_vTracks[1].m_vKeys[2] = oTurned;
    oCFilesTestFolder oFolder;
    oSDialogAnswer::s_sAnswer = oFolder.Engine("walk.anim.csv");
    m_oTester.ExportAnimation();
    ASSERT_EQ(oSDialogAnswer::s_vsAsked.size(), 1u);
    // The proposed name is the root folder, the clip's file name without its Samples folder, and
    // the export's own ending appended to the old one.
    EXPECT_EQ(oSDialogAnswer::s_vsAsked[0],
              std::string(oSArchiveManager::GetRootPath().GetText()) + "walk.oanim.anim.csv");
    const std::string sText = oFolder.Read("walk.anim.csv");
    const std::vector<std::string> vsLines = Lines(sText);
    ASSERT_EQ(vsLines.size(), 16u) << sText;
    EXPECT_EQ(sText.back(), '\n');
    EXPECT_EQ(vsLines[0], "root");
    EXPECT_EQ(vsLines[1], "\tTIME;0;1;2;");
    EXPECT_EQ(vsLines[2], "\ttX;0;1;2;");
    EXPECT_EQ(vsLines[3], "\ttY;0;0;0;");
    // A track takes eight lines: name, times, three translations and three rotations. The second
    // track therefore starts at index 8, its x rotation is at 8 + 5 = 13 and its z rotation at 15.
    EXPECT_EQ(vsLines[8], "weapon");
    EXPECT_EQ(vsLines[13], "\trX;0;0;90;");
    EXPECT_EQ(vsLines[15], "\trZ;0;0;0;");

    // The quaternion holds the half angle 0.5, so it turns by 1 radian about z, which is 57.29578
    // degrees.
    const oCVec3 v3Euler = oCAnimTesterGO::KeyEulerDegrees(oCQuaternion(0.0f, 0.0f, std::sin(0.5f), std::cos(0.5f)));
    EXPECT_NEAR(v3Euler.m_fZ, 57.29578f, 1e-3f);
    EXPECT_NEAR(v3Euler.m_fX, 0.0f, 1e-5f);
    // A track without keys still has its seven header lines.
    m_pClip->AddTrack(oCString("empty"));
    oCString sFormatted;
    oCAnimTesterGO::FormatAnimation(*m_pClip.Get(), sFormatted);
    const std::vector<std::string> vsMore = Lines(sFormatted.c_str());
    // Three tracks of eight lines make 24; the new one starts at 16, and its time line at 17 ends
    // right after the label.
    ASSERT_EQ(vsMore.size(), 24u);
    EXPECT_EQ(vsMore[17], "\tTIME;");

    // Cancelled: nothing written; without a clip: not even asked.
    oSDialogAnswer::s_sAnswer.clear();
    // Overwrites the earlier export with a known text, so that a write by the cancelled export
    // could not go unnoticed.
    oFolder.Write("walk.anim.csv", "kept");
    m_oTester.ExportAnimation();
    EXPECT_EQ(oFolder.Read("walk.anim.csv"), "kept");
    m_oTester.m_rAnimation.ReleaseResource();
    m_oTester.ExportAnimation();
    // One request from the successful export and one from the cancelled one; the call without a
    // clip added none.
    EXPECT_EQ(oSDialogAnswer::s_vsAsked.size(), 2u);
}

// Each part prints its first triangle mesh; a part without one prints its
// header only, and the shared buffer is left without one.
TEST_F(oAnimTester, ExportsTheMeshesAndLeavesTheirBuffersAsTheyWere)
{
    oCTResourcePtr<oCGeometry> pShown = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    oCTResourcePtr<oCMesh> apMeshes[2] = {oNewDynamicResource(oCMesh::GetLibrary(), 0),
                                          oNewDynamicResource(oCMesh::GetLibrary(), 0)};
    oCTResourcePtr<oCMeshBuffer> pEmpty = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 0);
    oCTResourcePtr<oCMeshBuffer> pFull = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 0);
    oSTriangleMesh* pMesh = oSTriangleMesh::Create();
    // The triangle brings three vertices, numbered 0 to 2. Only vertex 1 gets a normal, texture
    // coordinates and a colour, so the zeros expected for the other two also show that the values
    // are printed with the right vertex.
    pMesh->AddTriangle(oCVec3(0.0f, 0.0f, 0.0f), oCVec3(1.5f, 0.0f, 0.0f), oCVec3(0.0f, -2.0f, 0.25f));
    pMesh->m_vVertices[1].m_v3Normal = oCVec3(0.0f, 1.0f, 0.0f);
    pMesh->m_vVertices[1].m_v2TexCoord = oCVec2(0.5f, 1.0f);
    pMesh->m_vVertices[1].m_cColor = oCColor(1.0f, 0.5f, 0.25f, 1.0f);
    pFull->m_oParts.AddPart(pMesh, oCMatrix4());
    apMeshes[0]->m_pMeshBuffer.Assign(pEmpty.Get());
    apMeshes[1]->m_pMeshBuffer.Assign(pFull.Get());
    pShown->m_vpMeshes.Add(apMeshes[0]);
    pShown->m_vpMeshes.Add(apMeshes[1]);
    oCGraphic3dObject oPlain;
    // A plain graphic object without a skeleton is enough here, as the mesh export needs only the
    // geometry.
    oPlain.SetGeometry(pShown.Get());
    m_oTester.GetGeometry().m_pObject = &oPlain;
    m_oTester.GetGeometry().m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Samples\\arm.ogeo"));
    // States the starting point for the checks after the export: a getter that creates a mesh on
    // demand would leave one behind in this buffer, which other users of the geometry share.
    ASSERT_TRUE(pEmpty->m_oParts.m_vpMeshes.IsEmpty());

    oCFilesTestFolder oFolder;
    oSDialogAnswer::s_sAnswer = oFolder.Engine("arm.mesh.txt");
    m_oTester.ExportMeshes();
    ASSERT_EQ(oSDialogAnswer::s_vsAsked.size(), 1u);
    EXPECT_EQ(oSDialogAnswer::s_vsAsked[0],
              std::string(oSArchiveManager::GetRootPath().GetText()) + "arm.ogeo.mesh.txt");
    EXPECT_EQ(oFolder.Read("arm.mesh.txt"), "############# MESH 0 #############\n"
                                            "############# MESH 1 #############\n"
                                            "VX[0] P=[0|0|0] N=[0|0|0] UV=[0|0] C=[0|0|0|0]\n"
                                            "VX[1] P=[1.5|0|0] N=[0|1|0] UV=[0.5|1] C=[1|0.5|0.25|1]\n"
                                            "VX[2] P=[0|-2|0.25] N=[0|0|0] UV=[0|0] C=[0|0|0|0]\n"
                                            "TRI[0] A=0 B=1 C=2\n");
    EXPECT_TRUE(pEmpty->m_oParts.m_vpMeshes.IsEmpty()) << "the export added a mesh to a shared buffer";
    EXPECT_TRUE(pEmpty->m_oParts.m_vParts.IsEmpty());

    // Without a graphic object nothing is asked.
    m_oTester.GetGeometry().m_pObject = nullptr;
    m_oTester.ExportMeshes();
    EXPECT_EQ(oSDialogAnswer::s_vsAsked.size(), 1u);
    // The component's pointer to the local oPlain was set to null above, so the GameUnregister in
    // TearDown does not reach an object that is gone by then.
    oPlain.ClearGeometry();
    m_oTester.GetGeometry().m_rGeometry.Clear();
}

// A drawer that switches drawings on and off, unregisters the tester and
// then destroys it: the drawing goes on with what it read first and stops
// at the call that destroyed it.
TEST_F(oAnimTester, ItsDrawingSurvivesADrawerThatChangesAndDestroysIt)
{
    class oCChangingDrawer : public oCTesterDrawer
    {
    public:
        oCAnimTesterGO* m_pTester = nullptr;
        int m_iCalls = 0;
        int m_iCallsAtDestruction = -1;
        void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor& a_cColor, float a_fWidth) override
        {
            // The colour is noted before anything is changed, so the call that destroys the tester
            // is itself part of the count compared at the end.
            oCTesterDrawer::DrawLine(a_v3From, a_v3To, a_cColor, a_fWidth);
            ++m_iCalls;
            // Once the tester is deleted the pointer is null, and later lines are only recorded.
            if (!m_pTester)
                return;
            if (m_iCalls == 1)
            {
                m_pTester->m_bDrawPosedSkeleton = false; // removes a drawing
                m_pTester->m_bDrawTrajectory = true;     // adds one
            }
            else if (m_iCalls == 2)
                m_pTester->GameUnregister();
            else if (m_iCalls == 3)
            {
                // The tester's DebugDraw is still running when it is deleted here, so after each
                // call to the drawer it must find out whether it still exists before it touches a
                // member.
                delete m_pTester;
                m_pTester = nullptr;
                m_iCallsAtDestruction = m_iCalls;
            }
        }
    };
    // Allocated with new because the drawer deletes it in the middle of the drawing; the fixture's
    // own tester is a member and could not be destroyed that way. Both testers point at the same
    // graphic object.
    auto* pTester = new oCAnimTesterGO();
    pTester->GetGeometry().m_pObject = &m_oObject;
    pTester->GetGeometry().m_bReady = true;
    pTester->m_rAnimation.HoldResource(m_pClip.Get());
    pTester->m_bDrawPosedSkeleton = pTester->m_bDrawAnimPoseAtTime = pTester->m_bDrawPoseBox = true;
    pTester->PrepareAnimation();
    pTester->Run(Frame(0.5f));
    oCChangingDrawer oDrawer;
    oDrawer.m_pTester = pTester;
    pTester->DebugDraw(oDrawer, oSDebugDrawContext());
    EXPECT_EQ(oDrawer.m_pTester, nullptr) << "the drawer destroyed the tester";
    // The skeleton (held for the drawing) ends the bind pose it was drawing
    // when the tester went; nothing comes after it.
    oCTesterDrawer oBindPose;
    // Drawing the bind pose alone gives the number of calls to expect. Equal counts show that the
    // destruction fell within the bind pose, that this drawing was completed and that none of the
    // other drawings switched on followed.
    m_pSkeleton->DrawBindPose(oBindPose);
    EXPECT_GT(oDrawer.m_iCallsAtDestruction, 0);
    EXPECT_EQ(oDrawer.m_vsColours.size(), oBindPose.m_vsColours.size());
    EXPECT_TRUE(oDrawer.m_vPlacedBoxes.empty()) << "no pose box after the destruction";
    // The object outlives the deleted tester, so it must no longer use that tester's pose.
    EXPECT_EQ(&m_oObject.GetPoseInUse(), &m_oObject.m_oModelPose) << "unregistered: the object's own pose again";
}
