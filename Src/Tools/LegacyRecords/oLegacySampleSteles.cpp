/*
 * Builds the records of the heroes' coins, the challenge tokens and the two steles. The beacon
 * sets and kinds are returned for the caller to place, while the pools, steles, lives and bundle
 * go straight into the level's class list. Steles and lives name each other, so their references
 * are worked out before the objects exist, and the order of adding must match them.
 */
#include "Tools/LegacyRecords/oLegacySampleSteles.h"

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyHeroRecords.h"
#include "Tools/LegacyRecords/oLegacyMecaRecords.h"
#include "Tools/LegacyRecords/oLegacySampleBonuses.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

namespace
{
// The bonus group's first-child word and a group's next-group word.
constexpr std::size_t SteleGroupFirstChild = 20;
constexpr std::size_t SteleGroupNext = 0;
constexpr std::uint8_t SteleNoSector = 254;

// Coordinates are stored as 16-bit tenths of a unit: 25.5 becomes 255 and -4 becomes -40. Finer
// decimals are cut off, and values beyond about 3276 do not fit.
oSLegacyBeaconSetRecord SteleBeaconSet(std::uint8_t a_uSlot, std::uint16_t a_uFirstBit,
                                       const std::array<std::array<float, 3>, 2>& a_rPoints)
{
    std::vector<oSLegacyBeacon> vBeacons;
    for (const std::array<float, 3>& r : a_rPoints)
        vBeacons.push_back({{std::int16_t(r[0] * 10.0f), std::int16_t(r[1] * 10.0f), std::int16_t(r[2] * 10.0f)}, 0});
    oSLegacyBeaconSetRecord oSet;
    oSet.m_uCount = std::uint32_t(vBeacons.size());
    oSet.m_uStateBits = oLegacySampleHeroBeaconStateBits;
    oSet.m_uKindSlot = a_uSlot;
    oSet.m_uBitOffset = a_uFirstBit;
    oSet.m_uOwner = oLegacyRef(1, 11);
    oSet.m_vData = oLegacyBeaconRecords(vBeacons);
    return oSet;
}

// A stele's leaf: the last child of the level-wide sector's root (the
// stele tells the leader's reach by its world position).
std::uint32_t SteleLeaf(std::vector<oSLegacyClassRecords>& a_rLevel, const std::array<float, 3>& a_rAt)
{
    constexpr std::uint32_t uRoot = oLegacyRef(11, 2);
    constexpr std::size_t RootFirstChild = 75, LeafNext = 71;
    const std::uint32_t uLeaf =
        oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(oLegacyLeafAt(a_rAt[0], a_rAt[1], a_rAt[2], uRoot)));
    // Without a root the leaf is still added and names it as parent, but it joins no child list.
    if (std::vector<std::uint8_t>* pRoot = oLegacyRefObject(a_rLevel, uRoot))
        oLegacyAppendToList(a_rLevel, *pRoot, RootFirstChild, LeafNext, uLeaf);
    return uLeaf;
}
} // namespace

std::vector<oSLegacyBeaconSetRecord> oLegacySampleSteleBeacons(std::uint16_t a_uFirstBit)
{
    // The tokens' bits start right after the coins' (2 beacons of 3 bits): from a first bit of 10,
    // the coins take 10 to 15 and the tokens 16 to 21.
    const std::uint16_t uTokens =
        std::uint16_t(a_uFirstBit + oLegacySampleHeroBeaconStateBits * oLegacySampleHeroCoinPoints.size());
    return {SteleBeaconSet(oLegacySampleHeroCoinSlot, a_uFirstBit, oLegacySampleHeroCoinPoints),
            SteleBeaconSet(oLegacySampleTokenSlot, uTokens, oLegacySampleTokenPoints)};
}

std::vector<oSLegacyBeaconKind> oLegacySampleSteleKinds()
{
    // Ties the slot a set is stored under to the kind its pool asks for: 7 to 19 and 8 to 17.
    return {{oLegacySampleHeroCoinSlot, oLegacySampleHeroCoinKind, 1, oLegacyRef(1, 11)},
            {oLegacySampleTokenSlot, oLegacySampleTokenKind, 1, oLegacyRef(1, 11)}};
}

void oLegacyAddSampleSteles(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    // Without the life service or the bonus group the level is left untouched.
    std::vector<std::uint8_t>* pService = oLegacyClassObject(a_rLevel, 1, 1);
    if (!pService || !oLegacyClassObject(a_rLevel, 4, 48))
        return;
    // The heroes' pools: coins, then the tokens of the first look and of the
    // alternative one (only the pool of the look in force places them).
    const std::uint32_t uCpnt = oLegacyRef(6, 22);
    const struct
    {
        std::uint32_t m_uBonusKind;
        std::uint8_t m_uBeaconKind;
    } aPools[3] = {{1, oLegacySampleHeroCoinKind}, {11, oLegacySampleTokenKind}, {10, oLegacySampleTokenKind}};
    for (const auto& r : aPools)
    {
        const std::uint32_t uPool = oLegacyAddSampleBonusPool(a_rLevel, r.m_uBonusKind, r.m_uBeaconKind, 2, 2, uCpnt, 63);
        oLegacyAppendToList(a_rLevel, *oLegacyClassObject(a_rLevel, 4, 48), SteleGroupFirstChild, SteleGroupNext, uPool);
    }

    // These hold only while no other object of the three classes is added before the ones below.
    const std::uint32_t uFirstStele = oLegacyNextClassRef(a_rLevel, 2, 214);
    const std::uint32_t uFirstLife = oLegacyNextClassRef(a_rLevel, 3, 59);
    const std::uint32_t uBundle = oLegacyNextClassRef(a_rLevel, 12, 3);
    // The object's index sits above the low 17 bits, so index 1 adds 0x20000 to the first
    // reference.
    const auto After = [](std::uint32_t a_uFirst, std::uint32_t a_uIndex) { return a_uFirst + (a_uIndex << 17); };

    oSLegacyParkourSteleRecord oCollect;
    oCollect.m_oHook = {oLegacyNoRef, 0, uFirstLife,
                        SteleLeaf(a_rLevel, oLegacySampleCollectStele)};
    oCollect.m_fTimeLimit = oLegacySampleCollectTimeLimit;
    // Both tokens lie 3 from this stele, inside the radius of 5; the nearer coin, about 8.5 away,
    // stays outside.
    oCollect.m_fBonusRadius = oLegacySampleCollectRadius;
    oCollect.m_uAreaRadius = oLegacySampleSteleArea;
    oCollect.m_fBronzeTime = oLegacySampleSteleMedalTimes[0];
    oCollect.m_fSilverTime = oLegacySampleSteleMedalTimes[1];
    oCollect.m_fGoldTime = oLegacySampleSteleMedalTimes[2];
    oLegacyAddClassObject(a_rLevel, 2, 214, 1, oLegacyParkourSteleData(oCollect));

    // Copied once the shared fields are set, so the time limit, radii and medal times carry over.
    oSLegacyParkourSteleRecord oAttack = oCollect;
    oAttack.m_oHook = {oLegacyNoRef, 0, After(uFirstLife, 1),
                       SteleLeaf(a_rLevel, oLegacySampleTimeAttackStele)};
    // Relative to the stele: (24, 0, -18) plus (0, 0, 5) puts the end at (24, 0, -13).
    oAttack.m_afEndOffset = oLegacySampleTimeAttackEnd;
    oAttack.m_uMode = 1;
    oAttack.m_uSteleIndex = 1;
    oLegacyAddClassObject(a_rLevel, 2, 214, 1, oLegacyParkourSteleData(oAttack));

    oLegacyAddClassObject(a_rLevel, 3, 59, 1, oLegacyMecaLifeData(uFirstStele, After(uFirstLife, 1), SteleNoSector));
    oLegacyAddClassObject(a_rLevel, 3, 59, 1, oLegacyMecaLifeData(After(uFirstStele, 1), oLegacyNoRef, SteleNoSector));
    pService = oLegacyClassObject(a_rLevel, 1, 1);
    // The old head must be read before it is overwritten: the new bundle takes it as its next,
    // which keeps the earlier bundles in the list.
    const std::uint32_t uOldFirst = oLegacyRecordWord(*pService, 0);
    oLegacyAddClassObject(a_rLevel, 12, 3, 1, oLegacyBundleData(uOldFirst, 100, oLegacyNoRef, uFirstLife, oLegacyNoRef));
    oLegacySetRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0, uBundle);
}
