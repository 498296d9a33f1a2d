#include "Tools/LegacyRecords/oLegacySampleEnemies.h"

#include "Tools/LegacyRecords/oLegacyEnemyRecords.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacySampleFight.h"
#include "Tools/LegacyRecords/oLegacySampleBoars.h"
#include "Tools/LegacyRecords/oLegacySampleRomans.h"
#include "Tools/LegacyRecords/oLegacySampleSoldiers.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

#include <cmath>

namespace
{
constexpr std::uint32_t EnemyAfter(std::uint32_t a_uFirst, std::uint32_t a_uIndex)
{
    return a_uFirst + (a_uIndex << 17);
}

} // namespace

void oLegacyAddSampleSquadMarkers(std::vector<oSLegacyMarkerRecord>& a_rMarkers)
{
    const float* c = oLegacySampleSquadCentre;
    // Headings in steps of 2 pi / 254: 0 faces +x, 127 -x, -64 +z.
    if (a_rMarkers.size() < std::size_t(oLegacySampleSquadEntryMarker))
        a_rMarkers.resize(std::size_t(oLegacySampleSquadEntryMarker));
    a_rMarkers.push_back({{oLegacySampleSquadEntry[0], oLegacySampleSquadEntry[1], oLegacySampleSquadEntry[2]}, -64, 0, 0});
    a_rMarkers.push_back({{c[0] - 4.0f, c[1], c[2]}, 0, 0, 0});
    a_rMarkers.push_back({{c[0] + 4.0f, c[1], c[2]}, 127, 0, 0});
}

namespace
{
// The squad's guarded post: its group, pools, enemies, choreographies and
// table (oLegacyAddSampleEnemies).
void AddSampleSquad(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uCpnt, oSLegacySampleFight* a_pFight)
{
    const float* c = oLegacySampleSquadCentre;
    const std::uint32_t uGroup = oLegacyNextClassRef(a_rLevel, 4, 39);
    const std::uint32_t uGroupLife = oLegacyNextClassRef(a_rLevel, 5, 24);
    const std::uint32_t uSquad = oLegacyNextClassRef(a_rLevel, 4, 26);
    const std::uint32_t uTable = oLegacyNextClassRef(a_rLevel, 12, 24);
    const std::uint32_t uFirstPool = oLegacyNextClassRef(a_rLevel, 4, 44);
    const std::uint32_t uFirstChoreo = oLegacyNextClassRef(a_rLevel, 12, 27);
    const std::uint32_t uFirstKey = oLegacyNextClassRef(a_rLevel, 12, 15);
    const std::uint32_t uFirstEnemy = oLegacyNextClassRef(a_rLevel, 2, 93);
    const std::uint32_t uLeader = oLegacyNextClassRef(a_rLevel, 2, 148);
    const std::uint32_t uFirstLife = oLegacyNextClassRef(a_rLevel, 3, 93);
    constexpr std::uint32_t uEnemies = oLegacySampleSquadPoolSize + 1;
    std::uint32_t uBundles = 0;
    for (const oSLegacyClassRecords& r : a_rLevel)
        if (r.m_uCategory == 12 && r.m_uClassId == 3)
            uBundles = std::uint32_t(r.m_vObjects.size());
    const std::uint32_t uBundle = oLegacyRef(12, 3, uBundles);

    oSLegacyGroupRecord oGroup;
    oGroup.m_uParent = oLegacyRef(4, 1);
    oGroup.m_uBundle = uBundle;
    oGroup.m_uFirstChild = uSquad;
    oLegacyAddClassObject(a_rLevel, 4, 39, 1, oLegacyGroupData(oGroup));
    oLegacyAddClassObject(a_rLevel, 5, 24, 1, oLegacyGroupLifeData(oLegacyNoRef, uGroup, 0));

    // The enemies: four basic ones in the first pool, the leader in the
    // second, each on a hidden soldier's node behind the post, facing +z,
    // playing the soldiers' clips.
    const std::uint32_t uAnims = oLegacyAddSampleSoldierAnimations(a_rLevel);
    if (a_pFight)
        a_pFight->m_uSoldierAnims = uAnims;
    std::vector<std::uint32_t> vNodes;
    for (std::uint32_t i = 0; i < uEnemies; ++i)
    {
        const bool bLeader = i == oLegacySampleSquadPoolSize;
        const float afAt[3] = {c[0] - 2.0f + float(i % 5), 0.0f, c[2] - 3.0f - (bLeader ? 1.0f : 0.0f)};
        const std::uint32_t uNode = oLegacyAddSampleSoldierNode(a_rLevel, {afAt[0], afAt[1], afAt[2]});
        vNodes.push_back(uNode);
        oSLegacyBasicEnemyRecord oEnemy;
        const bool bLastOfPool = bLeader || i + 1 == oLegacySampleSquadPoolSize;
        oEnemy.m_oEnemy.m_oHook.m_uNextHook = bLastOfPool ? oLegacyNoRef : EnemyAfter(uFirstEnemy, i + 1);
        oEnemy.m_oEnemy.m_oHook.m_uLife = EnemyAfter(uFirstLife, i);
        oEnemy.m_oEnemy.m_oHook.m_uNode = uNode;
        for (int k = 0; k < 3; ++k)
            oEnemy.m_oEnemy.m_afPosition[std::size_t(k)] = afAt[k];
        oEnemy.m_oEnemy.m_uHitPoints = 3;
        oEnemy.m_oEnemy.m_uGroup = EnemyAfter(uFirstPool, bLeader ? 1 : 0);
        oEnemy.m_oEnemy.m_uCpnt = a_uCpnt;
        oEnemy.m_uAnimDict = uAnims;
        // Its body, which the component sizes.
        const std::uint32_t uSelf = bLeader ? uLeader : EnemyAfter(uFirstEnemy, i);
        oEnemy.m_oSeizable.m_auShapes[0] = oLegacyAddSampleFightVolume(a_rLevel, oLegacySampleBodyKind, uSelf, 0.0f);
        if (a_pFight)
        {
            a_pFight->m_vBodies.push_back({oEnemy.m_oSeizable.m_auShapes[0], uSelf});
            a_pFight->m_vNodes.push_back(uNode);
        }
        if (bLeader)
            oLegacyAddClassObject(a_rLevel, 2, 148, 1, oLegacyBasicEnemyData(oEnemy, true));
        else
            oLegacyAddClassObject(a_rLevel, 2, 93, 1, oLegacyBasicEnemyData(oEnemy));
        oLegacyAddClassObject(a_rLevel, 3, 93, 1,
                              oLegacyHookLifeData(bLeader ? uLeader : EnemyAfter(uFirstEnemy, i),
                                                  i + 1 < uEnemies ? EnemyAfter(uFirstLife, i + 1) : oLegacyNoRef, 0));
    }
    oLegacyBindSampleSoldiers(a_rLevel, vNodes);
    oSLegacyGroupRecord oPool;
    oPool.m_uParent = uGroup;
    oPool.m_uFirstHook = uFirstEnemy;
    oLegacyAddClassObject(a_rLevel, 4, 44, 1, oLegacyPoolSquadData(oPool, 0, oLegacyNoRef));
    oPool.m_uFirstHook = uLeader;
    oLegacyAddClassObject(a_rLevel, 4, 44, 1, oLegacyPoolSquadData(oPool, 0, oLegacyNoRef));

    // The guard walks between two rows of three facing +z; the charge
    // closes in and attacks, in two steps.
    oSLegacyChoreoKeyRecord oGuardA, oGuardB, oChargeA, oChargeB;
    oGuardA.m_vPlaces = {{{-2.0f, 0.0f, 0.0f}}, {{0.0f, 0.0f, -1.5f}}, {{2.0f, 0.0f, 0.0f}}};
    oGuardB.m_vPlaces = {{{-1.5f, 0.0f, 1.0f}}, {{0.0f, 0.0f, -2.0f}}, {{1.5f, 0.0f, 1.0f}}};
    oChargeA.m_vPlaces = {{{-1.0f, 0.0f, 1.5f}}, {{0.0f, 0.0f, 2.0f}}, {{1.0f, 0.0f, 1.5f}}};
    oChargeB.m_vPlaces = {{{-0.5f, 0.0f, 2.5f}}, {{0.0f, 0.0f, 3.0f}}, {{0.5f, 0.0f, 2.5f}}};
    for (oSLegacyChoreoKeyRecord* p : {&oGuardA, &oGuardB})
    {
        p->m_fMinTime = 3.0f;
        p->m_fMaxTime = 4.0f;
    }
    for (oSLegacyChoreoKeyRecord* p : {&oChargeA, &oChargeB})
    {
        p->m_fMinTime = p->m_fMaxTime = 10.0f;
        p->m_uFlags = 5u << 3;
    }
    // Every place is for any slot: the leader's slot takes one too.
    for (oSLegacyChoreoKeyRecord* p : {&oGuardA, &oGuardB, &oChargeA, &oChargeB})
        for (oSLegacyChoreoPlaceRecord& r : p->m_vPlaces)
            r.m_uByte = 0xFF;
    for (const oSLegacyChoreoKeyRecord* p : {&oGuardA, &oGuardB, &oChargeA, &oChargeB})
        oLegacyAddClassObject(a_rLevel, 12, 15, 1, oLegacyChoreoKeyData(*p));
    oLegacyAddClassObject(a_rLevel, 12, 27, 1, oLegacyChoreographyData(0.0f, 0, 2));
    oLegacyAddClassObject(a_rLevel, 12, 27, 1, oLegacyChoreographyData(0.0f, 0, 2));

    // The table: state 0 waits for the leader, state 1 guards and charges.
    const std::vector<oSLegacyMsgState> vStates = {
        {{0x4D00, {{14, {}}, {4, {{0, 1}}}}}},
        {{0x4D08, {{0, {{0, 1}}}}}, {0x4D01, {{0, {{0, 0}}}}}}};
    oLegacyAddClassObject(a_rLevel, 12, 24, 1, oLegacyMsgActionData(vStates));

    oSLegacySquadRecord oSquad;
    oSquad.m_oGroup.m_uParent = uGroup;
    oSquad.m_uMsgActions = uTable;
    for (int k = 0; k < 3; ++k)
    {
        oSquad.m_afFrameA[std::size_t(9 + k)] = oSquad.m_afFrameB[std::size_t(9 + k)] = c[k];
        oSquad.m_afZone[std::size_t(k)] = oSquad.m_afZone2[std::size_t(k)] = c[k];
        oSquad.m_afZone[std::size_t(3 + k)] = oSquad.m_afZone2[std::size_t(3 + k)] = oLegacySampleSquadHalf[k];
    }
    oSquad.m_uChoreo = 0;
    oSquad.m_vChoreographies = {uFirstChoreo, EnemyAfter(uFirstChoreo, 1)};
    oSquad.m_vChoreoKeys = {uFirstKey, EnemyAfter(uFirstKey, 1), EnemyAfter(uFirstKey, 2),
                            EnemyAfter(uFirstKey, 3)};
    oSquad.m_iLeaderPool = 1;
    // Each slot starts with its whole limit: three from the pool, the
    // leader; they come when the heroes' leader enters the zone.
    oSquad.m_vPools = {{uFirstPool, a_uCpnt, std::uint8_t(oLegacySampleSquadTaken),
                        std::int16_t(oLegacySampleSquadTaken), std::uint8_t(oLegacySampleSquadTaken), oLegacyNoRef},
                       {EnemyAfter(uFirstPool, 1), a_uCpnt, 1, 1, 1, oLegacyNoRef}};
    oSquad.m_vMarkersA = {{oLegacySampleSquadEntryMarker, 0}};
    oSquad.m_vMarkersB = {{oLegacySampleSquadEntryMarker + 1, 0}, {oLegacySampleSquadEntryMarker + 2, 0}};
    oSquad.m_uEventBit = oLegacySampleSquadEvent;
    oSquad.m_fEngageRadius = oLegacySampleSquadEngage;
    oSquad.m_fDisengageRadius = oLegacySampleSquadRelease;
    oLegacyAddClassObject(a_rLevel, 4, 26, 1, oLegacySquadEnemyData(oSquad));

    // The group's life and the enemies' lives run in a bundle of their own,
    // first in the life service's list.
    std::vector<std::uint8_t>* pService = oLegacyClassObject(a_rLevel, 1, 1);
    const std::uint32_t uFirst = pService ? oLegacyRecordWord(*pService, 0) : oLegacyNoRef;
    oLegacyAddClassObject(a_rLevel, 12, 3, 1, oLegacyBundleData(uFirst, 100, uGroupLife, uFirstLife, oLegacyNoRef));
    if (pService)
        oLegacySetRecordWord(*pService, 0, uBundle);
}
} // namespace

oSLegacyEnemyCpntRecord oLegacySampleEnemyPace(std::uint8_t a_uHitPoints)
{
    oSLegacyEnemyCpntRecord o;
    o.m_uMaxHitPoints = a_uHitPoints;
    o.m_afMoveTuning[1] = o.m_afMoveTuning[2] = 1.0f;
    o.m_afMoveTuning[4] = 3.0f;
    o.m_afMoveTuning[5] = 1.5f;
    o.m_afMoveTuning[7] = o.m_afMoveTuning[8] = 10.0f;
    o.m_afMoveTuning[10] = o.m_afMoveTuning[11] = 6.0f;
    o.m_afMoveTuning[12] = 0.1f;
    return o;
}

void oLegacyAddSampleEnemies(std::vector<oSLegacyClassRecords>& a_rLevel, oSLegacySampleFight* a_pFight)
{
    const std::uint32_t uSquad = oLegacyNextClassRef(a_rLevel, 4, 24);
    const std::uint32_t uEnemy = oLegacyNextClassRef(a_rLevel, 2, 93);
    const std::uint32_t uLife = oLegacyNextClassRef(a_rLevel, 3, 93);
    const std::uint32_t uNode = oLegacyNextClassRef(a_rLevel, 11, 3);

    // The test squad's zone and activation box hold its enemy.
    oLegacyAddSampleTestSquad(a_rLevel, uEnemy, oLegacySampleEnemyPosition, 3.0f);

    // The node stands at the enemy's place, in no branch of the scene (it
    // draws nothing); the enemy's own step writes it.
    oSLegacyLeafRecord oLeaf;
    oLeaf.m_oMatrix.m_uFlags = 3;
    for (int i = 0; i < 3; ++i)
        oLeaf.m_oMatrix.m_afPosition[std::size_t(i)] = oLegacySampleEnemyPosition[i];
    oLegacyAddClassObject(a_rLevel, 11, 3, 2, oLegacyNodeData(oLeaf, oLegacyNoRef, oLegacyNoRef, "ENEMY"));

    oSLegacyBasicEnemyRecord oEnemy;
    oEnemy.m_oEnemy.m_oHook.m_uLife = uLife;
    oEnemy.m_oEnemy.m_oHook.m_uNode = uNode;
    for (int i = 0; i < 3; ++i)
        oEnemy.m_oEnemy.m_afPosition[std::size_t(i)] = oLegacySampleEnemyPosition[i];
    // Facing the origin: heading h faces (sin h, 0, cos h).
    const float fYaw = std::atan2(-oLegacySampleEnemyPosition[0], -oLegacySampleEnemyPosition[2]);
    oEnemy.m_oEnemy.m_fYaw = fYaw < 0.0f ? fYaw + 6.28318531f : fYaw;
    oEnemy.m_oEnemy.m_uHitPoints = 3;
    oEnemy.m_oEnemy.m_uGroup = uSquad;
    oEnemy.m_oEnemy.m_uCpnt = oLegacyNextClassRef(a_rLevel, 6, 10);
    oLegacyAddClassObject(a_rLevel, 2, 93, 1, oLegacyBasicEnemyData(oEnemy));
    oLegacyAddClassObject(a_rLevel, 3, 93, 1, oLegacyHookLifeData(uEnemy, oLegacyNoRef, 0));

    // The kind: 3 hit points, a walk of 1.5 and a run of 3 per second,
    // turning at 6 rad/s, stopping within 0.1.
    oSLegacyEnemyCpntRecord oCpnt = oLegacySampleEnemyPace(3);
    // A blow stuns for half a second (the time its struck clip shows; the
    // blows of the fight come a second apart) and dazes (the kind's blows
    // daze) for a fifth of a second once its dazed clip has begun, so that
    // the daze is over before the next blow (an enemy beaten in its daze
    // drops nothing); the bonuses rise from a unit up, and the last blow
    // knocks the enemy up and away at 6 a second under a gravity of 10
    // before it leaves the scene.
    oCpnt.m_uKind |= oSLegacyEnemyCpntRecord::KindStrikesDaze;
    oCpnt.m_afSeizeTuning[0] = 0.5f;
    oCpnt.m_afSeizeTuning[1] = 1.0f;
    oCpnt.m_afSeizeTuning[10] = 0.2f;
    oCpnt.m_afSeizeTuning[11] = 6.0f;
    oCpnt.m_afSeizeTuning[12] = 10.0f;
    // The body hangs on the soldier's node itself, half a unit up, where a
    // fist reaches it (on the hips' bone it would stand a unit and a quarter
    // up).
    oCpnt.m_auShapeBones[0] = 0xFF;
    const std::uint32_t uCpnt = oLegacyAddClassObject(a_rLevel, 6, 10, 1, oLegacyBasicEnemyCpntData(oCpnt));

    AddSampleSquad(a_rLevel, uCpnt, a_pFight);
    oLegacyAddSampleRomans(a_rLevel);
    oLegacyAddSampleBoars(a_rLevel);
}

void oLegacyAddSampleTestSquad(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uHook,
                               const float* a_pfAt, float a_fHalf)
{
    oSLegacySquadRecord oSquad;
    oSquad.m_oGroup.m_uParent = oLegacyRef(4, 1);
    oSquad.m_oGroup.m_uFirstHook = a_uHook;
    for (int k = 0; k < 3; ++k)
    {
        oSquad.m_afZone[std::size_t(k)] = oSquad.m_afZone2[std::size_t(k)] = a_pfAt[k];
        oSquad.m_afZone[std::size_t(3 + k)] = oSquad.m_afZone2[std::size_t(3 + k)] = a_fHalf;
    }
    oLegacyAddClassObject(a_rLevel, 4, 24, 1, oLegacySquadData(oSquad));
}

std::uint32_t oLegacyAddSampleLoneSquad(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uHook,
                                        std::uint32_t a_uLife, std::uint32_t a_uCpnt, const float* a_pfAt,
                                        float a_fHalf, std::uint16_t a_uOrder)
{
    const std::uint32_t uGroup = oLegacyNextClassRef(a_rLevel, 4, 39);
    const std::uint32_t uGroupLife = oLegacyNextClassRef(a_rLevel, 5, 24);
    const std::uint32_t uSquad = oLegacyNextClassRef(a_rLevel, 4, 24);
    const std::uint32_t uPool = oLegacyNextClassRef(a_rLevel, 4, 44);

    oSLegacyGroupRecord oGroup;
    oGroup.m_uParent = oLegacyRef(4, 1);
    oGroup.m_uBundle = oLegacyNextClassRef(a_rLevel, 12, 3);
    oGroup.m_uFirstChild = uSquad;
    oLegacyAddClassObject(a_rLevel, 4, 39, 1, oLegacyGroupData(oGroup));
    oLegacyAddClassObject(a_rLevel, 5, 24, 1, oLegacyGroupLifeData(oLegacyNoRef, uGroup, 0));

    oSLegacySquadRecord oSquad;
    oSquad.m_oGroup.m_uParent = uGroup;
    for (int k = 0; k < 3; ++k)
    {
        oSquad.m_afFrameA[std::size_t(9 + k)] = oSquad.m_afFrameB[std::size_t(9 + k)] = a_pfAt[k];
        oSquad.m_afZone[std::size_t(k)] = oSquad.m_afZone2[std::size_t(k)] = a_pfAt[k];
        oSquad.m_afZone[std::size_t(3 + k)] = oSquad.m_afZone2[std::size_t(3 + k)] = a_fHalf;
    }
    if (a_uOrder)
    {
        oSLegacyChoreoKeyRecord oKey;
        oKey.m_vPlaces = {{{0.0f, 0.0f, 0.0f}}};
        oKey.m_vPlaces[0].m_uByte = 0xFF;
        oKey.m_fMinTime = oKey.m_fMaxTime = 10.0f;
        oKey.m_uFlags = std::uint16_t(a_uOrder << 3);
        oSquad.m_vChoreoKeys = {oLegacyAddClassObject(a_rLevel, 12, 15, 1, oLegacyChoreoKeyData(oKey))};
        oSquad.m_vChoreographies = {oLegacyAddClassObject(a_rLevel, 12, 27, 1, oLegacyChoreographyData(0.0f, 0, 1))};
    }
    // One slot, its whole limit of one in play from the start.
    oSquad.m_vPools = {{uPool, a_uCpnt, 1, 1, 1, oLegacyNoRef}};
    oLegacyAddClassObject(a_rLevel, 4, 24, 1, oLegacySquadData(oSquad));

    oSLegacyGroupRecord oPool;
    oPool.m_uParent = uGroup;
    oPool.m_uFirstHook = a_uHook;
    oLegacyAddClassObject(a_rLevel, 4, 44, 1, oLegacyPoolSquadData(oPool, 0, oLegacyNoRef));

    std::vector<std::uint8_t>* pService = oLegacyClassObject(a_rLevel, 1, 1);
    const std::uint32_t uFirst = pService ? oLegacyRecordWord(*pService, 0) : oLegacyNoRef;
    const std::uint32_t uBundle =
        oLegacyAddClassObject(a_rLevel, 12, 3, 1, oLegacyBundleData(uFirst, 100, uGroupLife, a_uLife, oLegacyNoRef));
    if (pService)
        oLegacySetRecordWord(*pService, 0, uBundle);
    return uPool;
}
