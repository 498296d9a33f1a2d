#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// Object data (kind 0) of the legacy effects: the effect service's pools
// (1, 14) and the effect objects on a node (category 12).

struct oSLegacyFxPoolRecord
{
    std::uint32_t m_uClassWord = 0;
    std::uint8_t m_uCount = 0;
    std::uint8_t m_uFirst = 0;
};

struct oSLegacyFxServiceRecord
{
    std::vector<oSLegacyFxPoolRecord> m_vPools;
    std::vector<std::uint32_t> m_vInstances;
};
std::vector<std::uint8_t> oLegacyFxServiceData(const oSLegacyFxServiceRecord& a_rService);

// An effect object's node reference.
std::vector<std::uint8_t> oLegacyNodeFxData(std::uint32_t a_uNode);
