/*
 * Gives each coin pool a particle node of its own and writes that node's reference into the pool's
 * record. For each pool an emitter geometry is added first, then the particle node that names it;
 * the finished nodes are hung under the root together at the end.
 */
#include "Tools/LegacyRecords/oLegacySamplePickFx.h"

#include "Tools/LegacyRecords/oLegacyBonusRecords.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyFxNodeRecords.h"
#include "Tools/LegacyRecords/oLegacyFxRecords.h"
#include "Tools/LegacyRecords/oLegacySampleHeroMechanisms.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

void oLegacyAddSampleCoinPickFx(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    // The pool record's pick-up effect: after its group and eight words.
    const std::size_t uPickFxAt = oLegacyGroupData({}).size() + 8 * 4;
    std::vector<std::uint32_t> vNodes;
    // Indexes run from 0 until a lookup finds nothing, so a class without pools is simply passed
    // over.
    for (const std::uint16_t uClass : {std::uint16_t(61), std::uint16_t(63)})
        for (std::size_t i = 0; oLegacyClassObject(a_rLevel, 4, uClass, i) != nullptr; ++i)
        {
            oSLegacyGeometryRecord oEmitter;
            oEmitter.m_vAtomics = {oLegacyFxEmitterAtomic(8, {})};
            const std::uint32_t uEmitter = oLegacyAddClassObject(a_rLevel, 10, 2, 2, oLegacyGeometryData(oEmitter));
            oSLegacyParticlesRecord oPick;
            // Never culled, no visibility test (only a pick-up starts it),
            // its points cleared at every walk.
            oPick.m_oLeaf.m_uFlags = 0x18 | (1u << 9) | (1u << 12);
            oPick.m_uGeometry = uEmitter;
            oPick.m_sNodeName = oLegacySampleCoinPick;
            oPick.m_sFxName = oLegacySampleCoinPick;
            oPick.m_uFxNumber = oLegacySampleCoinPickNumber;
            oPick.m_iKind = 3;
            oPick.m_uPointSetCount = 1;
            oPick.m_vLocalPoints = {{0.0f, 0.0f, 0.0f}};
            const std::uint32_t uPick = oLegacyAddClassObject(a_rLevel, 11, 19, 2, oLegacyParticlesData(oPick));
            // The pool is looked up afresh because the two adds above may have moved record
            // storage. The offset counts bytes: the size of an empty group plus 32.
            oLegacySetRecordWord(*oLegacyClassObject(a_rLevel, 4, uClass, i), uPickFxAt, uPick);
            vNodes.push_back(uPick);
        }
    oLegacyHangUnderSampleRoot(a_rLevel, vNodes);
}
