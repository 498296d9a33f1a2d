#pragma once

#include "Common/Files/oISerializable.h"

#include <cstdint>

// The screen sizes and edition settings that travel with 2D content (screen
// descriptions, styles): three sizes, a flag and a factor, plus the shown
// state its owner copies in (not stored). Nothing at run time reads them.
class oC2dElementEditionParam : public oISerializable
{
    oMETA_CLASS_DECLARE(oC2dElementEditionParam);

public:
    static constexpr std::uint32_t ClassId = 126037069;
    static constexpr std::uint32_t Version = 3;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Writes the newest form; reads the first size from version 3, the flag
    // from version 1 and the factor from version 2 (older data keeps the
    // defaults).
    bool Serialize(oISerializer& a_rSerializer) override;

    std::uint32_t m_uFirstWidth = 1920;
    std::uint32_t m_uFirstHeight = 1080;
    std::uint32_t m_uSecondWidth = 1920;
    std::uint32_t m_uSecondHeight = 1080;
    std::uint32_t m_uThirdWidth = 1920;
    std::uint32_t m_uThirdHeight = 1080;
    bool m_bFlag = false;
    float m_fFactor = 0.95f;
    bool m_bShown = true;
};

// The program's default instance.
oC2dElementEditionParam& oDefaultElementEditionParam();
