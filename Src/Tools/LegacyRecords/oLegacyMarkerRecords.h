#pragma once

#include <cstdint>
#include <vector>

// Object data (kind 0) of the legacy marker service (1, 8).

struct oSLegacyMarkerRecord
{
    float m_afPosition[3] = {};
    std::int8_t m_iHeading = 0;
    std::int8_t m_iElevation = 0;
    std::uint16_t m_uWord = 0; // bits 1-3: the group
};

// The list count and per list the marker count and the markers.
std::vector<std::uint8_t> oLegacyMarkerServiceData(const std::vector<std::vector<oSLegacyMarkerRecord>>& a_rLists);
