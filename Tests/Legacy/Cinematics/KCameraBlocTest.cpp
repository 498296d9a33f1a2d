/*
 * Drives a camera bloc with fixed 0.1 s frames and checks what it hands to the camera service,
 * then checks how its record loads and saves. The fixture wires bloc, scene, camera, actor and
 * service together; a test starts the bloc and RunFrames updates it until its running flag drops.
 * The service and the frame time are set through global objects, so TearDown takes both back.
 */
#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKCinematicSceneData.h"
#include "Legacy/Cinematics/CKManageCameraCinematicBloc.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/Camera/CKCameraTracks.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Tools/LegacyRecords/oLegacyCinematicRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class KCameraActorHook : public IKHook
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 2; }
    int GetClassId() const override { return 250; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
};

// A path-track camera half-way along its path, the camera service, an
// actor's node and a target node; frames of 0.1 s.
class KCameraBlocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        oGetLegacyYellowPages()->SetCameraService(&m_oService);
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return 0.1f; };
        m_oHook.m_pNode = &m_oActorNode;
        m_oActor.m_pHook = &m_oHook;
        m_oBloc.m_pScene = &m_oScene;
        m_oBloc.m_pCamera = &m_oCamera;
        m_oBloc.m_fTransitionTime = 0.5f;
        m_oBloc.m_u8TransitionKind = 2;
        m_oBloc.m_pTargetNode = &m_oTargetNode;
        m_oBloc.m_fDuration = 0.25f;
        m_oBloc.m_u32Flags = IKCinematicElement::FlagUpdates;
        m_oCamera.m_fPosition = 3.0f;
        m_oTime.Init(nullptr);
        m_oTime.Start();
        m_oTime.Update();
    }
    void TearDown() override
    {
        // The bloc is declared after the scene and is therefore destroyed first; emptying the
        // running list here keeps the scene from pointing at a destroyed bloc.
        m_oScene.UnlinkRunning();
        oGetLegacyYellowPages()->SetCameraService(nullptr);
        KGetLegacyGameLayer().m_pfnFrameTime = nullptr;
    }
    // Returns the number, from 1, of the update after which the bloc no longer runs, or a_iMost +
    // 1 if it still runs: RunFrames(10) gives 11 for an untimed bloc.
    int RunFrames(int a_iMost)
    {
        for (int i = 1; i <= a_iMost; ++i)
        {
            m_oTime.Update();
            m_oBloc.Update(&m_oTime);
            if (!m_oBloc.HasFlag(IKCinematicElement::FlagRunning))
                return i;
        }
        return a_iMost + 1;
    }

    CKSrvCamera m_oService;
    CKCameraPathTrack m_oCamera;
    CSGLeaf m_oActorNode, m_oTargetNode;
    KCameraActorHook m_oHook;
    CKCinematicSceneData m_oActor;
    CKCinematicScene m_oScene;
    CKManageCameraCinematicBloc m_oBloc;
    CKTime m_oTime;
};
} // namespace

TEST_F(KCameraBlocTest, TheFirstUpdateSwitchesToTheCameraAndFollowsTheActorOrTheTarget)
{
    struct SCase
    {
        const char* m_pName;
        bool m_bCamera, m_bActor, m_bTimed;
        int m_iFrames; // until the end (11: runs on)
    };
    // The time left is tested before it is decreased: updates 2, 3 and 4 leave 0.15, 0.05 and
    // -0.05, and update 5 finds it below 0.
    const SCase aCases[] = {
        // Switch, then 0.25 counted down by 0.1: below 0 at the fourth
        // later update, ended at the fifth.
        {"timed, on the actor", true, true, true, 5},
        {"timed, on the target node", true, false, true, 5},
        {"until stopped", true, true, false, 11},
        {"no camera, timed", false, true, true, 5},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        // The service and the camera are shared by the rows. Without this reset the row with no
        // camera would still find the camera an earlier row had made pending.
        m_oService.m_pPendingCamera = nullptr;
        m_oService.m_pFollowedNode = nullptr;
        m_oCamera.m_fPosition = 3.0f;
        m_oBloc.m_pCamera = r.m_bCamera ? &m_oCamera : nullptr;
        m_oBloc.m_pActor = r.m_bActor ? &m_oActor : nullptr;
        // Assigning the whole word also drops the running and done bits left by the previous row.
        m_oBloc.m_u32Flags = IKCinematicElement::FlagUpdates | (r.m_bTimed ? CKManageCameraCinematicBloc::FlagTimed : 0);
        // m_fDuration is set once, in SetUp, yet each timed row must end at update 5, so a run may
        // not use up the stored duration.
        m_oBloc.Start();
        EXPECT_EQ(nullptr, m_oService.m_pPendingCamera); // nothing before the first update
        EXPECT_EQ(r.m_iFrames, RunFrames(10));
        // Without a camera nothing is switched, but the timed bloc still runs its full five
        // updates.
        EXPECT_EQ(r.m_bCamera ? &m_oCamera : nullptr, m_oService.m_pPendingCamera);
        if (r.m_bCamera)
        {
            EXPECT_FLOAT_EQ(0.5f, m_oService.m_fPendingDuration);
            EXPECT_EQ(2, m_oService.m_uPendingCurve);
            EXPECT_EQ(r.m_bActor ? &m_oActorNode : &m_oTargetNode, m_oService.m_pFollowedNode);
            EXPECT_FLOAT_EQ(0.0f, m_oCamera.m_fPosition); // its travel rewound
        }
        // The untimed row is still running here and has to be stopped before the next row starts
        // the same bloc.
        m_oBloc.Stop();
    }
    // A rewind rewinds the camera's travel.
    m_oCamera.m_fPosition = 2.0f;
    // The last row left the bloc without a camera, so it is given back before the rewind.
    m_oBloc.m_pCamera = &m_oCamera;
    m_oBloc.Rewind();
    EXPECT_FLOAT_EQ(0.0f, m_oCamera.m_fPosition);
}

TEST_F(KCameraBlocTest, CameraRecordsReadTheirFieldsAndSaveTheBaseRecordOnly)
{
    oSLegacyBlocRecord oRecord;
    oRecord.m_oLinks.m_uFlags = IKCinematicElement::FlagUpdates | CKManageCameraCinematicBloc::FlagTimed;
    oRecord.m_vOwn = oLegacyCameraBlocFields(oLegacyNoRef, 0.75f, 1, oLegacyNoRef, 4.0f);
    const std::vector<std::uint8_t> vBytes = oLegacyBlocData(oRecord);
    // With the bloc's own fields emptied, the same record gives the base bytes that Save is
    // expected to write.
    oRecord.m_vOwn.clear();
    const std::vector<std::uint8_t> vBase = oLegacyBlocData(oRecord);
    CKManageCameraCinematicBloc oBloc;
    {
        KMemBytes oIn(vBytes);
        // The record end tells the file how many bytes belong to this record.
        oIn.m_oFile.SetRecordEnd(std::int64_t(vBytes.size()));
        ASSERT_EQ(1, oBloc.Load(&oIn.m_oFile, KSaveLevel));
        KMemBytes oOut({});
        oBloc.Save(&oOut.m_oFile, KSaveLevel);
        EXPECT_EQ(vBase, oOut.Used());
    }
    // These checks come before the loop of cut records, which loads into the same bloc and does
    // not check what a failed load leaves in the fields.
    EXPECT_FLOAT_EQ(0.75f, oBloc.m_fTransitionTime);
    EXPECT_EQ(1, oBloc.m_u8TransitionKind);
    EXPECT_FLOAT_EQ(4.0f, oBloc.m_fDuration);
    // Tries each length from 0 to one byte short of the full record; even a cut inside the last
    // field must make Load return 0.
    for (std::size_t n = 0; n < vBytes.size(); ++n)
    {
        KMemBytes oCut(std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + long(n)));
        oCut.m_oFile.SetRecordEnd(std::int64_t(n));
        EXPECT_EQ(0, oBloc.Load(&oCut.m_oFile, KSaveLevel)) << n;
    }
}
