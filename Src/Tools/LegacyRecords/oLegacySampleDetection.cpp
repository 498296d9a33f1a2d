#include "Tools/LegacyRecords/oLegacySampleDetection.h"

#include "Tools/LegacyRecords/oLegacyBeaconRecords.h"
#include "Tools/LegacyRecords/oLegacyDetectionRecords.h"
#include "Tools/LegacyRecords/oLegacySampleBoars.h"
#include "Tools/LegacyRecords/oLegacySampleBonuses.h"
#include "Tools/LegacyRecords/oLegacySampleCheckpoints.h"
#include "Tools/LegacyRecords/oLegacySampleCrates.h"
#include "Tools/LegacyRecords/oLegacySampleShop.h"
#include "Tools/LegacyRecords/oLegacySampleSteles.h"

oSLegacyDetectionRecord oLegacySampleDetectionRecord()
{
    oSLegacyDetectionRecord oDetection;
    oDetection.m_vBoxes = {{{1.5f, 2.0f, 0.45f}, {-1.5f, -1.0f, -0.45f}}};
    oDetection.m_vSpheres = {{{0.0f, 0.0f, -2.0f}, 0.75f}};
    oDetection.m_vGates = {{{0.0f, 0.0f, -1.0f}, 2.0f, 2.0f, 4}};
    oDetection.m_avLists[0] = {{0, 0, 2, oLegacySampleBoxEvent}};
    oDetection.m_avLists[1] = {{0, 0, 2, oLegacySampleSphereEvent}};
    // The gate starts switched off: the box's event switches it on.
    oDetection.m_avLists[2] = {{0, 0, 0, oLegacySampleGateEvent}};
    oDetection.m_vTracked = {oLegacyRef(11, 3)};
    return oDetection;
}

void oLegacyAddSampleDetectionAndBeacons(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    const oSLegacyDetectionRecord oDetection = oLegacySampleDetectionRecord();

    oSLegacyBeaconKlusterRecord oKluster;
    oKluster.m_fRadius = 6.0f;
    oSLegacyBeaconSetRecord oBonuses;
    oBonuses.m_uCount = 2;
    oBonuses.m_uStateBits = 6;
    oBonuses.m_uKindSlot = 0;
    oBonuses.m_uOwner = oLegacyRef(1, 11);
    // Initial states (1, 1) and (2, 2) in the parameter words.
    oBonuses.m_vData = oLegacyBeaconRecords({{{-30, 0, 30}, 0x0009}, {{30, 0, 30}, 0x0012}});
    oSLegacyBeaconSetRecord oCrates = oBonuses;
    oCrates.m_uCount = 1;
    // The crate kind is the crate component's: this beacon holds no crate
    // (template 0), its states follow the bonus beacons'.
    oCrates.m_uStateBits = oLegacySampleCrateStateBits;
    oCrates.m_uKindSlot = oLegacySampleCrateSlot;
    oCrates.m_uBitOffset = 12;
    oCrates.m_uOwner = oLegacyRef(6, 5);
    oCrates.m_vData = oLegacyBeaconRecords({{{0, 0, -40}, 0}});
    // The shop's beacon: where the merchant stands and what he sells.
    oSLegacyBeaconSetRecord oShop;
    oShop.m_uCount = 1;
    oShop.m_uKindSlot = oLegacySampleShopSlot;
    oShop.m_uOwner = oLegacyRef(1, 11);
    oShop.m_vData = oLegacyBeaconRecords({{{std::int16_t(oLegacySampleShopX * 10.0f), 0, std::int16_t(oLegacySampleShopZ * 10.0f)},
                                           oLegacySampleShopItems}});
    oKluster.m_vSlots = {oBonuses, oCrates, std::nullopt, oShop};
    // The checkpoint's stone, zone and restart beacons follow.
    for (const oSLegacyBeaconSetRecord& rSet : oLegacySampleCheckpointBeacons())
        oKluster.m_vSlots.push_back(rSet);
    // Then the heroes' coins and the challenge tokens, whose state bits
    // follow the crate beacon's.
    constexpr std::uint16_t uSteleBits = 12 + oLegacySampleCrateStateBits;
    for (const oSLegacyBeaconSetRecord& rSet : oLegacySampleSteleBeacons(uSteleBits))
        oKluster.m_vSlots.push_back(rSet);

    oSLegacyBeaconServiceRecord oBeacons;
    oBeacons.m_uMinimumCycle = 4;
    oBeacons.m_vKinds = {{0, 26, 1, oLegacyRef(1, 11)},
                         {oLegacySampleCrateSlot, oLegacySampleCrateKind, 1, oLegacyRef(6, 5)},
                         {oLegacySampleCoinSlot, oLegacySampleCoinKind, 1, oLegacyRef(4, 61)},
                         {oLegacySampleShopSlot, oLegacySampleShopKind, 0, oLegacyRef(1, 11)}};
    for (const oSLegacyBeaconKind& rKind : oLegacySampleCheckpointKinds())
        oBeacons.m_vKinds.push_back(rKind);
    for (const oSLegacyBeaconKind& rKind : oLegacySampleSteleKinds())
        oBeacons.m_vKinds.push_back(rKind);
    oBeacons.m_vKinds.push_back(oLegacySampleBoarBeaconKind());
    oBeacons.m_vSectors.resize(2);
    oLegacyBeaconSizeSector(oBeacons.m_vSectors[0], {oKluster});
    oBeacons.m_vSectors[0].m_uBitCount = uSteleBits + oLegacySampleSteleBeaconBits;
    oBeacons.m_vSectors[0].m_vKlusters = {oLegacyRef(12, 73)};
    // Sector 1's klusters (its sector file's) hold the coin and crate
    // beacons, then the boars'; the boars' state bits follow the crates'.
    const std::uint16_t uBoarBits = oLegacySampleSectorOneBoarBits();
    oLegacyBeaconSizeSector(oBeacons.m_vSectors[1],
                            {oLegacySampleSectorOneBeacons(), oLegacySampleBoarBeacons(uBoarBits)});
    oBeacons.m_vSectors[1].m_uBitCount = uBoarBits + oLegacySampleBoarStateBits * oLegacySampleBoarBeaconCount;
    oBeacons.m_vSectors[1].m_vKlusters = {oLegacyRef(12, 73, 1), oLegacyRef(12, 73, 2)};
    // The crates' first counts in the live state bits, after the coins'.
    oLegacySampleCrateStates(oBeacons.m_vSectors[1].m_vBits, 3 * oLegacySampleCoinCount);

    a_rLevel.push_back({1, 7, 0, 0, 0, {oLegacyDetectionServiceData(oDetection)}});
    a_rLevel.push_back({1, 11, 0, 0, 0, {oLegacyBeaconServiceData(oBeacons)}});
    // Room for sector 1's two klusters after the level-wide one.
    a_rLevel.push_back({12, 73, 3, 2, 0, {oLegacyBeaconKlusterData(oKluster)}});
}
