#include "Tools/LegacyRecords/oLegacySampleHeroes.h"

#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacyShadowRecords.h"

#include <utility>

void oLegacyAddSampleHeroes(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    const std::uint32_t uShadow = oLegacyNextClassRef(a_rLevel, 6, 18);
    oLegacyAddClassObject(a_rLevel, 6, 18, 1, oLegacyShadowCpntData({}));
    const std::vector<std::pair<std::int32_t, std::int32_t>> vPairs(oLegacySampleHeroAnimations, {-1, -1});
    for (int iHero = 0; iHero < 3; ++iHero)
    {
        const std::uint32_t uNode = oLegacyNextClassRef(a_rLevel, 11, 9);
        oSLegacyLeafRecord oLeaf;
        oLeaf.m_oMatrix.m_afPosition[0] = oLegacySampleHeroStart[0] + float(iHero);
        oLeaf.m_oMatrix.m_afPosition[1] = oLegacySampleHeroStart[1];
        oLeaf.m_oMatrix.m_afPosition[2] = oLegacySampleHeroStart[2];
        oLegacyAddClassObject(a_rLevel, 11, 9, 2, oLegacyBranchData(oLeaf, oLegacyNoRef));
        const std::uint32_t uDictionary = oLegacyNextClassRef(a_rLevel, 9, 1);
        oLegacyAddClassObject(a_rLevel, 9, 1, 1, oLegacyAnimationDictionaryData(vPairs));

        oSLegacyHeroRecord oHero;
        oHero.m_oHook.m_uNode = uNode;
        oHero.m_uAnimDict = uDictionary;
        oHero.m_uHandNode = uNode;
        oHero.m_uShadow = uShadow;
        oHero.m_fCollisionHeight = oLegacySampleHeroCollisionHeight;
        oHero.m_fFloatDepth = oLegacySampleHeroFloatDepth;
        for (int i = 0; i < 20; ++i)
        {
            oHero.m_aafStartPos[std::size_t(i)] = {oLegacySampleHeroStart[0] + float(iHero), oLegacySampleHeroStart[1],
                                                   oLegacySampleHeroStart[2]};
            oHero.m_aafStartDir[std::size_t(i)] = {0.0f, 0.0f, 1.0f};
            oHero.m_auStartControl[std::size_t(i)] = iHero == 0 ? 0 : 1;
        }
        if (iHero == 0)
            oLegacyAddClassObject(a_rLevel, 2, 28, 1, oLegacyTorvikData(oHero, oSLegacyTorvikTail()));
        else if (iHero == 1)
            oLegacyAddClassObject(a_rLevel, 2, 29, 1, oLegacyGrumboData(oHero, oSLegacyGrumboTail()));
        else
            oLegacyAddClassObject(a_rLevel, 2, 30, 1, oLegacyWuffelData(oHero, oSLegacyWuffelTail()));
    }
}
