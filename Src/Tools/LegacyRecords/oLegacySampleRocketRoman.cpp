/*
 * Adds one rocket-flying enemy with everything its record refers to: squad, node, life, rocket
 * volume, animations, sounds and component. Several of these refer to each other in a circle, so
 * the references are reserved first and the objects added afterwards. A reserved reference is
 * right only if the next object added to its class is the one meant for it.
 */
#include "Tools/LegacyRecords/oLegacySampleRocketRoman.h"

#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacyEnemyRecords.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacySampleEnemies.h"
#include "Tools/LegacyRecords/oLegacySampleHeroes.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacySoundRecords.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

void oLegacyAddSampleRocketRoman(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    const float* at = oLegacySampleRocketRomanAt;
    // Taken before the squad helper runs, so that this names the squad the helper is about to add.
    const std::uint32_t uSquad = oLegacyNextClassRef(a_rLevel, 4, 24);
    const std::uint32_t uRoman = oLegacyNextClassRef(a_rLevel, 2, 164);
    const std::uint32_t uLife = oLegacyNextClassRef(a_rLevel, 3, 93);
    const std::uint32_t uNode = oLegacyNextClassRef(a_rLevel, 11, 3);

    // The test squad's zone and activation box hold the Roman.
    oLegacyAddSampleTestSquad(a_rLevel, uRoman, at, 3.0f);

    oLegacyAddClassObject(a_rLevel, 11, 3, 2,
                          oLegacyNodeData(oLegacyLeafAt(at[0], at[1], at[2]), oLegacyNoRef, oLegacyNoRef, "ROCKET ROMAN"));
    oSLegacyVolumeRecord oVolume;
    oVolume.m_oLeaf = oLegacyLeafAt(0.0f, 0.0f, 0.0f);
    oVolume.m_fRadius = 0.5f;
    // The owner is named by its reserved reference; the Roman's own record follows further down.
    oVolume.m_uOwner = uRoman;
    const std::uint32_t uVolume = oLegacyAddClassObject(a_rLevel, 11, 14, 2, oLegacySphereData(oVolume));
    // The first and third entries share animation 0, and the second uses animation 1.
    const std::uint32_t uRideAnims =
        oLegacyAddClassObject(a_rLevel, 9, 1, 1, oLegacyAnimationDictionaryData({{0, -1}, {1, -1}, {0, -1}}));
    std::vector<oSLegacySoundObjectRecord> vSounds(4);
    for (oSLegacySoundObjectRecord& o : vSounds)
        o.m_uRef = oLegacySampleHeroGroupSound;
    const std::uint32_t uSounds = oLegacyAddClassObject(a_rLevel, 9, 4, 1, oLegacySoundTableData(vSounds));

    oSLegacyRocketRomanRecord oRoman;
    oSLegacyEnemyRecord& rEnemy = oRoman.m_oBasic.m_oEnemy;
    rEnemy.m_oHook.m_uLife = uLife;
    rEnemy.m_oHook.m_uNode = uNode;
    for (int k = 0; k < 3; ++k)
        rEnemy.m_afPosition[std::size_t(k)] = at[k];
    // The component's pace is built with the same 3 below; change the two together.
    rEnemy.m_uHitPoints = 3;
    rEnemy.m_uGroup = uSquad;
    // Names the component that the last call of this function adds, so no other (6, 19) object may
    // be added in between.
    rEnemy.m_uCpnt = oLegacyNextClassRef(a_rLevel, 6, 19);
    oRoman.m_uRideAnims = uRideAnims;
    oRoman.m_uRocketVolume = uVolume;
    oRoman.m_uRocketSounds = uSounds;
    oLegacyAddClassObject(a_rLevel, 2, 164, 1, oLegacyRocketRomanData(oRoman));
    // Closes the circle: the Roman's hook names this life and the life names the Roman. It has no
    // next life.
    oLegacyAddClassObject(a_rLevel, 3, 93, 1, oLegacyHookLifeData(uRoman, oLegacyNoRef, 0));

    // The kind: the sample enemy's pace and turn, its rocket.
    oSLegacyEnemyCpntRecord oCpnt = oLegacySampleEnemyPace(3);
    // Fields not set here keep the part's defaults.
    oSLegacyRocketRomanCpntPart oRocket;
    oRocket.m_fExtentA = 0.3f;
    oRocket.m_fExtentB = 0.4f;
    oRocket.m_fIgnitionDistance = oLegacySampleRocketIgnition;
    oRocket.m_uHopLimit = 1;
    oRocket.m_fSpeed = oLegacySampleRocketSpeed;
    oRocket.m_fTurnRate = oLegacySampleRocketTurnRate;
    oLegacyAddClassObject(a_rLevel, 6, 19, 1, oLegacyRocketRomanCpntData(oCpnt, oRocket));
}
