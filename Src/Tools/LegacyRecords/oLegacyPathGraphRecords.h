#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"
#include "Tools/LegacyRecords/oLegacyPathFindingRecords.h"

#include <cstdint>
#include <vector>

// Records of the legacy path-finding graph: the service's node list (1, 6),
// its nodes (12, 16) and transitions (12, 2) with their portals.

struct oSLegacyPFPortalRecord
{
    float m_afExitMin[3] = {};
    float m_afExitMax[3] = {};
    float m_afEntryMin[3] = {};
    float m_afEntryMax[3] = {};
    std::uint32_t m_uKind = 0;
};

struct oSLegacyPFTransitionRecord
{
    std::uint8_t m_uPortalMode = 0;
    std::uint32_t m_uTarget = oLegacyNoRef;
    std::uint32_t m_uFlags = 0xFFFFFFFFu;
    std::vector<oSLegacyPFPortalRecord> m_vPortals;
};

// The node count and the node references.
std::vector<std::uint8_t> oLegacyPFServiceData(const std::vector<std::uint32_t>& a_rNodes);
// The sector, the transition count and references, the kept reference.
std::vector<std::uint8_t> oLegacyPFNodeData(const oSLegacyPFSectorRecord& a_rSector,
                                            const std::vector<std::uint32_t>& a_rTransitions,
                                            std::uint32_t a_uKept = oLegacyNoRef);
std::vector<std::uint8_t> oLegacyPFTransitionData(const oSLegacyPFTransitionRecord& a_rTransition);

// The sample graph: two 8 x 8 sectors of 1 x 1 cells side by side, node 0
// over x -8..0 and node 1 over x 0..8 (z -4..4, y 0..2); a wall of blocked
// cells down column 4 of node 0 (x -4..-3) with a gap in row 0 (z -4..-3);
// one transition from node 0 into node 1, open at start for every kind,
// through one portal (centre mode) whose exit box is node 0's cell (7, 6)
// and whose entry box is node 1's cell (0, 6). The records of the service
// and its objects, for a level file.
std::vector<oSLegacyClassRecords> oLegacySamplePathGraph();
// Appends them to a level's records.
void oLegacyAddSamplePathGraph(std::vector<oSLegacyClassRecords>& a_rLevel);
// Appends a zone of free cells over a box (16 x 16 cells, no transitions) to
// a level's path graph (after oLegacyAddSamplePathGraph) and lists it in the
// service's record; answers the zone's node reference. The heroes stand and
// follow only on the grid, so their ground needs one.
std::uint32_t oLegacyAddSamplePathZone(std::vector<oSLegacyClassRecords>& a_rLevel, const oSLegacyBox& a_rBox);
