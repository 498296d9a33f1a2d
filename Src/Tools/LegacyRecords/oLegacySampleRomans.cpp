/*
 * Adds a mobile tower with its passenger, then a squad of jumping Romans, to the sample level.
 * Both follow one scheme: reserve the references of the objects that name each other, add the
 * squad, add nodes and other parts, then the enemy record, its life and at last its component.
 * Within one class the order of adding decides the index, so an extra object of a reserved class
 * put in between would make the reserved references point at the wrong thing. Objects of different
 * classes do not disturb each other's indexes.
 */
#include "Tools/LegacyRecords/oLegacySampleRomans.h"

#include "Tools/LegacyRecords/oLegacyEnemyRecords.h"
#include "Tools/LegacyRecords/oLegacyFireRecords.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyRomanRecords.h"
#include "Tools/LegacyRecords/oLegacySampleEnemies.h"
#include "Tools/LegacyRecords/oLegacySampleHeroes.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacySoundRecords.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

namespace
{
// Where a branch record keeps its first child (after the 75-byte leaf),
// and where a leaf record keeps its next sibling.
constexpr std::size_t RomansRootFirstChild = 75;
constexpr std::size_t RomansNextSibling = 71;

// The sample enemy's pace, pulled towards its squad place (slowing down
// within 1) and pushed by its neighbours.
oSLegacyEnemyCpntRecord RomansPace(std::uint8_t a_uHitPoints)
{
    // Only entries 15, 18 and 19 of the move tuning differ from the sample enemy's; all else is
    // taken over from it.
    oSLegacyEnemyCpntRecord o = oLegacySampleEnemyPace(a_uHitPoints);
    o.m_afMoveTuning[15] = 1.0f;
    o.m_afMoveTuning[18] = o.m_afMoveTuning[19] = 1.0f;
    return o;
}

// A node (11, 3) at a point, appended to the level-wide sector root's
// children.
std::uint32_t RomansRootNode(std::vector<oSLegacyClassRecords>& a_rLevel, const float (&a_afAt)[3],
                             std::uint32_t a_uFirstChild, const char* a_pName, std::uint16_t a_uFlags = 0)
{
    // Reserved so that it can be returned and linked after the add. In a level without a sector
    // root the node is still added, but with no parent and in no child list.
    const std::uint32_t uNode = oLegacyNextClassRef(a_rLevel, 11, 3);
    std::vector<std::uint8_t>* pRoot = oLegacyClassObject(a_rLevel, 11, 2);
    oSLegacyLeafRecord oLeaf =
        oLegacyLeafAt(a_afAt[0], a_afAt[1], a_afAt[2], pRoot ? oLegacyRef(11, 2) : oLegacyNoRef, a_uFlags);
    oLeaf.m_oMatrix.m_uFlags = 3;
    oLegacyAddClassObject(a_rLevel, 11, 3, 2, oLegacyNodeData(oLeaf, a_uFirstChild, oLegacyNoRef, a_pName));
    // The root is looked up again because the add may have moved the records, which would leave
    // the earlier pointer dangling. The parent reference in the leaf and this entry in the root's
    // chain are two halves of one link.
    if ((pRoot = oLegacyClassObject(a_rLevel, 11, 2)))
        oLegacyAppendToList(a_rLevel, *pRoot, RomansRootFirstChild, RomansNextSibling, uNode);
    return uNode;
}

// The tower, its parts, passenger, squad, life and component.
void AddSampleTower(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    const float* at = oLegacySampleTowerAt;
    // The squad, volumes and life all name the tower before its record is added near the end of
    // this function.
    const std::uint32_t uTower = oLegacyNextClassRef(a_rLevel, 2, 176);
    const std::uint32_t uLife = oLegacyNextClassRef(a_rLevel, 3, 93);
    const std::uint32_t uSquad = oLegacyNextClassRef(a_rLevel, 4, 24);
    oLegacyAddSampleTestSquad(a_rLevel, uTower, oLegacySampleTowerAt, 6.0f);

    // The body's children, chained: left arm, right arm, left arm end,
    // right arm end, then the left and the right pieces.
    const float s = oLegacySampleTowerArmSide;
    // Places are relative to the body, which is the parents' node for all ten. The arms sit at -s
    // and s and their ends at twice that, all at height 2; three pieces on each side share one
    // place at height 1.
    const float afParts[10][3] = {{-s, 2.0f, 0.0f},        {s, 2.0f, 0.0f},  {-2.0f * s, 2.0f, 0.0f},
                                  {2.0f * s, 2.0f, 0.0f},  {-s, 1.0f, 0.0f}, {-s, 1.0f, 0.0f},
                                  {-s, 1.0f, 0.0f},        {s, 1.0f, 0.0f},  {s, 1.0f, 0.0f},
                                  {s, 1.0f, 0.0f}};
    // The parts must be added one after another with no other (11, 8) leaf between them, since
    // each names its successor by index before that exists.
    const std::uint32_t uFirstPart = oLegacyNextClassRef(a_rLevel, 11, 8);
    // The body is added after its parts but is their parent, so it must be the next (11, 3) node
    // added.
    const std::uint32_t uBody = oLegacyNextClassRef(a_rLevel, 11, 3);
    std::uint32_t auParts[10] = {};
    for (std::uint32_t i = 0; i < 10; ++i)
    {
        oSLegacyLeafRecord oLeaf = oLegacyLeafAt(afParts[i][0], afParts[i][1], afParts[i][2], uBody);
        oLeaf.m_oMatrix.m_uFlags = 3;
        // An index starts at bit 17, so adding 1 << 17 steps to the next object of the class. Part
        // 0 names uFirstPart + 131072, and part 9 ends the chain.
        oLeaf.m_uNext = i + 1 < 10 ? uFirstPart + ((i + 1) << 17) : oLegacyNoRef;
        auParts[i] = oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(oLeaf));
    }
    const float afBody[3] = {at[0], at[1], at[2]};
    // The returned reference is the uBody reserved above. The parts hang from this node, while the
    // hook uses the separate one added next at the same place.
    RomansRootNode(a_rLevel, afBody, uFirstPart, "TOWER BODY");
    const std::uint32_t uNode = RomansRootNode(a_rLevel, afBody, oLegacyNoRef, "TOWER");
    std::uint32_t auRings[2] = {};
    for (std::uint32_t& r : auRings)
        r = oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(oLegacyLeafAt(at[0], at[1], at[2], oLegacyNoRef, 0x2)));

    // The passenger: a hearth on a leaf of its own, set on the body at
    // prepare time.
    oSLegacyHearthRecord oHearth;
    // The list is evaluated while the hook is filled, so the leaf is added here and its reference
    // stored at once. It starts at the tower's place raised by the seat height.
    oHearth.m_oHook = {oLegacyNoRef, 0x2, oLegacyNoRef,
                       oLegacyAddClassObject(a_rLevel, 11, 8, 2,
                                             oLegacyLeafData(oLegacyLeafAt(at[0], at[1] + oLegacySampleTowerSeatHeight, at[2])))};
    oHearth.m_uFireNode =
        oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(oLegacyLeafAt(0.0f, 0.5f, 0.0f, oLegacyNoRef, 0x2)));
    const std::uint32_t uPassenger = oLegacyAddClassObject(a_rLevel, 2, 33, 1, oLegacyHearthData(oHearth));

    // The volumes: base sphere, arm boxes, side boxes, body box (the tower
    // owns them all), the shock sphere.
    const auto fnVolume = [&](float a_fX, float a_fY, std::uint8_t a_uKind, std::uint8_t a_uFlags) {
        // Volumes are placed by adding the offset to the tower's own place, unlike the parts,
        // whose places are relative to the body.
        oSLegacyVolumeRecord o;
        o.m_oLeaf = oLegacyLeafAt(at[0] + a_fX, at[1] + a_fY, at[2]);
        o.m_uKindCode = a_uKind;
        o.m_uFlags = a_uFlags;
        o.m_uOwner = uTower;
        return o;
    };
    oSLegacyVolumeRecord oBase = fnVolume(0.0f, 1.0f, 1, 0x09);
    oBase.m_fRadius = 3.0f;
    const std::uint32_t uBase = oLegacyAddClassObject(a_rLevel, 11, 14, 2, oLegacySphereData(oBase));
    // Half sizes along x, y and z. With the centre heights used below, the arm boxes reach from
    // 1.7 to 2.3 above the tower's place, the side boxes from 0 to 3 and the body box from 0 to 4.
    constexpr float afArmHalf[3] = {0.5f, 0.3f, 1.5f};
    constexpr float afSideHalf[3] = {0.5f, 1.5f, 1.5f};
    constexpr float afBodyHalf[3] = {1.0f, 2.0f, 1.5f};
    const std::uint32_t uLeftArmBox =
        oLegacyAddClassObject(a_rLevel, 11, 17, 1, oLegacyBoxData(fnVolume(-2.0f * s, 2.0f, 3, 0), afArmHalf));
    const std::uint32_t uRightArmBox =
        oLegacyAddClassObject(a_rLevel, 11, 17, 1, oLegacyBoxData(fnVolume(2.0f * s, 2.0f, 3, 0), afArmHalf));
    const std::uint32_t uLeftSide =
        oLegacyAddClassObject(a_rLevel, 11, 17, 1, oLegacyBoxData(fnVolume(-s, 1.5f, 3, 0x09), afSideHalf));
    const std::uint32_t uRightSide =
        oLegacyAddClassObject(a_rLevel, 11, 17, 1, oLegacyBoxData(fnVolume(s, 1.5f, 3, 0x09), afSideHalf));
    const std::uint32_t uBodyBox =
        oLegacyAddClassObject(a_rLevel, 11, 17, 1, oLegacyBoxData(fnVolume(0.0f, 2.0f, 3, 0x09), afBodyHalf));
    // A sphere like the base, but with another kind code and no flags.
    oSLegacyVolumeRecord oShock = fnVolume(0.0f, 1.0f, 2, 0);
    oShock.m_fRadius = 0.5f;
    const std::uint32_t uShock = oLegacyAddClassObject(a_rLevel, 11, 14, 2, oLegacySphereData(oShock));

    // All eleven entries play the same sound object, the one the sample heroes use.
    std::vector<oSLegacySoundObjectRecord> vSounds(11);
    for (oSLegacySoundObjectRecord& o : vSounds)
        o.m_uRef = oLegacySampleHeroGroupSound;
    const std::uint32_t uSounds = oLegacyAddClassObject(a_rLevel, 9, 4, 1, oLegacySoundTableData(vSounds));

    oSLegacyMobileTowerRecord oTower;
    oTower.m_oEnemy.m_oHook.m_uLife = uLife;
    oTower.m_oEnemy.m_oHook.m_uNode = uNode;
    for (int k = 0; k < 3; ++k)
        oTower.m_oEnemy.m_afPosition[std::size_t(k)] = at[k];
    oTower.m_oEnemy.m_uHitPoints = oLegacySampleTowerHitPoints;
    oTower.m_oEnemy.m_fAvoidRadius = 3.0f;
    oTower.m_oEnemy.m_uGroup = uSquad;
    // Reserved for the component added by the last call of this function.
    oTower.m_oEnemy.m_uCpnt = oLegacyNextClassRef(a_rLevel, 6, 26);
    // Body, arms, arm ends, pieces, effects (none), passenger, rings.
    oTower.m_auNodes = {uBody,       auParts[0], auParts[1],   auParts[2],   auParts[3],   auParts[4],
                        auParts[5],  auParts[6], auParts[7],   auParts[8],   auParts[9],   oLegacyNoRef,
                        oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, uPassenger, auRings[0], auRings[1]};
    // The attach point uses the same seat height as the passenger's leaf, so the passenger already
    // stands where the body will carry it.
    oTower.m_aAttachPoints[0].m_uNode = uBody;
    oTower.m_aAttachPoints[0].m_afOffset = {0.0f, oLegacySampleTowerSeatHeight, 0.0f};
    // Base, arm, side and body volumes; no walls; the shock volume; no
    // extra volume, debris, animations or particle effects; the sounds.
    oTower.m_auParts[0] = uBase;
    oTower.m_auParts[1] = uLeftArmBox;
    oTower.m_auParts[2] = uRightArmBox;
    oTower.m_auParts[3] = uLeftSide;
    oTower.m_auParts[4] = uRightSide;
    oTower.m_auParts[5] = uBodyBox;
    // Entries 6 to 10 and 12 to 16 are left at the record's defaults.
    oTower.m_auParts[11] = uShock;
    oTower.m_auParts[17] = uSounds;
    oLegacyAddClassObject(a_rLevel, 2, 176, 1, oLegacyMobileTowerData(oTower));
    oLegacyAddClassObject(a_rLevel, 3, 93, 1, oLegacyHookLifeData(uTower, oLegacyNoRef, 0));

    oSLegacyMobileTowerCpntRecord oCpnt;
    // Takes the same hit-point constant as the tower's record, so the two cannot drift apart.
    oCpnt.m_oBase = RomansPace(oLegacySampleTowerHitPoints);
    oCpnt.m_uSideThreshold = oLegacySampleTowerThreshold;
    oCpnt.m_afTuning[5] = oLegacySampleTowerTurnRate;
    oCpnt.m_afTuning[12] = oLegacySampleTowerArmReach;
    oCpnt.m_afTuning[13] = oLegacySampleTowerBodyReach;
    oLegacyAddClassObject(a_rLevel, 6, 26, 1, oLegacyMobileTowerCpntData(oCpnt));
}

// The jumping Romans, their squad, lives and component.
void AddSampleJumpingRomans(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    const float* at = oLegacySampleJumpingAt;
    // The squad is given only this first Roman; the others are reached through the next-hook
    // chain. The count must therefore be at least 1.
    const std::uint32_t uFirst = oLegacyNextClassRef(a_rLevel, 2, 75);
    const std::uint32_t uFirstLife = oLegacyNextClassRef(a_rLevel, 3, 93);
    const std::uint32_t uSquad = oLegacyNextClassRef(a_rLevel, 4, 24);
    const std::uint32_t uCpnt = oLegacyNextClassRef(a_rLevel, 6, 12);
    oLegacyAddSampleTestSquad(a_rLevel, uFirst, oLegacySampleJumpingAt, 6.0f);
    for (std::uint32_t i = 0; i < std::uint32_t(oLegacySampleJumpingCount); ++i)
    {
        // Spaces the Romans 2 apart along x, starting 1 before the given point: the first stands
        // at -1 and the second at +1. The row is centred on the point only for a count of two.
        const float afAt[3] = {at[0] + 2.0f * float(i) - 1.0f, at[1], at[2]};
        oSLegacyJumpingRomanRecord oRoman;
        oRoman.m_oEnemy.m_oHook.m_uNextHook =
            i + 1 < std::uint32_t(oLegacySampleJumpingCount) ? uFirst + ((i + 1) << 17) : oLegacyNoRef;
        // Each pass adds one Roman and one life, so the life with the same offset from uFirstLife
        // belongs to this Roman.
        oRoman.m_oEnemy.m_oHook.m_uLife = uFirstLife + (i << 17);
        oRoman.m_oEnemy.m_oHook.m_uNode = RomansRootNode(a_rLevel, afAt, oLegacyNoRef, "JUMPING ROMAN");
        for (int k = 0; k < 3; ++k)
            oRoman.m_oEnemy.m_afPosition[std::size_t(k)] = afAt[k];
        oRoman.m_oEnemy.m_uHitPoints = oLegacySampleJumpingHitPoints;
        oRoman.m_oEnemy.m_uGroup = uSquad;
        // All Romans of the squad share one component, added once after the loop.
        oRoman.m_oEnemy.m_uCpnt = uCpnt;
        oLegacyAddClassObject(a_rLevel, 2, 75, 1, oLegacyJumpingRomanData(oRoman));
        // The lives are chained in the same order as the hooks, and the last of each chain names
        // no successor.
        oLegacyAddClassObject(a_rLevel, 3, 93, 1,
                              oLegacyHookLifeData(uFirst + (i << 17),
                                                  i + 1 < std::uint32_t(oLegacySampleJumpingCount)
                                                      ? uFirstLife + ((i + 1) << 17)
                                                      : oLegacyNoRef,
                                                  0));
    }
    oSLegacyJumpingRomanCpntRecord oCpnt;
    oCpnt.m_oBase = RomansPace(oLegacySampleJumpingHitPoints);
    oCpnt.m_fLeapRange = oLegacySampleJumpingLeapRange;
    oCpnt.m_fRetreatRange = oLegacySampleJumpingRetreatRange;
    oLegacyAddClassObject(a_rLevel, 6, 12, 1, oLegacyJumpingRomanCpntData(oCpnt));
}
} // namespace

void oLegacyAddSampleRomans(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    // The tower goes first, and the jumping Romans reserve their squad and lives only after it is
    // complete, so their indexes follow the tower's.
    AddSampleTower(a_rLevel);
    AddSampleJumpingRomans(a_rLevel);
}
