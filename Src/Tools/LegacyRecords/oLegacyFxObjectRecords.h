#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// Object data of the effect objects that hold more than their node: the
// lightning bolt (12, 101) and the explosion (12, 105).

// The bolt's node, then with level data its animation dictionary.
std::vector<std::uint8_t> oLegacyLightningFxData(std::uint32_t a_uNode, std::uint32_t a_uAnimation,
                                                 bool a_bLevelData = true);
