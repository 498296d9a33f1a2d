/*
 * Exercises the game scene from attaching to a game, through frames and level changes, to its
 * release. Attach makes the contexts, Start and Update run the frame work, and Stop comes before
 * Detach wherever the scene was attached and started. Tests that load levels write small level
 * files into a temporary resource tree and use global managers, so the scene and game live in an
 * inner block that closes before those managers are shut down. Other tests need no game and check
 * difficulty, play time, tutorials, steles and run records on a bare scene.
 */
#include "Game/World/oCQ1GameScene.h"
#include "Engine/Terrain/oCWeatherSceneContext.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"

#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/Physics/Objects/oPlatforming.h"
#include "Engine/World/GameObjects/Periphery/oCOcclusionSceneContext.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/World/LevelTestObjects.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Entities/Perception/oC2dEdgeMesh.h"
#include "Engine/Entities/Perception/oCGpnSceneContext.h"
#include "Engine/Entities/Perception/oCLosSceneContext.h"
#include "Engine/Entities/Perception/oCLosTraversers.h"
#include "Engine/Entities/Perception/oSLosOccluderShape.h"
#include "Game/World/oCQ1EntitySceneContext.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1LegacyInputBridge.h"
#include "Engine/Input/oCInputKeyBindingTable.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Scheduling/oIScheduleStep.h"
#include "Engine/World/Scene/oIGameSceneContext.h"
#include "Game/World/oCQ1StelesProgression.h"
#include "Game/World/oQ1FrontEndLinks.h"
#include "Game/World/oQ1LevelFlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// The init hooks are sorted before they run, once ahead of all tests, and run again with false
// after the last one. GoogleTest owns and deletes the registered environment, so it must be made
// with new and never deleted here.
class oCWorldTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        oSortInitHooks();
        oRunInitHooks(true);
    }
    void TearDown() override { oRunInitHooks(false); }
};
::testing::Environment* const s_pWorldTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCWorldTestEnvironment);

// Read by the captureless lambdas handed to the scene as queries, so a test can change the answer
// between frames. The values outlive a test, so one that depends on them has to set them first.
int s_iSceneTestLevel = 1;
bool s_bSceneTestPaused = false;

// Compares component by component, so q and -q count as different although they are the same
// rotation. The expected values therefore fix the sign as well.
void ExpectQuaternion(const oCQuaternion& a_rq, float a_fX, float a_fY, float a_fZ, float a_fW, const char* a_pWhat)
{
    EXPECT_NEAR(a_rq.m_fX, a_fX, 1e-5f) << a_pWhat;
    EXPECT_NEAR(a_rq.m_fY, a_fY, 1e-5f) << a_pWhat;
    EXPECT_NEAR(a_rq.m_fZ, a_fZ, 1e-5f) << a_pWhat;
    EXPECT_NEAR(a_rq.m_fW, a_fW, 1e-5f) << a_pWhat;
}
} // namespace

TEST(oCQ1GameScene, ContextsAreMadeAndReleasedWithTheGame)
{
    oCQ1Game oGame;
    oCQ1GameScene oScene;
    oScene.Attach(&oGame);
    ASSERT_NE(oScene.GetCameraContext(), nullptr);
    ASSERT_NE(oScene.GetGpnContext(), nullptr);
    ASSERT_NE(oScene.GetOcclusionContext(), nullptr);
    // The front end's saves class is not in this program.
    EXPECT_EQ(oScene.GetSavesContext(), nullptr);
    // The scene lists its contexts newest first.
    std::vector<std::uint32_t> vIds;
    // The whole list is compared, so a context added, dropped or made in another order fails here.
    // Newest first means the camera context is made first and the weather context last.
    for (oIGameSceneContext* pContext : oScene.GetContexts())
        vIds.push_back(pContext->GetClassHash());
    EXPECT_EQ(vIds, (std::vector<std::uint32_t>{oCWeatherSceneContext::ClassId, oCDetourSceneContext::ClassId,
                                                oCPlatformingSceneContext::ClassId, oCBulletSceneContext::ClassId,
                                                oCOcclusionSceneContext::ClassId, oCLosSceneContext::ClassId,
                                                oCGpnSceneContext::ClassId, oCQ1EntitySceneContext::ClassId,
                                                oCCameraSceneContext::ClassId}));
    // Found by its exact class, as game objects look for it.
    ASSERT_NE(oScene.GetEntityContext(), nullptr);
    // The exact class is the game's own, while the next check shows it still passes as the
    // engine's entity context for code that asks by kind.
    EXPECT_EQ(oScene.GetEntityContext()->GetMetaClass(), oCQ1EntitySceneContext::GetStaticMetaClass());
    EXPECT_TRUE(oCQ1EntitySceneContext::GetStaticMetaClass()->IsKindOf(oCEntitySceneContext::GetStaticMetaClass()));
    EXPECT_EQ(oScene.GetCameraContext()->GetScene(), &oScene);
    // The level's collision objects find the physics module's world.
    ASSERT_NE(oScene.GetPhysicContext(), nullptr);
    // The scene keeps its own pointer to a world it gets from the physics context. Once Detach
    // releases that context the pointer has to be null, or it would dangle.
    EXPECT_EQ(oScene.m_pPhysicWorld, oScene.GetPhysicContext()->GetWorld());
    ASSERT_NE(oScene.GetPlatformingContext(), nullptr);
    oScene.Detach();
    EXPECT_EQ(oScene.GetEntityContext(), nullptr);
    EXPECT_EQ(oScene.GetPhysicContext(), nullptr);
    EXPECT_EQ(oScene.m_pPhysicWorld, nullptr);
    EXPECT_EQ(oScene.GetCameraContext(), nullptr);
    EXPECT_EQ(oScene.GetGpnContext(), nullptr);
    EXPECT_EQ(oScene.GetOcclusionContext(), nullptr);
    EXPECT_EQ(oScene.GetLosContext(), nullptr);
    EXPECT_TRUE(oScene.GetContexts().IsEmpty());
}

// Occluders and sight casts find the scene's line-of-sight context by its
// kind, as the occluder, sight area and sight filter components look for
// it, and a cast through its tree meets what is filed there.
TEST(oCQ1GameScene, EverySceneCastsItsLinesOfSightThroughItsOwnContext)
{
    oCQ1Game oGame;
    oCQ1GameScene oScene;
    oScene.Attach(&oGame);
    oCLosSceneContext* pLos = oScene.GetLosContext();
    ASSERT_NE(pLos, nullptr);
    // Matches by kind and not by exact class; the scene's getter and this search must lead to the
    // same context, or occluders and casts would use different trees.
    const _oCTKindOfTypeTester<oCLosSceneContext, oIGameSceneContext> oTester;
    EXPECT_EQ(oScene.FindContext(oTester), pLos);
    EXPECT_EQ(pLos->GetScene(), &oScene);
    EXPECT_TRUE(pLos->IsRebalanceScheduled());
    {
        // A 2 x 2 box at (5, 0) on the ground plane.
        oC2dEdgeMesh oMesh;
        oMesh.AddCenteredRectangle(2.0f, 2.0f);
        oSLosOccluderShape oShape;
        oShape.SetMesh(&oMesh);
        // The first four numbers are an identity rotation and the last two the offset, so the box
        // spans x 4 to 6 and z -1 to 1.
        oShape.SetTransform(1.0f, 0.0f, 0.0f, 1.0f, 5.0f, 0.0f);
        oShape.Register(&pLos->GetTree());
        oShape.Update();
        struct oSCase
        {
            float m_fSightX, m_fSightZ;
            bool m_bBlocked;
            float m_fHitX;
        };
        // From the origin, a sight of (10, 0) meets the box's near face at x = 4. The sight of (0,
        // 10) passes it by, and (3.5, 0) stops half a unit short. An unblocked cast gives back the
        // end of the sight, hence 0 and 3.5 as the expected x.
        for (const oSCase& c : {oSCase{10.0f, 0.0f, true, 4.0f}, oSCase{0.0f, 10.0f, false, 0.0f},
                                oSCase{3.5f, 0.0f, false, 3.5f}})
        {
            oCLosRayCastTraverser oCast;
            oCast.m_fOriginX = 0.0f;
            oCast.m_fOriginZ = 0.0f;
            oCast.m_fSightX = c.m_fSightX;
            oCast.m_fSightZ = c.m_fSightZ;
            oCast.AttachToTree(&pLos->GetTree());
            // Comes after the origin, sight and tree are set, since the box to search is worked
            // out from the sight line.
            oCast.UpdateQueryBox();
            float fX = 0.0f, fZ = 0.0f;
            EXPECT_EQ(oCast.RayCast(fX, fZ), c.m_bBlocked) << c.m_fSightX << ", " << c.m_fSightZ;
            EXPECT_NEAR(fX, c.m_fHitX, 1e-5f);
        }
        // The shape and its mesh are locals while the tree belongs to the scene's context, so the
        // shape leaves the tree before either side goes away.
        oShape.Unregister();
    }
    oScene.Detach();
    EXPECT_EQ(oScene.GetLosContext(), nullptr);
}

TEST(oCQ1GameScene, TheLegacyInputBridgeFollowsTheSceneFromItsContextsToTheirRelease)
{
    oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get();
    ASSERT_NE(pBridge, nullptr);
    oSInputActionList& rActive = oGetActiveInputActions();
    // The active action list is global. Its mask is kept here and put back at the end so that
    // later tests see the modes they would have had.
    const std::uint32_t uModes = rActive.m_uModeMask;
    // Clearing the bit first gives the check after Attach its meaning: the bit can only be set
    // there because attaching set it.
    rActive.SetModeBits(16, false); // the interface actions' mode is blocked
    oCQ1Game oGame;
    oCQ1GameScene oScene;
    oScene.Attach(&oGame);
    EXPECT_EQ(pBridge->GetScene(), &oScene);
    EXPECT_EQ(pBridge->GetGame(), &oGame);
    EXPECT_NE(rActive.m_uModeMask & 16u, 0u) << "attaching lets the interface actions through";
    EXPECT_STREQ(pBridge->GetAction(oCQ1LegacyInputBridge::Player, 0)->m_sName.GetText(), "Q1Game::Player Up");
    // Forced to ready so that Detach has something to clear; without this the check below could
    // pass on a table that was never ready.
    oCInputKeyBindingTable::Get().SetReady(true);
    oScene.Detach();
    EXPECT_EQ(pBridge->GetScene(), nullptr);
    EXPECT_EQ(pBridge->GetGame(), nullptr);
    EXPECT_FALSE(oCInputKeyBindingTable::Get().IsReady());
    rActive.SetModeMask(uModes);
}

TEST(oCQ1GameScene, FacersTurnTowardsTheGameCameraEveryFrame)
{
    oCQ1Game oGame;
    oCQ1GameScene oScene;
    oScene.Attach(&oGame);
    oGame.GetGameCamera().m_v3Position = oCVec3(10.0f, 0.0f, 0.0f);
    oSQ1CameraFacer oBeside;   // camera along +x: a quarter turn about y
    oSQ1CameraFacer oAtCamera; // exactly at the camera: keeps (0, 0, 1)
    oSQ1CameraFacer oBelow;    // camera straight above: forward +y
    oBeside.m_v3Position = oCVec3(0.0f, 0.0f, 0.0f);
    oAtCamera.m_v3Position = oCVec3(10.0f, 0.0f, 0.0f);
    // Starts from a half turn about x, so the identity expected later proves that the update wrote
    // the orientation and did not just leave it alone.
    oAtCamera.m_qOrientation = oCQuaternion(1.0f, 0.0f, 0.0f, 0.0f);
    oBelow.m_v3Position = oCVec3(10.0f, -5.0f, 0.0f);
    oScene.AddCameraFacer(&oBeside);
    oScene.AddCameraFacer(&oAtCamera);
    oScene.AddCameraFacer(&oBelow);
    EXPECT_EQ(oScene.GetCameraFacerCount(), 3u);
    oScene.Start();
    oScene.Update(oSTime{0.02f, 0.02f});
    // The sine and cosine of 45 degrees are both the root of one half. A quarter turn uses half
    // its angle, so the axis component and w both have this value.
    const float fHalf = std::sqrt(0.5f);
    ExpectQuaternion(oBeside.m_qOrientation, 0.0f, fHalf, 0.0f, fHalf, "beside");
    ExpectQuaternion(oAtCamera.m_qOrientation, 0.0f, 0.0f, 0.0f, 1.0f, "at the camera");
    // +z turned onto +y with +x kept: a quarter turn about -x.
    ExpectQuaternion(oBelow.m_qOrientation, -fHalf, 0.0f, 0.0f, fHalf, "below");
    // The scene holds plain pointers to these locals, so each is taken out before it goes out of
    // scope.
    oScene.RemoveCameraFacer(&oBeside);
    oScene.RemoveCameraFacer(&oAtCamera);
    oScene.RemoveCameraFacer(&oBelow);
    oScene.Stop();
    oScene.Detach();
}

TEST(oCQ1GameScene, FaceRotationAgreesWithItsAxes)
{
    // The rotation maps +z onto the normalised direction and keeps y up.
    const oCVec3 av3Targets[] = {{3.0f, 1.0f, -2.0f}, {-1.0f, 0.5f, 4.0f}, {0.0f, -2.0f, 0.1f}, {-5.0f, 0.0f, -5.0f}};
    // The targets cover both signs of each axis, a level direction and one almost straight down,
    // where keeping y up is hardest.
    for (const oCVec3& rTarget : av3Targets)
    {
        const oCQuaternion q = oQ1FaceRotation(oCVec3(), rTarget);
        // Rotated +z: the third column of the rotation matrix.
        const float fZx = 2.0f * (q.m_fX * q.m_fZ + q.m_fW * q.m_fY);
        // The y part of the turned +z. For the target (3, 1, -2) the length is the root of 14,
        // about 3.742, so this has to come to about 0.267.
        const float fZy = 2.0f * (q.m_fY * q.m_fZ - q.m_fW * q.m_fX);
        const float fZz = 1.0f - 2.0f * (q.m_fX * q.m_fX + q.m_fY * q.m_fY);
        const float fLength = std::sqrt(rTarget.m_fX * rTarget.m_fX + rTarget.m_fY * rTarget.m_fY + rTarget.m_fZ * rTarget.m_fZ);
        EXPECT_NEAR(fZx, rTarget.m_fX / fLength, 1e-5f);
        EXPECT_NEAR(fZy, rTarget.m_fY / fLength, 1e-5f);
        EXPECT_NEAR(fZz, rTarget.m_fZ / fLength, 1e-5f);
        // Rotated +x stays horizontal.
        const float fXy = 2.0f * (q.m_fX * q.m_fY + q.m_fW * q.m_fZ);
        // Zero height for the turned +x means no roll. The check on +z alone would accept any roll
        // about the viewing direction.
        EXPECT_NEAR(fXy, 0.0f, 1e-5f);
        EXPECT_NEAR(q.m_fX * q.m_fX + q.m_fY * q.m_fY + q.m_fZ * q.m_fZ + q.m_fW * q.m_fW, 1.0f, 1e-5f);
    }
    // A direction that is not a number, or one too short to normalise reliably, gives the
    // identity. The second target is only about 0.0014 long.
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    ExpectQuaternion(oQ1FaceRotation(oCVec3(), oCVec3(fNan, 0.0f, 1.0f)), 0.0f, 0.0f, 0.0f, 1.0f, "nan");
    ExpectQuaternion(oQ1FaceRotation(oCVec3(), oCVec3(0.001f, 0.001f, 0.0f)), 0.0f, 0.0f, 0.0f, 1.0f, "tiny");
}

TEST(oCQ1GameScene, DifficultyKeepsTheLowestOfTheRun)
{
    oCQ1GameScene oScene;
    // A fresh scene starts at the top of the range, so the first difficulty set can only keep or
    // lower it.
    EXPECT_EQ(oScene.GetLowestDifficulty(), 3);
    // Setting 2 and then 3 leaves the current difficulty at 3 but the lowest at 2: going back up
    // does not undo the easier stretch.
    oScene.SetDifficulty(2);
    oScene.SetDifficulty(3);
    EXPECT_EQ(oScene.GetDifficulty(), 3);
    EXPECT_EQ(oScene.GetLowestDifficulty(), 2);
    oScene.ResetRun();
    EXPECT_EQ(oScene.GetLowestDifficulty(), 3);
    // The lowest follows the corrected value, not the one passed in: 9 becomes 1, and 1 is below
    // the 3 that the reset put back.
    oScene.SetDifficulty(9); // outside 0-3: Medium
    EXPECT_EQ(oScene.GetDifficulty(), 1);
    EXPECT_EQ(oScene.GetLowestDifficulty(), 1);
}

TEST(oCQ1GameScene, PlayTimeGrowsInChaptersWhileTheLegacyGameRuns)
{
    oCQ1GameScene oScene;
    oScene.SetCurrentLevelQuery([] { return s_iSceneTestLevel; });
    oScene.SetLegacyPausedQuery([] { return s_bSceneTestPaused; });
    oScene.Start();
    struct oSPlayCase
    {
        int m_iLevel;
        bool m_bPaused;
        float m_fDelta;
    };
    // Only two frames count. Level 1 adds 0.5 to index 0 and level 6 adds 0.25 to index 5, 0.75 in
    // total. The paused frame, the levels 0, 7 and 8 outside the chapters and the negative step
    // add nothing.
    const oSPlayCase aCases[] = {{1, false, 0.5f}, {1, true, 4.0f},  {0, false, 1.0f}, {7, false, 1.0f},
                                 {8, false, 1.0f}, {6, false, 0.25f}, {3, false, -1.0f}};
    for (const oSPlayCase& rCase : aCases)
    {
        s_iSceneTestLevel = rCase.m_iLevel;
        s_bSceneTestPaused = rCase.m_bPaused;
        oScene.Update(oSTime{rCase.m_fDelta, 0.0f});
    }
    EXPECT_FLOAT_EQ(oScene.GetPlayTime(0), 0.5f);
    EXPECT_FLOAT_EQ(oScene.GetPlayTime(5), 0.25f);
    EXPECT_FLOAT_EQ(oScene.GetPlayTime(2), 0.0f);
    EXPECT_FLOAT_EQ(oScene.GetTotalPlayTime(), 0.75f);
    oScene.Stop();
}

TEST(oCQ1GameScene, ChaptersOutsideOneToSixMarkNothing)
{
    oCQ1GameScene oScene;
    // Chapters count from 1 and their marks from 0. The smallest int is included because taking 1
    // from it overflows, so the range has to be checked before the index is worked out.
    for (int iChapter : {0, 7, -1, 1000, std::numeric_limits<int>::min()})
        oScene.MarkChapter(iChapter);
    for (std::uint32_t i = 0; i < oCQ1GameScene::ChapterCount; ++i)
        EXPECT_FALSE(oScene.IsChapterMarked(i));
    oScene.MarkChapter(6);
    // Marking twice is harmless: chapter 6 simply stays marked, at index 5.
    oScene.MarkChapter(6);
    EXPECT_TRUE(oScene.IsChapterMarked(5));
}

TEST(oCQ1GameScene, TutorialEventsNameTheirPage)
{
    struct oSEventCase
    {
        const char* m_pName;
        bool m_bParsed;
        std::int32_t m_iPage;
    };
    // The prefix is case-sensitive and a number must follow it. Reading stops at the first
    // character that is not a digit, so 12x gives 12. 1234567890 would fit in 32 bits and is still
    // refused, so the refusal is not a matter of integer range. A null name is refused too.
    const oSEventCase aCases[] = {{"TUTORIAL_0", true, 0},   {"TUTORIAL_3", true, 3},  {"TUTORIAL_-1", true, -1},
                                  {"TUTORIAL_12x", true, 12}, {"TUTORIAL_", false, 0},  {"TUTORIAL", false, 0},
                                  {"tutorial_1", false, 0},   {"TUTORIAL_1234567890", false, 0}, {nullptr, false, 0}};
    for (const oSEventCase& rCase : aCases)
    {
        std::int32_t iPage = 0;
        EXPECT_EQ(oParseQ1TutorialEvent(rCase.m_pName, iPage), rCase.m_bParsed) << (rCase.m_pName ? rCase.m_pName : "null");
        // The page is looked at only after a successful parse; what a failed one leaves in it is
        // not part of the rule.
        if (rCase.m_bParsed)
        {
            EXPECT_EQ(iPage, rCase.m_iPage) << rCase.m_pName;
        }
    }
    // Without a play state no page shows and no flag changes, negative
    // pages included.
    oCQ1GameScene oScene;
    // The events go the full way from name to page, large negative pages included, so a page used
    // as an index unchecked would show up here.
    for (const char* pName : {"TUTORIAL_-1", "TUTORIAL_-2147483647", "TUTORIAL_4", "TUTORIAL_1"})
        oScene.OnEntityNamedEvent(pName);
    for (std::int32_t iPage : {-1, 4, std::numeric_limits<std::int32_t>::min()})
        EXPECT_FALSE(oScene.ShowTutorial(iPage));
    for (std::uint32_t i = 0; i < oCQ1GameScene::TutorialCount; ++i)
        EXPECT_FALSE(oScene.IsTutorialShown(i));
}

TEST(oCQ1GameScene, RunRecordsReadBackCheckedValues)
{
    oCQ1GameScene oWriter;
    // Level 8 lies past the last chapter, so the record has to hold 6 and not 8.
    oWriter.SetCurrentLevelQuery([] { return 8; });
    oWriter.SetDifficulty(2);
    oWriter.MarkChapter(2);
    oWriter.GetSteles().SetMedal(4, 1, 3);
    oSQ1RunRecord oRecord;
    oWriter.WriteRunRecord(oRecord);
    EXPECT_EQ(oRecord.m_iChapter, 6) << "the chapter is at most 6";
    EXPECT_EQ(oRecord.m_iDifficulty, 2);
    EXPECT_EQ(oRecord.m_aaiSteles[4][1], 3);
    // Chapter 2 lands at index 1, the same shift by one as in the scene's own marks.
    EXPECT_EQ(oRecord.m_auChapters[1], 1);

    struct oSReadCase
    {
        std::int32_t m_iDifficulty;
        float m_fPlayTime;
        std::int32_t m_iExpectedDifficulty;
        float m_fExpectedPlayTime;
    };
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    // A difficulty outside 0 to 3 reads as 1, and a play time that is negative, infinite or not a
    // number reads as 0. The two are corrected separately: the last case keeps its difficulty 2
    // while its time becomes 0.
    const oSReadCase aCases[] = {{0, 12.5f, 0, 12.5f},  {3, 0.0f, 3, 0.0f},   {4, -1.0f, 1, 0.0f},
                                 {-1, fNan, 1, 0.0f},  {1000, fInf, 1, 0.0f}, {2, -fInf, 2, 0.0f}};
    for (const oSReadCase& rCase : aCases)
    {
        // Each case starts from a copy of the good record, so the chapter mark and the medal must
        // still arrive when the fields beside them are bad.
        oSQ1RunRecord oRead = oRecord;
        oRead.m_iDifficulty = rCase.m_iDifficulty;
        oRead.m_iLowestDifficulty = rCase.m_iDifficulty;
        oRead.m_afPlayTimes[3] = rCase.m_fPlayTime;
        // A stored flag other than 0 or 1 still counts as shown.
        oRead.m_auTutorials[2] = 7;
        oCQ1GameScene oReader;
        oReader.ReadRunRecord(oRead);
        EXPECT_EQ(oReader.GetDifficulty(), rCase.m_iExpectedDifficulty) << rCase.m_iDifficulty;
        EXPECT_EQ(oReader.GetLowestDifficulty(), rCase.m_iExpectedDifficulty) << rCase.m_iDifficulty;
        // An exact comparison is enough, as a kept time is copied unchanged. A NaN that slipped
        // through would fail too, since it equals nothing.
        EXPECT_EQ(oReader.GetPlayTime(3), rCase.m_fExpectedPlayTime) << rCase.m_fPlayTime;
        EXPECT_TRUE(oReader.IsTutorialShown(2));
        EXPECT_TRUE(oReader.IsChapterMarked(1));
        EXPECT_EQ(oReader.GetSteles().GetMedal(4, 1), 3u);
    }
    // Stored stele values outside 0 to 3 read as no medal.
    oSQ1RunRecord oBadMedals = oRecord;
    // One value above the range and one below it, beside good ones. The 2 in the last cell and the
    // 3 at (4, 1) have to survive, so a bad medal does not cost the others.
    oBadMedals.m_aaiSteles[4][2] = 7;
    oBadMedals.m_aaiSteles[5][0] = -1;
    oBadMedals.m_aaiSteles[8][2] = 2;
    oCQ1GameScene oReader;
    oReader.ReadRunRecord(oBadMedals);
    EXPECT_EQ(oReader.GetSteleResult(4, 2), 0);
    EXPECT_EQ(oReader.GetSteleResult(5, 0), 0);
    EXPECT_EQ(oReader.GetSteleResult(8, 2), 2);
    EXPECT_EQ(oReader.GetSteleResult(4, 1), 3);
}

TEST(oCQ1GameScene, ALevelLoadsAtOnceUntilTwoAreThereThenBehindTheLoadingScreen)
{
    oCResourcesTestTree oTree;
    oTree.MakeFolder("Levels");
    for (const char* pName : {"A.level.ot", "B.level.ot", "C.level.ot"})
    {
        oSLevelTestFile oFile;
        // Takes the first character of the name, so A.level.ot holds one object called A.
        oFile.m_vsObjects = {std::string(pName, 1)};
        ASSERT_TRUE(WriteLevelTestFile(oTree.m_oFolder.Engine(std::string("Levels/") + pName), oFile));
    }
    oTree.MountGlobal();
    oSResourceManager::Get().Start();
    {
        oCQ1Game oGame;
        oCQ1GameScene oScene;
        oScene.Attach(&oGame);
        oScene.Start();
        // With none and with one level: at once, no screen, no pause.
        for (const char* pName : {"A.level.ot", "B.level.ot"})
        {
            EXPECT_TRUE(oScene.LoadLevel(LevelTestKey(pName))) << pName;
            EXPECT_FALSE(oScene.IsLoadingScreenShown()) << pName;
            EXPECT_FALSE(oGame.GetLifeCycle().IsPaused()) << pName;
        }
        ASSERT_EQ(oScene.GetLevels().GetCount(), 2u);
        // With two: behind the screen, the legacy game paused.
        EXPECT_TRUE(oScene.LoadLevel(LevelTestKey("C.level.ot")));
        EXPECT_TRUE(oScene.IsLoadingScreenShown());
        EXPECT_FALSE(oScene.GetPendingLevel().IsEmpty());
        EXPECT_TRUE(oGame.GetLifeCycle().IsPaused());
        // The request alone loads nothing: the level only waits, and the count stays at 2 until
        // the screen covers the view.
        EXPECT_EQ(oScene.GetLevels().GetCount(), 2u);
        // The cover takes half a second; then the level loads and the screen
        // goes.
        oScene.Update(oSTime{0.2f, 0.2f});
        EXPECT_TRUE(oScene.IsLoadingScreenShown());
        EXPECT_EQ(oScene.GetLevels().GetCount(), 2u);
        oScene.Update(oSTime{0.2f, 0.4f});
        EXPECT_FALSE(oScene.IsLoadingScreenShown());
        EXPECT_EQ(oScene.GetLevels().GetCount(), 3u);
        EXPECT_TRUE(oScene.GetPendingLevel().IsEmpty());
        EXPECT_FALSE(oGame.GetLifeCycle().IsPaused());
        // The levels are unloaded while the scene is still attached, and scene and game are gone
        // at the end of this block, before the global managers let go of their resources.
        oScene.Stop();
        EXPECT_TRUE(oScene.GetLevelManager().UnloadAll());
        oScene.Detach();
    }
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();
}

namespace
{
// A front-end screen that records what the scene asks of it: it covers when
// m_bShows, and its update after a cover loads the waiting level as the
// game's screen does once the view is covered.
class oCSceneTestLevelScreen : public oIQ1LevelLoadingScreen
{
public:
    // The call is counted before the refusal, so the count shows how often the scene asked. A
    // refusal leaves m_pScene alone, so the screen does not report itself as covering.
    bool Cover(oCQ1GameScene& a_rScene, const oCResourceRef& a_rLevel, float a_fFadeTime) override
    {
        ++m_iCovers;
        if (!m_bShows)
            return false;
        m_pScene = &a_rScene;
        m_oLevel = a_rLevel;
        m_fFade = a_fFadeTime;
        return true;
    }
    void Update(oCQ1GameScene& a_rScene, float) override
    {
        ++m_iUpdates;
        // Update runs every frame but the level must load once. The flag is set before the call,
        // so a nested update cannot load it again. It is never cleared, so one screen object
        // serves a single covered load.
        if (m_pScene == &a_rScene && !m_bLoaded)
        {
            m_bLoaded = true;
            a_rScene.OnLoadingCovered();
        }
    }
    bool IsCovering(const oCQ1GameScene& a_rScene) const override { return m_pScene == &a_rScene; }
    void Uncover(oCQ1GameScene& a_rScene) override
    {
        // A scene this screen does not cover is ignored, so neither the count nor the notice below
        // can happen twice for one cover.
        if (m_pScene != &a_rScene)
            return;
        // Cleared before the scene is told, so the scene already finds the screen down if it asks
        // during the notice.
        m_pScene = nullptr;
        ++m_iUncovers;
        a_rScene.OnLoadingUncovered();
    }

    bool m_bShows = true;
    bool m_bLoaded = false;
    oCQ1GameScene* m_pScene = nullptr;
    oCResourceRef m_oLevel;
    float m_fFade = -1.0f;
    int m_iCovers = 0;
    int m_iUpdates = 0;
    int m_iUncovers = 0;
};
} // namespace

// The front end's screen, when it gives one, covers the level change in
// place of the engine's base screen; one that cannot show leaves the base
// screen to cover it.
TEST(oCQ1GameScene, TheFrontEndsLevelScreenCoversALevelChangeWhenItShows)
{
    oCResourcesTestTree oTree;
    oTree.MakeFolder("Levels");
    for (const char* pName : {"A.level.ot", "B.level.ot", "C.level.ot", "D.level.ot"})
    {
        oSLevelTestFile oFile;
        oFile.m_vsObjects = {std::string(pName, 1)};
        ASSERT_TRUE(WriteLevelTestFile(oTree.m_oFolder.Engine(std::string("Levels/") + pName), oFile));
    }
    oTree.MountGlobal();
    oSResourceManager::Get().Start();
    oCSceneTestLevelScreen oScreen;
    // The global calls table now points at a local, so it is set back to null before the screen
    // goes out of scope.
    oGetQ1FrontEndCalls().m_pLevelLoadingScreen = &oScreen;
    {
        oCQ1Game oGame;
        oCQ1GameScene oScene;
        oScene.Attach(&oGame);
        oScene.Start();
        ASSERT_TRUE(oScene.LoadLevel(LevelTestKey("A.level.ot")));
        ASSERT_TRUE(oScene.LoadLevel(LevelTestKey("B.level.ot")));
        EXPECT_EQ(oScreen.m_iCovers, 0) << "the first two load at once";

        EXPECT_TRUE(oScene.LoadLevel(LevelTestKey("C.level.ot")));
        EXPECT_EQ(oScreen.m_iCovers, 1);
        EXPECT_TRUE(oScreen.m_oLevel == LevelTestKey("C.level.ot"));
        EXPECT_EQ(oScreen.m_fFade, oCQ1GameScene::LoadingFadeSeconds);
        EXPECT_FALSE(oScene.GetLoadingScreen().IsActive()) << "the base screen stays down";
        EXPECT_TRUE(oScene.IsLoadingScreenShown());
        EXPECT_TRUE(oGame.GetLifeCycle().IsPaused());
        // The scene's frame drives the screen, which loads the level.
        oScene.Update(oSTime{0.1f, 0.1f});
        EXPECT_GE(oScreen.m_iUpdates, 1);
        EXPECT_EQ(oScene.GetLevels().GetCount(), 3u);
        // Unlike the base screen, this one stays up after the level has loaded; it goes only when
        // the level is entered.
        EXPECT_TRUE(oScene.IsLoadingScreenShown());
        // Entering the level ends the cover: the legacy game resumes.
        oScene.OnLevelEntered();
        EXPECT_EQ(oScreen.m_iUncovers, 1);
        EXPECT_FALSE(oScene.IsLoadingScreenShown());
        EXPECT_FALSE(oGame.GetLifeCycle().IsPaused());
        EXPECT_TRUE(oScene.GetPendingLevel().IsEmpty());

        // A screen that cannot show: the base screen covers the change.
        oScreen.m_bShows = false;
        EXPECT_TRUE(oScene.LoadLevel(LevelTestKey("D.level.ot")));
        EXPECT_EQ(oScreen.m_iCovers, 2);
        EXPECT_TRUE(oScene.GetLoadingScreen().IsActive());
        EXPECT_TRUE(oScene.IsLoadingScreenShown());
        // The two steps add up to 0.6 seconds, longer than the half-second cover, so the base
        // screen loads the level and closes without OnLevelEntered.
        oScene.Update(oSTime{0.3f, 0.4f});
        oScene.Update(oSTime{0.3f, 0.7f});
        EXPECT_FALSE(oScene.IsLoadingScreenShown());
        EXPECT_EQ(oScene.GetLevels().GetCount(), 4u);
        // Still 1: the screen that refused has nothing to uncover when the base screen finishes.
        EXPECT_EQ(oScreen.m_iUncovers, 1);
        oScene.Stop();
        EXPECT_TRUE(oScene.GetLevelManager().UnloadAll());
        oScene.Detach();
    }
    oGetQ1FrontEndCalls().m_pLevelLoadingScreen = nullptr;
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();
}

TEST(oCQ1GameScene, SteleResultsOutsideTheTableAreZero)
{
    oCQ1GameScene oScene;
    oScene.GetSteles().SetMedal(8, 2, 2);
    oScene.GetSteles().SetMedal(0, 0, 1);
    EXPECT_EQ(oScene.GetSteleResult(8, 2), 2);
    EXPECT_EQ(oScene.GetSteleResult(0, 0), 1);
    // Past the nine levels or the three steles nothing is read.
    for (const auto& rCase : {std::pair<std::uint32_t, std::uint32_t>{9, 0}, {0, 3}, {0xFFFFFFFFu, 0}, {2, 0xFFFFFFFFu}})
        EXPECT_EQ(oScene.GetSteleResult(rCase.first, rCase.second), 0) << rCase.first << "," << rCase.second;
}

TEST(oCQ1GameScene, EnteringALevelEndsTheScreenAndGivesBackTheChapterLevel)
{
    oCResourcesTestTree oTree;
    oTree.MakeFolder("Levels/02_Normandie");
    for (const char* pName : {"A.level.ot", "B.level.ot", "02_Normandie/LVL02_All.level.ot"})
    {
        oSLevelTestFile oFile;
        oFile.m_vsObjects = {"X"};
        ASSERT_TRUE(WriteLevelTestFile(oTree.m_oFolder.Engine(std::string("Levels/") + pName), oFile));
    }
    oTree.MountGlobal();
    oSResourceManager::Get().Start();
    {
        oCQ1Game oGame;
        oCQ1GameScene oScene;
        s_iSceneTestLevel = 2;
        oScene.SetCurrentLevelQuery([] { return s_iSceneTestLevel; });
        oScene.Attach(&oGame);
        oScene.Start();
        // Keys use a backslash between folder and file, while the file on disk was written with a
        // forward slash; both must lead to the same level.
        const oCResourceRef oChapter = LevelTestKey("02_Normandie\\LVL02_All.level.ot");
        ASSERT_TRUE(oScene.LoadLevel(oChapter));
        // The second level loaded, which makes the later load of B.level.ot go behind the screen.
        ASSERT_TRUE(oScene.LoadLevel(LevelTestKey("A.level.ot")));
        oSLoadedLevel* pChapter = oScene.GetLevelManager().FindLevel(oChapter);
        ASSERT_NE(pChapter, nullptr);
        // A second load of the chapter level, as the level flow holds it.
        oSLoadedLevel* pAgain = nullptr;
        ASSERT_TRUE(oScene.GetLevelManager().LoadLevel(oChapter, pAgain, true));
        ASSERT_EQ(pChapter->m_iLoadCount, 2);

        // Behind the screen: entering the level ends it and the legacy game
        // resumes.
        EXPECT_TRUE(oScene.LoadLevel(LevelTestKey("B.level.ot")));
        ASSERT_TRUE(oScene.IsLoadingScreenShown());
        ASSERT_TRUE(oGame.GetLifeCycle().IsPaused());
        // Entering does two things at once: it ends the screen and gives back one load of the
        // chapter level. The count falls from 2 to 1, so the level stays loaded for its other
        // holder.
        oScene.OnLevelEntered();
        EXPECT_FALSE(oScene.IsLoadingScreenShown());
        EXPECT_FALSE(oGame.GetLifeCycle().IsPaused());
        EXPECT_EQ(pChapter->m_iLoadCount, 1);
        // In another chapter the chapter level of this one is kept.
        s_iSceneTestLevel = 7;
        oScene.OnLevelEntered();
        EXPECT_EQ(pChapter->m_iLoadCount, 1);
        // Puts the shared value back to its initial 1 for later tests.
        s_iSceneTestLevel = 1;
        oScene.Stop();
        EXPECT_TRUE(oScene.GetLevelManager().UnloadAll());
        oScene.Detach();
    }
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();
}

// The level flow follows the legacy game from level to level in the scene:
// each level's own level comes, and the one of the level left goes with the
// level-wide level it brought (level 1's waving arms stood over the world map
// after a quit to the menu and Continue). A level still waiting behind the
// loading screen when its legacy level is left is never loaded.
TEST(oCQ1GameScene, TheLevelFlowsLevelsGoWhenTheirLegacyLevelIsLeft)
{
    oCResourcesTestTree oTree;
    for (const char* pFolder : {"Levels/00_Intro", "Levels/01_Zadaz", "Levels/07_Map"})
        oTree.MakeFolder(pFolder);
    struct oSFile
    {
        const char* m_pPath;
        const char* m_pObject;
        std::vector<std::string> m_vsDependencies;
    };
    // Only the first level names a dependency, so loading it brings the level-wide one too and
    // gives two loaded levels from one request.
    const oSFile aFiles[] = {
        {"01_Zadaz/LVL01_SEC00.level.ot", "Own1", {"01_Zadaz\\LVL01_All.level.ot"}},
        {"01_Zadaz/LVL01_All.level.ot", "Arm", {}},
        {"00_Intro/LVL00_SEC00.level.ot", "Own0", {}},
        {"07_Map/LVL07_SEC00.level.ot", "Own7", {}},
    };
    for (const oSFile& rFile : aFiles)
    {
        oSLevelTestFile oFile;
        oFile.m_vsObjects = {rFile.m_pObject};
        oFile.m_vsDependencies = rFile.m_vsDependencies;
        ASSERT_TRUE(WriteLevelTestFile(oTree.m_oFolder.Engine(std::string("Levels/") + rFile.m_pPath), oFile));
    }
    oTree.MountGlobal();
    oSResourceManager::Get().Start();
    oCQ1LevelFlow& rFlow = oCQ1LevelFlow::Get();
    rFlow.SetHooks(oCQ1LevelFlow::GetDefaultHooks());
    {
        oCQ1Game oGame;
        oCQ1GameScene oScene;
        oScene.Attach(&oGame);
        oScene.Start();
        rFlow.InstallScene(&oScene);
        // Gathers the object names of all loaded levels. They are sorted so that the comparisons
        // do not depend on the order of loading.
        const auto Names = [&oScene] {
            std::vector<std::string> v;
            for (const oSLoadedLevel* pLoaded : oScene.GetLevelManager().GetLoadedLevels())
                for (const std::string& rName : LevelTestNames(pLoaded->m_oLevel.GetObjects()))
                    v.push_back(rName);
            std::sort(v.begin(), v.end());
            return v;
        };
        // Four steps of 0.2 seconds make 0.8, more than the cover needs, so a level that was
        // waiting has loaded afterwards. With nothing waiting the frames change nothing.
        const auto Cover = [&oScene] {
            for (int i = 0; i < 4; ++i)
                oScene.Update(oSTime{0.2f, 0.2f * float(i + 1)});
            EXPECT_FALSE(oScene.IsLoadingScreenShown());
        };
        using oTNames = std::vector<std::string>;
        rFlow.SetLevel(1);
        EXPECT_EQ(Names(), (oTNames{"Arm", "Own1"}));
        // Level 1 left for level 0 (the quit to the menu): its levels go at
        // once, level 0's comes behind the screen.
        rFlow.SetLevel(0);
        // Level 0 waits because two levels were loaded when it was asked for. The names are
        // already empty, so the old levels do not stay until the cover is complete.
        EXPECT_TRUE(oScene.IsLoadingScreenShown());
        EXPECT_TRUE(Names().empty());
        Cover();
        EXPECT_EQ(Names(), (oTNames{"Own0"}));
        // Continue: the world map.
        rFlow.SetLevel(7);
        // No frames are run first: only one level was loaded, so the map's level comes at once and
        // level 0's goes.
        EXPECT_EQ(Names(), (oTNames{"Own7"}));
        EXPECT_TRUE(oScene.GetLevelManager().GetLoadOrder().Count() == 1);

        // Level 1 again, then left before the screen covered level 0's load.
        rFlow.SetLevel(1);
        Cover();
        ASSERT_EQ(Names(), (oTNames{"Arm", "Own1"}));
        rFlow.SetLevel(0);
        ASSERT_TRUE(oScene.IsLoadingScreenShown());
        // Level 0 is left while its level still waits. The frames that follow would load it if the
        // request were not dropped, and Own0 would then appear beside Own7.
        rFlow.SetLevel(7);
        Cover();
        EXPECT_EQ(Names(), (oTNames{"Own7"}));
        // Another holder of the map's level keeps it when the flow leaves.
        oSLoadedLevel* pMap = nullptr;
        // This load is counted apart from the flow's own. Leaving for NoLevel gives back only the
        // flow's, so the level remains until UnloadAll.
        ASSERT_TRUE(oScene.GetLevelManager().LoadLevel(LevelTestKey("07_Map\\LVL07_SEC00.level.ot"), pMap, true));
        rFlow.SetLevel(oCQ1LevelFlow::NoLevel);
        EXPECT_EQ(Names(), (oTNames{"Own7"}));
        // The flow is a single global object, so it has to let go of the scene before the scene is
        // destroyed.
        rFlow.InstallScene(nullptr);
        oScene.Stop();
        EXPECT_TRUE(oScene.GetLevelManager().UnloadAll());
        oScene.Detach();
    }
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();
}

// The scene's start (a context's start notice) or its update (a main step)
// ends the scene: the game scene's own steps after the base class's are not
// run on the freed scene (ASan sees any use).
TEST(oCQ1GameScene, AStartOrAnUpdateThatEndsTheSceneEndsWithIt)
{
    // Holds the address of the owning pointer and not the scene, so resetting it destroys the
    // scene from inside its own Start. The call count sits in this local and can still be read
    // afterwards.
    struct oSEndContext : public oIGameSceneContext
    {
        void OnSceneStarting() override
        {
            ++m_iCalls;
            m_ppScene->reset();
        }
        std::unique_ptr<oCQ1GameScene>* m_ppScene = nullptr;
        int m_iCalls = 0;
    };
    // Does the same from a step of the main scheduler, so the scene is destroyed in the middle of
    // its own Update.
    struct oSEndStep : public oIScheduleStep
    {
        oSEndStep() : oIScheduleStep(100) {}
        void Run(const oSTime&) override
        {
            ++m_iCalls;
            m_ppScene->reset();
        }
        std::unique_ptr<oCQ1GameScene>* m_ppScene = nullptr;
        int m_iCalls = 0;
    };
    {
        SCOPED_TRACE("a start");
        auto pScene = std::make_unique<oCQ1GameScene>();
        oSEndContext oContext;
        oContext.m_ppScene = &pScene;
        pScene->AddContext(&oContext);
        pScene->Start();
        // The null pointer shows that the scene really ended inside the call, so Start came back
        // from an object that no longer existed.
        EXPECT_EQ(pScene, nullptr);
        EXPECT_EQ(oContext.m_iCalls, 1);
    }
    {
        SCOPED_TRACE("an update");
        auto pScene = std::make_unique<oCQ1GameScene>();
        // With a chapter level current and a step of 0.5 seconds, the scene would have play time
        // to add after the steps have run. That is the kind of late write to a freed scene this
        // case is meant to expose.
        pScene->SetCurrentLevelQuery([] { return 1; });
        pScene->Start();
        oSEndStep oStep;
        oStep.m_ppScene = &pScene;
        pScene->GetMainScheduler().AddStep(&oStep);
        pScene->Update(oSTime{0.5f, 0.0f});
        EXPECT_EQ(pScene, nullptr);
        EXPECT_EQ(oStep.m_iCalls, 1);
    }
}
