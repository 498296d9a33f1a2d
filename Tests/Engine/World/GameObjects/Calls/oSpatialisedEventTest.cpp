/*
 * Drives an event receiver through a small test scene and checks what its signal does, using a
 * shared text journal as the record. A fixture registers one receiver and empties the journal.
 * Each test then calls the receiver directly, and those that expect a signal advance the scene
 * before reading the journal. Saving and debug drawing are checked on the same fixture, without
 * the journal.
 */
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Engine/World/GameObjects/Calls/oCSpatiatializedEventReceiverGo.h"
#include "GameCallTestObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A registered receiver at (10, 0, 0) whose signal writes "hit" with the
// event point's x.
struct oSReceiverTest
{
    oSReceiverTest(const char* a_pFilter)
    {
        m_pReceiver = NewGameCallObject<oCSpatiatializedEventReceiverGo>();
        m_pReceiver->SetPosition(oCVec3(10.0f, 0.0f, 0.0f));
        m_pReceiver->m_sMessageFilter = a_pFilter;
        m_pReceiver->m_fRadius = 100.0f;
        m_pReceiver->m_oSignal.AddCall(NewTestCall("hit"));
        m_pReceiver->SetScene(&m_oTest.m_oScene);
        m_pReceiver->GameRegister();
        // The journal outlives a single fixture, so it is emptied last to keep earlier tests and
        // this set-up out of the expected text.
        GameCallJournal().clear();
    }
    ~oSReceiverTest()
    {
        m_pReceiver->GameUnregister();
        oDestroySerializable(m_pReceiver);
    }
    // Members are destroyed after the destructor body, so the scene still exists while the
    // receiver unregisters.
    oCGameCallTestScene m_oTest;
    oCSpatiatializedEventReceiverGo* m_pReceiver = nullptr;
};
} // namespace

TEST(oCSpatiatializedEventReceiverGo, ReceivesWithinTheEventsRadiusWhenTheFilterAccepts)
{
    struct oSCase
    {
        const char* m_pFilter;
        const char* m_pMessage;
        float m_fX;
        float m_fRadius;
        bool m_bReceived;
    };
    // The receiver stands at x = 10, so an event at 12 is 2 away and just reaches it with radius
    // 2, while one at 12.5 is 2.5 away and misses.
    const oSCase aCases[] = {
        {"", "", 12.0f, 2.0f, true},          // on the sphere
        {"", "", 12.5f, 2.0f, false},         // the receiver's own radius plays no part
        {"open", "", 10.0f, 1.0f, true},      // an empty message reaches a filter
        {"", "open", 10.0f, 1.0f, true},      // an empty filter takes every message
        {"open", "open", 10.0f, 1.0f, true},
        {"open", "Open", 10.0f, 1.0f, false}, // case counts
        {"open", "opened", 10.0f, 1.0f, false},
    };
    for (const oSCase& rCase : aCases)
    {
        oSReceiverTest oTest(rCase.m_pFilter);
        const bool bReceived =
            oTest.m_pReceiver->Receive(rCase.m_fRadius, oCVec3(rCase.m_fX, 0.0f, 0.0f), oCString(rCase.m_pMessage));
        oTest.m_oTest.Advance(0.1f);
        EXPECT_EQ(bReceived, rCase.m_bReceived) << rCase.m_pFilter << "/" << rCase.m_pMessage << " " << rCase.m_fX;
        // An accepted event at x = 12 must leave exactly "hit@12 ", and a refused one must leave
        // the journal empty.
        EXPECT_EQ(GameCallJournal(), rCase.m_bReceived ? "hit@" + std::to_string(int(rCase.m_fX)) + " " : "");
    }
}

TEST(oCSpatiatializedEventReceiverGo, AnUnregisteredReceiverDropsItsPendingCalls)
{
    oSReceiverTest oTest("");
    // The delay must be set before the event arrives, so that the call is still waiting when the
    // receiver unregisters.
    static_cast<oIGameCall*>(oTest.m_pReceiver->m_oSignal.GetCalls()[0])->m_fDelay = 1.0f;
    EXPECT_TRUE(oTest.m_pReceiver->Receive(1.0f, oCVec3(10.0f, 0.0f, 0.0f), oCString()));
    oTest.m_pReceiver->GameUnregister();
    // Two seconds pass the one-second delay, so a call that survived would show up as a hit.
    oTest.m_oTest.Advance(2.0f);
    EXPECT_EQ(GameCallJournal(), "unreg:hit ");
    // Registers again to pair with the unregister in the fixture's destructor.
    oTest.m_pReceiver->GameRegister();
}

TEST(oCSpatiatializedEventReceiverGo, StoresFilterSignalPositionAndRadius)
{
    oSReceiverTest oTest("door");
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(oTest.m_pReceiver, vBytes));
    auto* pRead = NewGameCallObject<oCSpatiatializedEventReceiverGo>();
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, pRead));
    EXPECT_EQ(std::string(pRead->m_sMessageFilter.GetText()), "door");
    EXPECT_EQ(pRead->GetPosition().m_fX, 10.0f);
    EXPECT_EQ(pRead->m_fRadius, 100.0f);
    EXPECT_EQ(pRead->m_oSignal.GetAttachedCalls().GetCount(), 1u);
    oDestroySerializable(pRead);
}

namespace
{
// Records the spheres it is asked to draw.
class oCSphereRecorder : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override {}
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3& a_v3Centre, float a_fRadius, const oCColor& a_cColor) override
    {
        m_vCentres.push_back(a_v3Centre);
        m_vfRadii.push_back(a_fRadius);
        m_vColors.push_back(a_cColor);
    }
    std::vector<oCVec3> m_vCentres;
    std::vector<float> m_vfRadii;
    std::vector<oCColor> m_vColors;
};
} // namespace

TEST(oCSpatiatializedEventReceiverGo, DrawsItsRadiusAsASphereInTheRequestsColour)
{
    oSReceiverTest oTest("");
    // Replaces the fixture's 100, so the drawn radius must come from the field's current value.
    oTest.m_pReceiver->m_fRadius = 2.5f;
    oSDebugDrawContext oOptions;
    oOptions.m_cColor = oCColor(0.0f, 1.0f, 0.0f, 0.5f);
    oCSphereRecorder oDrawer;
    oTest.m_pReceiver->DebugDraw(oDrawer, oOptions);
    // Stops the test here if nothing was drawn, since the checks below index element 0.
    ASSERT_EQ(oDrawer.m_vfRadii.size(), 1u);
    EXPECT_TRUE(oDrawer.m_vCentres[0].Equals(oCVec3(10.0f, 0.0f, 0.0f)));
    EXPECT_EQ(oDrawer.m_vfRadii[0], 2.5f);
    EXPECT_EQ(oDrawer.m_vColors[0], oOptions.m_cColor);
}
