/*
 * Builds the boars' data in two halves: the beacon kluster and its kind, returned to the caller,
 * and the pool with its boars, nodes, spheres and component, appended to the level. The halves
 * meet in the fixed reference BoarPool, which both the set and the kind name as owner. Objects
 * refer to one another before they exist, so references are worked out ahead and the order of the
 * additions must match them.
 */
#include "Tools/LegacyRecords/oLegacySampleBoars.h"

#include "Tools/LegacyRecords/oLegacyBonusRecords.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacySampleHeroes.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacySoundRecords.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

namespace
{
// Where the bonus group's record keeps its first child, and a group record
// its next sibling.
constexpr std::size_t BoarGroupFirstChild = 20;
constexpr std::size_t BoarGroupNext = 0;
// Where a branch record keeps its first child (after the 75-byte leaf),
// and where a leaf record keeps its next sibling.
constexpr std::size_t BoarRootFirstChild = 75;
constexpr std::size_t BoarNextSibling = 71;
// The one boar pool of the level: the owner of the boar kind and set.
constexpr std::uint32_t BoarPool = oLegacyRef(4, 66);

// Steps a reference on by a_uIndex objects of the same class, the object index starting at bit 17:
// index 2 adds 0x40000. It holds only while the boars are added one after another.
constexpr std::uint32_t BoarAfter(std::uint32_t a_uFirst, std::uint32_t a_uIndex)
{
    return a_uFirst + (a_uIndex << 17);
}
} // namespace

// Bit 0 of the index picks the x side, and index 2 or more the far z side. Index 1 gives x 38 and
// z -8, stored in tenths as 380, 5, -80, with the last word 4 << 8 | 64 = 1088.
oSLegacyBeacon oLegacySampleBoarBeacon(int a_iIndex)
{
    const float* c = oLegacySampleBoarKlusterCentre;
    const float x = c[0] + ((a_iIndex & 1) ? 2.0f : -2.0f);
    const float z = c[2] + (a_iIndex < 2 ? -2.0f : 2.0f);
    // Angle byte 64 faces +x (away from the heroes' start); the parameter
    // byte is the lifetime of a struck boar.
    return {{std::int16_t(x * 10.0f), std::int16_t(oLegacySampleBoarBeaconHeight * 10.0f), std::int16_t(z * 10.0f)},
            std::uint16_t(oLegacySampleBoarLifetime << 8 | 64)};
}

oSLegacyBeaconKlusterRecord oLegacySampleBoarBeacons(std::uint16_t a_uBitOffset)
{
    std::vector<oSLegacyBeacon> vBeacons;
    for (int i = 0; i < oLegacySampleBoarBeaconCount; ++i)
        vBeacons.push_back(oLegacySampleBoarBeacon(i));
    oSLegacyBeaconSetRecord oSet;
    oSet.m_uCount = std::uint32_t(vBeacons.size());
    oSet.m_uStateBits = oLegacySampleBoarStateBits;
    oSet.m_uSector = 1;
    oSet.m_uKluster = 1;
    oSet.m_uKindSlot = oLegacySampleBoarSlot;
    oSet.m_uBitOffset = a_uBitOffset;
    oSet.m_uOwner = BoarPool;
    oSet.m_vData = oLegacyBeaconRecords(vBeacons);
    oSLegacyBeaconKlusterRecord oKluster;
    for (int k = 0; k < 3; ++k)
        oKluster.m_afCentre[std::size_t(k)] = oLegacySampleBoarKlusterCentre[k];
    oKluster.m_fRadius = oLegacySampleBoarKlusterRadius;
    // A set's position in the list is its slot, so the list grows to ten entries and the set goes
    // in the last, index 9; the nine before it stay default.
    oKluster.m_vSlots.resize(std::size_t(oLegacySampleBoarSlot) + 1);
    oKluster.m_vSlots.back() = oSet;
    return oKluster;
}

oSLegacyBeaconKind oLegacySampleBoarBeaconKind()
{
    return {oLegacySampleBoarSlot, oLegacySampleBoarKind, 1, BoarPool};
}

void oLegacyAddSampleBoars(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    std::vector<std::uint8_t>* pBonuses = oLegacyClassObject(a_rLevel, 4, 48);
    // Leaves the level untouched without a bonus group, or when the next pool would not get the
    // reference BoarPool, as when a pool is already there: the beacon set and kind would then name
    // the wrong owner.
    if (!pBonuses || oLegacyNextClassRef(a_rLevel, 4, 66) != BoarPool)
        return;
    // Both references are taken before their objects exist, as the pool names them. Nothing else
    // may add a (2, 171) or (6, 25) object before the boars and the component below.
    const std::uint32_t uFirst = oLegacyNextClassRef(a_rLevel, 2, 171);
    const std::uint32_t uCpnt = oLegacyNextClassRef(a_rLevel, 6, 25);

    oSLegacyBonusPoolRecord oPool;
    oPool.m_oGroup.m_uParent = oLegacyRef(4, 48);
    oPool.m_oGroup.m_uFirstHook = uFirst;
    oPool.m_uBonusKind = oLegacySampleBoarBonusKind;
    oPool.m_uBeaconKind = oLegacySampleBoarKind;
    oPool.m_uMaxPlaced = oLegacySampleBoarCount;
    oPool.m_uFree = uFirst;
    oPool.m_uCpnt = uCpnt;
    const std::uint32_t uPool = oLegacyAddClassObject(a_rLevel, 4, 66, 1, oLegacyBonusPoolData(oPool));
    // The group is looked up again instead of reusing pBonuses, since adding the pool may have
    // moved the level's storage.
    oLegacyAppendToList(a_rLevel, *oLegacyClassObject(a_rLevel, 4, 48), BoarGroupFirstChild, BoarGroupNext, uPool);

    for (std::uint32_t i = 0; i < std::uint32_t(oLegacySampleBoarCount); ++i)
    {
        // The node, hidden while the boar is free, holds the boar's sphere.
        const std::uint32_t uNode = oLegacyNextClassRef(a_rLevel, 11, 3);
        oSLegacyVolumeRecord oVolume;
        oVolume.m_oLeaf = oLegacyLeafAt(0.0f, 0.5f, 0.0f, uNode);
        oVolume.m_oLeaf.m_oMatrix.m_uFlags = 3;
        oVolume.m_uFlags = 0x09; // enabled for pairs, active
        oVolume.m_uKindCode = 1;
        oVolume.m_fRadius = 0.6f;
        oVolume.m_uOwner = BoarAfter(uFirst, i);
        // The reference the sphere will get further down; the node is written first and names it
        // as its child, while the sphere names the node as its parent.
        const std::uint32_t uVolume = oLegacyNextClassRef(a_rLevel, 11, 14);
        // Without a sector root the node gets no parent and is linked into no child list.
        const bool bRoot = oLegacyClassObject(a_rLevel, 11, 2) != nullptr;
        oSLegacyLeafRecord oLeaf = oLegacyLeafAt(oLegacySampleBoarKlusterCentre[0], 0.0f, oLegacySampleBoarKlusterCentre[2],
                                                 bRoot ? oLegacyRef(11, 2) : oLegacyNoRef, 0x2);
        oLeaf.m_oMatrix.m_uFlags = 3;
        oLegacyAddClassObject(a_rLevel, 11, 3, 2, oLegacyNodeData(oLeaf, uVolume, oLegacyNoRef, "WILD BOAR"));
        if (std::vector<std::uint8_t>* pRoot = oLegacyClassObject(a_rLevel, 11, 2))
            oLegacyAppendToList(a_rLevel, *pRoot, BoarRootFirstChild, BoarNextSibling, uNode);
        oLegacyAddClassObject(a_rLevel, 11, 14, 2, oLegacySphereData(oVolume));

        oSLegacyWildBoarRecord oBoar;
        const bool bLast = i + 1 == std::uint32_t(oLegacySampleBoarCount);
        // Every boar starts free, so the hook list and the free list run through the same boars in
        // the same order. With three boars, 0 leads to 1, 1 to 2, and 2 ends both lists with
        // oLegacyNoRef.
        oBoar.m_oHook.m_uNextHook = bLast ? oLegacyNoRef : BoarAfter(uFirst, i + 1);
        oBoar.m_oHook.m_uNode = uNode;
        oBoar.m_uNextPooled = oBoar.m_oHook.m_uNextHook;
        oBoar.m_uVolume = uVolume;
        oBoar.m_uCpnt = uCpnt;
        oBoar.m_fAvoidRadius = 0.6f;
        oLegacyAddClassObject(a_rLevel, 2, 171, 1, oLegacyWildBoarData(oBoar));
    }

    oSLegacySoundObjectRecord oSqueal;
    oSqueal.m_uRef = oLegacySampleHeroGroupSound;
    const std::uint32_t uSounds = oLegacyAddClassObject(a_rLevel, 9, 4, 1, oLegacySoundTableData({oSqueal}));
    // Takes the reference uCpnt that the pool and the boars already hold.
    oLegacyAddClassObject(a_rLevel, 6, 25, 1,
                          oLegacyWildBoarCpntData(0.0f, uSounds, 0.0f, oLegacySampleBoarRunSpeed,
                                                  oLegacySampleBoarRunTime, oLegacySampleBoarVolumeOff));
}
