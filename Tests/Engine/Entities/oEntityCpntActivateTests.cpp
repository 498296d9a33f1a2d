#include "Engine/Entities/oCEntity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A component that counts its activations and deactivations.
class oCTestEntityCpnt : public oIEntityCpnt
{
public:
    oCTestEntityCpnt() : oIEntityCpnt(nullptr) {}
    int m_iActivations = 0;
    int m_iDeactivations = 0;

protected:
    void _OnActivate() override { ++m_iActivations; }
    void _OnDeactivate() override { ++m_iDeactivations; }
};
} // namespace

TEST(oEntityCpntActivateTest, ARequestActivatesNowOrAfterTheWaitingDeactivation)
{
    oCEntity oEntity;
    oCTestEntityCpnt oCpnt;
    // Without an entity, and for none, nothing happens.
    oRequestEntityCpntActivate(nullptr);
    oRequestEntityCpntActivate(&oCpnt);
    EXPECT_FALSE(oCpnt.IsActive());
    oCpnt.ResolveLinks(&oEntity);
    oRequestEntityCpntActivate(&oCpnt);
    EXPECT_TRUE(oCpnt.IsActive());
    EXPECT_EQ(1, oCpnt.m_iActivations);
    // A request while the deactivation waits: off at the update, then on.
    oCpnt.RequestDeactivate();
    EXPECT_TRUE(oCpnt.IsDeactivating());
    oRequestEntityCpntActivate(&oCpnt);
    EXPECT_TRUE(oCpnt.IsActive());
    EXPECT_EQ(1, oCpnt.m_iActivations);
    oEntity.Update();
    EXPECT_FALSE(oCpnt.IsDeactivating());
    EXPECT_TRUE(oCpnt.IsActive());
    EXPECT_EQ(1, oCpnt.m_iDeactivations);
    EXPECT_EQ(2, oCpnt.m_iActivations);
    // Without a request the deactivation sticks.
    oCpnt.RequestDeactivate();
    oEntity.Update();
    EXPECT_FALSE(oCpnt.IsActive());
    // While the entity is being destroyed requests are ignored.
    oEntity.BeginDestroy();
    oRequestEntityCpntActivate(&oCpnt);
    EXPECT_FALSE(oCpnt.IsActive());
    EXPECT_EQ(2, oCpnt.m_iActivations);
}

TEST(oEntityCpntActivateTest, SwitchingOffDeactivatesOrCountsAPendingRequestUpToTheLimit)
{
    struct SCase
    {
        const char* m_pWhat;
        bool m_bActive, m_bDeactivating;
        int m_iLimit, m_iPendingBefore;
        bool m_bActiveAfter;
        int m_iPendingAfter;
    };
    const SCase aCases[] = {
        {"active", true, false, 1, 0, false, 0},
        {"active, deactivating", true, true, 1, 0, true, 1},
        {"active, deactivating, past the limit", true, true, 1, 1, true, 2},
        {"inactive below the limit", false, false, 2, 1, false, 2},
        {"inactive at the limit", false, false, 2, 2, false, 2},
        {"inactive, no limit", false, false, 0, 0, false, 0},
    };
    for (const SCase& c : aCases)
    {
        oCEntity oEntity;
        oCTestEntityCpnt oCpnt;
        oCpnt.ResolveLinks(&oEntity);
        oCpnt.SetPendingLimit(std::uint8_t(c.m_iLimit));
        if (c.m_bActive)
            oCpnt.Activate();
        if (c.m_bDeactivating)
            oCpnt.RequestDeactivate();
        // The requests counted before (with the limit out of the way).
        oCpnt.SetPendingLimit(0xFF);
        for (int i = 0; i < c.m_iPendingBefore; ++i)
            oCpnt.SwitchOff();
        ASSERT_EQ(c.m_iPendingBefore, oCpnt.GetPendingCount()) << c.m_pWhat;
        oCpnt.SetPendingLimit(std::uint8_t(c.m_iLimit));
        oCpnt.SwitchOff();
        EXPECT_EQ(c.m_bActiveAfter, oCpnt.IsActive()) << c.m_pWhat;
        EXPECT_EQ(c.m_iPendingAfter, oCpnt.GetPendingCount()) << c.m_pWhat;
        oCpnt.UnresolveLinks();
    }
}
