/*
 * Loads and saves the edges and nodes of the path-finding graph. A node holds a sector and
 * pointers to its transitions, and each transition points on to a target node through its portals.
 * Level loads first empty the lists, read into locals and assign the members last, so a record
 * that fails partway leaves no partial list behind. Checkpoints carry only the transitions' flags,
 * and nodes bring their transitions into a save through DeclareSave.
 */
#include "Legacy/Services/PathFinding/CKPFGraph.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"

namespace
{
const CKTClassRegistration<CKPFGraphTransition> s_oPFTransitionRegistration(CKPFGraphTransition::Category,
                                                                           CKPFGraphTransition::ClassId);
const CKTClassRegistration<CKPFGraphNode> s_oPFNodeRegistration(CKPFGraphNode::Category, CKPFGraphNode::ClassId);

bool PFReadPoint(IKFile* a_pFile, KV3d& a_rPoint)
{
    float af[3];
    if (a_pFile->ReadValues(af, 4, 3) != 12)
        return false;
    a_rPoint = {af[0], af[1], af[2]};
    return true;
}

bool PFWritePoint(IKFile* a_pFile, const KV3d& a_rPoint)
{
    const float af[3] = {a_rPoint.x, a_rPoint.y, a_rPoint.z};
    return a_pFile->WriteValues(af, 4, 3) == 12;
}
} // namespace

bool CPFPortal::Save(IKFile* a_pFile) const
{
    // Minimum goes before maximum, the reverse of the member order, and Load must read in the same
    // sequence. Four points of 12 bytes and the kind make the 52 of RecordBytes.
    return PFWritePoint(a_pFile, m_vExitMin) && PFWritePoint(a_pFile, m_vExitMax) && PFWritePoint(a_pFile, m_vEntryMin)
        && PFWritePoint(a_pFile, m_vEntryMax) && a_pFile->WriteValues(&m_uKind, 4, 1) == 4;
}

bool CPFPortal::Load(IKFile* a_pFile)
{
    // Reading into a temporary leaves this portal unchanged when the record ends early.
    CPFPortal o;
    if (!PFReadPoint(a_pFile, o.m_vExitMin) || !PFReadPoint(a_pFile, o.m_vExitMax) || !PFReadPoint(a_pFile, o.m_vEntryMin)
        || !PFReadPoint(a_pFile, o.m_vEntryMax) || a_pFile->ReadValues(&o.m_uKind, 4, 1) != 4)
        return false;
    *this = o;
    return true;
}

void CKPFGraphTransition::Clear()
{
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<CPFPortal>().swap(m_vPortals);
}

// Only bit 31 changes, so the start bit and the kind bits outlast any number of openings and
// closings: 0xC0000003 closes to 0x40000003 and opens back to 0xC0000003.
int CKPFGraphTransition::OnMessage(int a_iMessage, void*)
{
    if (a_iMessage == MessageOpen)
        m_uFlags |= OpenNow;
    else if (a_iMessage == MessageClose)
        m_uFlags &= ~OpenNow;
    else
        return 1;
    return 0;
}

int CKPFGraphTransition::DeclareSave(int)
{
    KRegisterForSave(this);
    return 1;
}

int CKPFGraphTransition::Save(IKFile* a_pFile, int a_iKind)
{
    // Kinds other than a checkpoint write nothing and still succeed, matching Load, which reads
    // nothing for them apart from the level's own record.
    if (a_iKind == KSaveCheckpoint && a_pFile->WriteValues(&m_uFlags, 4, 1) != 4)
        return 0;
    return 1;
}

int CKPFGraphTransition::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
    {
        // The service receives true for a checkpoint and false for the other non-level kinds. The
        // notice is skipped when no service is found.
        if (auto* pService = KFindInPages<CKSrvPathFinding>(&CKYellowPages::GetPathFindingService))
            pService->SetGatesRestored(a_iKind == KSaveCheckpoint);
        if (a_iKind != KSaveCheckpoint)
            return 1;
        std::uint32_t uFlags = 0;
        if (!KRecordHolds(a_pFile, 4) || a_pFile->ReadValues(&uFlags, 4, 1) != 4)
            return 0;
        m_uFlags = uFlags;
        return 1;
    }
    Clear();
    std::uint8_t uMode = 0;
    CKPFGraphNode* pTarget = nullptr;
    std::uint32_t uFlags = 0, uPortals = 0;
    // The fixed part is 13 bytes: mode 1, target 4, flags 4, portal count 4. The portal size is
    // computed in 64 bits because a 32-bit product could wrap: 82,595,525 portals * 52 would come
    // out as 4 and pass the check.
    if (!KRecordHolds(a_pFile, 13) || a_pFile->ReadValues(&uMode, 1, 1) != 1 || !KReadObjectRef(a_pFile, pTarget)
        || a_pFile->ReadValues(&uFlags, 4, 1) != 4 || a_pFile->ReadValues(&uPortals, 4, 1) != 4
        || !KRecordHolds(a_pFile, std::int64_t(uPortals) * CPFPortal::RecordBytes))
        return 0;
    std::vector<CPFPortal> vPortals;
    // Grown as the portals are read: a count the file cannot tell about
    // claims nothing ahead.
    for (std::uint32_t i = 0; i < uPortals; ++i)
    {
        CPFPortal oPortal;
        if (!oPortal.Load(a_pFile))
            return 0;
        vPortals.push_back(oPortal);
    }
    m_uPortalMode = uMode;
    m_pTarget = pTarget;
    m_uFlags = uFlags;
    m_vPortals = std::move(vPortals);
    return 1;
}

void CKPFGraphNode::Clear()
{
    // Only the pointers are dropped; the transitions themselves are not deleted here.
    std::vector<CKPFGraphTransition*>().swap(m_vTransitions);
    m_pKept = nullptr;
}

int CKPFGraphNode::DeclareSave(int a_iKind)
{
    for (CKPFGraphTransition* pTransition : m_vTransitions)
        pTransition->DeclareSave(a_iKind);
    return 1;
}

int CKPFGraphNode::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    Clear();
    CPFSector oSector;
    std::uint32_t uCount = 0;
    // The extra 4 bytes are the reference that follows the list, so 3 transitions need 3 * 4 + 4 =
    // 16 bytes. The sector has to be read first, since the count comes right after it.
    if (!oSector.Load(a_pFile) || !KRecordHolds(a_pFile, 4) || a_pFile->ReadValues(&uCount, 4, 1) != 4
        || uCount > 0xFFFF || !KRecordHolds(a_pFile, std::int64_t(uCount) * 4 + 4))
        return 0;
    std::vector<CKPFGraphTransition*> vTransitions;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        CKPFGraphTransition* pTransition = nullptr;
        // A null entry fails the load because DeclareSave and FindTransitionTo dereference every
        // pointer in the list without a test.
        if (!KReadObjectRef(a_pFile, pTransition) || !pTransition)
            return 0;
        vTransitions.push_back(pTransition);
    }
    IKBaseClass* pKept = nullptr;
    if (a_pFile->ReadInt(&pKept) != 4)
        return 0;
    // Nothing can fail from here on. m_uIndex is not part of the record and keeps its value.
    m_oSector = std::move(oSector);
    m_vTransitions = std::move(vTransitions);
    m_pKept = pKept;
    return 1;
}

// Compares targets only, so a closed transition is found as well. The result is a position in
// m_vTransitions and changes meaning if that list is reordered.
int CKPFGraphNode::FindTransitionTo(const CKPFGraphNode* a_pNode) const
{
    for (std::size_t i = 0; i < m_vTransitions.size(); ++i)
        if (m_vTransitions[i]->m_pTarget == a_pNode)
            return int(i);
    return -1;
}
