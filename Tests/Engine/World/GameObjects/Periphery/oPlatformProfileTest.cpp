/*
 * Checks how a change of the current platform profile reaches its listeners, how a selector's mask
 * answers for single profiles, and how a dynamic object's working placement relates to its stored
 * one. The profile and the listener list are shared by the whole program, so the listener test
 * restores the starting profile and removes the remaining listeners before its counters go out of
 * scope.
 */
#include "Engine/World/GameObjects/Periphery/oCDynPosRotGo.h"
#include "Engine/World/GameObjects/Periphery/oCPlatformProfileSelector.h"
#include "Engine/World/GameObjects/Periphery/oPlatformProfile.h"

#include <gtest/gtest.h>

#include <vector>

namespace oPlatformProfileTest
{
struct oSCounter
{
    std::vector<int>* m_pvLog = nullptr;
    int m_iId = 0;
    // Listener to take off the list from inside the call; a null function means none.
    oSPlatformProfileListener m_oRemoveOnCall{};
    static void OnChanged(void* a_pObject)
    {
        auto* pSelf = static_cast<oSCounter*>(a_pObject);
        pSelf->m_pvLog->push_back(pSelf->m_iId);
        if (pSelf->m_oRemoveOnCall.m_pfnChanged != nullptr)
            oRemovePlatformProfileListener(pSelf->m_oRemoveOnCall);
    }
    // Each call builds a new value from the same object and function, and such an equal value is
    // enough to remove a listener added earlier.
    oSPlatformProfileListener Listener() { return {this, &OnChanged}; }
};
} // namespace oPlatformProfileTest

using oPlatformProfileTest::oSCounter;

// Per-profile values are read at start-up: the first profile is 1, not 0.
TEST(oPlatformProfile, TheProgramStartsUnderProfileOne)
{
    EXPECT_EQ(oGetCurrentPlatformProfile(), 1u);
}

TEST(oPlatformProfile, ChangesReachEveryListenerEvenWhenOneLeaves)
{
    const std::uint32_t uBefore = oGetCurrentPlatformProfile();
    std::vector<int> vLog;
    oSCounter oA{&vLog, 1}, oB{&vLog, 2}, oC{&vLog, 3};
    oAddPlatformProfileListener(oA.Listener());
    oAddPlatformProfileListener(oB.Listener());
    oAddPlatformProfileListener(oC.Listener());
    // B removes itself and A (both before or at the walk's place).
    oB.m_oRemoveOnCall = oB.Listener();
    // The fourth counter removes A, which the walk has already passed, while B leaves during its
    // own call; neither may make the walk skip C or the fourth.
    oSCounter oRemover{&vLog, 4};
    oRemover.m_oRemoveOnCall = oA.Listener();
    oAddPlatformProfileListener(oRemover.Listener());
    EXPECT_TRUE(oSetCurrentPlatformProfile(uBefore + 1));
    EXPECT_EQ(vLog, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(oGetCurrentPlatformProfile(), uBefore + 1);
    vLog.clear();
    // The same profile again tells nobody; one beyond the limit is refused.
    EXPECT_TRUE(oSetCurrentPlatformProfile(uBefore + 1));
    EXPECT_FALSE(oSetCurrentPlatformProfile(oPLATFORM_PROFILE_LIMIT));
    EXPECT_TRUE(vLog.empty());
    // A is already gone, so the fourth counter must not remove it again on the next change.
    oRemover.m_oRemoveOnCall = {};
    EXPECT_TRUE(oSetCurrentPlatformProfile(uBefore));
    EXPECT_EQ(vLog, (std::vector<int>{3, 4}));
    oRemovePlatformProfileListener(oC.Listener());
    oRemovePlatformProfileListener(oRemover.Listener());
}

TEST(oCPlatformProfileSelector, TheDefaultMaskSelectsTheSixteenProfiles)
{
    oCPlatformProfileSelector oSelector;
    EXPECT_EQ(oSelector.GetMask(), 0xFFFFu);
    for (std::uint32_t u = 0; u < 16; ++u)
        EXPECT_TRUE(oSelector.HasProfile(u));
    EXPECT_FALSE(oSelector.HasProfile(16));
    // 0x0005 has bits 0 and 2 set, so profile 1 is left out; the index reads the same word as 5.
    oSelector.SetMask(0x0005);
    EXPECT_TRUE(oSelector.HasProfile(0));
    EXPECT_FALSE(oSelector.HasProfile(1));
    EXPECT_TRUE(oSelector.HasProfile(2));
    EXPECT_EQ(oSelector.GetIndex(), 5);
}

namespace oPlatformProfileTest
{
class oCMovingGo : public oCDynPosRotGo
{
};
} // namespace oPlatformProfileTest

TEST(oCDynPosRotGo, WorkingPlacementMovesAloneAndResetsToTheStoredOne)
{
    oPlatformProfileTest::oCMovingGo oObject;
    oObject.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(oObject.GetWorldPosition(), oCVec3(1.0f, 2.0f, 3.0f));
    oObject.SetDynamicPosition(oCVec3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(oObject.GetWorldPosition(), oCVec3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(oObject.GetPosition(), oCVec3(1.0f, 2.0f, 3.0f));
    // Copies the stored placement back over the working one, so (5, 0, 0) gives way to (1, 2, 3).
    oObject.ResetDynamic();
    EXPECT_EQ(oObject.GetDynamicPosition(), oCVec3(1.0f, 2.0f, 3.0f));
}
