#include "Tools/LegacyRecords/oLegacySampleEnemies.h"

#include "Tools/LegacyRecords/oLegacyEnemyRecords.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

#include <cmath>

void oLegacyAddSampleEnemies(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    const std::uint32_t uSquad = oLegacyNextClassRef(a_rLevel, 4, 24);
    const std::uint32_t uEnemy = oLegacyNextClassRef(a_rLevel, 2, 93);
    const std::uint32_t uLife = oLegacyNextClassRef(a_rLevel, 3, 93);
    const std::uint32_t uNode = oLegacyNextClassRef(a_rLevel, 11, 3);

    oSLegacySquadRecord oSquad;
    oSquad.m_oGroup.m_uParent = oLegacyRef(4, 1);
    oSquad.m_oGroup.m_uFirstHook = uEnemy;
    oLegacyAddClassObject(a_rLevel, 4, 24, 1, oLegacySquadData(oSquad));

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
    oSLegacyEnemyCpntRecord oCpnt;
    oCpnt.m_uMaxHitPoints = 3;
    oCpnt.m_afMoveTuning[1] = oCpnt.m_afMoveTuning[2] = 1.0f;
    oCpnt.m_afMoveTuning[4] = 3.0f;
    oCpnt.m_afMoveTuning[5] = 1.5f;
    oCpnt.m_afMoveTuning[7] = oCpnt.m_afMoveTuning[8] = 10.0f;
    oCpnt.m_afMoveTuning[10] = oCpnt.m_afMoveTuning[11] = 6.0f;
    oCpnt.m_afMoveTuning[12] = 0.1f;
    oLegacyAddClassObject(a_rLevel, 6, 10, 1, oLegacyBasicEnemyCpntData(oCpnt));
}
