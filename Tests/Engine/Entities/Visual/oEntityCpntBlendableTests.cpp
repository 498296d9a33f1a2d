/*
 * Drives a small tree of blend nodes, a root with one child in use and one not, through blend-in,
 * two frames and blend-out. The root hands each call down to its children, and each node keeps the
 * frame deltas it received, so the lists show which frames reached which node.
 */
#include "Engine/Animation/oIAnimNode.h"
#include "Engine/Entities/Visual/oIEntityCpntBlendable.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A blend node over two children: it passes the calls on to the children
// in use, as the animation-node kinds do.
class oCTestBlendable : public oIEntityCpntBlendable
{
public:
    oIAnimNode* GetAnimNode() override { return nullptr; }
    void BlendIn() override
    {
        // The base call is what turns IsEnabled true for this node; without it a parent would pass
        // no frame to it.
        oIEntityCpntBlendable::BlendIn();
        for (oCTestBlendable* p : m_vpChildren)
            if (p->m_bInUse)
                p->BlendIn();
    }
    void BlendOut() override
    {
        oIEntityCpntBlendable::BlendOut();
        // Asks IsEnabled rather than m_bInUse, so a child that was already blended out on its own
        // does not get a second BlendOut.
        for (oCTestBlendable* p : m_vpChildren)
            if (p->IsEnabled())
                p->BlendOut();
    }
    void OnAnimUpdated(const oSTime& a_rTime) override
    {
        m_vfTimes.push_back(a_rTime.m_fDelta);
        for (oCTestBlendable* p : m_vpChildren)
            if (p->IsEnabled())
                p->OnAnimUpdated(a_rTime);
    }
    std::vector<oCTestBlendable*> m_vpChildren;
    std::vector<float> m_vfTimes;
    bool m_bInUse = true;
};
} // namespace

TEST(oIEntityCpntBlendable, NotEnabledUntilBlendedInAndTheFrameReachesOnlyChildrenInUse)
{
    oCTestBlendable oRoot, oUsed, oUnused;
    oUnused.m_bInUse = false;
    oRoot.m_vpChildren = {&oUsed, &oUnused};
    EXPECT_FALSE(oRoot.IsEnabled());
    EXPECT_FALSE(oUsed.IsEnabled());
    oRoot.BlendIn();
    EXPECT_TRUE(oRoot.IsEnabled());
    EXPECT_TRUE(oUsed.IsEnabled());
    EXPECT_FALSE(oUnused.IsEnabled());
    oRoot.OnAnimUpdated(oSTime{0.5f, 0.5f});
    EXPECT_EQ(oUsed.m_vfTimes, std::vector<float>{0.5f});
    EXPECT_TRUE(oUnused.m_vfTimes.empty());
    // With the child blended out directly, the 0.25 s frame still reaches the root, whose list
    // grows to 2, while the child's list stays at 1.
    oUsed.BlendOut();
    oRoot.OnAnimUpdated(oSTime{0.25f, 0.75f});
    EXPECT_EQ(oRoot.m_vfTimes.size(), 2u);
    EXPECT_EQ(oUsed.m_vfTimes.size(), 1u);
    oRoot.BlendOut();
    EXPECT_FALSE(oRoot.IsEnabled());
    // The interface's own frame hook does nothing.
    oIEntityCpntBlendable& rBase = oUnused;
    rBase.oIEntityCpntBlendable::OnAnimUpdated(oSTime{1.0f, 1.0f});
    EXPECT_TRUE(oUnused.m_vfTimes.empty());
}
