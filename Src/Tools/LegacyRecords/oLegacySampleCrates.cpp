#include "Tools/LegacyRecords/oLegacySampleCrates.h"

#include "Tools/LegacyRecords/oLegacySampleBonuses.h"

#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyMecaRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

namespace
{
// The reference the next object of a class of the level gets.
std::uint32_t SampleCrateNext(const std::vector<oSLegacyClassRecords>& a_rLevel, std::uint8_t a_uCategory,
                              std::uint16_t a_uClassId, std::uint32_t a_uAfter = 0)
{
    std::uint32_t uCount = 0;
    for (const oSLegacyClassRecords& r : a_rLevel)
        if (r.m_uCategory == a_uCategory && r.m_uClassId == a_uClassId)
            uCount = std::uint32_t(r.m_vObjects.size());
    return oLegacyRef(a_uCategory, a_uClassId, uCount + a_uAfter);
}

// The template word of a crate beacon: crates in bits 0-2, bonuses in 3-5.
constexpr std::uint16_t SampleCrateTemplate(int a_iCrates, int a_iBonuses)
{
    return std::uint16_t(a_iCrates | a_iBonuses << 3);
}

constexpr std::uint32_t SampleCratePieces = 4;

// Three in a row at z = -3: 2, 1 and 0 crates with 1, 1 and 0 bonuses.
std::vector<oSLegacyBeacon> SampleCrateBeacons()
{
    return {{{-20, 0, -30}, SampleCrateTemplate(2, 1)},
            {{0, 0, -30}, SampleCrateTemplate(1, 1)},
            {{20, 0, -30}, SampleCrateTemplate(0, 0)}};
}
} // namespace

oSLegacyBeaconSetRecord oLegacySampleCrateBeacons(std::uint16_t a_uBitOffset)
{
    oSLegacyBeaconSetRecord oSet;
    oSet.m_uCount = oLegacySampleCrateBeaconCount;
    oSet.m_uStateBits = oLegacySampleCrateStateBits;
    oSet.m_uSector = 1;
    oSet.m_uKindSlot = oLegacySampleCrateSlot;
    oSet.m_uBitOffset = a_uBitOffset;
    oSet.m_uOwner = oLegacyRef(6, 5);
    oSet.m_vData = oLegacyBeaconRecords(SampleCrateBeacons());
    return oSet;
}

void oLegacySampleCrateStates(std::vector<std::uint8_t>& a_rBits, std::uint16_t a_uBitOffset)
{
    std::uint32_t uAt = a_uBitOffset;
    for (const oSLegacyBeacon& r : SampleCrateBeacons())
    {
        // Crates in bits 0-2, bonuses in 3-5 of the template and of the
        // state; bit 6 (taken by a stack) clear.
        for (std::uint32_t i = 0; i < oLegacySampleCrateStateBits; ++i, ++uAt)
        {
            if ((uAt >> 3) >= a_rBits.size())
                a_rBits.resize((uAt >> 3) + 1, 0);
            if (i < 6 && (r.m_uParameter >> i) & 1u)
                a_rBits[uAt >> 3] = std::uint8_t(a_rBits[uAt >> 3] | 1u << (uAt & 7));
        }
    }
}

void oLegacyAddSampleCrates(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    const std::uint32_t uMeca = oLegacyRef(4, 11), uCrates = oLegacyRef(4, 60), uCpnt = oLegacyRef(6, 5);
    const std::uint32_t uMecaLife = oLegacyRef(5, 10);
    const std::uint32_t uBundle = SampleCrateNext(a_rLevel, 12, 3);
    const std::uint32_t uFirstStack = SampleCrateNext(a_rLevel, 2, 112);
    const std::uint32_t uFirstLife = SampleCrateNext(a_rLevel, 3, 59);
    const std::uint32_t uFirstNode = SampleCrateNext(a_rLevel, 11, 9);
    const std::uint32_t uFirstGround = SampleCrateNext(a_rLevel, 12, 19);
    const std::uint32_t uFirstPiece = SampleCrateNext(a_rLevel, 11, 14);
    const auto After = [](std::uint32_t a_uFirst, std::uint32_t a_uIndex) { return a_uFirst + (a_uIndex << 17); };

    // The mechanism group and its component holding the crate component as
    // its first (kind 3) crate component.
    oSLegacyMecaGroupRecord oMeca;
    oMeca.m_oGroup.m_uParent = oLegacyRef(4, 1);
    oMeca.m_oGroup.m_uBundle = uBundle;
    oMeca.m_oGroup.m_uFirstChild = uCrates;
    oMeca.m_vCpnts = {oLegacyRef(6, 2), oLegacyNoRef};
    oLegacyAddClassObject(a_rLevel, 4, 11, 1, oLegacyMecaGroupData(oMeca));
    oLegacyAddClassObject(a_rLevel, 5, 10, 1, oLegacyGroupLifeData(oLegacyNoRef, uMeca, 0));
    // The other four crate components (kinds 4, 26, 27 and 28) are there as
    // the component needs them, with no group: the level has none of their
    // beacons.
    oLegacyAddClassObject(a_rLevel, 6, 2, 1,
                          oLegacyMecaCpntTorvikData({uCpnt, After(uCpnt, 1), After(uCpnt, 2), After(uCpnt, 3), After(uCpnt, 4)}));

    // The crate component: crates a unit high, coins for bonus code 0.
    oSLegacyCrateCpntRecord oCpnt;
    oCpnt.m_uCrateGroup = uCrates;
    oCpnt.m_uFreePieces = uFirstPiece;
    oCpnt.m_fLandSpeed = -0.5f;
    oCpnt.m_aiBonusKind = {std::int32_t(oLegacySampleCrateBonusKind), -1, -1, -1};
    oCpnt.m_uFlags = 0x1; // refilled from the templates at a sector's first load
    oLegacyAddClassObject(a_rLevel, 6, 5, 1, oLegacyCrateCpntData(oCpnt));
    for (int i = 1; i < 5; ++i)
        oLegacyAddClassObject(a_rLevel, 6, 5, 1, oLegacyCrateCpntData(oSLegacyCrateCpntRecord{}));

    // The crate group and its stacks, each with a hidden branch, a dynamic
    // ground and a life of no sector.
    oSLegacyGroupRecord oGroup;
    oGroup.m_uParent = uMeca;
    oGroup.m_uBundle = uBundle;
    oGroup.m_uFirstHook = uFirstStack;
    oLegacyAddClassObject(a_rLevel, 4, 60, 1, oLegacyGroupData(oGroup));
    for (std::uint32_t i = 0; i < std::uint32_t(oLegacySampleCrateStacks); ++i)
    {
        const bool bLast = i + 1 == std::uint32_t(oLegacySampleCrateStacks);
        oSLegacyLeafRecord oNode;
        oNode.m_uFlags = 0x2;
        oLegacyAddClassObject(a_rLevel, 11, 9, 2, oLegacyBranchData(oNode, oLegacyNoRef));
        oSLegacyMesh oGround = oLegacyFlatGround(-0.5f, -0.5f, 0.5f, 0.5f, 0.0f);
        oGround.m_uNode = After(uFirstNode, i);
        oLegacyAddClassObject(a_rLevel, 12, 19, 1, oLegacyDynamicGroundData(oGround));
        oSLegacyHookRecord oHook;
        oHook.m_uNextHook = bLast ? oLegacyNoRef : After(uFirstStack, i + 1);
        oHook.m_uLife = After(uFirstLife, i);
        oHook.m_uNode = After(uFirstNode, i);
        oLegacyAddClassObject(a_rLevel, 2, 112, 1, oLegacyCrateData(oHook, After(uFirstGround, i), uCpnt));
        oLegacyAddClassObject(a_rLevel, 3, 59, 1,
                              oLegacyMecaLifeData(After(uFirstStack, i), bLast ? oLegacyNoRef : After(uFirstLife, i + 1),
                                                  254));
    }
    // The free pieces: hidden spheres of half a unit linked by their next
    // leaf.
    for (std::uint32_t i = 0; i < SampleCratePieces; ++i)
    {
        oSLegacyVolumeRecord oPiece;
        oPiece.m_oLeaf.m_uFlags = 0x2;
        oPiece.m_oLeaf.m_uNext = i + 1 < SampleCratePieces ? After(uFirstPiece, i + 1) : oLegacyNoRef;
        oPiece.m_fRadius = 0.5f;
        oLegacyAddClassObject(a_rLevel, 11, 14, 2, oLegacySphereData(oPiece));
    }

    // The crates' coins: a heroes' pool of their own in the bonus group,
    // after the coin pool, over no beacon kind (they only spill from crates,
    // and beaten enemies drop them); taking one gives the small money of
    // their kind.
    const std::uint32_t uCratePool = oLegacyAddSampleBonusPool(a_rLevel, oLegacySampleCrateBonusKind,
                                                               oLegacySampleNoBeaconKind, 0, oLegacySampleCrateBonuses,
                                                               oLegacyRef(6, 22), 63);
    if (std::vector<std::uint8_t>* pCoins = oLegacyClassObject(a_rLevel, 4, 61))
        oLegacySetRecordWord(*pCoins, 0, uCratePool);

    // One bundle runs the group's life and the stacks' lives, first in the
    // life service's list.
    std::vector<std::uint8_t>* pService = oLegacyClassObject(a_rLevel, 1, 1);
    const std::uint32_t uFirst = pService ? oLegacyRecordWord(*pService, 0) : oLegacyNoRef;
    oLegacyAddClassObject(a_rLevel, 12, 3, 1, oLegacyBundleData(uFirst, 100, uMecaLife, uFirstLife, oLegacyNoRef));
    if (pService)
        oLegacySetRecordWord(*pService, 0, uBundle);
    // The game manager's third level group (the default manager's and this
    // game's records, which the bonuses' sample made).
    for (const std::uint16_t uManager : {std::uint16_t(49), std::uint16_t(51)})
        if (std::vector<std::uint8_t>* pManager = oLegacyClassObject(a_rLevel, 12, uManager))
            oLegacySetRecordWord(*pManager, 8, uMeca);
}
