#include "Engine/Input/oSInputAction.h"

#include "Engine/Input/oInputKeys.h"

#include <gtest/gtest.h>

namespace
{
constexpr uint16_t s_uEscape = 1;
constexpr uint16_t s_uReturn = 28;

oSInputModifiers InputActionTestMods(uint8_t a_uBits)
{
    oSInputModifiers oMods;
    oMods.m_uBits = a_uBits;
    return oMods;
}

// A list of its own per test, so no test sees another's actions. Tests
// deactivate their actions before these go out of scope.
class oInputActionListTest : public ::testing::Test
{
protected:
    void DeactivateAll()
    {
        while (m_oList.m_pHead)
            m_oList.Deactivate(*m_oList.m_pHead);
    }
    oSInputActionList m_oList;
};
} // namespace

TEST(oSInputAction, SharesKeyNeedsTheSameCodeAndModifiers)
{
    oSInputAction oCtrlS(31, InputActionTestMods(oSInputModifiers::Ctrl));
    oSInputAction oCtrlShiftS(31, InputActionTestMods(oSInputModifiers::Ctrl | oSInputModifiers::Shift));
    oSInputAction oOtherCtrlS(31, InputActionTestMods(0));
    oOtherCtrlS.SetKey(2, 31, InputActionTestMods(oSInputModifiers::Ctrl));
    oSInputAction oEmpty;
    EXPECT_FALSE(oCtrlS.SharesKey(oCtrlShiftS));
    EXPECT_TRUE(oCtrlS.SharesKey(oOtherCtrlS));
    EXPECT_TRUE(oOtherCtrlS.SharesKey(oCtrlS));
    // Empty slots (code 0) never match each other.
    EXPECT_FALSE(oEmpty.SharesKey(oEmpty));
}

TEST_F(oInputActionListTest, ExclusiveHigherActionMasksTheLowerOneWhicheverComesFirst)
{
    struct oSCase
    {
        bool m_bExclusiveFirst;
    };
    for (const oSCase& rCase : {oSCase{true}, oSCase{false}})
    {
        oSInputAction oGame(s_uEscape, InputActionTestMods(0));
        oGame.m_uPriority = 5;
        oSInputAction oMenu(s_uEscape, InputActionTestMods(0));
        oMenu.m_uPriority = 10;
        oMenu.m_bMasksLower = true;
        oSInputAction& rFirst = rCase.m_bExclusiveFirst ? oMenu : oGame;
        oSInputAction& rSecond = rCase.m_bExclusiveFirst ? oGame : oMenu;
        m_oList.Activate(rFirst);
        m_oList.Activate(rSecond);
        EXPECT_TRUE(oGame.m_bMasked);
        EXPECT_FALSE(oMenu.m_bMasked);
        EXPECT_EQ(m_oList.m_uHighestPriority, 10u);
        m_oList.Deactivate(oMenu);
        EXPECT_FALSE(oGame.m_bMasked);
        EXPECT_EQ(m_oList.m_uHighestPriority, 5u);
        m_oList.Deactivate(oGame);
        EXPECT_EQ(m_oList.m_uHighestPriority, 0u);
        EXPECT_EQ(m_oList.m_uCount, 0u);
    }
}

TEST_F(oInputActionListTest, NonExclusiveOrUnrelatedActionsStayUnmasked)
{
    oSInputAction oLow(s_uEscape, InputActionTestMods(0));
    oLow.m_uPriority = 1;
    oSInputAction oHighShared(s_uEscape, InputActionTestMods(0));
    oHighShared.m_uPriority = 9; // not exclusive
    oSInputAction oHighOther(s_uReturn, InputActionTestMods(0));
    oHighOther.m_uPriority = 9;
    oHighOther.m_bMasksLower = true;
    m_oList.Activate(oLow);
    m_oList.Activate(oHighShared);
    m_oList.Activate(oHighOther);
    EXPECT_FALSE(oLow.m_bMasked);
    EXPECT_EQ(m_oList.m_pHead, &oHighOther);
    EXPECT_EQ(m_oList.m_pTail, &oLow);
    EXPECT_EQ(m_oList.m_uCount, 3u);
    DeactivateAll();
}

TEST_F(oInputActionListTest, ModeMaskAndKeyTableAreSeenAtActivation)
{
    oInputResetKeys();
    m_oList.m_uModeMask = 1;
    oInputSetKeyDown(s_uReturn, true, 0.016f, 1.0f);
    oInputSuppressKey(s_uReturn);
    oInputSetKeyDown(s_uEscape, true, 0.016f, 1.0f);
    oSInputAction oOff(s_uEscape, InputActionTestMods(0));
    oOff.m_uModeMask = 4;
    oSInputAction oBlocked(s_uReturn, InputActionTestMods(0));
    oSInputAction oCtrlEscape(s_uEscape, InputActionTestMods(oSInputModifiers::Ctrl));
    m_oList.Activate(oOff);
    m_oList.Activate(oBlocked);
    m_oList.Activate(oCtrlEscape);
    EXPECT_TRUE(oOff.m_bDisabledByMode);
    EXPECT_FALSE(oOff.m_bBlockedAtActivation);
    // A key already down is held, not a fresh press.
    EXPECT_TRUE(oOff.m_bHeld);
    EXPECT_FALSE(oOff.m_bJustStroke);
    EXPECT_FALSE(oOff.IsPressed()); // disabled by the mode mask
    EXPECT_FALSE(oBlocked.m_bDisabledByMode);
    EXPECT_TRUE(oBlocked.m_bBlockedAtActivation);
    EXPECT_TRUE(oBlocked.m_bConsumed);
    // Ctrl+Escape is not held while Escape alone is down.
    EXPECT_FALSE(oCtrlEscape.m_bHeld);
    DeactivateAll();
    oInputResetKeys();
}

TEST(oSInputAction, DescribeKeysJoinsTheBoundKeysWithTheirModifiers)
{
    struct oSSlot
    {
        uint16_t m_uCode;
        uint8_t m_uModifiers;
    };
    struct oSCase
    {
        oSSlot m_aSlots[3];
        bool m_bAllKeys;
        const char* m_pText;
    };
    const uint8_t uCtrl = oSInputModifiers::Ctrl, uShift = oSInputModifiers::Shift, uAlt = oSInputModifiers::Alt;
    const oSCase aCases[] = {
        {{{19, uCtrl}, {0, 0}, {0, 0}}, false, "Ctrl+S"},
        {{{73, 0}, {0, 0}, {85, uShift | uAlt}}, false, "Escape / Alt+Shift+Mouse left button"}, // empty slots skipped
        {{{76, uCtrl}, {1, 0}, {2, 0}}, true, "Ctrl + A + B"},
        {{{263, 0}, {0, 0}, {0, 0}}, false, ""}, // no key is no binding
        {{{0, 0}, {0, 0}, {0, 0}}, true, ""},
    };
    for (const oSCase& rCase : aCases)
    {
        oSInputAction oAction;
        for (uint32_t i = 0; i < oSInputAction::KeySlotCount; ++i)
            oAction.SetKey(i, rCase.m_aSlots[i].m_uCode, InputActionTestMods(rCase.m_aSlots[i].m_uModifiers));
        oAction.m_bAllKeys = rCase.m_bAllKeys;
        oCString sText("Save (");
        oAction.DescribeKeys(sText);
        EXPECT_EQ(std::string(sText.GetText()), std::string("Save (") + rCase.m_pText);
    }
}
