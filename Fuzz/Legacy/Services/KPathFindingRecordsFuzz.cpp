// The path-finding service's graph records read from arbitrary bytes: the
// first byte gives the node count (1 to 3), the second the transition count
// (0 to 3); then the service's record, each node's and each transition's,
// each behind its 16-bit length; the bytes after them place agents and
// queries. The records name the nodes and transitions by the record
// builder's reference words (12, 16, i) and (12, 2, i). A graph that loads
// plans agents between the placed points for some frames and hands out
// their waypoints (no more than its cells and portals allow, paths within
// the agents' buffers), answers its queries, marks boxes, opens and closes
// its gates and saves and restores them.
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"
#include "KServiceFuzz.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// A record of the input behind its 16-bit length; false past the input.
bool PathFindingFuzzRecord(const std::uint8_t*& a_rpData, const std::uint8_t* a_pEnd, const std::uint8_t*& a_rpRecord,
                           std::size_t& a_ruSize)
{
    // A false return ends the reading of the input: the cursor may already stand past a length
    // whose record is cut short.
    if (a_pEnd - a_rpData < 2)
        return false;
    // The length is little-endian: bytes 0x34 0x12 give 0x1234, or 4660. A length of zero is valid
    // and yields an empty record.
    a_ruSize = std::size_t(a_rpData[0]) | (std::size_t(a_rpData[1]) << 8);
    a_rpData += 2;
    // The size is compared with the bytes left before the cursor moves, so the cursor never passes
    // the end.
    if (std::size_t(a_pEnd - a_rpData) < a_ruSize)
        return false;
    a_rpRecord = a_rpData;
    a_rpData += a_ruSize;
    return true;
}

// Opens one record as a memory file and lets the object load itself from it. The references must
// be registered beforehand, since the reader resolves the record's reference words through them.
// Only a Load result of 1 counts as success.
bool PathFindingFuzzLoad(IKSerializable* a_pObject, const std::uint8_t* a_pRecord, std::size_t a_uSize,
                         KServiceFuzzReferences& a_rReferences, int a_iKind)
{
    CFileInMem oRecord;
    CKFileMem oFile;
    if (!KServiceFuzzOpen(oRecord, oFile, a_pRecord, a_uSize))
        return false;
    oFile.SetRecordEnd(std::int64_t(a_uSize));
    oFile.SetReader(&a_rReferences);
    return a_pObject->Load(&oFile, a_iKind) == 1;
}

// A point of the graph's space from three query bytes: over the box of
// all nodes, a little past it on each side.
KV3d PathFindingFuzzPoint(const KV3d& a_rMin, const KV3d& a_rMax, const std::uint8_t* a_pBytes)
{
    // Byte 20 lands on the minimum and byte 220 on the maximum; 0 lies a tenth of the extent
    // below, and 255 lies 0.175 of it above. On an axis from 0 to 100, byte 120 gives 50.
    auto Along = [](float a_fMin, float a_fMax, std::uint8_t a_u) {
        return a_fMin + (a_fMax - a_fMin) * (float(a_u) / 200.0f - 0.1f);
    };
    return {Along(a_rMin.x, a_rMax.x, a_pBytes[0]), Along(a_rMin.y, a_rMax.y, a_pBytes[1]),
            Along(a_rMin.z, a_rMax.z, a_pBytes[2])};
}

// Needs at least one node, because node 0 seeds the bounds; the caller checks this. Query bytes
// 0-17 hold a start and a goal for each of three agents, 18-20 their kinds, 21-23 the ignore
// switches, 24 the gate bits, 25 the box switch and 26-31 the box's two corners.
void PathFindingFuzzRun(CKSrvPathFinding& a_rService, const std::uint8_t* a_pQuery, std::size_t a_uQuery,
                        const std::vector<CKPFGraphTransition*>& a_rTransitions)
{
    // A short query leaves the remaining bytes zero, and bytes past the 32nd are not used.
    std::uint8_t auQuery[32] = {};
    std::memcpy(auQuery, a_pQuery, a_uQuery < sizeof auQuery ? a_uQuery : sizeof auQuery);
    const int iNodes = a_rService.GetNodeCount();
    KV3d vMin = a_rService.GetNode(0)->m_oSector.m_vMin, vMax = a_rService.GetNode(0)->m_oSector.m_vMax;
    for (int i = 1; i < iNodes; ++i)
    {
        const CPFSector& rSector = a_rService.GetNode(i)->m_oSector;
        vMin = {std::min(vMin.x, rSector.m_vMin.x), std::min(vMin.y, rSector.m_vMin.y), std::min(vMin.z, rSector.m_vMin.z)};
        vMax = {std::max(vMax.x, rSector.m_vMax.x), std::max(vMax.y, rSector.m_vMax.y), std::max(vMax.z, rSector.m_vMax.z)};
    }
    // Gates first: some closed, some opened.
    for (std::size_t i = 0; i < a_rTransitions.size(); ++i)
        a_rTransitions[i]->OnMessage((auQuery[24] >> i) & 1 ? 0x0A01 : 0x0A00, nullptr);
    // Bit 0 decides whether a box is marked, and the whole byte then picks the first argument,
    // which may equal iNodes, one past the last node index. With three nodes, byte 7 gives 7 % 4 =
    // 3. The corners are independent points and need not be ordered.
    if (auQuery[25] & 1)
        a_rService.MarkBox(auQuery[25] % (iNodes + 1), PathFindingFuzzPoint(vMin, vMax, auQuery + 26),
                           PathFindingFuzzPoint(vMin, vMax, auQuery + 29), true);
    // Three agents (kinds 0, 1 and 2 by the query), some ignoring obstacles.
    int aiSlots[3];
    for (int a = 0; a < 3; ++a)
    {
        CSPFLocation oStart{PathFindingFuzzPoint(vMin, vMax, auQuery + 6 * a), 0xFFFF};
        CSPFLocation oGoal{PathFindingFuzzPoint(vMin, vMax, auQuery + 6 * a + 3), 0xFFFF};
        const std::uint32_t uKind = auQuery[18 + a] % 3;
        // Only kind 1 has its cells looked up before the allocation; agents of the other kinds are
        // allocated with the node word still 0xFFFF.
        if (uKind == 1)
        {
            a_rService.FindCell(oStart);
            a_rService.FindCell(oGoal);
        }
        aiSlots[a] = a_rService.AllocAgent(oStart, oGoal, uKind);
        a_rService.SetIgnoreObstacles(aiSlots[a], auQuery[21 + a] & 1);
        // The queries on the same points.
        KV3d vOut;
        CSPFCell oCell;
        float afOut[4];
        // The results of these queries are dropped; the calls only have to return for points
        // inside and outside the graph.
        a_rService.FindCell(oStart);
        a_rService.FindCell(oGoal);
        a_rService.IsStraightWalkable(oStart, oGoal, uKind);
        a_rService.IsOnWalkableCell(oStart, uKind);
        a_rService.IsBlockedAt(oGoal.m_vPosition);
        a_rService.FindNearestFreeCell(oStart, vOut, uKind);
        a_rService.FindNearestFreePoint(oGoal, vOut);
        a_rService.FindFreeCellOnLine(oStart, oGoal, vOut);
        a_rService.LocateInCell(oStart, afOut[0], afOut[1], afOut[2], afOut[3], oCell);
        a_rService.SnapToCellCentre(oGoal, vOut);
        a_rService.SameCell(oStart, oGoal);
        CSPFLocation oNearest;
        a_rService.FindNearestNode(oNearest, oGoal.m_vPosition);
        a_rService.ClampToNode(oStart);
    }
    // Frames: every agent advances and pulls its next waypoint.
    for (int iFrame = 0; iFrame < 40; ++iFrame)
    {
        a_rService.Update(nullptr);
        for (const int iSlot : aiSlots)
        {
            // A negative slot means that no agent was allocated.
            if (iSlot < 0)
                continue;
            // The start value is no valid index, so a status of 0x042 that leaves the node
            // unwritten traps below.
            std::uint16_t uNode = 0xFFFF;
            KV3d vPoint;
            const std::uint32_t uStatus = a_rService.GetNextWaypoint(iSlot, &uNode, vPoint);
            const CSPFAgent& rAgent = *a_rService.GetAgent(iSlot);
            // The path lengths are checked before the loop below uses one as its bound. The cursor
            // is compared only for a path that has nodes, since no cursor is below a length of
            // zero.
            if (rAgent.m_uGraphPathLength > CSPFAgent::MaxGraphPath || rAgent.m_uCellPathLength > CSPFAgent::MaxCellPath
                || (rAgent.m_uGraphPathLength > 0 && rAgent.m_uNodeCursor >= rAgent.m_uGraphPathLength))
                __builtin_trap();
            for (int i = 0; i < rAgent.m_uGraphPathLength; ++i)
                if (rAgent.m_auGraphPath[i] >= iNodes)
                    __builtin_trap();
            if (uStatus == 0x042 && uNode >= iNodes)
                __builtin_trap();
            // The list is closed: any other status value or combination of bits traps, so a status
            // added to the service must be added here too.
            switch (uStatus)
            {
            case 0x204: case 0x104: case 0x002: case 0x042: case 0x082:
            case 0x001: case 0x009: case 0x011: case 0x021:
                break;
            default:
                __builtin_trap();
            }
        }
    }
    KV3d vEntry;
    a_rService.GetLegEntry(aiSlots[0], vEntry);
    // Fresh locations from the first agent's bytes, because the queries above were handed the
    // earlier ones.
    CSPFLocation oA{PathFindingFuzzPoint(vMin, vMax, auQuery), 0xFFFF}, oB{PathFindingFuzzPoint(vMin, vMax, auQuery + 3), 0xFFFF};
    a_rService.FindCell(oA);
    a_rService.FindCell(oB);
    a_rService.IsReachable(oA, oB, auQuery[18] % 3);
    a_rService.Stop();
    // Stop must give back every agent, so the first free slot has to be slot 0 again.
    if (a_rService.FindFreeAgent() != 0)
        __builtin_trap();
    // Gates saved and restored.
    for (CKPFGraphTransition* pTransition : a_rTransitions)
    {
        CFileInMem oSave;
        CKFileMem oFile;
        if (!oSave.Init(16, 16) || !oFile.Open(&oSave, 1, 0))
            continue;
        const std::uint32_t uFlags = pTransition->m_uFlags;
        pTransition->Save(&oFile, KSaveCheckpoint);
        // The flags are inverted between save and load, so a Load that reports success without
        // restoring them is noticed.
        pTransition->m_uFlags = ~uFlags;
        CFileInMem oRead;
        CKFileMem oIn;
        if (KServiceFuzzOpen(oRead, oIn, oSave.m_pData, std::size_t(oSave.m_iUsed)) && pTransition->Load(&oIn, KSaveCheckpoint) == 1
            && pTransition->m_uFlags != uFlags)
            __builtin_trap();
    }
    a_rService.Start();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    // The first two bytes are the counts, and inputs above 1 MiB are turned away.
    if (a_uSize < 2 || a_uSize > (1u << 20))
        return 0;
    // The set-up runs once and its result is kept, even when it is null; every later input then
    // returns at the next check.
    static CKSrvPathFinding* s_pService = [] {
        oRestoreLegacyCore();
        auto* p = dynamic_cast<CKSrvPathFinding*>(oGetLegacyFactory()->Create(1, CKSrvPathFinding::ClassId));
        if (p)
            p->Init();
        return p;
    }();
    if (!s_pService)
        return 0;
    oGetLegacyYellowPages()->SetPathFindingService(s_pService);
    // Byte 5, for example, gives 1 + 5 % 3 = 3 nodes, and a second byte of 7 gives 7 % 4 = 3
    // transitions.
    const int iNodes = 1 + a_pData[0] % 3;
    const int iTransitions = a_pData[1] % 4;
    const std::uint8_t* p = a_pData + 2;
    const std::uint8_t* pEnd = a_pData + a_uSize;
    std::vector<CKPFGraphNode*> vNodes;
    std::vector<CKPFGraphTransition*> vTransitions;
    // All nodes and transitions are created and entered here before the first record is read, so
    // that a record can refer to objects whose own records come later.
    KServiceFuzzReferences oReferences;
    for (int i = 0; i < iNodes; ++i)
    {
        vNodes.push_back(dynamic_cast<CKPFGraphNode*>(oGetLegacyFactory()->Create(12, CKPFGraphNode::ClassId)));
        oReferences.m_vObjects.push_back({oLegacyRef(12, 16, std::uint32_t(i)), vNodes.back()});
    }
    for (int i = 0; i < iTransitions; ++i)
    {
        vTransitions.push_back(
            dynamic_cast<CKPFGraphTransition*>(oGetLegacyFactory()->Create(12, CKPFGraphTransition::ClassId)));
        oReferences.m_vObjects.push_back({oLegacyRef(12, 2, std::uint32_t(i)), vTransitions.back()});
    }
    bool bLoaded = true;
    const std::uint8_t* pRecord = nullptr;
    std::size_t uRecord = 0;
    bLoaded = PathFindingFuzzRecord(p, pEnd, pRecord, uRecord)
           && PathFindingFuzzLoad(s_pService, pRecord, uRecord, oReferences, KSaveLevel);
    // Once one step has failed, the && chain skips the rest: neither this loop nor the next reads
    // or loads another record.
    for (CKPFGraphNode* pNode : vNodes)
        bLoaded = bLoaded && PathFindingFuzzRecord(p, pEnd, pRecord, uRecord)
               && PathFindingFuzzLoad(pNode, pRecord, uRecord, oReferences, KSaveLevel);
    for (CKPFGraphTransition* pTransition : vTransitions)
        bLoaded = bLoaded && PathFindingFuzzRecord(p, pEnd, pRecord, uRecord)
               && PathFindingFuzzLoad(pTransition, pRecord, uRecord, oReferences, KSaveLevel);
    if (bLoaded && s_pService->GetNodeCount() > 0)
    {
        // Only iNodes node objects were offered to the reader, so the service must not count more.
        if (s_pService->GetNodeCount() > iNodes)
            __builtin_trap();
        // Whatever follows the last record is the query, which may be empty.
        PathFindingFuzzRun(*s_pService, p, std::size_t(pEnd - p), vTransitions);
    }
    // The service is cleared before the nodes and transitions are destroyed, so it lets go of the
    // graph while those objects still exist. This also runs when a load failed part-way.
    s_pService->Clear();
    for (CKPFGraphTransition* pTransition : vTransitions)
        oGetLegacyFactory()->Destroy(pTransition);
    for (CKPFGraphNode* pNode : vNodes)
        oGetLegacyFactory()->Destroy(pNode);
    // The cost kind is set on the class and not on one grid, so it would otherwise carry over into
    // the next input.
    CPFGrid::SetCellCostKind(0);
    return 0;
}
