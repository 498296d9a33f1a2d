/*
 * Builds a squad, its members with their nodes and lives, and one shared component as records that
 * name each other by reference. The references are worked out first, because the squad is written
 * before its members and they point back to it. Each class's objects must then be added in the
 * order of those predictions.
 */
#include "Tools/LegacyRecords/oLegacySampleJetPacks.h"

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyJetPackRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

void oLegacyAddSampleJetPacks(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    // Taken before anything is added: an object of one of these classes added in between would
    // shift the predicted references.
    const std::uint32_t uSquad = oLegacyNextClassRef(a_rLevel, 4, 64);
    const std::uint32_t uFirstRoman = oLegacyNextClassRef(a_rLevel, 2, 167);
    const std::uint32_t uFirstLife = oLegacyNextClassRef(a_rLevel, 3, 93);
    const std::uint32_t uFirstNode = oLegacyNextClassRef(a_rLevel, 11, 3);
    const std::uint32_t uCpnt = oLegacyNextClassRef(a_rLevel, 6, 23);
    // The sample hearth (the fire's first hook of its class), when there is one.
    const std::uint32_t uHearth = oLegacyClassObject(a_rLevel, 2, 33) ? oLegacyRef(2, 33) : oLegacyNoRef;
    // Must not exceed the rows of oLegacySampleJetPackAt, which the loop indexes.
    constexpr std::uint32_t uRomans = 2;
    // The instance index sits from bit 17 up, so index 1 adds 0x20000 to the first reference.
    const auto After = [](std::uint32_t a_uFirst, std::uint32_t a_uIndex) { return a_uFirst + (a_uIndex << 17); };

    oSLegacySquadJetPackRecord oSquad;
    oSquad.m_oSquad.m_oGroup.m_uParent = oLegacyRef(4, 1);
    oSquad.m_oSquad.m_oGroup.m_uFirstHook = uFirstRoman;
    for (int k = 0; k < 3; ++k)
    {
        const std::size_t i = std::size_t(k);
        // Centre then half-sizes: in height 4 and 4 span 0 to 8, so members at 7 start one unit
        // below the top.
        oSquad.m_oSquad.m_afZone[i] = oSquad.m_oSquad.m_afZone2[i] = oLegacySampleJetPackBoxCentre[k];
        oSquad.m_oSquad.m_afZone[3 + i] = oSquad.m_oSquad.m_afZone2[3 + i] = oLegacySampleJetPackBoxHalf[k];
        oSquad.m_oSquad.m_afFrameA[9 + i] = oSquad.m_oSquad.m_afFrameB[9 + i] = oLegacySampleJetPackBoxCentre[k];
    }
    if (uHearth != oLegacyNoRef)
        oSquad.m_vTargets = {uHearth};
    oSquad.m_fSendPeriod = oLegacySampleJetPackPeriod;
    oSquad.m_uJetFlags = 3;
    oLegacyAddClassObject(a_rLevel, 4, 64, 1, oLegacySquadJetPackData(oSquad));

    for (std::uint32_t i = 0; i < uRomans; ++i)
    {
        const float* at = oLegacySampleJetPackAt[i];
        oSLegacyLeafRecord oLeaf = oLegacyLeafAt(at[0], at[1], at[2]);
        oLegacyAddClassObject(a_rLevel, 11, 3, 2, oLegacyNodeData(oLeaf, oLegacyNoRef, oLegacyNoRef, "JETPACK"));
        oSLegacyJetPackRomanRecord oRoman;
        // Member 0 links to member 1, which ends the chain with oLegacyNoRef; the lives below
        // chain likewise.
        oRoman.m_oEnemy.m_oHook.m_uNextHook = i + 1 < uRomans ? After(uFirstRoman, i + 1) : oLegacyNoRef;
        oRoman.m_oEnemy.m_oHook.m_uLife = After(uFirstLife, i);
        oRoman.m_oEnemy.m_oHook.m_uNode = After(uFirstNode, i);
        for (int k = 0; k < 3; ++k)
            oRoman.m_oEnemy.m_afPosition[std::size_t(k)] = at[k];
        oRoman.m_oEnemy.m_uHitPoints = oLegacySampleJetPackHitPoints;
        oRoman.m_oEnemy.m_uGroup = uSquad;
        oRoman.m_oEnemy.m_uCpnt = uCpnt;
        oLegacyAddClassObject(a_rLevel, 2, 167, 1, oLegacyJetPackRomanData(oRoman));
        oLegacyAddClassObject(a_rLevel, 3, 93, 1,
                              oLegacyHookLifeData(After(uFirstRoman, i),
                                                  i + 1 < uRomans ? After(uFirstLife, i + 1) : oLegacyNoRef, 0));
    }

    // The kind: the writer's defaults (wander 1.5, flight 5, ceiling at
    // 0.3 of the box height below its top), the sample hit points.
    oSLegacyJetPackRomanCpntRecord oCpnt;
    // Same constant as each member's starting hit points, so they begin at full.
    oCpnt.m_oBase.m_uMaxHitPoints = oLegacySampleJetPackHitPoints;
    oLegacyAddClassObject(a_rLevel, 6, 23, 1, oLegacyJetPackRomanCpntData(oCpnt));
}
