/*
 * Adds a walking character, an animated character and a sky hook to the level's records, with
 * their leaves, path, lives and groups. References are worked out first from the number of objects
 * the classes hold, then the objects are added in the order those references assume. Two chains
 * tie the result together: next hooks within a group, and next lives across all three, which a new
 * bundle hands to the life service.
 */
#include "Tools/LegacyRecords/oLegacySampleCharacters.h"

#include "Tools/LegacyRecords/oLegacyCharacterRecords.h"
#include "Tools/LegacyRecords/oLegacyPathRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

namespace
{
// The objects a level's class holds so far.
std::uint32_t SampleCharacterCount(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint8_t a_uCategory,
                                   std::uint16_t a_uClassId)
{
    // Probes indices from 0 until no object answers, so the result is also the index the class's
    // next object gets. An absent class gives 0.
    std::uint32_t n = 0;
    while (oLegacyClassObject(a_rLevel, a_uCategory, a_uClassId, n))
        ++n;
    return n;
}
} // namespace

void oLegacyAddSampleCharacters(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    const std::uint32_t uLeaves = SampleCharacterCount(a_rLevel, 11, 8);
    // The loop below must add the leaves in this order: the walker's at z = -5, then the animated
    // character's at z = 0.
    const std::uint32_t uWalkerLeaf = oLegacyRef(11, 8, uLeaves), uAnimatedLeaf = oLegacyRef(11, 8, uLeaves + 1);
    const std::uint32_t uPath = oLegacyRef(12, 23, SampleCharacterCount(a_rLevel, 12, 23));
    const std::uint32_t uBundle = oLegacyRef(12, 3, SampleCharacterCount(a_rLevel, 12, 3));
    // These references take index 0, so the level must not hold objects of these classes yet.
    const std::uint32_t uWalker = oLegacyRef(2, 196), uWalkerLife = oLegacyRef(3, 126);
    const std::uint32_t uAnimated = oLegacyRef(2, 97), uAnimatedLife = oLegacyRef(3, 99);
    const std::uint32_t uSky = oLegacyRef(2, 163), uSkyLife = oLegacyRef(3, 112);

    // Two detached leaves above the origin.
    for (float fZ : {-5.0f, 0.0f})
    {
        oSLegacyLeafRecord oLeaf;
        oLeaf.m_oMatrix.m_afPosition[2] = fZ;
        oLeaf.m_oMatrix.m_uFlags = 3;
        oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(oLeaf));
    }
    // The level's line (12, 30, 0) with two flags of the walker's own.
    oLegacyAddClassObject(a_rLevel, 12, 23, 1,
                          oLegacyFlaggedPathData(oLegacyRef(12, 30), 0.0f,
                                                 {{oLegacySampleWalkerFlags[0], oLegacySampleWalkerEvents[0]},
                                                  {oLegacySampleWalkerFlags[1], oLegacySampleWalkerEvents[1]}}));

    oSLegacyWalkingCharacterRecord oWalker;
    oWalker.m_oHook = {oLegacyNoRef, 0, uWalkerLife, uWalkerLeaf};
    oWalker.m_afTuning = {0.0f, oLegacySampleWalkerSpeed, 3.14159265f, 0.0f, 0.5f, 0.0f, 1.0f, 0.5f};
    oWalker.m_uPath = uPath;
    oWalker.m_fAvoidanceRadius = 0.5f;
    oWalker.m_uReturning = 1;
    oWalker.m_uGround = 1;
    oLegacyAddClassObject(a_rLevel, 2, 196, 1, oLegacyWalkingCharacterData(oWalker));
    // The lives form one chain, walker, animated character, sky, so the bundle needs to name the
    // first alone.
    oLegacyAddClassObject(a_rLevel, 3, 126, 1, oLegacyHookLifeData(uWalker, uAnimatedLife, 0));
    oSLegacyGroupRecord oWalking;
    oWalking.m_uFirstHook = uWalker;
    oLegacyAddClassObject(a_rLevel, 4, 45, 1, oLegacyGroupData(oWalking));

    oSLegacyAnimatedCharacterRecord oAnimated;
    oAnimated.m_oHook = {uSky, 0x4, uAnimatedLife, uAnimatedLeaf};
    // These are half sizes: 3 each way along x and z gives the 6 x 6 box.
    oAnimated.m_afZoneHalfSize = {3.0f, 0.0f, 3.0f};
    oAnimated.m_fTurnRate = 2.0f;
    oAnimated.m_fArriveTolerance = 0.3f;
    oAnimated.m_fMinTurnDot = -0.5f;
    oAnimated.m_uSector = 1;
    oLegacyAddClassObject(a_rLevel, 2, 97, 1, oLegacyAnimatedCharacterData(oAnimated));
    oLegacyAddClassObject(a_rLevel, 3, 99, 1, oLegacyHookLifeData(uAnimated, uSkyLife, 0));

    // The sky hook stands on the level's sky effect; its life runs (bit 2).
    oLegacyAddClassObject(a_rLevel, 2, 163, 1, oLegacyHookData({oLegacyNoRef, 0, uSkyLife, oLegacyRef(11, 25)}));
    oLegacyAddClassObject(a_rLevel, 3, 112, 1,
                          oLegacySkyLifeData(uSky, oLegacyNoRef, 0x4, oLegacySampleSkyColours[0], oLegacySampleSkyColours[1]));
    oSLegacyGroupRecord oStorage;
    // The sky hook comes in through the animated character's next hook, so naming one hook puts
    // both in the group.
    oStorage.m_uFirstHook = uAnimated;
    oLegacyAddClassObject(a_rLevel, 4, 59, 1, oLegacyGroupData(oStorage));

    // The bundle goes first in the life service's list.
    std::vector<std::uint8_t>* pService = oLegacyClassObject(a_rLevel, 1, 1);
    // The former head becomes the new bundle's next, which keeps the older bundles in the list.
    // Without a life service the bundle simply has no next.
    const std::uint32_t uOldFirst = pService ? oLegacyRecordWord(*pService, 0) : oLegacyNoRef;
    oLegacyAddClassObject(a_rLevel, 12, 3, 1, oLegacyBundleData(uOldFirst, 9, oLegacyNoRef, uWalkerLife, oLegacyNoRef));
    if (pService)
        oLegacySetRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0, uBundle);
}
