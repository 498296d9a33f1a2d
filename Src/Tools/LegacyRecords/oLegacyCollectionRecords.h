#pragma once

#include "Tools/LegacyRecords/oLegacyInterfaceRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Object data (kind 0) of the front end's collection screens, each after
// the interface base's record: the shop (2, 144), the gallery (2, 187). References are words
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

struct oSLegacyInterfaceGallery
{
    oSLegacyInterfaceBase m_oBase;
    // Confirmation panel, kept A, kept B, picture, price node, picture text,
    // kept C, the three confirmation texts, model node, sound list, the two
    // confirmation parts.
    std::array<std::uint32_t, 14> m_auRefs{oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef,
                                           oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef,
                                           oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::array<std::uint8_t, 44> m_auKeptA{};
    std::array<std::uint8_t, 4> m_auKeptB{};
    std::uint32_t m_uPictureVariable = 0;
    std::array<std::uint8_t, 24> m_auKeptC{};
    std::uint32_t m_uMoneyVariable = 0;
    std::uint32_t m_uPriceVariable = 0;
    std::array<std::uint32_t, 44> m_auPrices{};
    std::array<std::uint8_t, 8> m_auKeptD{};
    std::uint32_t m_uKeptE = 0;
    float m_fModelTurnSpeed = 0.0f;
};
std::vector<std::uint8_t> oLegacyInterfaceGalleryData(const oSLegacyInterfaceGallery& a_rGallery);
