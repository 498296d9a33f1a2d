/*
 * Maps an action, given as a group and an index, to a slot in one flat table, and the slot to its
 * key or pad button. Bound keys live in a table the caller owns: ResetKeyBindings fills it,
 * GetBoundKey and SetBoundKey work on it. These two and the pad and alternative lookups first
 * redirect groups 3 and 4 to the player's actions, while DefaultKey does not. An action outside
 * its group becomes slot ActionCount, one past the last valid slot.
 */
#include "Game/World/oQ1KeyBindings.h"

#include "Platform/Input/oPlatformInput.h"

namespace oQ1KeyBindings
{
namespace
{
constexpr std::uint32_t s_auGroupSizes[GroupCount] = {16, 8, 20, 3, 5, 5, 1, 1, 1, 13, 10};
// Each start is the sum of the sizes before it, such as 16 + 8 + 20 = 44 for group 3. The assert
// checks just the last group (73 + 10 = 83), so a changed size means correcting every later start
// by hand, and the slot numbers in the tables below.
constexpr std::uint32_t s_auGroupStarts[GroupCount] = {0, 16, 24, 44, 47, 52, 57, 58, 59, 60, 73};
static_assert(s_auGroupStarts[GroupCount - 1] + s_auGroupSizes[GroupCount - 1] == ActionCount);

constexpr std::uint32_t MachineGun = 3;
constexpr std::uint32_t Boat = 4;

bool (*s_pfnFrenchQuery)() = nullptr;

struct oSDefault
{
    std::uint32_t m_uSlot;
    std::uint32_t m_uKey;
    std::uint32_t m_uFrenchKey;
};

// Every slot not listed has no key.
constexpr oSDefault s_aDefaultKeys[] = {
    // Player.
    {0, KeyW, KeyZ}, {1, KeyS, KeyS}, {2, KeyA, KeyQ}, {3, KeyD, KeyD}, {4, KeySpace, KeySpace}, {5, KeyE, KeyE},
    {6, KeyR, KeyR}, {7, KeyF, KeyF}, {8, KeyQ, KeyA}, {10, KeyX, KeyX}, {11, KeyTab, KeyTab},
    // Camera.
    {16, KeyUp, KeyUp}, {17, KeyDown, KeyDown}, {18, KeyLeft, KeyLeft}, {19, KeyRight, KeyRight},
    // Interface.
    {24, KeyUp, KeyUp}, {25, KeyDown, KeyDown}, {26, KeyLeft, KeyLeft}, {27, KeyRight, KeyRight},
    {28, KeyReturn, KeyReturn}, {29, KeyEscape, KeyEscape},
    // Machine gun, boat (their own slots, read by nothing).
    {44, KeyA, KeyQ}, {45, KeyRight, KeyRight}, {46, KeyD, KeyD},
    {47, KeyW, KeyZ}, {48, KeyS, KeyS}, {49, KeyA, KeyQ}, {50, KeyD, KeyD}, {51, KeySpace, KeySpace},
    // Message box, cinematic skip, look switch.
    {54, KeyReturn, KeyReturn}, {57, KeySpace, KeySpace}, {59, KeyTab, KeyTab},
    // Navigation.
    {73, KeyUp, KeyUp}, {74, KeyDown, KeyDown}, {75, KeyLeft, KeyLeft}, {76, KeyRight, KeyRight},
    {77, KeyPageDown, KeyPageDown}, {78, KeyPageUp, KeyPageUp}, {79, KeyReturn, KeyReturn},
    {80, KeyEscape, KeyEscape}, {81, KeyDelete, KeyDelete}, {82, KeyEscape, KeyEscape}};

// Directions 0 to 3 are up, down, left and right; the sums rely on the pad codes being consecutive
// in that order.
constexpr std::uint32_t LeftStick(std::uint32_t a_uDirection) { return PadLeftStickUp + a_uDirection; }
constexpr std::uint32_t RightStick(std::uint32_t a_uDirection) { return PadRightStickUp + a_uDirection; }
constexpr std::uint32_t Dpad(std::uint32_t a_uDirection) { return PadDpadUp + a_uDirection; }

struct oSBinding
{
    std::uint32_t m_uSlot;
    // A pad code, except in the alternatives' row for slot 57, which holds a key;
    // AlternativeBinding can therefore return either kind.
    std::uint32_t m_uButton;
};

constexpr oSBinding s_aDefaultPad[] = {
    // Player.
    {0, LeftStick(0)}, {1, LeftStick(1)}, {2, LeftStick(2)}, {3, LeftStick(3)}, {4, PadQuadDown}, {5, PadQuadLeft},
    {6, PadQuadUp}, {7, PadQuadRight}, {8, PadShoulderLeft}, {10, PadShoulderRight}, {11, PadTriggerRight},
    {14, PadBack},
    // Camera.
    {16, RightStick(0)}, {17, RightStick(1)}, {18, RightStick(2)}, {19, RightStick(3)}, {20, PadRightStickThumb},
    {23, PadRightStickThumb},
    // Interface.
    {24, LeftStick(0)}, {25, LeftStick(1)}, {26, LeftStick(2)}, {27, LeftStick(3)}, {28, PadQuadDown},
    {39, PadQuadDown}, {29, PadQuadRight}, {38, PadQuadRight}, {32, PadShoulderLeft}, {33, PadTriggerLeft},
    {34, PadShoulderRight}, {35, PadTriggerRight}, {36, PadQuadUp}, {37, PadQuadLeft}, {40, Dpad(0)},
    {41, Dpad(1)}, {42, Dpad(2)}, {43, Dpad(3)},
    // The machine-gun and boat actions read the player's through the
    // redirection.
    // Message box.
    {52, LeftStick(2)}, {53, LeftStick(3)}, {54, PadQuadDown}, {55, Dpad(2)}, {56, Dpad(3)},
    // Cinematic skip, look switch.
    {57, PadQuadDown}, {59, PadTriggerRight},
    // Navigation.
    {73, LeftStick(0)}, {74, LeftStick(1)}, {75, LeftStick(2)}, {76, LeftStick(3)}, {77, PadShoulderRight},
    {78, PadShoulderLeft}, {79, PadQuadDown}, {80, PadQuadRight}, {81, PadQuadUp}, {82, PadStart}};

constexpr oSBinding s_aAlternatives[] = {{57, KeyReturn},     {73, Dpad(0)}, {74, Dpad(1)},         {75, Dpad(2)},
                                         {76, Dpad(3)},       {77, PadTriggerRight}, {78, PadTriggerLeft}};

template <std::uint32_t N>
std::uint32_t FindIn(const oSBinding (&a_raTable)[N], std::uint32_t a_uSlot)
{
    for (const oSBinding& r : a_raTable)
        if (r.m_uSlot == a_uSlot)
            return r.m_uButton;
    // 0 means no binding, so no row may use it as a code.
    return 0;
}

std::uint32_t RedirectedSlot(std::uint32_t a_uGroup, std::uint32_t a_uIndex)
{
    RedirectAction(a_uGroup, a_uIndex);
    return GetActionSlot(a_uGroup, a_uIndex);
}
} // namespace

std::uint32_t GetGroupSize(std::uint32_t a_uGroup)
{
    return a_uGroup < GroupCount ? s_auGroupSizes[a_uGroup] : 1;
}

std::uint32_t GetActionSlot(std::uint32_t a_uGroup, std::uint32_t a_uIndex)
{
    if (a_uGroup >= GroupCount || a_uIndex >= s_auGroupSizes[a_uGroup])
        return ActionCount;
    return s_auGroupStarts[a_uGroup] + a_uIndex;
}

void RedirectAction(std::uint32_t& a_ruGroup, std::uint32_t& a_ruIndex)
{
    if (a_ruGroup == MachineGun)
    {
        // Machine-gun indices 0, 1 and 2 become player slots 2, 3 and 5.
        constexpr std::uint32_t auPlayer[3] = {2, 3, 5};
        a_ruGroup = 0;
        // An index past the group stays outside the table.
        a_ruIndex = a_ruIndex < 3 ? auPlayer[a_ruIndex] : ActionCount;
    }
    else if (a_ruGroup == Boat)
    {
        a_ruGroup = 0;
        // Boat indices 0 to 4 keep their number as player slots. The limit is the boat's own size,
        // because index 5 would otherwise pass as a valid player action.
        if (a_ruIndex >= s_auGroupSizes[Boat])
            a_ruIndex = ActionCount;
    }
}

std::uint32_t GetBoundKey(const oCTVector<std::uint32_t>& a_rvTable, std::uint32_t a_uGroup, std::uint32_t a_uIndex)
{
    const std::uint32_t uSlot = RedirectedSlot(a_uGroup, a_uIndex);
    // The table's own count is the limit, so a table with too few entries gives NoKey instead of
    // an out-of-range read.
    return uSlot < a_rvTable.Count() ? a_rvTable[uSlot] : NoKey;
}

bool SetBoundKey(oCTVector<std::uint32_t>& a_rvTable, std::uint32_t a_uGroup, std::uint32_t a_uIndex,
                 std::uint32_t a_uKey)
{
    const std::uint32_t uSlot = RedirectedSlot(a_uGroup, a_uIndex);
    if (uSlot >= a_rvTable.Count())
        return false;
    // The write follows the redirection: setting boat index 0 changes the player's slot 0, and
    // slot 47 keeps its value.
    a_rvTable[uSlot] = a_uKey;
    return true;
}

std::uint32_t DefaultKey(std::uint32_t a_uGroup, std::uint32_t a_uIndex)
{
    // Without redirection each slot gets its own default: boat index 0 finds the row of slot 47, W
    // or, on a French layout, Z.
    const std::uint32_t uSlot = GetActionSlot(a_uGroup, a_uIndex);
    for (const oSDefault& r : s_aDefaultKeys)
        if (r.m_uSlot == uSlot)
            return IsFrenchKeyboard() ? r.m_uFrenchKey : r.m_uKey;
    return NoKey;
}

std::uint32_t DefaultPadButton(std::uint32_t a_uGroup, std::uint32_t a_uIndex)
{
    const std::uint32_t uSlot = RedirectedSlot(a_uGroup, a_uIndex);
    return uSlot < ActionCount ? FindIn(s_aDefaultPad, uSlot) : 0;
}

std::uint32_t AlternativeBinding(std::uint32_t a_uGroup, std::uint32_t a_uIndex)
{
    const std::uint32_t uSlot = RedirectedSlot(a_uGroup, a_uIndex);
    return uSlot < ActionCount ? FindIn(s_aAlternatives, uSlot) : 0;
}

bool IsRebindable(std::uint32_t a_uGroup, std::uint32_t a_uIndex)
{
    // Groups 3 and 4 are refused here; their keys change with the player's actions.
    switch (a_uGroup)
    {
    case 0: return a_uIndex <= 8 || a_uIndex == 10;
    case 1: return a_uIndex <= 3;
    case 8: return true;
    default: return false;
    }
}

std::uint32_t BindingTitleIndex(std::uint32_t a_uGroup, std::uint32_t a_uIndex)
{
    // The ranges adjoin: group 0 gives 97 to 107 for indices 0 to 10, group 1 gives 108 to 111 for
    // 0 to 3, and group 8 has 112. Other groups also count from 112, so the result is distinct
    // only for actions IsRebindable accepts.
    return a_uIndex + (a_uGroup == 0 ? 97u : a_uGroup == 1 ? 108u : 112u);
}

void ResetKeyBindings(oCTVector<std::uint32_t>& a_rvTable)
{
    a_rvTable.Clear();
    // Keys are appended, so groups and indices must run upwards for position to equal slot: group
    // 1, index 0 follows 16 entries and lands at 16.
    for (std::uint32_t g = 0; g < GroupCount; ++g)
        for (std::uint32_t i = 0; i < s_auGroupSizes[g]; ++i)
            a_rvTable.Add(DefaultKey(g, i));
}

bool IsFrenchKeyboard()
{
    return s_pfnFrenchQuery ? s_pfnFrenchQuery() : oPlatformIsFrenchKeyboardLayout();
}

void SetFrenchKeyboardQuery(bool (*a_pfnQuery)())
{
    // Null hands the question back to the platform. Keys already in a table do not follow a later
    // change of layout; they need another ResetKeyBindings.
    s_pfnFrenchQuery = a_pfnQuery;
}
} // namespace oQ1KeyBindings
