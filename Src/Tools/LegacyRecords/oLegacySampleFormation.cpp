#include "Tools/LegacyRecords/oLegacySampleFormation.h"

#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacyEnemyRecords.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacySampleEnemies.h"
#include "Tools/LegacyRecords/oLegacySampleHeroes.h"
#include "Tools/LegacyRecords/oLegacySampleShadows.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacySoundRecords.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

#include <bit>

namespace
{
// The block the shields cover, in the formation's node (the square's own
// volume layout places it again at Prepare).
constexpr float FormationBlockHalf[3] = {2.8f, 0.9f, 2.8f};
constexpr float FormationSoldierHalf[3] = {0.5f, 0.9f, 0.5f};
constexpr float FormationSphereRadius = 5.5f;
// The squad's order that runs the pattern steps.
constexpr std::uint16_t FormationTimedPatterns = 5;
// Where a branch record keeps its first child (after the 75-byte leaf).
constexpr std::size_t FormationRootFirstChild = 75;
// Where a leaf record keeps its next sibling.
constexpr std::size_t FormationNextSibling = 71;

oSLegacyVolumeRecord FormationVolume(const std::array<float, 3>& a_rAt)
{
    oSLegacyVolumeRecord o;
    o.m_oLeaf = oLegacyLeafAt(a_rAt[0], a_rAt[1], a_rAt[2]);
    return o;
}
} // namespace

void oLegacyAddSampleFormation(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    const float* at = oLegacySampleFormationAt;
    const std::uint32_t uTurtle = oLegacyNextClassRef(a_rLevel, 2, 110);
    const std::uint32_t uLife = oLegacyNextClassRef(a_rLevel, 3, 102);
    const std::uint32_t uNode = oLegacyNextClassRef(a_rLevel, 11, 3);

    // The squad's zone and activation box hold the formation; it lends the
    // formation its kind's component.
    const std::uint32_t uSquad =
        oLegacyAddSampleLoneSquad(a_rLevel, uTurtle, uLife, oLegacyNextClassRef(a_rLevel, 6, 29), at, 6.0f,
                                  FormationTimedPatterns);

    // The soldiers: animated clones of the sample's soldier; soldier 0 is
    // the node's first child, the others hang under it when the formation
    // is prepared (turned to face their side).
    std::vector<std::uint32_t> vClones;
    std::vector<std::array<float, 4>> vSpheres;
    for (std::size_t i = 0; i < oLegacySampleFormationSoldiers.size(); ++i)
    {
        const std::array<float, 3>& a = oLegacySampleFormationSoldiers[i];
        oSLegacyNodePart oPart;
        oPart.m_oLeaf = oLegacyLeafAt(a[0], a[1], a[2], i == 0 ? uNode : oLegacyNoRef);
        oPart.m_sNodeName = "FORMATION SOLDIER";
        vClones.push_back(
            oLegacyAddClassObject(a_rLevel, 11, 22, 2, oLegacyAnimatedCloneData(oPart, oLegacyNoRef, 0, {"Soldier"}, {})));
        vSpheres.push_back({0.0f, 1.0f, 0.0f, 1.0f});
    }
    oLegacyAddSampleAnimatedClones(a_rLevel, vClones, vSpheres);

    // The node, at the formation's place, last of the level-wide sector
    // root's children (the formation's own step moves it).
    std::vector<std::uint8_t>* pSectorRoot = oLegacyClassObject(a_rLevel, 11, 2);
    oSLegacyLeafRecord oLeaf = oLegacyLeafAt(at[0], at[1], at[2], pSectorRoot ? oLegacyRef(11, 2) : oLegacyNoRef);
    oLegacyAddClassObject(a_rLevel, 11, 3, 2, oLegacyNodeData(oLeaf, vClones[0], oLegacyNoRef, "FORMATION"));
    if ((pSectorRoot = oLegacyClassObject(a_rLevel, 11, 2)))
        oLegacyAppendToList(a_rLevel, *pSectorRoot, FormationRootFirstChild, FormationNextSibling, uNode);
    const std::uint32_t uIntact = oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(oLegacyLeafAt(0.0f, 0.0f, 0.0f)));
    const std::uint32_t uBroken =
        oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(oLegacyLeafAt(0.0f, 0.0f, 0.0f, oLegacyNoRef, 0x2)));

    // The volumes: the sphere, the block's shield and wall, a box per
    // soldier.
    oSLegacyVolumeRecord oSphere = FormationVolume({0.0f, 0.0f, 0.0f});
    oSphere.m_fRadius = FormationSphereRadius;
    const std::uint32_t uSphere = oLegacyAddClassObject(a_rLevel, 11, 14, 2, oLegacySphereData(oSphere));
    const std::array<float, 3> afBlock = {0.0f, 0.6f, 0.0f};
    const std::uint32_t uShield =
        oLegacyAddClassObject(a_rLevel, 11, 17, 1, oLegacyBoxData(FormationVolume(afBlock), FormationBlockHalf));
    const std::uint32_t uWall =
        oLegacyAddClassObject(a_rLevel, 11, 17, 1, oLegacyBoxData(FormationVolume(afBlock), FormationBlockHalf));
    std::vector<std::uint32_t> vSoldierVolumes;
    std::vector<std::array<float, 3>> vPositions, vExtents;
    for (const std::array<float, 3>& a : oLegacySampleFormationSoldiers)
    {
        const std::array<float, 3> afCentre = {a[0], a[1] + FormationSoldierHalf[1], a[2]};
        vSoldierVolumes.push_back(
            oLegacyAddClassObject(a_rLevel, 11, 17, 1, oLegacyBoxData(FormationVolume(afCentre), FormationSoldierHalf)));
        vPositions.push_back(afCentre);
        vExtents.push_back({FormationSoldierHalf[0], FormationSoldierHalf[1], FormationSoldierHalf[2]});
    }

    // Eleven chirps for the formation's sounds; the soldiers' lists over
    // the sample's two animations.
    std::vector<oSLegacySoundObjectRecord> vSounds(11);
    for (oSLegacySoundObjectRecord& o : vSounds)
        o.m_uRef = oLegacySampleHeroGroupSound;
    const std::uint32_t uSounds = oLegacyAddClassObject(a_rLevel, 9, 4, 1, oLegacySoundTableData(vSounds));
    const std::uint32_t uSoldierAnimsA =
        oLegacyAddClassObject(a_rLevel, 9, 1, 1, oLegacyAnimationDictionaryData({{0, -1}, {1, -1}, {0, -1}}));
    const std::uint32_t uSoldierAnimsB =
        oLegacyAddClassObject(a_rLevel, 9, 1, 1, oLegacyAnimationDictionaryData({{0, -1}, {1, -1}, {0, -1}}));

    oSLegacyShieldFormationRecord oTurtle;
    oTurtle.m_oEnemy.m_oHook.m_uLife = uLife;
    oTurtle.m_oEnemy.m_oHook.m_uNode = uNode;
    for (int k = 0; k < 3; ++k)
        oTurtle.m_oEnemy.m_afPosition[std::size_t(k)] = at[k];
    oTurtle.m_oEnemy.m_uHitPoints = oLegacySampleFormationHitPoints;
    oTurtle.m_oEnemy.m_uGroup = uSquad;
    oTurtle.m_oEnemy.m_uCpnt = oLegacyNextClassRef(a_rLevel, 6, 29);
    // Formation animations, soldier lists A and B, sounds, intact and
    // damaged looks (the rest: none).
    oTurtle.m_auTurtleRefs[1] = uSoldierAnimsA;
    oTurtle.m_auTurtleRefs[2] = uSoldierAnimsB;
    oTurtle.m_auTurtleRefs[3] = uSounds;
    oTurtle.m_auTurtleRefs[4] = uIntact;
    oTurtle.m_auTurtleRefs[5] = uBroken;
    oTurtle.m_vShields = {uShield};
    oTurtle.m_vWalls = {uWall};
    oTurtle.m_vSoldierVolumes = vSoldierVolumes;
    oTurtle.m_uSphere = uSphere;
    oTurtle.m_vSoldierVolumePositions = vPositions;
    oTurtle.m_vSoldierVolumeExtents = vExtents;
    oTurtle.m_vSoldierClones = vClones;
    oLegacyAddClassObject(a_rLevel, 2, 110, 1, oLegacySquareTurtleData(oTurtle));
    oLegacyAddClassObject(a_rLevel, 3, 102, 1, oLegacyHookLifeData(uTurtle, oLegacyNoRef, 0));

    // The kind: the sample enemy's pace, two pattern steps, a warning.
    oSLegacyEnemyCpntRecord oCpnt = oLegacySampleEnemyPace(oLegacySampleFormationHitPoints);
    oCpnt.m_fApproachRange = oLegacySampleFormationApproach;
    for (const oSLegacySampleFormationStep& r : oLegacySampleFormationPatterns)
        oCpnt.m_vPatterns.push_back({std::bit_cast<std::uint32_t>(r.m_fSeconds), r.m_uMask});
    oCpnt.m_uTurtleSoldiers = std::uint16_t(oLegacySampleFormationSoldiers.size());
    oCpnt.m_fWarningTime = oLegacySampleFormationWarning;
    oLegacyAddClassObject(a_rLevel, 6, 29, 1, oLegacyTurtleCpntData(oCpnt));
}
