/*
 * Tests oCAnimatedMeshGo from its script calls down to the bone matrix that the graphic object
 * ends up with. The fixture puts together a skeleton, a geometry, an animated object and a clip
 * resolved through the resource manager. The mesh object only makes requests: they go to a player
 * found on the graphic object, and time passes only when a test steps that object. Further tests
 * send the saved state and the object itself through their stored forms, including older ones and
 * refused values, and record what debug drawing emits.
 */
#include "Engine/Animation/oCAnimatedMeshGo.h"
#include "Engine/Animation/oCMeshClipPlayer.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/World/GameObjects/Standard/oStaticMeshDefaults.h"

#include "AnimationSeeds.h"
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace AnimatedMeshGoTest
{
oSTime Frame(float a_fDelta)
{
    oSTime o;
    o.m_fDelta = a_fDelta;
    return o;
}

// An animated mesh whose geometry component shows a one-bone animated
// object, and its clip "MeshClips\\Samples\\slide.oanim", read from its
// cooked file: one second moving the bone from 0 to 1 along x.
class oAnimatedMeshGo : public ::testing::Test
{
protected:
    // Builds from the bottom up: skeleton, geometry, object, then the clip. The clip is saved from
    // a local object and read back through an archive entry, so the tests play a loaded resource
    // and not the one filled in here.
    void SetUp() override
    {
        oSResourceManager::Get().Start();
        m_pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
        m_pSkeleton->AddBone(oCString("root"));
        m_pSkeleton->Rebuild();
        m_pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
        m_pGeometry->m_pSkeleton.Assign(m_pSkeleton.Get());
        m_oObject.SetGeometry(m_pGeometry.Get());
        // The component gets a plain pointer to a member of the fixture, which TearDown takes away
        // again.
        m_oMesh.GetGeometry().m_pObject = &m_oObject;
        oCAnimation oSlide;
        oSlide.m_fDuration = 1.0f;
        oCAnimationTrack& rTrack = oSlide.AddTrack(oCString("root"));
        oSBoneTransform oKey;
        rTrack.AddKey(0.0f, oKey);
        oKey.m_v3Translation = oCVec3(1.0f, 0.0f, 0.0f);
        rTrack.AddKey(1.0f, oKey);
        const std::vector<uint8_t> vBytes = oSaveBinary(&oSlide);
        m_oFolder.Write("slide.bin", std::string(vBytes.begin(), vBytes.end()));
        oSArchiveManager& rManager = oSArchiveManager::Get();
        m_pArchive = rManager.CreateArchive(oSStringRef("MeshClips"), false);
        ASSERT_NE(m_pArchive, nullptr);
        // Only slide.bin is written to the folder. The entry's own path names slide.oanim, so the
        // content has to come from the cooked path set below.
        oSArchiveEntry* pEntry = m_pArchive->AddEntry(oSStringRef(m_oFolder.Engine("slide.oanim").c_str()),
                                                      oSStringRef("Samples\\slide.oanim"));
        pEntry->m_sCookedPath = oCString(oSStringRef(m_oFolder.Engine("slide.bin").c_str()));
        // The cache is switched on just for this Resolve, so that the cooked file is read. The
        // manager is shared by the whole program, so the flag must not stay on for later tests.
        rManager.m_bUseResourceCache = true;
        m_oMesh.m_rAnimation.Set(oSStringRef("MeshClips"), oSStringRef("Samples\\slide.oanim"));
        m_oMesh.m_rAnimation.Resolve();
        rManager.m_bUseResourceCache = false;
        m_pClip = m_oMesh.m_rAnimation.GetResource();
        ASSERT_NE(m_pClip, nullptr);
        // A pointer alone does not prove a good load, since a clip with default content has one
        // too. Without its track no later test could move the bone.
        ASSERT_FALSE(m_pClip->m_bDefaultContent);
        ASSERT_EQ(m_pClip->GetTrackCount(), 1u);
    }
    // The mesh and the object are members and are destroyed only after this function, so they have
    // to let go of their resources here, before the libraries are emptied. The order runs from the
    // users to the resources they use.
    void TearDown() override
    {
        m_oMesh.GetGeometry().m_pObject = nullptr;
        m_oMesh.m_rAnimation.ReleaseResource();
        m_oObject.ClearGeometry();
        m_pGeometry.Release();
        m_pSkeleton.Release();
        oCAnimation::GetLibrary().ReleaseAll();
        // SetUp may have stopped at a failed assertion before there was an archive, and TearDown
        // runs even then.
        if (m_pArchive)
            oSArchiveManager::Get().RemoveArchive(m_pArchive);
        oReleaseMeshResourceLibraries();
    }
    // Looked up afresh on each call because the object may have no player before the first clip is
    // requested; the result can be null.
    oCMeshClipPlayer* Player() { return oFindMeshClipPlayer(m_oObject); }
    // Reads the pose the object last computed, so the object must have been stepped first.
    float BoneX() const { return m_oObject.m_oModelPose.m_vBoneMatrices[0].GetTranslation().m_fX; }

    oCFilesTestFolder m_oFolder;
    oCArchive* m_pArchive = nullptr;
    oCTResourcePtr<oCSkeleton> m_pSkeleton;
    oCTResourcePtr<oCGeometry> m_pGeometry;
    oCAnimGraphic3dObject m_oObject;
    oCAnimatedMeshGo m_oMesh;
    // Borrowed from the mesh's reference and valid only until that reference releases its
    // resource.
    oCAnimation* m_pClip = nullptr;
};
} // namespace AnimatedMeshGoTest
using AnimatedMeshGoTest::Frame;
using AnimatedMeshGoTest::oAnimatedMeshGo;

TEST_F(oAnimatedMeshGo, PlaysOnStartAndTheObjectsStepPosesTheBone)
{
    m_oMesh.m_bPlayOnStart = true;
    m_oMesh.m_fStartSpeed = 0.5f;
    m_oMesh.GameStart();
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->GetCurrentClip(), m_pClip);
    EXPECT_TRUE(Player()->IsCurrentLooping());
    EXPECT_EQ(m_oMesh.m_fCurrentSpeed, 0.5f);
    // The mesh object is not stepped itself; this step of the graphic object advances the player
    // and writes the bone matrices.
    m_oObject._UpdateInternalAnimTree(Frame(1.0f));
    EXPECT_NEAR(BoneX(), 0.5f, 1e-5f) << "half a second at half speed";
    m_oMesh.GameStop();
    // Stopping empties the player but leaves it on the object, so it can still be asked.
    EXPECT_EQ(Player()->GetCurrentClip(), nullptr);
    EXPECT_FALSE(m_oMesh.IsStarted());
}

TEST_F(oAnimatedMeshGo, AnEmptyReferencePlaysNothingAndSaysNothing)
{
    m_oMesh.m_rAnimation.ReleaseResource();
    m_oMesh.m_rAnimation.Clear();
    m_oMesh.m_bPlayOnStart = true;
    m_oMesh.GameStart();
    m_oMesh.Sc_PlayAnimationOnce();
    m_oMesh.Sc_PlayAnimationLoop();
    oCMeshClipPlayer* pPlayer = Player();
    // Both outcomes are fine: no player was made, or there is one with no clip.
    EXPECT_TRUE(pPlayer == nullptr || pPlayer->GetCurrentClip() == nullptr);
    // An empty reference is a normal setting and not a failed load, so no message is expected.
    EXPECT_TRUE(m_oMesh.m_sAnimDiagnostic.IsEmpty());
    m_oMesh.GameStop();
}

TEST_F(oAnimatedMeshGo, ScriptSpeedChangesThePlayingClipAndTheNextRequest)
{
    m_oMesh.GameStart();
    m_oMesh.Sc_PlayAnimationOnce();
    ASSERT_NE(Player(), nullptr);
    EXPECT_FALSE(Player()->IsCurrentLooping());
    m_oObject._UpdateInternalAnimTree(Frame(0.5f));
    EXPECT_NEAR(BoneX(), 0.5f, 1e-5f);
    // The call reaches the clip that is already playing: from 0.5, a quarter of a second at -1
    // leads to 0.25. It is also remembered for the next request.
    m_oMesh.Sc_SetCurAnimSpeed(-1.0f);
    m_oObject._UpdateInternalAnimTree(Frame(0.25f));
    EXPECT_NEAR(BoneX(), 0.25f, 1e-5f) << "backwards at once";
    // The next request starts from 0 at -1, replacing the clip at once.
    m_oMesh.Sc_PlayAnimationOnce();
    EXPECT_EQ(Player()->GetCurrentTime(), 0.0f);
    EXPECT_EQ(Player()->GetCurrentSpeed(), -1.0f);
    // A start resets the speed.
    m_oMesh.GameStop();
    m_oMesh.GameStart();
    // GameStart copies the start speed, left at its default here, over the -1 set by the script.
    EXPECT_EQ(m_oMesh.m_fCurrentSpeed, 1.0f);
    m_oMesh.GameStop();
}

TEST_F(oAnimatedMeshGo, RefreshTransformLeavesThePlayerWithoutAClip)
{
    m_oMesh.GameStart();
    m_oMesh.Sc_PlayAnimationLoop();
    ASSERT_EQ(Player()->GetCurrentClip(), m_pClip);
    m_oMesh.RefreshTransform();
    // The player itself stays on the object. The state test below relies on this to clear the clip
    // between its loads.
    EXPECT_EQ(Player()->GetCurrentClip(), nullptr);
    m_oMesh.GameStop();
}

TEST_F(oAnimatedMeshGo, ThePlayOperationsSayWhyNothingPlayed)
{
    oSMeshClipRequest oRequest;
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bLoadError;
        int m_iObject; // 0 none, 1 plain, 2 animated
        const char* m_pDiagnostic;
    };
    const std::string sName = m_pClip->Ui_GetName().GetText();
    // The case that plays must come last. Its clip stays in the player and would make a refusal
    // after it look like a success. It also leaves the clip usable and the animated object in
    // place for the calls after the loop.
    const oSCase aCases[] = {
        {"load error", true, 2, "Anim '{}' had error while loading"},
        {"no object", false, 0, "Can't play anim '{}', no graphic object"},
        {"plain object", false, 1, "Can't play anim '{}', graphic object is not animated"},
        {"plays", false, 2, ""},
    };
    oCGraphic3dObject oPlain;
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        // Marking the loaded clip as default content stands for a load error without needing a
        // broken file.
        m_pClip->m_bDefaultContent = rCase.m_bLoadError;
        m_oMesh.GetGeometry().m_pObject = rCase.m_iObject == 0 ? nullptr
                                          : rCase.m_iObject == 1 ? static_cast<oCGraphic3dObject*>(&oPlain)
                                                                 : &m_oObject;
        m_oMesh.m_sAnimDiagnostic.Reset();
        // Output is captured around this one call, so lines from elsewhere cannot slip into the
        // comparison.
        testing::internal::CaptureStdout();
        m_oMesh.PlayAnimation(m_pClip, oRequest, 0.0f);
        const std::string sOut = testing::internal::GetCapturedStdout();
        std::string sExpected = rCase.m_pDiagnostic;
        // The successful case has an empty text and no placeholder, so it stays empty.
        if (const std::size_t uAt = sExpected.find("{}"); uAt != std::string::npos)
            sExpected.replace(uAt, 2, sName);
        EXPECT_EQ(std::string(m_oMesh.m_sAnimDiagnostic.GetText()), sExpected);
        // A refusal is also a console line named by the object; playing writes nothing.
        const std::string sPrefix = m_oMesh.GetName().IsEmpty() ? "" : std::string(m_oMesh.GetName().GetText()) + ": ";
        EXPECT_EQ(sOut, sExpected.empty() ? std::string() : sPrefix + sExpected + "\n");
        oCMeshClipPlayer* pPlayer = Player();
        // The clip must be playing exactly when no diagnostic is expected; a refusal that started
        // it anyway would fail here.
        EXPECT_EQ(pPlayer && pPlayer->GetCurrentClip() == m_pClip, rCase.m_pDiagnostic[0] == 0);
    }
    m_oMesh.m_sAnimDiagnostic.Reset();
    m_oMesh.PlayAnimation(nullptr, oRequest, 0.0f);
    EXPECT_TRUE(m_oMesh.m_sAnimDiagnostic.IsEmpty()) << "no clip: nothing at all";
    // The message repeats the path as it was given, since there is no clip whose name could be
    // used.
    m_oMesh.PlayAnimationByName("C:\\elsewhere\\x.oanim", oRequest, 0.0f);
    EXPECT_STREQ(m_oMesh.m_sAnimDiagnostic.GetText(), "Anim 'C:\\elsewhere\\x.oanim' could not be loaded");
    // From a time: backwards counts it from the end.
    m_oMesh.PlayAnimationFrom(m_pClip, 0.25f, false, -1.0f);
    // The clip lasts one second, so 0.25 from the end is 1 - 0.25 = 0.75. The script calls differ:
    // at speed -1 they still start from 0.
    EXPECT_EQ(Player()->GetCurrentTime(), 0.75f);
    m_oMesh.PlayAnimationFrom(m_pClip, 0.25f, true, 1.0f);
    EXPECT_EQ(Player()->GetCurrentTime(), 0.25f);
    EXPECT_TRUE(Player()->IsCurrentLooping());
    m_oMesh.StopAnimation();
    EXPECT_EQ(Player()->GetCurrentClip(), nullptr);
}

TEST_F(oAnimatedMeshGo, TheScaleIsRaisedPerAxisOrUniformly)
{
    for (const bool bUniform : {false, true})
    {
        oCAnimatedMeshGo oMesh;
        oMesh.GetGeometry().m_bUniformScale = bUniform;
        oMesh.SetScale(oCVec3(1.0f, 1.0f, 1.0f));
        oMesh.RaiseScale(oCVec3(2.0f, 0.5f, 3.0f));
        // Each axis keeps the larger of its old and its new value, so y stays at 1 and does not
        // shrink to 0.5. With uniform scale all axes get 2, the value given for x, and not 3, the
        // largest.
        EXPECT_EQ(oMesh.GetScale(), bUniform ? oCVec3(2.0f, 2.0f, 2.0f) : oCVec3(2.0f, 1.0f, 3.0f));
    }
}

TEST_F(oAnimatedMeshGo, SavedClipsResumeFromTheirTimeAtTheirSpeedLoopingAsSaved)
{
    m_oMesh.GameStart();
    m_oMesh.Sc_PlayAnimationLoop();
    m_oMesh.Sc_SetCurAnimSpeed(2.0f);
    // An eighth of a second at speed 2 moves the clip to 0.25. These values are exact in binary,
    // so the saved time can be compared without a tolerance.
    m_oObject._UpdateInternalAnimTree(Frame(0.125f));
    oCAnimatedMeshGoState oState;
    m_oMesh.SaveState(&oState);
    EXPECT_STREQ(oState.m_rrAnim.GetPath().GetText(), "Samples\\slide.oanim");
    EXPECT_STREQ(oState.m_rrAnim.GetCategory().GetText(), "MeshClips");
    EXPECT_EQ(oState.m_fCurAnimTime, 0.25f);
    EXPECT_EQ(oState.m_fCurAnimSpeed, 2.0f);
    EXPECT_TRUE(oState.m_bCurAnimLoop);

    oCString sText;
    ASSERT_TRUE(SaveToText(&oState, sText));
    // Minors 0 and 1 are the same form without the loop flag (0 without
    // the speed as well): they resume once, 0 at speed 1.
    struct oSCase
    {
        int m_iMinor;
        float m_fSpeed;
        bool m_bLoop;
    };
    for (const oSCase& rCase : {oSCase{2, 2.0f, true}, oSCase{1, 2.0f, false}, oSCase{0, 1.0f, false}})
    {
        SCOPED_TRACE(rCase.m_iMinor);
        std::string sForm(sText.GetText());
        // The class tag is searched as literal text, version included. If the stored version
        // changes, this text and the cases above have to change with it.
        const std::string sClass = "oCAnimatedMeshGoState[47116](1.2)";
        const std::size_t uClass = sForm.find(sClass);
        ASSERT_NE(uClass, std::string::npos) << sForm;
        sForm.replace(uClass, sClass.size(), "oCAnimatedMeshGoState[47116](1." + std::to_string(rCase.m_iMinor) + ")");
        // Removes one line per minor step: none for 2, the loop flag for 1, the loop flag and then
        // the speed for 0. This works only while those two are the last values written, in the
        // order speed, loop.
        for (int i = 2; i > rCase.m_iMinor; --i)
        {
            // The last value line of the object goes.
            const std::size_t uEnd = sForm.rfind("\n}");
            const std::size_t uLine = sForm.rfind('\n', uEnd - 1);
            // Erasing starts at the line break before the last value and stops at the one before
            // the closing brace, so the brace keeps a line of its own.
            sForm.erase(uLine, uEnd - uLine);
        }
        oCAnimatedMeshGoState oRead;
        ASSERT_TRUE(LoadFromText(oCString(sForm.c_str()), &oRead)) << sForm;
        oCAnimatedMeshGoState oSeedRoot;
        oAnimationSeed("mesh_state_1_" + std::to_string(rCase.m_iMinor), 4, oTextAsBinary(sForm, &oSeedRoot));
        // Takes the clip out of the player first, so that the checks below can only be met by what
        // LoadState starts.
        m_oMesh.RefreshTransform();
        m_oMesh.LoadState(&oRead);
        ASSERT_EQ(Player()->GetCurrentClip(), m_pClip);
        EXPECT_EQ(Player()->GetCurrentTime(), 0.25f);
        EXPECT_EQ(Player()->GetCurrentSpeed(), rCase.m_fSpeed);
        EXPECT_EQ(Player()->IsCurrentLooping(), rCase.m_bLoop);
    }

    // A saved time or speed that is not finite is refused: the clip that
    // plays keeps its time.
    for (const oCVec2& v2 : {oCVec2(std::numeric_limits<float>::quiet_NaN(), 1.0f),
                             oCVec2(std::numeric_limits<float>::infinity(), 1.0f),
                             oCVec2(0.5f, -std::numeric_limits<float>::infinity())})
    {
        SCOPED_TRACE(std::to_string(v2.m_fX) + " at " + std::to_string(v2.m_fY));
        oCAnimatedMeshGoState oBad;
        oBad.m_rrAnim.Set(oSStringRef("MeshClips"), oSStringRef("Samples\\slide.oanim"));
        oBad.m_fCurAnimTime = v2.m_fX;
        oBad.m_fCurAnimSpeed = v2.m_fY;
        // The player is deliberately not cleared before this load: the clip resumed by the last
        // case above, at 0.25, is what has to survive.
        m_oMesh.LoadState(&oBad);
        ASSERT_EQ(Player()->GetCurrentClip(), m_pClip);
        EXPECT_EQ(Player()->GetCurrentTime(), 0.25f);
    }

    // A saved reference that leaves the resource root is refused.
    oCAnimatedMeshGoState oOutside;
    oOutside.m_rrAnim.Set(oSStringRef("Animations"), oSStringRef("..\\..\\..\\outside.oanim"));
    oAnimationSeed("mesh_state_outside", 4, oSaveBinary(&oOutside));
    // Cleared beforehand, so an empty player afterwards shows that the refused reference started
    // nothing.
    m_oMesh.RefreshTransform();
    m_oMesh.LoadState(&oOutside);
    EXPECT_EQ(Player()->GetCurrentClip(), nullptr);
    EXPECT_STREQ(m_oMesh.m_sAnimDiagnostic.GetText(), "Anim '..\\..\\..\\outside.oanim' leaves the resource root");
    m_oMesh.GameStop();
}

TEST_F(oAnimatedMeshGo, StoresTheStaticMeshThenTheClipStartSpeedAndPlayOnStart)
{
    m_oMesh.m_fStartSpeed = 1.5f;
    m_oMesh.m_bPlayOnStart = true;
    // Differs from both the start speed and the default, so a stored current speed would show up
    // as 3 after reading.
    m_oMesh.m_fCurrentSpeed = 3.0f;
    m_oMesh.GetGeometry().m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Samples\\arm.ogeo"));
    const std::vector<uint8_t> vBytes = oSaveBinary(&m_oMesh);
    oAnimationSeed("animated_mesh_1_0", 5, vBytes);
    oCAnimatedMeshGo oRead;
    ASSERT_TRUE(oLoadBinary(vBytes, &oRead));
    EXPECT_EQ(oRead.m_rAnimation.GetPath(), oSStringRef("Samples\\slide.oanim"));
    EXPECT_EQ(oRead.m_fStartSpeed, 1.5f);
    EXPECT_TRUE(oRead.m_bPlayOnStart);
    EXPECT_EQ(oRead.m_fCurrentSpeed, 1.0f) << "the current speed is not stored";
    EXPECT_EQ(oRead.GetGeometry().m_rGeometry.GetPath(), oSStringRef("Samples\\arm.ogeo"));
    // Game updates are not needed because the clip advances with the graphic object's own step.
    EXPECT_FALSE(oRead.WantsGameUpdate());
}

TEST_F(oAnimatedMeshGo, DebugDrawingTracesTheBonesOverTheClipWhenAsked)
{
    // Records the strips: their count and the last point of the last one.
    struct oSStrips : oIDebugDrawer
    {
        void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override { ++m_iLines; }
        void DrawLineStrip(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCColor&, float) override
        {
            ++m_iStrips;
            // The points belong to the caller and are lent for the call only, so the last one is
            // copied. An empty strip still counts but leaves the point unchanged.
            if (a_uCount)
                m_v3Last = a_pv3Points[a_uCount - 1];
        }
        void DrawSphere(const oCVec3&, float, const oCColor&) override {}
        int m_iLines = 0;
        int m_iStrips = 0;
        oCVec3 m_v3Last;
    };
    oSDebugDrawContext oOptions;
    oSStrips oPlain;
    m_oMesh.DebugDraw(oPlain, oOptions);
    EXPECT_EQ(oPlain.m_iStrips + oPlain.m_iLines, 0) << "not asked: nothing, not even the static mesh's box";
    oOptions.m_u8Selected = 1;
    // A new recorder for each drawing starts its counts at zero.
    oSStrips oAsked;
    m_oMesh.DebugDraw(oAsked, oOptions);
    ASSERT_EQ(oAsked.m_iStrips, 1) << "one bone";
    // Nothing has been played or stepped in this test, so the path is taken from the clip's keys
    // and not from a running player.
    EXPECT_NEAR(oAsked.m_v3Last.m_fX, 1.0f, 1e-5f) << "the path ends at the clip's end";
    // The reference still names the clip but no longer has it loaded. Drawing must then leave the
    // path out and not fetch the clip.
    m_oMesh.m_rAnimation.ReleaseResource();
    oSStrips oUnresolved;
    m_oMesh.DebugDraw(oUnresolved, oOptions);
    EXPECT_EQ(oUnresolved.m_iStrips, 0);
}
