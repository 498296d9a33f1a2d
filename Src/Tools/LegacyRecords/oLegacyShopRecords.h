/*
 * Describes a shop as plain values that a tool can fill in before asking for its bytes. A
 * default-constructed record is complete: references start as oLegacyNoRef and the rest have
 * literal defaults, so a caller sets just what differs. The members stand in the order in which
 * the writer emits them, but the writer names each one, so a new member needs a call there too.
 */
#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// The heroes' shop (2, 172), kind 0: the hook record, then its fields in
// file order. References are words (oLegacyRef, oLegacyNoRef).
struct oSLegacyTorvikShopRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uPartnerNode = oLegacyNoRef;
    std::uint32_t m_uKeeperAnims = oLegacyNoRef;
    std::uint32_t m_uPartnerAnims = oLegacyNoRef;
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::uint32_t m_uItemList = oLegacyNoRef;
    // The length of this and the other arrays is part of the layout: the writer emits every
    // element without a count, so a longer array would push back all later fields.
    std::array<std::uint32_t, 4> m_auPanels = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::uint32_t m_uTopBar = oLegacyNoRef;
    std::uint32_t m_uBottomBar = oLegacyNoRef;
    float m_fBarHeight = 0.2f;
    float m_fBarSlideTime = 0.5f;
    float m_fBarOffset = 0.0f;
    float m_fIconHeight = 2.0f;
    std::array<float, 3> m_afReserved = {};
    float m_fOfferDistance = 3.0f;
    std::int32_t m_iWelcomeSequence = -1;
    std::int32_t m_iGoodbyeSequence = -1;
    std::int32_t m_iMenuIndex = -1;
    std::int32_t m_iOwnedSequence = -1;
    std::array<std::int32_t, 3> m_aiPoorSequences = {-1, -1, -1};
    std::int32_t m_iFullHealthSequence = -1;
    std::int32_t m_iFullHeartsSequence = -1;
    // Unlike the sequences and variables around them, which start at -1, the texts start at 0.
    std::array<std::int32_t, 14> m_aiItemTexts = {};
    std::int32_t m_iPriceVariable = -1;
    std::array<std::int32_t, 3> m_aiAmountVariables = {-1, -1, -1};
    std::array<std::int32_t, 6> m_aiPriceVariables = {-1, -1, -1, -1, -1, -1};
    std::array<std::int32_t, 12> m_aiPrices = {};
    std::array<std::uint8_t, 3> m_auAmounts = {};
    std::uint32_t m_uCamera = oLegacyNoRef;
    std::array<float, 3> m_afDialogueCamera = {};
    std::array<float, 3> m_afOpeningCamera = {};
    float m_fCameraBlend = 0.5f;
    float m_fOpenSoundTime = 0.0f;
    float m_fCloseSoundTime = 0.0f;
    std::uint32_t m_uGround = oLegacyNoRef;
    std::array<float, 3> m_afHeroPoint = {};
    std::array<float, 3> m_afPartnerPoint = {};
    float m_fItemStep = 0.1f;
    float m_fBuyDrop = 0.1f;
    float m_fScrollSpeed = 1.0f;
    float m_fBuySpeed = 1.0f;
};
std::vector<std::uint8_t> oLegacyTorvikShopData(const oSLegacyTorvikShopRecord& a_rShop);
