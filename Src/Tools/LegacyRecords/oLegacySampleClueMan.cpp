#include "Tools/LegacyRecords/oLegacySampleClueMan.h"

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyMapRecords.h"
#include "Tools/LegacyRecords/oLegacyMecaRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

namespace
{
std::uint32_t SampleClueNext(const std::vector<oSLegacyClassRecords>& a_rLevel, std::uint8_t a_uCategory,
                             std::uint16_t a_uClassId)
{
    std::uint32_t uCount = 0;
    for (const oSLegacyClassRecords& r : a_rLevel)
        if (r.m_uCategory == a_uCategory && r.m_uClassId == a_uClassId)
            uCount = std::uint32_t(r.m_vObjects.size());
    return oLegacyRef(a_uCategory, a_uClassId, uCount);
}
} // namespace

void oLegacyAddSampleClueMan(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    std::vector<std::uint8_t>* pMeca = oLegacyClassObject(a_rLevel, 4, 11);
    std::vector<std::uint8_t>* pCpnt = oLegacyClassObject(a_rLevel, 6, 2);
    std::vector<std::uint8_t>* pService = oLegacyClassObject(a_rLevel, 1, 1);
    if (!pMeca || !pCpnt || !pService)
        return;
    const std::uint32_t uClue = SampleClueNext(a_rLevel, 2, 161);
    const std::uint32_t uLife = SampleClueNext(a_rLevel, 3, 59);
    const std::uint32_t uModel = SampleClueNext(a_rLevel, 11, 3);
    const std::uint32_t uBundle = SampleClueNext(a_rLevel, 12, 3);

    // The shared model: a hidden node, the component's node (its eighth
    // word).
    oSLegacyLeafRecord oLeaf;
    oLeaf.m_uFlags = 0x2;
    oLegacyAddClassObject(a_rLevel, 11, 3, 2, oLegacyNodeData(oLeaf, oLegacyNoRef, oLegacyNoRef, "CLUEMAN"));
    oLegacySetRecordWord(*oLegacyClassObject(a_rLevel, 6, 2), 28, uModel);

    // The clue man: a quest giver of 10 coins who talks three lines; he
    // stands by the level's origin and walks off along x after his talk.
    oSLegacyClueManRecord oClue;
    oClue.m_oHook.m_uNextHook = oLegacyRecordWord(*oLegacyClassObject(a_rLevel, 4, 11), 24);
    oClue.m_oHook.m_uLife = uLife;
    // His node is the shared model (he holds it while he shows it).
    oClue.m_oHook.m_uNode = uModel;
    oClue.m_uFlags = 0x02;  // a quest giver
    oClue.m_uState = 0x02;  // a coin quest
    oClue.m_auSequences = {0, 1, 2};
    oClue.m_vTalk = {{1, oLegacyNoRef, 0.0f, 2.0f}, {2, oLegacyNoRef, 0.0f, 2.0f}, {3, oLegacyNoRef, 0.0f, -1.0f}};
    oClue.m_vNotYet = {{4, oLegacyNoRef, 0.0f, 2.0f}};
    oClue.m_vSuccess = {{5, oLegacyNoRef, 0.0f, 2.0f}};
    oClue.m_uTarget = oLegacySampleClueTarget;
    oClue.m_auRewardKinds = {3, 3, 3};
    oClue.m_auRewardAmounts = {20, 20, 20};
    oClue.m_uRewardLine = 0;
    oClue.m_aPlaces[0].m_afPosition = {2.0f, 0.0f, 2.0f};
    oClue.m_aPlaces[0].m_afWalkTarget = {4.0f, 2.0f};
    oClue.m_aPlaces[0].m_afStandA = {1.0f, 1.0f};
    oClue.m_aPlaces[0].m_afStandB = {3.0f, 1.0f};
    oClue.m_aPlaces[1] = oClue.m_aPlaces[0];
    oClue.m_aPlaces[1].m_afPosition = {4.0f, 0.0f, 2.0f};
    oClue.m_fTalkRadius = oLegacySampleClueRadius;
    oClue.m_afTalkCentre = {2.0f, 0.0f, 2.0f};
    oLegacyAddClassObject(a_rLevel, 2, 161, 1, oLegacyClueManData(oClue));
    oLegacyAddClassObject(a_rLevel, 3, 59, 1, oLegacyMecaLifeData(uClue, oLegacyNoRef, 254));
    oLegacySetRecordWord(*oLegacyClassObject(a_rLevel, 4, 11), 24, uClue);

    // A bundle of his own at the head of the life service's list.
    std::vector<std::uint8_t>* pFirst = oLegacyClassObject(a_rLevel, 1, 1);
    const std::uint32_t uOldFirst = oLegacyRecordWord(*pFirst, 0);
    oLegacyAddClassObject(a_rLevel, 12, 3, 1, oLegacyBundleData(uOldFirst, 10, oLegacyNoRef, uLife, oLegacyNoRef));
    oLegacySetRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0, uBundle);
}
