/*
 * Checks the key table, which holds one key code per action slot, and then the input bridge that
 * turns such a table into actions. An action is named by a group and an index, which resolve to
 * one flat slot; the tests go in by either route and compare the two. The defaults depend on a
 * process-wide keyboard query, so a test that fills a table first installs its layout with a
 * scoped object, which takes the query out again at the end.
 */
#include "Game/World/oQ1KeyBindings.h"

#include "Game/World/oCQ1LegacyInputBridge.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// Kept at file scope because the query is handed over as a plain function pointer, which can carry
// no state of its own.
bool s_bFrenchKeyboard = false;
bool TestKeyboardIsFrench()
{
    return s_bFrenchKeyboard;
}

// The keyboard layout the defaults see, for one test.
class oCTestKeyboard
{
public:
    explicit oCTestKeyboard(bool a_bFrench)
    {
        s_bFrenchKeyboard = a_bFrench;
        oQ1KeyBindings::SetFrenchKeyboardQuery(&TestKeyboardIsFrench);
    }
    // Taking the query out keeps the chosen layout from reaching tests that run later in the same
    // process.
    ~oCTestKeyboard() { oQ1KeyBindings::SetFrenchKeyboardQuery(nullptr); }
};
} // namespace

using namespace oQ1KeyBindings;

TEST(oQ1KeyBindings, ANewTableHoldsTheDefaultsOfTheKeyboardLayout)
{
    struct oSCase
    {
        std::uint32_t m_uSlot;
        std::uint32_t m_uEnglish;
        std::uint32_t m_uFrench;
    };
    // Slots 44 and 47 repeat the layout swap of slots 2 and 0. They hold defaults of their own,
    // although GetBoundKey for group 3, index 0 reads slot 2 and not 44.
    const oSCase aCases[] = {
        {0, KeyW, KeyZ},        {1, KeyS, KeyS},          {2, KeyA, KeyQ},        {8, KeyQ, KeyA},
        {9, NoKey, NoKey},      {11, KeyTab, KeyTab},     {16, KeyUp, KeyUp},     {19, KeyRight, KeyRight},
        {18, KeyLeft, KeyLeft}, {29, KeyEscape, KeyEscape}, {44, KeyA, KeyQ},     {47, KeyW, KeyZ},
        {54, KeyReturn, KeyReturn}, {57, KeySpace, KeySpace}, {58, NoKey, NoKey}, {59, KeyTab, KeyTab},
        {77, KeyPageDown, KeyPageDown}, {81, KeyDelete, KeyDelete}, {82, KeyEscape, KeyEscape},
    };
    for (bool bFrench : {false, true})
    {
        oCTestKeyboard oKeyboard(bFrench);
        oCTVector<std::uint32_t> vTable;
        // A leftover entry shows that the reset replaces the content: if it appended, the count
        // would be ActionCount + 1 and slot 0 would still hold 99.
        vTable.Add(99);
        ResetKeyBindings(vTable);
        ASSERT_EQ(vTable.Count(), ActionCount);
        for (const oSCase& rCase : aCases)
            EXPECT_EQ(vTable[rCase.m_uSlot], bFrench ? rCase.m_uFrench : rCase.m_uEnglish)
                << "slot " << rCase.m_uSlot << (bFrench ? " French" : " English");
        // The cheats have no keys.
        for (std::uint32_t uSlot = 60; uSlot < 73; ++uSlot)
            EXPECT_EQ(vTable[uSlot], NoKey) << uSlot;
    }
}

TEST(oQ1KeyBindings, SlotsFollowTheGroupSizesAndActionsOutsideTheTableAnswerNothing)
{
    // A start is the sum of the sizes before it: group 0 has 16 actions, so group 1 starts at 16,
    // and its 8 actions put group 2 at 24.
    const std::uint32_t auStarts[GroupCount] = {0, 16, 24, 44, 47, 52, 57, 58, 59, 60, 73};
    std::uint32_t uSum = 0;
    for (std::uint32_t g = 0; g < GroupCount; ++g)
    {
        EXPECT_EQ(GetActionSlot(g, 0), auStarts[g]) << g;
        // The first index past a group answers ActionCount, one past the last slot, which serves
        // as the value for no slot.
        EXPECT_EQ(GetActionSlot(g, GetGroupSize(g)), ActionCount) << g;
        uSum += GetGroupSize(g);
    }
    EXPECT_EQ(uSum, GetActionCount());
    // An unknown group still has size 1, so a size above zero does not show that the group exists.
    EXPECT_EQ(GetGroupSize(11), 1u);
    EXPECT_EQ(GetGroupSize(0xFFFFFFFFu), 1u);

    oCTestKeyboard oKeyboard(false);
    oCTVector<std::uint32_t> vTable;
    ResetKeyBindings(vTable);
    const oCTVector<std::uint32_t> vBefore = vTable;
    struct oSOutside
    {
        std::uint32_t m_uGroup;
        std::uint32_t m_uIndex;
    };
    // By plain addition, group 0 index 16 and group 3 index 3 would land on slots 16 and 47, the
    // first slots of the next groups, so an index has to be checked against its own group. The
    // pair of largest values covers a sum that wraps round.
    for (const oSOutside& r : {oSOutside{11, 0}, oSOutside{0, 16}, oSOutside{3, 3}, oSOutside{4, 5},
                               oSOutside{0xFFFFFFFFu, 0xFFFFFFFFu}, oSOutside{10, 10}})
    {
        EXPECT_EQ(GetBoundKey(vTable, r.m_uGroup, r.m_uIndex), NoKey) << r.m_uGroup << "," << r.m_uIndex;
        EXPECT_FALSE(SetBoundKey(vTable, r.m_uGroup, r.m_uIndex, KeyX)) << r.m_uGroup << "," << r.m_uIndex;
        EXPECT_EQ(DefaultPadButton(r.m_uGroup, r.m_uIndex), 0u);
        EXPECT_EQ(AlternativeBinding(r.m_uGroup, r.m_uIndex), 0u);
    }
    for (std::uint32_t u = 0; u < ActionCount; ++u)
        EXPECT_EQ(vTable[u], vBefore[u]) << u;
    // A table of another length answers only the slots it holds.
    oCTVector<std::uint32_t> vShort;
    vShort.Add(KeyX);
    // The one-entry table has slot 0, but neither slot 1 nor slot 16 (group 1, index 0): the
    // table's length is a limit besides the group sizes.
    EXPECT_EQ(GetBoundKey(vShort, 0, 0), KeyX);
    EXPECT_EQ(GetBoundKey(vShort, 0, 1), NoKey);
    EXPECT_FALSE(SetBoundKey(vShort, 1, 0, KeyX));
}

TEST(oQ1KeyBindings, MachineGunAndBoatActionsUseThePlayerKeys)
{
    oCTestKeyboard oKeyboard(false);
    oCTVector<std::uint32_t> vTable;
    ResetKeyBindings(vTable);
    EXPECT_EQ(GetBoundKey(vTable, 3, 0), vTable[2]);
    EXPECT_EQ(GetBoundKey(vTable, 3, 1), vTable[3]);
    EXPECT_EQ(GetBoundKey(vTable, 3, 2), vTable[5]);
    // Group 4, index 4 is slot 47 + 4 = 51, yet the write goes to slot 4, so rebinding the boat's
    // jump rebinds the player's.
    ASSERT_TRUE(SetBoundKey(vTable, 4, 4, KeyX));
    EXPECT_EQ(vTable[4], KeyX);
    EXPECT_EQ(vTable[51], KeySpace) << "the boat's own slot is untouched";
    // The pad defaults follow the player's too.
    EXPECT_EQ(DefaultPadButton(3, 2), PadQuadLeft);
    EXPECT_EQ(DefaultPadButton(4, 4), PadQuadDown);
}

TEST(oQ1KeyBindings, PadDefaultsAlternativesAndRebindingRules)
{
    struct oSCase
    {
        std::uint32_t m_uGroup;
        std::uint32_t m_uIndex;
        std::uint32_t m_uPad;
        std::uint32_t m_uAlternative;
        bool m_bRebindable;
        std::uint32_t m_uTitle;
    };
    // A title is a base plus the index: 97 for group 0, 108 for group 1 and 112 for the other
    // groups listed, so group 2, index 15 gives 127. Titles repeat across groups and cannot
    // identify an action.
    const oSCase aCases[] = {
        {0, 0, PadLeftStickUp, 0, true, 97},          {0, 9, 0, 0, false, 106},
        {0, 10, PadShoulderRight, 0, true, 107},      {0, 14, PadBack, 0, false, 111},
        {1, 3, PadRightStickUp + 3, 0, true, 111},    {1, 4, PadRightStickThumb, 0, false, 112},
        {1, 7, PadRightStickThumb, 0, false, 115},    {2, 15, PadQuadDown, 0, false, 127},
        {2, 19, PadDpadUp + 3, 0, false, 131},        {5, 4, PadDpadUp + 3, 0, false, 116},
        {6, 0, PadQuadDown, KeyReturn, false, 112},   {7, 0, 0, 0, false, 112},
        {8, 0, PadTriggerRight, 0, true, 112},        {10, 0, PadLeftStickUp, PadDpadUp, false, 112},
        {10, 4, PadShoulderRight, PadTriggerRight, false, 116}, {10, 5, PadShoulderLeft, PadTriggerLeft, false, 117},
        {10, 9, PadStart, 0, false, 121},
    };
    for (const oSCase& r : aCases)
    {
        EXPECT_EQ(DefaultPadButton(r.m_uGroup, r.m_uIndex), r.m_uPad) << r.m_uGroup << "," << r.m_uIndex;
        EXPECT_EQ(AlternativeBinding(r.m_uGroup, r.m_uIndex), r.m_uAlternative) << r.m_uGroup << "," << r.m_uIndex;
        EXPECT_EQ(IsRebindable(r.m_uGroup, r.m_uIndex), r.m_bRebindable) << r.m_uGroup << "," << r.m_uIndex;
        EXPECT_EQ(BindingTitleIndex(r.m_uGroup, r.m_uIndex), r.m_uTitle) << r.m_uGroup << "," << r.m_uIndex;
    }
}

TEST(oCQ1LegacyInputBridge, TheKeyTableGivesEachActionItsKeyPadButtonAndAlternative)
{
    oCTestKeyboard oKeyboard(false);
    oCQ1LegacyInputBridge oBridge;
    oBridge.RebuildActions();
    const oSInputAction* pJump = oBridge.GetAction(oCQ1LegacyInputBridge::Player, 4);
    ASSERT_NE(pJump, nullptr);
    // Position 1 of an action holds the key, position 0 the pad button and position 2 the
    // alternative.
    EXPECT_EQ(pJump->GetKeyCode(1), KeySpace);
    EXPECT_EQ(pJump->GetKeyCode(0), PadQuadDown);
    const oSInputAction* pUp = oBridge.GetAction(oCQ1LegacyInputBridge::Navigation, 0);
    EXPECT_EQ(pUp->GetKeyCode(2), PadDpadUp);

    oCTVector<std::uint32_t> vKeys;
    ResetKeyBindings(vKeys);
    vKeys[4] = KeyX;
    // Codes past the key enumeration bind nothing.
    vKeys[59] = 5000;
    ASSERT_TRUE(oBridge.SetKeyTable(vKeys));
    // pJump was fetched before the table changed and shows the new key, so SetKeyTable has to
    // update the actions in place and leave their addresses valid.
    EXPECT_EQ(pJump->GetKeyCode(1), KeyX);
    EXPECT_FALSE(oBridge.GetAction(oCQ1LegacyInputBridge::LookSwitch, 0)->HasKey(1));
    // The boat's jump reads the player's.
    EXPECT_EQ(oBridge.GetAction(oCQ1LegacyInputBridge::Boat, 4)->GetKeyCode(1), KeyX);
    // A table of another length is refused and changes nothing.
    oCTVector<std::uint32_t> vShort;
    vShort.Add(KeyA);
    EXPECT_FALSE(oBridge.SetKeyTable(vShort));
    EXPECT_EQ(oBridge.GetTableKey(4), KeyX);
}
