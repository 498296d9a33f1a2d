#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/CKLevel.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Legacy/Services/Detection/CKSrvDetection.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// The sample level's detectors watch the crate and its beacon kluster holds
// two kinds of beacons.
class KSampleDetectionTest : public KLegacyGameTest
{
};

TEST_F(KSampleDetectionTest, TheCrateWalkingThroughTheBoxSwitchesTheGateOnAndTheBeaconsAreFound)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    auto* pDetection = dynamic_cast<CKSrvDetection*>(oGetLegacyYellowPages()->GetDetectionService());
    CKSrvBeacon* pBeacons = KGetBeaconService();
    auto* pCrate = dynamic_cast<CSGMovable*>(Loader()->ResolveObjectRef(oLegacyRef(11, 3)));
    ASSERT_NE(nullptr, pDetection);
    ASSERT_NE(nullptr, pBeacons);
    ASSERT_NE(nullptr, pCrate);
    ASSERT_EQ(pCrate, pDetection->GetTracked(0));
    const CSDetector* pBox = pDetection->GetEntry(CKSrvDetection::BoxEnter, 0);
    const CSDetector* pGate = pDetection->GetEntry(CKSrvDetection::GateCross, 0);
    ASSERT_NE(nullptr, pBox);
    ASSERT_NE(nullptr, pGate);
    EXPECT_TRUE(pBox->IsActive());
    EXPECT_FALSE(pGate->IsActive());
    // The crate walks from z = 2 into the box (|z| < 0.5): the box's event
    // fires and its listeners switch the box off and the gate on.
    for (int i = 0; i <= 20 && pGate->IsActive() == false; ++i)
    {
        SetNodeMatrixPosition(pCrate, {0.0f, 0.0f, 2.0f - 0.1f * float(i)});
        ASSERT_TRUE(LegacyFrameStep());
    }
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_FALSE(pBox->IsActive());
    EXPECT_TRUE(pGate->IsActive());
    // On to z = -2: through the gate at z = -1, into the sphere about
    // (0, 0, -2); the box, switched off, stays quiet on the way back.
    KTakeRecordedCalls();
    for (int i = 0; i <= 10; ++i)
    {
        SetNodeMatrixPosition(pCrate, {0.0f, 0.0f, -0.2f * float(i)});
        ASSERT_TRUE(LegacyFrameStep());
    }
    SetNodeMatrixPosition(pCrate, {0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(LegacyFrameStep());
    ASSERT_TRUE(LegacyFrameStep());
    // The detectors' raises (sector 1's loaded event may come in between,
    // as the loader thread reads it).
    std::vector<std::string> vRaises;
    for (const std::string& r : KTakeRecordedCalls())
        if (r == "Service5.Raise(0)" || r == "Service5.Raise(2)" || r == "Service5.Raise(16)")
            vRaises.push_back(r);
    EXPECT_EQ((std::vector<std::string>{"Service5.Raise(2)", "Service5.Raise(16)"}), vRaises);

    // Kind 26: one set of two beacons read by the service itself, nearest
    // the crate's side first when sorted; kind 3 holds one.
    const GfxVector3 vPoint{0.0f, 0.0f, 0.0f};
    CSBeaconSet* pSet = pBeacons->FindBeacons(26, CKSrvBeacon::FlagSortMain, nullptr, &vPoint);
    ASSERT_NE(nullptr, pSet);
    EXPECT_EQ(nullptr, pSet->m_pNext);
    ASSERT_EQ(2u, pSet->m_uCount);
    CSBeacon oSecond;
    std::memcpy(&oSecond, pSet->m_pData + 8, sizeof(oSecond));
    EXPECT_EQ(30, oSecond.m_aiPosition[0]);
    EXPECT_EQ(0x12, oSecond.m_uParameter);
    const CSBeaconSet* pCrates = pBeacons->FindBeacons(3, 0, nullptr, &vPoint);
    ASSERT_NE(nullptr, pCrates);
    EXPECT_EQ(1u, pCrates->m_uCount);
    EXPECT_EQ(nullptr, pBeacons->FindBeacons(27, 0, nullptr, &vPoint));
    StopLegacyGame();
}
