#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// The sample level's travelling merchant (2, 172), added last to
// oBuildLegacySampleGame's level: a keeper leaf and a partner leaf (no
// animations: each keeper animation is over at once), a hidden menu
// "TorvikShop" appended to the menu manager's list, no sequences, the
// mechanism life (no sector) in a bundle of its own at the head of the life
// service's list. The beacon service's kind-16 beacon (sector 0) puts it at
// (oLegacySampleShopX, 0, oLegacySampleShopZ) selling
// oLegacySampleShopItems: a refill (0), an extra heart (3) and a one-time
// item (6) at the prices below. He stands on the heroes' floor (the heroes
// walk nowhere else), 6 m on the +z side of their start; the heart costs
// what the heroes' two coins (oLegacySampleHeroCoinPoints) bring.
inline constexpr std::uint8_t oLegacySampleShopKind = 16;
inline constexpr std::uint8_t oLegacySampleShopSlot = 3;
inline constexpr float oLegacySampleShopX = 19.0f;
inline constexpr float oLegacySampleShopZ = 6.0f;
inline constexpr std::uint16_t oLegacySampleShopItems = (1u << 0) | (1u << 3) | (1u << 6);
inline constexpr std::int32_t oLegacySampleShopPrices[3] = {10, 2, 100};
// The text numbers of the three items' titles (rows of the sample's text
// table); the items the shop does not sell name no text (-1).
inline constexpr std::int32_t oLegacySampleShopItemTexts[3] = {892, 893, 894};
inline constexpr std::uint8_t oLegacySampleShopAmount = 5;
inline constexpr float oLegacySampleShopOfferDistance = 3.0f;
void oLegacyAddSampleShop(std::vector<oSLegacyClassRecords>& a_rLevel);
