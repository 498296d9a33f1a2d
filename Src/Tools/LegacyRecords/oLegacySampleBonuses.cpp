/*
 * Builds the sample level's coin bonuses as class records, and the sector 1 beacon sets for coins
 * and crates. Objects name each other by category, class and index, so an index is often worked
 * out before its object exists. The component comes first, then the group, its life and its pool
 * of coins, and last the bundle and manager words that make the group reachable. The beacon
 * functions share one run of state bits: coins, crates, boars.
 */
#include "Tools/LegacyRecords/oLegacySampleBonuses.h"

#include "Tools/LegacyRecords/oLegacySampleBoars.h"
#include "Tools/LegacyRecords/oLegacySampleCrates.h"

#include "Tools/LegacyRecords/oLegacyBonusRecords.h"
#include "Tools/LegacyRecords/oLegacySampleActionSounds.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyGameManagerRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacyTorvikManagerRecords.h"

#include <array>

oSLegacyBeaconKlusterRecord oLegacySampleSectorOneBeacons()
{
    std::vector<oSLegacyBeacon> vCoins;
    // Positions are whole tenths of a unit: x runs from -35 + 10 * 0 = -35 (-3.5 units) to -35 +
    // 10 * 7 = 35 (3.5 units), and 30 is z = 3.
    for (int i = 0; i < oLegacySampleCoinCount; ++i)
        vCoins.push_back({{std::int16_t(-35 + 10 * i), 0, 30}, 0});
    oSLegacyBeaconSetRecord oSet;
    oSet.m_uCount = std::uint32_t(vCoins.size());
    // Eight coins at 3 bits take 24 bits, so the crates' states start at 3 *
    // oLegacySampleCoinCount = 24. Changing this width means changing that product here and in
    // oLegacySampleSectorOneBoarBits.
    oSet.m_uStateBits = 3;
    oSet.m_uSector = 1;
    oSet.m_uKindSlot = oLegacySampleCoinSlot;
    oSet.m_uOwner = oLegacyRef(4, 61);
    oSet.m_vData = oLegacyBeaconRecords(vCoins);
    // The place in m_vSlots has to agree with the set's m_uKindSlot: the coins stand third, at
    // index 2, as oLegacySampleCoinSlot says, and index 0 stays empty.
    oSLegacyBeaconKlusterRecord oKluster;
    oKluster.m_fRadius = 6.0f;
    // The boars' kluster follows.
    oKluster.m_uNext = oLegacyRef(12, 73, 2);
    // The crate beacons' states follow the coins'.
    oKluster.m_vSlots = {std::nullopt, oLegacySampleCrateBeacons(3 * oLegacySampleCoinCount), oSet};
    return oKluster;
}

std::uint16_t oLegacySampleSectorOneBoarBits()
{
    // The 24 coin bits plus the crates' width times their number give the first bit that the first
    // kluster leaves free.
    return std::uint16_t(3 * oLegacySampleCoinCount + oLegacySampleCrateStateBits * oLegacySampleCrateBeaconCount);
}

std::uint32_t oLegacyAddSampleBonusPool(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uBonusKind,
                                        std::uint8_t a_uBeaconKind, std::uint32_t a_uMaxPlaced, std::uint32_t a_uCoins,
                                        std::uint32_t a_uCpnt, std::uint16_t a_uPoolClass)
{
    const auto Count = [&a_rLevel](std::uint8_t a_uCategory, std::uint16_t a_uClassId) {
        std::uint32_t uCount = 0;
        for (const oSLegacyClassRecords& r : a_rLevel)
            if (r.m_uCategory == a_uCategory && r.m_uClassId == a_uClassId)
                uCount = std::uint32_t(r.m_vObjects.size());
        return uCount;
    };
    // Counted before any coin is added, so this is the index of the pool's first coin. With 4
    // coins already in the level the new ones start at 4, and the pool can name them before they
    // exist.
    const std::uint32_t uFirstCoin = Count(2, 114);
    const std::uint32_t uPool = oLegacyRef(4, a_uPoolClass, Count(4, a_uPoolClass));
    oSLegacyBonusPoolRecord oPool;
    oPool.m_oGroup.m_uParent = oLegacyRef(4, 48);
    oPool.m_oGroup.m_uFirstHook = oLegacyRef(2, 114, uFirstCoin);
    oPool.m_uBonusKind = a_uBonusKind;
    oPool.m_uBeaconKind = a_uBeaconKind;
    oPool.m_uMaxPlaced = a_uMaxPlaced;
    // With no coin in play yet, the free list starts at the same coin as the group's hook list.
    oPool.m_uFree = oPool.m_oGroup.m_uFirstHook;
    oPool.m_uCpnt = a_uCpnt;
    oLegacyAddClassObject(a_rLevel, 4, a_uPoolClass, 1, oLegacyBonusPoolData(oPool));
    for (std::uint32_t i = 0; i < a_uCoins; ++i)
    {
        oSLegacyLeafRecord oLeaf;
        oLeaf.m_uFlags = 0x2; // hidden while free
        const std::uint32_t uLeaf = oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(oLeaf));
        oSLegacyBasicBonusRecord oCoin;
        // The last coin ends the list: four coins from index 0 chain as 0, 1, 2, 3, then
        // oLegacyNoRef. The free list takes the same links.
        oCoin.m_oHook.m_uNextHook = i + 1 < a_uCoins ? oLegacyRef(2, 114, uFirstCoin + i + 1) : oLegacyNoRef;
        oCoin.m_oHook.m_uNode = uLeaf;
        oCoin.m_uNextPooled = oCoin.m_oHook.m_uNextHook;
        oCoin.m_uPool = uPool;
        oCoin.m_uCpnt = a_uCpnt;
        oLegacyAddClassObject(a_rLevel, 2, 114, 1, oLegacyBasicBonusData(oCoin));
    }
    return uPool;
}

void oLegacyAddSampleBonuses(std::vector<oSLegacyClassRecords>& a_rLevel, std::vector<oSLegacyClassRecords>& a_rSector)
{
    constexpr std::uint32_t uCoins = 4;
    // The coin component: picked up within 2 units (squared range 4).
    oSLegacyBonusCpntRecord oCpnt;
    oCpnt.m_fLifetime = 8.0f;
    oCpnt.m_uSounds = oLegacyAddSamplePickupSounds(a_rLevel);
    const std::uint32_t uCpnt = oLegacyAddClassObject(a_rLevel, 6, 22, 1, oLegacyBonusCpntData(oCpnt));
    // The group record names its bundle, which is added further down, so the bundle's index is
    // worked out here. No other bundle may be added in between.
    std::uint32_t uBundles = 0;
    for (const oSLegacyClassRecords& r : a_rLevel)
        if (r.m_uCategory == 12 && r.m_uClassId == 3)
            uBundles = std::uint32_t(r.m_vObjects.size());
    const std::uint32_t uBundle = oLegacyRef(12, 3, uBundles);
    const std::uint32_t uGroup = oLegacyRef(4, 48), uLife = oLegacyRef(5, 19);
    oSLegacyGroupRecord oGroup;
    oGroup.m_uParent = oLegacyRef(4, 1);
    oGroup.m_uBundle = uBundle;
    // This names the first object of class (4, 61), so the pool added below must be the first of
    // its class in the level.
    oGroup.m_uFirstChild = oLegacyRef(4, 61);
    oLegacyAddClassObject(a_rLevel, 4, 48, 1, oLegacyGroupData(oGroup));
    oLegacyAddClassObject(a_rLevel, 5, 19, 1, oLegacyGroupLifeData(oLegacyNoRef, uGroup, 0));
    oLegacyAddSampleBonusPool(a_rLevel, 0, oLegacySampleCoinKind, uCoins, uCoins, uCpnt);
    // The group's life runs in a bundle of its own, first in the life
    // service's list.
    std::vector<std::uint8_t>* pService = oLegacyClassObject(a_rLevel, 1, 1);
    const std::uint32_t uFirst = pService ? oLegacyRecordWord(*pService, 0) : oLegacyNoRef;
    oLegacyAddClassObject(a_rLevel, 12, 3, 1, oLegacyBundleData(uFirst, 100, uLife, oLegacyNoRef, oLegacyNoRef));
    if (pService)
        oLegacySetRecordWord(*pService, 0, uBundle);
    // The game manager's fourth level group, for the default manager (12,
    // 49) and this game's (12, 51), whichever the game file names.
    if (std::vector<std::uint8_t>* pManager = oLegacyClassObject(a_rLevel, 12, 49))
        oLegacySetRecordWord(*pManager, 12, uGroup);
    else
        oLegacyAddClassObject(a_rLevel, 12, 49, 0,
                              oLegacyGameManagerLevelData({oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, uGroup}));
    // Byte 12 is the fourth 32-bit word, the same place as index 3 of m_auGroups in the record
    // made when there is none yet.
    if (std::vector<std::uint8_t>* pManager = oLegacyClassObject(a_rLevel, 12, 51))
        oLegacySetRecordWord(*pManager, 12, uGroup);
    else
    {
        oSLegacyTorvikManagerLevel oManager;
        oManager.m_auGroups[3] = uGroup;
        oLegacyAddClassObject(a_rLevel, 12, 51, 0, oLegacyTorvikManagerLevelData(oManager));
    }
    // Sector 1's beacon klusters, after the level-wide one: the coins' and
    // crates', then the boars', whose state bits follow theirs.
    a_rSector.push_back({12, 73, 3, 2, 1,
                         {oLegacyBeaconKlusterData(oLegacySampleSectorOneBeacons()),
                          oLegacyBeaconKlusterData(oLegacySampleBoarBeacons(oLegacySampleSectorOneBoarBits()))}});
}
