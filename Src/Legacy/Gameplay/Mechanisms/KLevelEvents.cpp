/*
 * Passes level events and path-finding blocks on to their services, which are looked up again on
 * each call. Box marking first turns the position into a path-finding node, then marks the cells
 * within that node only.
 */
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"

namespace
{
CKSrvEvent* LevelEventService()
{
    return KFindInPages<CKSrvEvent>(&CKYellowPages::GetEventService);
}
} // namespace

void KSetEventFlag(std::uint16_t a_uEventId)
{
    if (CKSrvEvent* pEvents = LevelEventService())
        pEvents->Raise(a_uEventId);
}

void KClearEventFlag(std::uint16_t a_uEventId)
{
    if (CKSrvEvent* pEvents = LevelEventService())
        pEvents->Lower(a_uEventId);
}

bool KMarkPathBox(const KV3d& a_rPosition, const KV3d& a_rMin, const KV3d& a_rMax, bool a_bBlocked)
{
    CKSrvPathFinding* pPaths = KFindInPages<CKSrvPathFinding>(&CKYellowPages::GetPathFindingService);
    if (!pPaths)
        return false;
    CSPFLocation oLocation;
    oLocation.m_vPosition = a_rPosition;
    // The node index is checked against the node count before MarkBox uses it.
    if (!pPaths->FindCell(oLocation) || oLocation.m_uNode >= pPaths->GetNodeCount())
        return false;
    return pPaths->MarkBox(oLocation.m_uNode, a_rMin, a_rMax, a_bBlocked);
}

void KMovePathBlock(const KPathBlock& a_rFrom, const KPathBlock& a_rTo)
{
    // Freeing comes first: in the opposite order, cells shared by both boxes would end up free.
    KMarkPathBox(a_rFrom.m_vPosition, a_rFrom.m_vMin, a_rFrom.m_vMax, false);
    KMarkPathBox(a_rTo.m_vPosition, a_rTo.m_vMin, a_rTo.m_vMax, true);
}
