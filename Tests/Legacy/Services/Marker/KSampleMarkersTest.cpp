#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"

#include <gtest/gtest.h>

// The sample legacy level places three markers, one event of each kind, a
// second same-frame event and the game's end (a same-frame event too).
class KSampleMarkersTest : public KLegacyGameTest
{
};

TEST_F(KSampleMarkersTest, TheSampleLevelsMarkersAndEventsLoad)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    auto* pMarkers = dynamic_cast<CKSrvMarker*>(oGetLegacyYellowPages()->GetMarkerService());
    ASSERT_NE(nullptr, pMarkers);
    // The level's three markers, then the enemies' squad's entry point and
    // its two spawn points.
    ASSERT_EQ(3 + 3, pMarkers->GetMarkerCount());
    int iFirst = -1, iCount = -1;
    pMarkers->FindGroup(1, &iFirst, &iCount);
    EXPECT_EQ(0, iFirst);
    EXPECT_EQ(2, iCount);
    KV3d v;
    pMarkers->GetMarkerDirection(v, 1);
    EXPECT_NEAR(-1.0f, v.x, 1e-3f);
    EXPECT_EQ(2, pMarkers->GetMarkerGroup(2));
    auto* pEvents = dynamic_cast<CKSrvEvent*>(oGetLegacyYellowPages()->GetEventService());
    ASSERT_NE(nullptr, pEvents);
    EXPECT_EQ(1, pEvents->GetAnyInputCount());
    EXPECT_EQ(1, pEvents->GetAccumulatingCount());
    EXPECT_EQ(3, pEvents->GetSameFrameCount());
    StopLegacyGame();
}
