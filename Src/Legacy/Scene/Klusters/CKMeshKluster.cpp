/*
 * Loads, saves and updates one region's lists of collision meshes. Load checks the counts against
 * the bytes left, fills three lists through KlusterReadList and allocates room for the active
 * grounds. Update then hands out a flipped parity and has SelectActiveGrounds refill or re-sort
 * the active list. One flag shared by all klusters asks for a refill and stays set until
 * ClearGroundsChange. A kluster owns its pointer arrays, not the meshes they point to.
 */
#include "Legacy/Scene/Klusters/CKMeshKluster.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/KObjectRefs.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <new>
#include <unordered_set>

namespace
{
const CKTClassRegistration<CKMeshKluster> s_oMeshKlusterRegistration(12, 66);

std::atomic<bool> s_bKlusterGroundsChanged{false};

// The sort key of a ground: the lower y of its box; a box read with a NaN
// there sorts last, so the order stays a strict weak one.
float KlusterGroundKey(const ICollisionMesh* a_pGround)
{
    const float fKey = a_pGround->m_oBox.m_vMin.y;
    return std::isnan(fKey) ? -std::numeric_limits<float>::infinity() : fKey;
}

// Reads a list of a_uCount references of the class word into a new array
// (none for 0). False when the file ends inside it or an entry names no
// object of that class or repeats one. Without a reader the words name
// nothing: the list is read and left empty.
bool KlusterReadList(IKFile* a_pFile, std::uint16_t& a_rCount, ICollisionMesh**& a_rppList, std::uint32_t a_uWord)
{
    a_rppList = nullptr;
    if (a_rCount == 0)
        return true;
    auto** ppList = new (std::nothrow) ICollisionMesh*[a_rCount]();
    if (!ppList)
        return false;
    // The set lives for one call, so a repeat is refused within a list but not between two lists.
    std::unordered_set<const ICollisionMesh*> oSeen;
    const bool bResolve = a_pFile->GetReader() != nullptr;
    for (std::uint32_t i = 0; i < a_rCount; ++i)
    {
        ICollisionMesh* pMesh = nullptr;
        if (!KReadObjectRef(a_pFile, pMesh)
            || (bResolve && (!pMesh || !pMesh->IsKindOf(a_uWord) || !oSeen.insert(pMesh).second)))
        {
            delete[] ppList;
            return false;
        }
        ppList[i] = pMesh;
    }
    // The words were still read, so the file stands at the next field. The count must drop to 0
    // with the null list, because the loops over it test only the count.
    if (!bResolve)
    {
        delete[] ppList;
        ppList = nullptr;
        a_rCount = 0;
    }
    a_rppList = ppList;
    return true;
}

void KlusterWriteList(IKFile* a_pFile, ICollisionMesh* const* a_ppList, std::uint16_t a_uCount)
{
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        KWriteObjectRef(a_pFile, a_ppList[i]);
}
} // namespace

CKMeshKluster::~CKMeshKluster()
{
    Clear();
}

void CKMeshKluster::Clear()
{
    delete[] m_ppGrounds;
    delete[] m_ppActiveGrounds;
    delete[] m_ppWalls;
    delete[] m_ppMeshes;
    m_ppGrounds = m_ppActiveGrounds = m_ppWalls = m_ppMeshes = nullptr;
    m_uGroundCount = m_uActiveGroundCount = m_uWallCount = m_uMeshCount = 0;
}

int CKMeshKluster::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    Clear();
    // Clear does not touch the link, so a reload has to drop the old one here.
    m_pNext = nullptr;
    std::uint16_t aCounts[3] = {};
    if (!KReadMeshBox(a_pFile, m_oBox) || !KReadMeshValues(a_pFile, aCounts, 2, 3))
        return 0;
    // Each reference takes 4 bytes and the final 4 are the next kluster: counts of 10, 5 and 1
    // need 4 * 16 + 4 = 68 bytes. Testing this first keeps a damaged count from causing a large
    // allocation.
    const std::int64_t iLeft = a_pFile->RecordBytesLeft();
    if (iLeft < 0 || 4 * (std::int64_t(aCounts[0]) + aCounts[1] + aCounts[2]) + 4 > iLeft)
        return 0;
    m_uGroundCount = aCounts[0];
    m_uWallCount = aCounts[1];
    m_uMeshCount = aCounts[2];
    if (!KlusterReadList(a_pFile, m_uGroundCount, m_ppGrounds, GroundWord)
        || !KlusterReadList(a_pFile, m_uWallCount, m_ppWalls, WallWord)
        || !KlusterReadList(a_pFile, m_uMeshCount, m_ppMeshes, ICollisionMesh::ClassWord))
    {
        // The counts were set before the lists were read, so a failed list is null with a count
        // above 0 until Clear resets both.
        Clear();
        return 0;
    }
    m_uParity = 0;
    if (!KReadObjectRef(a_pFile, m_pNext))
    {
        Clear();
        return 0;
    }
    if (m_uGroundCount)
    {
        // Sized for every ground, which lets SelectActiveGrounds append without a bounds check.
        m_ppActiveGrounds = new (std::nothrow) ICollisionMesh*[m_uGroundCount]();
        if (!m_ppActiveGrounds)
        {
            Clear();
            return 0;
        }
    }
    m_uActiveGroundCount = 0;
    // A kluster read with a streamed sector has its active grounds chosen by
    // its first update.
    m_bFirstSelection = true;
    return 1;
}

int CKMeshKluster::Save(IKFile* a_pFile, int a_iKind)
{
    // The maximum corner goes first, the order in which KReadMeshBox takes it back.
    float aBox[6] = {m_oBox.m_vMax.x, m_oBox.m_vMax.y, m_oBox.m_vMax.z,
                     m_oBox.m_vMin.x, m_oBox.m_vMin.y, m_oBox.m_vMin.z};
    a_pFile->WriteValues(aBox, 4, 6);
    const std::uint16_t aCounts[3] = {m_uGroundCount, m_uWallCount, m_uMeshCount};
    a_pFile->WriteValues(aCounts, 2, 3);
    KlusterWriteList(a_pFile, m_ppGrounds, m_uGroundCount);
    KlusterWriteList(a_pFile, m_ppWalls, m_uWallCount);
    KlusterWriteList(a_pFile, m_ppMeshes, m_uMeshCount);
    if (a_iKind == KSaveLevel)
        KWriteObjectRef(a_pFile, m_pNext);
    return 1;
}

bool CKMeshKluster::ListEnds() const
{
    // Two cursors, one twice as fast: they meet only on a loop.
    const CKMeshKluster* pSlow = this;
    const CKMeshKluster* pFast = this;
    for (std::uint32_t i = 0; i < MaxKlusters; ++i)
    {
        // For a chain A, B, C the first step puts the fast cursor on C and the slow one on B, and
        // the second ends with true. A kluster linked to itself has both cursors on itself after
        // one step and gives false.
        if (!pFast->m_pNext || !pFast->m_pNext->m_pNext)
            return true;
        pFast = pFast->m_pNext->m_pNext;
        pSlow = pSlow->m_pNext;
        if (pFast == pSlow)
            return false;
    }
    return false;
}

int CKMeshKluster::Prepare(int a_iKind)
{
    (void)a_iKind;
    return ListEnds() ? 1 : 0;
}

void CKMeshKluster::NoteGroundsChanged()
{
    s_bKlusterGroundsChanged = true;
}

bool CKMeshKluster::GroundsChangePending()
{
    return s_bKlusterGroundsChanged;
}

void CKMeshKluster::ClearGroundsChange()
{
    s_bKlusterGroundsChanged = false;
}

void CKMeshKluster::SelectActiveGrounds()
{
    const IKLevelSectors* pLevel = KGetLevelSectors();
    // This has to be worked out before m_bFirstSelection is cleared. The shared flag is only read,
    // since other klusters may still need to see it.
    const bool bRebuild = m_bFirstSelection || s_bKlusterGroundsChanged || (pLevel && (pLevel->GetUpdateFlags() & IKLevelSectors::GroundsChanged));
    m_bFirstSelection = false;
    if (bRebuild && m_ppActiveGrounds)
    {
        m_uActiveGroundCount = 0;
        for (std::uint32_t i = 0; i < m_uGroundCount; ++i)
            if (m_ppGrounds[i]->IsActive())
                m_ppActiveGrounds[m_uActiveGroundCount++] = m_ppGrounds[i];
    }
    // The sort runs even without a rebuild, because a ground's box may have changed since the last
    // call. Grounds with equal keys come out in no fixed order.
    if (m_uActiveGroundCount > 1)
        std::sort(m_ppActiveGrounds, m_ppActiveGrounds + m_uActiveGroundCount,
                  [](const ICollisionMesh* a_pA, const ICollisionMesh* a_pB)
                  { return KlusterGroundKey(a_pA) > KlusterGroundKey(a_pB); });
}

void CKMeshKluster::Update(void* a_pUnused)
{
    (void)a_pUnused;
    m_uParity = std::uint8_t(m_uParity ^ 1);
    // Grounds are updated before the selection, so that the sort uses the boxes these calls leave
    // behind.
    for (std::uint32_t i = 0; i < m_uGroundCount; ++i)
        m_ppGrounds[i]->UpdateTransform(m_uParity);
    SelectActiveGrounds();
    for (std::uint32_t i = 0; i < m_uWallCount; ++i)
        m_ppWalls[i]->UpdateTransform(m_uParity);
}
