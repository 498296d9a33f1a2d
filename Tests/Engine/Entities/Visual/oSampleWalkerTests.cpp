#include "oVisualTestEntity.h"

#include "oSampleStandardObjects.h"
#include "oSampleWalkerTemplates.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Animation/oCAnimQuadDirBlendNode.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Entities/Action/oCEntityCpntCharacterLocomotion.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimPlayer.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimatic.h"
#include "Engine/Entities/Visual/oCEntityCpntQuadDirAnimatic.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Resources/ResourcesTestHolder.h"
#include "Engine/Resources/oILibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace oVisualTest;

namespace
{
// Writes a_sText and its binary form as the seeds "<a_sName>-text" and
// "<a_sName>-binary" of the fuzzer a_pTarget when KORVEL_WALKER_SEEDS names
// a folder (one folder per fuzzer below it, the selector byte first).
void WalkerSeed(const char* a_pTarget, const std::string& a_sName, std::uint8_t a_u8Selector,
                const std::string& a_sText, oISerializable& a_rRoot)
{
    const char* pDir = std::getenv("KORVEL_WALKER_SEEDS");
    if (pDir == nullptr)
        return;
    const std::string sFolder = std::string(pDir) + "/" + a_pTarget + "/";
    std::filesystem::create_directories(sFolder);
    std::ofstream oText(sFolder + a_sName + "-text", std::ios::binary);
    oText.put(char(a_u8Selector));
    oText << a_sText;
    const std::vector<std::uint8_t> vBinary = oTextAsBinary(a_sText, &a_rRoot);
    ASSERT_FALSE(vBinary.empty()) << a_sName;
    std::ofstream oBinary(sFolder + a_sName + "-binary", std::ios::binary);
    oBinary.put(char(a_u8Selector | 0x80));
    oBinary.write(reinterpret_cast<const char*>(vBinary.data()), std::streamsize(vBinary.size()));
}

// The angle between two rotations of a bone.
float WalkerTurn(const oSBoneTransform& a_rA, const oSBoneTransform& a_rB)
{
    return a_rA.m_qRotation.AngleTo(a_rB.m_qRotation);
}
} // namespace

// The walker as the writer leaves it: its template and its skinned mesh read
// back from the written files, its clips held in the animation library as
// the sample makes them. Spawned, it stands on its idle clip; from the first
// step the constant steering makes it walk along +x, facing it, on the walk
// animatic's front clip, the legs' pose swinging from frame to frame.
TEST(oSampleWalker, TheWrittenWalkerWalksAlongItsSteeringOnItsFrontClip)
{
    oSetMainThreadId(oGetCurrentThreadId());
    oSResourceManager::Get().Start();
    oCFilesTestFolder oFolder;
    const std::string sRoot = oFolder.Engine();
    ASSERT_TRUE(oSampleWriteWalkerTemplate(sRoot));
    ASSERT_TRUE(oSampleWriteStandardMeshes(sRoot));

    // The mesh the template names, read from its written file into the
    // library's own geometry for the template's reference.
    const oCResourceRef oMeshRef(oSStringRef("Meshes"), oSStringRef("Samples\\Walker.ogeo"),
                                 oCGeometry::GetStaticMetaClass());
    oCResourcesTestHolder oResources;
    oCTResourcePtr<oIResource> pMeshHolder = oResources.Hold(oCGeometry::GetLibrary(), oMeshRef);
    auto* pGeometry = static_cast<oCGeometry*>(pMeshHolder.Get());
    ASSERT_NE(pGeometry, nullptr);
    ASSERT_TRUE(LoadObjectFile(pGeometry, oCString(oSStringRef(sRoot + "Meshes\\Samples\\Walker.ogeo")), true));
    ASSERT_NE(pGeometry->m_pSkeleton.Get(), nullptr);
    ASSERT_EQ(pGeometry->m_pSkeleton->GetBoneCount(), oSampleWalkerBoneCount);
    EXPECT_EQ(pGeometry->m_pSkeleton->GetBone(2).m_iParentIndex, 0);
    std::vector<oCTResourcePtr<oIResource>> vClips;
    ASSERT_TRUE(oSampleHoldWalkerClips(vClips));
    ASSERT_EQ(vClips.size(), std::size_t(oESampleWalkerClip::Count));
    // Five clips of their own, none the library's placeholder.
    for (std::size_t i = 0; i < vClips.size(); ++i)
    {
        EXPECT_NE(vClips[i].Get(), oCAnimation::GetLibrary().GetDefaultResource()) << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(vClips[i].Get(), vClips[j].Get()) << i << " " << j;
    }

    {
        oSVisualEntity e;
        const std::string sWritten = oFolder.Read("Entities/Walker.ot");
        ASSERT_TRUE(oLoadTextBothForms(sWritten, &e.m_pGo->GetSettings()));
        WalkerSeed("oEntityTemplateSpawnFuzz", "sample-walker", 0, sWritten, e.m_pGo->GetSettings());
        e.m_pGo->GetSettings().SetOwner(e.m_pGo);
        e.Spawn();
        auto* pBody = e.Named<oCEntityCpnt3dGraphicObject>("Body");
        auto* pPlayer = e.Named<oCEntityCpntAnimPlayer>("Player");
        auto* pIdle = e.Named<oCEntityCpntAnimatic>("Idle");
        auto* pWalk = e.Named<oCEntityCpntQuadDirAnimatic>("Walk");
        auto* pMove = e.Named<oCEntityCpntCharacterLocomotion>("Move");
        ASSERT_TRUE(pBody && pPlayer && pIdle && pWalk && pMove);
        ASSERT_TRUE(pBody->IsAnimated());
        ASSERT_TRUE(pBody->IsAnimReady());
        EXPECT_TRUE(pMove->IsActive());
        EXPECT_TRUE(pMove->IsIdle());
        EXPECT_EQ(pPlayer->GetCurrent(), pIdle);
        EXPECT_EQ(pIdle->GetPlayNode().GetAnimation(), vClips[std::size_t(oESampleWalkerClip::Idle)].Get());
        ASSERT_TRUE(pWalk->IsSetUp());
        // Its animation nodes and its locomotion, each alone, seed the
        // fuzzers of their settings.
        const struct
        {
            const char* m_pTarget;
            const char* m_pName;
            std::uint8_t m_u8Selector;
            oIEntityCpnt* m_pCpnt;
        } aSeeds[] = {{"oEntityAnimSettingsLoadFuzz", "sample-walker-player", 1, pPlayer},
                      {"oEntityAnimSettingsLoadFuzz", "sample-walker-idle", 2, pIdle},
                      {"oEntityAnimSettingsLoadFuzz", "sample-walker-walk", 3, pWalk},
                      {"oEntityMotionSettingsLoadFuzz", "sample-walker-move", 0, pMove}};
        for (const auto& r : aSeeds)
        {
            auto* pSettings = const_cast<oIEntityCpntSettings*>(r.m_pCpnt->GetSettings());
            WalkerSeed(r.m_pTarget, r.m_pName, r.m_u8Selector, oSaveText(pSettings), *pSettings);
        }

        constexpr float Step = 1.0f / 60.0f;
        e.Frame(Step);
        ASSERT_TRUE(pMove->IsMoving());
        EXPECT_EQ(pPlayer->GetCurrent(), pWalk);
        EXPECT_TRUE(pWalk->IsActive());
        EXPECT_FALSE(pIdle->IsActive());
        std::vector<oSBoneTransform> vLegs;
        for (int i = 0; i < 60; ++i)
        {
            e.Frame(Step);
            const oSAnimPose& rPose = pBody->GetPose();
            ASSERT_EQ(rPose.m_vBones.Count(), oSampleWalkerBoneCount) << i;
            if (i % 8 == 0)
                vLegs.push_back(rPose.m_vBones[2]);
        }
        // About a metre along the steering after a second at 1 to 1.5 m/s,
        // nothing across it, facing it.
        const oCVec3 v3At = e.m_pEntity->GetPosition();
        EXPECT_GT(v3At.m_fX, 0.9f);
        EXPECT_LT(v3At.m_fX, 1.6f);
        EXPECT_NEAR(v3At.m_fZ, 0.0f, 1e-3f);
        const oCVec3 v3Facing = oEntityForwardAxis(e.m_pEntity->GetOrientation());
        EXPECT_GT(v3Facing.m_fX, 0.95f);
        // Not strafing: the move angle is 0 and the front clip leads.
        EXPECT_EQ(pWalk->GetNode().GetPrimary(), oCAnimQuadDirBlendNode::Front);
        EXPECT_EQ(pWalk->GetNode().GetPlayNode(0).GetAnimation(),
                  vClips[std::size_t(oESampleWalkerClip::Front)].Get());
        EXPECT_GT(pWalk->GetNode().GetPlayNode(0).m_fSpeed, 0.9f);
        // The left leg swings: its pose differs from frame to frame and
        // leaves the bind rotation.
        float fLargest = 0.0f;
        for (std::size_t i = 1; i < vLegs.size(); ++i)
        {
            EXPECT_GT(WalkerTurn(vLegs[i - 1], vLegs[i]), 0.01f) << i;
            fLargest = std::max(fLargest, WalkerTurn(oSBoneTransform(), vLegs[i]));
        }
        EXPECT_GT(fLargest, 0.3f);
        // Whatever the pose, the leg stays where the skeleton hangs it.
        ExpectNear(vLegs.back().m_v3Translation, oSampleWalkerBoneOffset(2), "left leg");
    }
}

// Every clip keys each bone it drives at its bind offset, loops back to its
// first key and stays within the skeleton's bones; the four steps differ.
TEST(oSampleWalker, TheClipsLoopOnTheSkeletonsBones)
{
    std::vector<oCAnimation> vClips(static_cast<std::size_t>(oESampleWalkerClip::Count));
    for (std::uint32_t i = 0; i < vClips.size(); ++i)
    {
        oSampleBuildWalkerClip(oESampleWalkerClip(i), vClips[i]);
        const oCAnimation& r = vClips[i];
        EXPECT_GT(r.GetDuration(), 0.0f) << i;
        ASSERT_FALSE(r.m_vTracks.IsEmpty()) << i;
        for (const oCAnimationTrack& rTrack : r.m_vTracks)
        {
            std::uint32_t uBone = oSampleWalkerBoneCount;
            for (std::uint32_t b = 0; b < oSampleWalkerBoneCount; ++b)
                if (rTrack.m_sName == oCString(oSampleWalkerBoneNames[b]))
                    uBone = b;
            ASSERT_LT(uBone, oSampleWalkerBoneCount) << i;
            ASSERT_EQ(rTrack.m_vfTimes.Count(), rTrack.m_vKeys.Count());
            EXPECT_EQ(rTrack.GetDuration(), r.GetDuration()) << i;
            oSBoneTransform oStart, oEnd;
            rTrack.Sample(0.0f, oStart, false);
            rTrack.Sample(r.GetDuration(), oEnd, false);
            EXPECT_LT(WalkerTurn(oStart, oEnd), 1e-4f) << i;
            ExpectNear(oEnd.m_v3Translation, oStart.m_v3Translation, "loop " + std::to_string(i));
            EXPECT_NEAR(oStart.m_v3Translation.m_fX, oSampleWalkerBoneOffset(uBone).m_fX, 1e-6f) << i;
        }
    }
    // Half-way through the first half, the four steps hold four different
    // left-leg rotations.
    for (std::uint32_t i = 0; i < 4; ++i)
        for (std::uint32_t j = i + 1; j < 4; ++j)
        {
            oSBoneTransform oA, oB;
            vClips[i].m_vTracks[1].Sample(0.25f, oA, false);
            vClips[j].m_vTracks[1].Sample(0.25f, oB, false);
            EXPECT_GT(WalkerTurn(oA, oB), 0.1f) << i << " " << j;
        }
}

// The arm's wave is written with plain keys and with packed keys: both read
// back with the arm's three tracks, and the packed one samples within the
// packing's error of the plain one; the elbow is up a quarter turn at half
// time.
TEST(oSampleWalker, TheArmsWaveReadsBackPlainAndPacked)
{
    oCFilesTestFolder oFolder;
    const std::string sRoot = oFolder.Engine();
    ASSERT_TRUE(oSampleWriteWaveClips(sRoot));
    oCAnimation aoClips[2];
    const char* const apPaths[2] = {"Animations\\Samples\\wave.oanim", "Animations\\Samples\\wave_packed.oanim"};
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(LoadObjectFile(&aoClips[i], oCString(oSStringRef(sRoot + apPaths[i])), true)) << apPaths[i];
        ASSERT_EQ(aoClips[i].GetTrackCount(), oSampleArmBoneCount) << apPaths[i];
        EXPECT_EQ(aoClips[i].m_vTracks[1].m_eFormat, i) << apPaths[i];
        EXPECT_EQ(aoClips[i].GetDuration(), 1.0f);
    }
    for (std::uint32_t b = 0; b < oSampleArmBoneCount; ++b)
        for (float fTime : {0.0f, 0.3f, 0.5f, 0.9f, 1.7f})
        {
            oSBoneTransform oPlain, oPacked;
            ASSERT_TRUE(aoClips[0].m_vTracks[b].Sample(fTime, oPlain, true));
            ASSERT_TRUE(aoClips[1].m_vTracks[b].Sample(fTime, oPacked, true));
            EXPECT_LT(WalkerTurn(oPlain, oPacked), 1e-3f) << b << " " << fTime;
            ExpectNear(oPlain.m_v3Translation, oPacked.m_v3Translation, "wave " + std::to_string(b));
        }
    oSBoneTransform oElbow;
    aoClips[0].m_vTracks[1].Sample(0.5f, oElbow, false);
    EXPECT_NEAR(oElbow.m_qRotation.m_fZ, std::sin(0.25f * 3.14159265f), 1e-5f);
}
