#pragma once

#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

// The keyboard layout of the legacy game's 83 input actions as the player
// configures it, and the three fixed tables the input bridge binds beside
// it: the default keys, the default pad buttons and the alternative
// bindings. Actions are addressed by (group, index) in the bridge's 11
// groups (oCQ1LegacyInputBridge::EGroup); the slot of an action is its index
// plus the sizes of the lower groups. A table entry is a key code of the
// engine's key enumeration (1 to 26 the letters A to Z, 59 to 62 the arrows,
// 94 to 117 pad buttons), 0 for no key.
//
// The machine-gun (3) and boat (4) groups have no keys of their own: every
// lookup or change by (group, index) first redirects them to the player
// group (machine gun 0, 1, 2 to player 2, 3, 5; boat i to player i). Their
// own slots exist and receive defaults but nothing reads them.
namespace oQ1KeyBindings
{
inline constexpr std::uint32_t ActionCount = 83;
inline constexpr std::uint32_t GroupCount = 11;
inline constexpr std::uint32_t NoKey = 0;
// Stored codes above this one are outside the key enumeration.
inline constexpr std::uint32_t LastCode = 263;

// Key codes used by the tables.
inline constexpr std::uint32_t KeyA = 1, KeyD = 4, KeyE = 5, KeyF = 6, KeyQ = 17, KeyR = 18, KeyS = 19, KeyW = 23,
                               KeyX = 24, KeyZ = 26;
inline constexpr std::uint32_t KeyUp = 59, KeyDown = 60, KeyLeft = 61, KeyRight = 62, KeyDelete = 68,
                               KeyPageUp = 69, KeyPageDown = 70, KeyEscape = 73, KeyReturn = 74, KeySpace = 78,
                               KeyTab = 79;
inline constexpr std::uint32_t PadQuadDown = 94, PadQuadRight = 95, PadQuadLeft = 96, PadQuadUp = 97,
                               PadShoulderLeft = 98, PadShoulderRight = 99, PadTriggerLeft = 100,
                               PadTriggerRight = 101, PadBack = 102, PadStart = 103, PadRightStickThumb = 105,
                               PadDpadUp = 106, PadLeftStickUp = 110, PadRightStickUp = 114;

// The size of a group; 1 for groups 6, 7, 8 and for any number outside 0 to
// 10.
std::uint32_t GetGroupSize(std::uint32_t a_uGroup);
// The slot of (group, index) without redirection; ActionCount when the
// index is not one of the group's (or the group is not one of the table's).
std::uint32_t GetActionSlot(std::uint32_t a_uGroup, std::uint32_t a_uIndex);
inline constexpr std::uint32_t GetActionCount() { return ActionCount; }
// The machine-gun and boat redirection, in place; other actions unchanged.
void RedirectAction(std::uint32_t& a_ruGroup, std::uint32_t& a_ruIndex);

// Redirect, then the key in the slot; 0 for an action outside the table or
// a slot the table does not hold.
std::uint32_t GetBoundKey(const oCTVector<std::uint32_t>& a_rvTable, std::uint32_t a_uGroup, std::uint32_t a_uIndex);
// Redirect, then store the key in the slot. False, with nothing changed,
// for an action outside the table or a slot the table does not hold.
bool SetBoundKey(oCTVector<std::uint32_t>& a_rvTable, std::uint32_t a_uGroup, std::uint32_t a_uIndex,
                 std::uint32_t a_uKey);

// The default keyboard key (no redirection); letters follow a French
// keyboard layout when the keyboard is one (asked each time).
std::uint32_t DefaultKey(std::uint32_t a_uGroup, std::uint32_t a_uIndex);
// Redirect, then the default pad button (0 none).
std::uint32_t DefaultPadButton(std::uint32_t a_uGroup, std::uint32_t a_uIndex);
// Redirect, then the alternative binding (0 none).
std::uint32_t AlternativeBinding(std::uint32_t a_uGroup, std::uint32_t a_uIndex);
// The actions the options menu lets the player rebind: player 0 to 8 and
// 10, camera 0 to 3, and the look switch.
bool IsRebindable(std::uint32_t a_uGroup, std::uint32_t a_uIndex);
// The position of the action's title in the menu's sentence list: index +
// 97 (player), + 108 (camera), + 112 (any other group).
std::uint32_t BindingTitleIndex(std::uint32_t a_uGroup, std::uint32_t a_uIndex);
// Empties the table, then appends the 83 defaults in slot order.
void ResetKeyBindings(oCTVector<std::uint32_t>& a_rvTable);

// Whether the keyboard layout is a French one. The platform's answer by
// default; tests replace it (null restores the platform's).
bool IsFrenchKeyboard();
void SetFrenchKeyboardQuery(bool (*a_pfnQuery)());
} // namespace oQ1KeyBindings
