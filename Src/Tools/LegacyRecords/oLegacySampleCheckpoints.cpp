#include "Tools/LegacyRecords/oLegacySampleCheckpoints.h"

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyHeroRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

namespace
{
// Byte offsets of record words: a group record's first child (its sixth
// word, oLegacyGroupData) and the game manager's level record's first level
// group (the level's root group; its four groups come first).
constexpr std::size_t RootFirstChildWord = 20;
constexpr std::size_t ManagerRootGroupWord = 0;

// The reference the next object of a class of the level gets.
std::uint32_t SampleCheckpointNext(const std::vector<oSLegacyClassRecords>& a_rLevel, std::uint8_t a_uCategory,
                                   std::uint16_t a_uClassId)
{
    std::uint32_t uCount = 0;
    for (const oSLegacyClassRecords& r : a_rLevel)
        if (r.m_uCategory == a_uCategory && r.m_uClassId == a_uClassId)
            uCount = std::uint32_t(r.m_vObjects.size());
    return oLegacyRef(a_uCategory, a_uClassId, uCount);
}

oSLegacyBeacon SampleCheckpointBeacon(const std::array<float, 3>& a_rAt, std::uint8_t a_u6, std::uint8_t a_u7)
{
    return {{std::int16_t(a_rAt[0] * 10.0f), std::int16_t(a_rAt[1] * 10.0f), std::int16_t(a_rAt[2] * 10.0f)},
            std::uint16_t(a_u6 | a_u7 << 8)};
}

oSLegacyBeaconSetRecord SampleCheckpointSet(std::uint8_t a_uSlot, const std::vector<oSLegacyBeacon>& a_rBeacons)
{
    oSLegacyBeaconSetRecord oSet;
    oSet.m_uCount = std::uint32_t(a_rBeacons.size());
    oSet.m_uKindSlot = a_uSlot;
    oSet.m_uOwner = oLegacyRef(4, 75);
    oSet.m_vData = oLegacyBeaconRecords(a_rBeacons);
    return oSet;
}
} // namespace

std::vector<oSLegacyBeaconSetRecord> oLegacySampleCheckpointBeacons()
{
    std::vector<oSLegacyBeacon> vRestart;
    for (std::size_t i = 0; i < oLegacySampleRestartPoints.size(); ++i)
        vRestart.push_back(SampleCheckpointBeacon(oLegacySampleRestartPoints[i],
                                                  i < 3 ? oLegacySampleRestartHeading : 0, std::uint8_t(i)));
    return {SampleCheckpointSet(oLegacySampleStoneSlot,
                                {SampleCheckpointBeacon(oLegacySampleStonePoint, 0, oLegacySampleStoneNumber)}),
            SampleCheckpointSet(oLegacySampleZoneSlot,
                                {SampleCheckpointBeacon(oLegacySampleZonePoint, oLegacySampleZoneNumber, 0)}),
            SampleCheckpointSet(oLegacySampleRestartSlot, vRestart)};
}

std::vector<oSLegacyBeaconKind> oLegacySampleCheckpointKinds()
{
    return {{oLegacySampleStoneSlot, oLegacySampleStoneKind, 0, oLegacyRef(4, 75)},
            {oLegacySampleZoneSlot, oLegacySampleZoneKind, 0, oLegacyRef(4, 75)},
            {oLegacySampleRestartSlot, oLegacySampleRestartKind, 0, oLegacyRef(4, 75)}};
}

void oLegacyAddSampleCheckpoints(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    std::vector<std::uint8_t>* pService = oLegacyClassObject(a_rLevel, 1, 1);
    if (!pService)
        return;
    const std::uint32_t uStone = SampleCheckpointNext(a_rLevel, 2, 193);
    const std::uint32_t uStoneLife = SampleCheckpointNext(a_rLevel, 3, 124);
    const std::uint32_t uGroup = SampleCheckpointNext(a_rLevel, 4, 75);
    const std::uint32_t uGroupLife = SampleCheckpointNext(a_rLevel, 5, 29);
    const std::uint32_t uBundle = SampleCheckpointNext(a_rLevel, 12, 3);

    // The stone waits parked until its beacon's turn moves its leaf there.
    oSLegacyLeafRecord oLeaf;
    oLeaf.m_oMatrix.m_uFlags = 3;
    oSLegacyCheckpointRecord oStone;
    oStone.m_oHook = {oLegacyNoRef, 0, uStoneLife, oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(oLeaf))};
    oStone.m_auRefs[8] = uGroup;
    oLegacyAddClassObject(a_rLevel, 2, 193, 1, oLegacyCheckpointData(oStone));
    oLegacyAddClassObject(a_rLevel, 3, 124, 1, oLegacyHookLifeData(uStone, oLegacyNoRef, 0));

    // The group is a child of the level's root group (4, 1), at the head of
    // its children: the game layer's checkpoint areas find it there.
    std::vector<std::uint8_t>* pRoot = oLegacyClassObject(a_rLevel, 4, 1);
    oSLegacyGroupRecord oGroup;
    oGroup.m_uNextGroup = pRoot ? oLegacyRecordWord(*pRoot, RootFirstChildWord) : oLegacyNoRef;
    oGroup.m_uParent = oLegacyRef(4, 1);
    oGroup.m_uBundle = uBundle;
    oGroup.m_uFirstHook = uStone;
    oLegacyAddClassObject(a_rLevel, 4, 75, 1, oLegacyCheckpointGroupData(oGroup, oLegacySampleCheckpointRadius));
    oLegacyAddClassObject(a_rLevel, 5, 29, 1, oLegacyGroupLifeData(oLegacyNoRef, uGroup, 0));

    const std::uint32_t uOldFirst = oLegacyRecordWord(*pService, 0);
    oLegacyAddClassObject(a_rLevel, 12, 3, 1, oLegacyBundleData(uOldFirst, 100, uGroupLife, uStoneLife, oLegacyNoRef));
    oLegacySetRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0, uBundle);
    if (pRoot)
        oLegacySetRecordWord(*oLegacyClassObject(a_rLevel, 4, 1), RootFirstChildWord, uGroup);
    // The root group is the game manager's level group 0, for the default
    // manager (12, 49) and this game's (12, 51), whichever the game file
    // names.
    for (std::uint16_t uManager : {std::uint16_t(49), std::uint16_t(51)})
        if (std::vector<std::uint8_t>* pManager = oLegacyClassObject(a_rLevel, 12, uManager))
            oLegacySetRecordWord(*pManager, ManagerRootGroupWord, oLegacyRef(4, 1));
}
