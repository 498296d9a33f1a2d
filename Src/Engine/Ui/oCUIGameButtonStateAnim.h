#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oMetaEnumGlue.h"

#include <cstdint>

// The five states of a game button by name (the values of
// oCUIGameButton::EState): 0 "Standard", 1 "Hovered", 2 "Pressed",
// 3 "Active", 4 "Disabled".
enum oSUIGameButtonState : std::uint32_t
{
    oEUIGameButtonState_Standard = 0,
    oEUIGameButtonState_Hovered = 1,
    oEUIGameButtonState_Pressed = 2,
    oEUIGameButtonState_Active = 3,
    oEUIGameButtonState_Disabled = 4,
};
// The name of a state; null outside 0 to 4.
const char* oGetUIGameButtonStateName(std::uint32_t a_uState);
// Reflected as "Game Button State": enumerator i has the identifier
// 314725408 + i and the state's name as its name and label.
oMETA_ENUM_DECLARE(oSUIGameButtonState);

// How a game button animates one of its states: the element animation
// played when the state is entered (by name) and, optionally, the state
// picture played as a grid of frames (columns x rows, read row by row) at
// a rate, returning after the last frame to the one after the loop start.
//
// Stored by position: frame animation, columns, rows, loop start frame,
// frames per second, then (from version 1) the animation name.
class oCUIGameButtonStateAnim : public oISerializable
{
    oMETA_CLASS_DECLARE(oCUIGameButtonStateAnim);

public:
    static constexpr std::uint32_t ClassId = 0x0F447CA7;
    static constexpr std::uint32_t Version = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    oCString m_sAnimName;
    bool m_bFrameAnim = false;
    std::uint32_t m_uColumns = 1;
    std::uint32_t m_uRows = 1;
    std::uint32_t m_uLoopStartFrame = 0;
    float m_fFramesPerSecond = 12.0f;
};
