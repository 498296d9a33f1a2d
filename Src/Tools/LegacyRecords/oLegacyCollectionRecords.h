#pragma once

#include "Tools/LegacyRecords/oLegacyInterfaceRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Object data (kind 0) of the front end's collection screens, each after
// the interface base's record: the shop (2, 144). References are words
// (oLegacyRef, oLegacyNoRef).

struct oSLegacyInterfaceShop
{
    oSLegacyInterfaceBase m_oBase;
    std::uint32_t m_uKeptA = oLegacyNoRef;
    std::uint32_t m_uItemPictures = oLegacyNoRef;
    std::array<std::uint32_t, 9> m_auItemButtons{oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef,
                                                 oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::uint32_t m_uItemTextA = oLegacyNoRef;
    std::uint32_t m_uItemTextB = oLegacyNoRef;
    std::uint32_t m_uOwnedMark = oLegacyNoRef;
    std::uint32_t m_uKeptB = oLegacyNoRef;
    std::array<std::uint32_t, 18> m_auKept{};
    std::array<std::uint32_t, 9> m_auPrices{};
    std::uint32_t m_uPriceVariable = 0xFFFFFFFFu;
    // Owned picture, other picture, owned selected, other selected.
    std::array<std::uint32_t, 4> m_auColours{};
};
std::vector<std::uint8_t> oLegacyInterfaceShopData(const oSLegacyInterfaceShop& a_rShop);
