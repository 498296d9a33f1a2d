#include "Tools/LegacyRecords/oLegacySampleArcher.h"

#include "Tools/LegacyRecords/oLegacyEnemyRecords.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacySampleEnemies.h"
#include "Tools/LegacyRecords/oLegacySampleFight.h"
#include "Tools/LegacyRecords/oLegacySampleHeroMechanisms.h"
#include "Tools/LegacyRecords/oLegacySampleSoldiers.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

void oLegacyAddSampleArcher(std::vector<oSLegacyClassRecords>& a_rLevel, const oSLegacySampleFight* a_pFight)
{
    const float* at = oLegacySampleArcherAt;
    const std::uint32_t uArcher = oLegacyNextClassRef(a_rLevel, 2, 95);
    const std::uint32_t uLife = oLegacyNextClassRef(a_rLevel, 3, 93);
    const std::uint32_t uShot = oLegacyClassObject(a_rLevel, 12, 80) ? oLegacyRef(12, 80) : oLegacyNoRef;

    // The squad's zone and activation box hold the post; it lends the
    // archer its kind's component.
    const std::uint32_t uSquad =
        oLegacyAddSampleLoneSquad(a_rLevel, uArcher, uLife, oLegacyNextClassRef(a_rLevel, 6, 17), at, 3.0f);

    // Drawn as one of the post's soldiers, hidden until its squad takes it.
    const std::uint32_t uNode = oLegacyAddSampleSoldierNode(a_rLevel, {at[0], at[1], at[2]});
    oLegacyBindSampleSoldiers(a_rLevel, {uNode});
    oLegacyHangUnderSampleRoot(a_rLevel, {uNode});
    const std::uint32_t uArrow = oLegacyAddClassObject(
        a_rLevel, 11, 3, 2,
        oLegacyNodeData(oLegacyLeafAt(at[0], at[1] + 1.2f, at[2]), oLegacyNoRef, oLegacyNoRef, "ARROW"));

    oSLegacyRomanArcherRecord oArcher;
    oSLegacyEnemyRecord& rEnemy = oArcher.m_oEnemy;
    rEnemy.m_oHook.m_uLife = uLife;
    rEnemy.m_oHook.m_uNode = uNode;
    for (int k = 0; k < 3; ++k)
        rEnemy.m_afPosition[std::size_t(k)] = rEnemy.m_afSquadPlaceFace[std::size_t(k)] = at[k];
    rEnemy.m_afSquadPlaceFace[5] = 1.0f;
    rEnemy.m_uHitPoints = 3;
    rEnemy.m_uGroup = uSquad;
    rEnemy.m_uCpnt = oLegacyNextClassRef(a_rLevel, 6, 17);
    // A soldier's pose comes from the clip it plays: without one its drawn
    // model has no pose.
    if (a_pFight)
        oArcher.m_uSoldierAnims = a_pFight->m_uSoldierAnims;
    oArcher.m_uArrowNode = uArrow;
    oArcher.m_uArrowKind = uShot;
    oLegacyAddClassObject(a_rLevel, 2, 95, 1, oLegacyRomanArcherData(oArcher));
    oLegacyAddClassObject(a_rLevel, 3, 93, 1, oLegacyHookLifeData(uArcher, oLegacyNoRef, 0));

    // The kind: the sample enemy's pace and turn, single arrows.
    oSLegacyEnemyCpntRecord oCpnt = oLegacySampleEnemyPace(3);
    // Aim height, arrow speed, aim time, shooting range, turn speed,
    // minimum range, wait time.
    oCpnt.m_afArcher = {1.0f,
                        oLegacySampleArcherArrowSpeed,
                        oLegacySampleArcherAimTime,
                        oLegacySampleArcherRange,
                        6.0f,
                        oLegacySampleArcherMinimum,
                        0.5f};
    oCpnt.m_uArcherShots = oLegacySampleArcherShots;
    oCpnt.m_fArcherInterval = oLegacySampleArcherInterval;
    oLegacyAddClassObject(a_rLevel, 6, 17, 1, oLegacyRomanArcherCpntData(oCpnt));
}
