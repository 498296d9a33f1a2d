#pragma once

#include "Tools/LegacyRecords/oLegacyInterfaceRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Object data (kind 0) of the front end's collection screens, each after
// the interface base's record: the shop (2, 144), the gallery (2, 187), the
// combo screen (2, 129), the outfit screen (2, 141), the chapter select
// (2, 179). References are words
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

struct oSLegacyInterfaceEvolution
{
    oSLegacyInterfaceBase m_oBase;
    // Kept A, kept B, picture, kept C, combo text, title, kept D, kept E.
    std::array<std::uint32_t, 8> m_auRefs{oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef,
                                          oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::array<std::uint8_t, 56> m_auKept{};
};
std::vector<std::uint8_t> oLegacyInterfaceEvolutionData(const oSLegacyInterfaceEvolution& a_rEvolution);

struct oSLegacyInterfaceCloth
{
    oSLegacyInterfaceBase m_oBase;
    // Cloth node, the first hero's four models, the second's four, the two
    // pose sets, kept, owned text, needed text, prompt, turntable.
    std::array<std::uint32_t, 16> m_auRefs{oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef,
                                           oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef,
                                           oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    // Active scale, inactive scale, scale speed, move speed, owned text
    // height, needed text height, turntable height, turn speed, turntable
    // scale.
    std::array<float, 9> m_afValues{1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    // First active, second active, first inactive, second inactive (x, y, z).
    std::array<float, 12> m_afPlaces{};
    std::uint32_t m_uUnlockedColour = 0;
    std::uint32_t m_uLockedColour = 0;
    std::array<std::uint8_t, 32> m_auKept{};
    std::array<std::uint32_t, 4> m_auKeptWords{};
    // The text variables of the laurels needed per chapter; none leaves the
    // record without its extension.
    std::vector<std::uint32_t> m_vNeededVariables;
};
std::vector<std::uint8_t> oLegacyInterfaceClothData(const oSLegacyInterfaceCloth& a_rCloth);

struct oSLegacyInterfaceDemo
{
    oSLegacyInterfaceBase m_oBase;
    std::array<std::uint32_t, 6> m_auChapterButtons{oLegacyNoRef, oLegacyNoRef, oLegacyNoRef,
                                                    oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::uint32_t m_uLegend = oLegacyNoRef;
    std::uint32_t m_uStartA = oLegacyNoRef;
    std::uint32_t m_uStartB = oLegacyNoRef;
    float m_fSlideSpeed = 0.0f;
    float m_fPulseSpeed = 0.0f;
    float m_fSlideDistance = 0.0f;
    std::uint32_t m_uPulseColour = 0;
};
std::vector<std::uint8_t> oLegacyInterfaceDemoData(const oSLegacyInterfaceDemo& a_rDemo);
