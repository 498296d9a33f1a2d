#pragma once

#include "Common/Files/oISerializable.h"
#include "Common/Kernel/Text/oCTString.h"

#include <cstdint>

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
