/*
 * Builds the records of a path-finding graph and a small sample of one, and can add a further zone
 * to a level. Objects name one another by reference words: the service lists nodes, a node lists
 * its transitions and a transition names its target node. Each of these lists has a 32-bit count
 * in front. The sample's references are fixed numbers and are not renumbered when the sample is
 * appended to a level.
 */
#include "Tools/LegacyRecords/oLegacyPathGraphRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyPFServiceData(const std::vector<std::uint32_t>& a_rNodes)
{
    oCLegacyRecordBuilder o;
    o.U32(std::uint32_t(a_rNodes.size()));
    for (const std::uint32_t u : a_rNodes)
        o.U32(u);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyPFNodeData(const oSLegacyPFSectorRecord& a_rSector,
                                            const std::vector<std::uint32_t>& a_rTransitions, std::uint32_t a_uKept)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyPFSectorData(a_rSector));
    o.U32(std::uint32_t(a_rTransitions.size()));
    for (const std::uint32_t u : a_rTransitions)
        o.U32(u);
    o.U32(a_uKept);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyPFTransitionData(const oSLegacyPFTransitionRecord& a_rTransition)
{
    oCLegacyRecordBuilder o;
    o.U8(a_rTransition.m_uPortalMode).U32(a_rTransition.m_uTarget).U32(a_rTransition.m_uFlags);
    o.U32(std::uint32_t(a_rTransition.m_vPortals.size()));
    for (const oSLegacyPFPortalRecord& r : a_rTransition.m_vPortals)
    {
        // Four boxes of three floats, then the kind, make 13 values per portal; the order exit
        // before entry, minimum before maximum, is part of the format.
        for (const float* pBox : {r.m_afExitMin, r.m_afExitMax, r.m_afEntryMin, r.m_afEntryMax})
            for (int i = 0; i < 3; ++i)
                o.F32(pBox[i]);
        o.U32(r.m_uKind);
    }
    return o.Take();
}

std::vector<oSLegacyClassRecords> oLegacySamplePathGraph()
{
    oSLegacyPFSectorRecord oWest{{-8.0f, 0.0f, -4.0f}, {0.0f, 2.0f, 4.0f}, 8, 8, {}};
    // The 7 stands at index 4 of rows 1 to 7, so the wall starts at x = -8 + 4 = -4; row 0 stays
    // free and forms the gap.
    oWest.m_vCells = oLegacyPFCells({"00000000", "00007000", "00007000", "00007000", "00007000", "00007000",
                                     "00007000", "00007000"});
    oSLegacyPFSectorRecord oEast{{0.0f, 0.0f, -4.0f}, {8.0f, 2.0f, 4.0f}, 8, 8, {}};
    oEast.m_vCells = oLegacyPFCells({"00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
                                     "00000000", "00000000"});
    oSLegacyPFTransitionRecord oEastward;
    oEastward.m_uPortalMode = 1;
    oEastward.m_uTarget = oLegacyRef(12, 16, 1);
    oEastward.m_uFlags = 0xFFFFFFFFu;
    // With cells of size 1, the exit box's x of -1 less the sector's -8 gives column 7, and its z
    // of 2 less -4 gives row 6.
    oEastward.m_vPortals = {{{-1.0f, 0.0f, 2.0f}, {0.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 2.0f}, {1.0f, 2.0f, 3.0f}, 1}};
    return {
        {1, 6, 0, 0, 0, {oLegacyPFServiceData({oLegacyRef(12, 16, 0), oLegacyRef(12, 16, 1)})}},
        {12, 16, 2, 1, 0, {oLegacyPFNodeData(oWest, {oLegacyRef(12, 2, 0)}), oLegacyPFNodeData(oEast, {})}},
        {12, 2, 1, 1, 0, {oLegacyPFTransitionData(oEastward)}},
    };
}

void oLegacyAddSamplePathGraph(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    // The sample is a temporary that lives until the loop ends, so its records can be moved out
    // instead of copied.
    for (oSLegacyClassRecords& r : oLegacySamplePathGraph())
        a_rLevel.push_back(std::move(r));
}

std::uint32_t oLegacyAddSamplePathZone(std::vector<oSLegacyClassRecords>& a_rLevel, const oSLegacyBox& a_rBox)
{
    oSLegacyPFSectorRecord oZone{{a_rBox.m_aMin[0], a_rBox.m_aMin[1], a_rBox.m_aMin[2]},
                                 {a_rBox.m_aMax[0], a_rBox.m_aMax[1], a_rBox.m_aMax[2]},
                                 16,
                                 16,
                                 {}};
    oZone.m_vCells = oLegacyPFCells(std::vector<const char*>(16, "0000000000000000"));
    // The node goes in first because its reference is what the service has to list. The service is
    // looked up after that, so no pointer into the level is held while the level grows.
    const std::uint32_t uNode = oLegacyAddClassObject(a_rLevel, 12, 16, 1, oLegacyPFNodeData(oZone, {}));
    if (std::vector<std::uint8_t>* pService = oLegacyClassObject(a_rLevel, 1, 6))
    {
        const std::uint32_t uCount = oLegacyRecordWord(*pService, 0);
        // The list is rebuilt only if the record is exactly a count and that many words: 2 nodes
        // need 4 + 4 * 2 = 12 bytes. Otherwise the service's record stays as it was, though the
        // zone is added and its reference still returned.
        if (uCount != oLegacyNoRef && pService->size() == 4 + 4 * std::size_t(uCount))
        {
            std::vector<std::uint32_t> vNodes;
            for (std::uint32_t i = 0; i < uCount; ++i)
                vNodes.push_back(oLegacyRecordWord(*pService, 4 + 4 * std::size_t(i)));
            // Going through oLegacyPFServiceData again renews the count along with the list, so 12
            // bytes with 2 nodes become 16 with 3.
            vNodes.push_back(uNode);
            *pService = oLegacyPFServiceData(vNodes);
        }
    }
    return uNode;
}
