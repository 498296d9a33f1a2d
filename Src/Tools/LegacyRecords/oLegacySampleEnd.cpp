/*
 * Adds the zone that ends the sample game: a box-enter detector on the first hero's node, and the
 * event record that passes the credits message on to its listener.
 */
#include "Tools/LegacyRecords/oLegacySampleEnd.h"

#include "Tools/LegacyRecords/oLegacyDetectionRecords.h"
#include "Tools/LegacyRecords/oLegacySampleDetection.h"
#include "Tools/LegacyRecords/oLegacySampleHeroes.h"

namespace
{
// A hero record begins with its hook: next hook, flags, life, node.
constexpr std::size_t HeroNodeWord = 12;
} // namespace

oSLegacyEventRecord oLegacySampleEndEventRecord()
{
    return {0x01, {oLegacyRef(12, 51)}, {oLegacySampleCreditsMessage}};
}

void oLegacyAddSampleEnd(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint16_t a_uEndEvent)
{
    std::vector<std::uint8_t>* pService = oLegacyClassObject(a_rLevel, 1, 7);
    const std::vector<std::uint8_t>* pLeader = oLegacyClassObject(a_rLevel, 2, 28);
    // The node reference is read from bytes 12 to 15, so a shorter hero record is refused before
    // anything changes.
    if (pService == nullptr || pLeader == nullptr || pLeader->size() < HeroNodeWord + 4)
        return;
    // Starts again from the sample's record instead of decoding the service's bytes, so any other
    // change made to them is lost.
    oSLegacyDetectionRecord oDetection = oLegacySampleDetectionRecord();
    const oSLegacyBox& rGround = oLegacySampleHeroGroundBox;
    // Taken before the push, the size is the new box's index: 1, after the sample's single box.
    const auto uBox = std::uint16_t(oDetection.m_vBoxes.size());
    oDetection.m_vBoxes.push_back({{rGround.m_aMax[0], rGround.m_aMax[1], rGround.m_aMax[2]},
                                   {oLegacySampleEndX, rGround.m_aMin[1], rGround.m_aMin[2]}});
    const auto uTracked = std::uint16_t(oDetection.m_vTracked.size());
    oDetection.m_vTracked.push_back(oLegacyRecordWord(*pLeader, HeroNodeWord));
    oDetection.m_avLists[0].push_back({uBox, uTracked, 2, a_uEndEvent});
    *pService = oLegacyDetectionServiceData(oDetection);
}
