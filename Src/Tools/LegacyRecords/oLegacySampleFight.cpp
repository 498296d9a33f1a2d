/*
 * Makes the sphere volumes of the sample fight and enters them in the level's collision service.
 * The references returned for the volumes have to be in the fight record before the pairs are
 * built, since that step crosses its fists with its bodies and splices the result into the
 * service's inactive list.
 */
#include "Tools/LegacyRecords/oLegacySampleFight.h"

#include "Tools/LegacyRecords/oLegacySampleHeroMechanisms.h"

#include <algorithm>

std::uint32_t oLegacyAddSampleFightVolume(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint8_t a_uKind,
                                          std::uint32_t a_uOwner, float a_fRadius)
{
    oSLegacyVolumeRecord oVolume;
    oVolume.m_oLeaf.m_oMatrix.m_uFlags = 3;
    oVolume.m_uKindCode = a_uKind;
    oVolume.m_fRadius = a_fRadius;
    oVolume.m_uOwner = a_uOwner;
    return oLegacyAddClassObject(a_rLevel, 11, 14, 1, oLegacySphereData(oVolume));
}

void oLegacyAddSampleFightPairs(oSLegacyCollisionRecord& a_rService, const oSLegacySampleFight& a_rFight)
{
    // Without a new pair, uFirstNew would be an index past the last pair and the list would lead
    // to it.
    if (a_rFight.m_vFists.empty() || a_rFight.m_vBodies.empty())
        return;
    // With 5 pairs present, two fists and two bodies add pairs 5 to 8, and the old list's end then
    // leads to 5.
    const auto uFirstNew = std::uint16_t(a_rService.m_vPairs.size());
    for (const auto& [uBody, uEnemy] : a_rFight.m_vBodies)
    {
        const auto it = std::find(a_rService.m_vOwners.begin(), a_rService.m_vOwners.end(), uEnemy);
        // Taken before the push, so an unlisted enemy gets the old size, the slot push_back fills;
        // a listed one keeps its slot.
        const auto uOwner = std::uint16_t(it - a_rService.m_vOwners.begin());
        if (it == a_rService.m_vOwners.end())
            a_rService.m_vOwners.push_back(uEnemy);
        for (std::uint32_t uFist : a_rFight.m_vFists)
        {
            oSLegacyCollisionPair oPair;
            oPair.m_uFlags = 0x4; // owner 0 wants contacts
            oPair.m_uFirst = uFist;
            oPair.m_uSecond = uBody;
            oPair.m_auOwners[0] = uOwner;
            oPair.m_uPriority = 1;
            a_rService.m_vPairs.push_back(oPair);
        }
    }
    // The inactive list runs through next on overlap: the new pairs follow
    // one another, the list's old end leads to the first of them.
    for (std::size_t i = uFirstNew; i + 1 < a_rService.m_vPairs.size(); ++i)
        a_rService.m_vPairs[i].m_uNextOnOverlap = std::uint16_t(i + 1);
    if (a_rService.m_uFirstInactive == oLegacyNoPair)
    {
        a_rService.m_uFirstInactive = uFirstNew;
        return;
    }
    // The walk takes at most uFirstNew steps, so a list that loops cannot hang it.
    std::uint16_t uLast = a_rService.m_uFirstInactive;
    for (std::size_t n = 0; n < uFirstNew && a_rService.m_vPairs[uLast].m_uNextOnOverlap != oLegacyNoPair; ++n)
        uLast = a_rService.m_vPairs[uLast].m_uNextOnOverlap;
    a_rService.m_vPairs[uLast].m_uNextOnOverlap = uFirstNew;
}

void oLegacyHangSampleFightNodes(std::vector<oSLegacyClassRecords>& a_rLevel, const oSLegacySampleFight& a_rFight)
{
    oLegacyHangUnderSampleRoot(a_rLevel, a_rFight.m_vNodes);
}
