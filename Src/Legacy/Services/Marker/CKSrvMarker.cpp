/*
 * Keeps the level's marker lists, reads them from the level record and answers queries by marker
 * index or group. Load builds all lists aside and installs them once the whole record has been
 * read. Queries go through the first list, and a missing list or an index out of range ends in a
 * fallback value. Init enters the service in the registry and Shutdown withdraws it.
 */
#include "Legacy/Services/Marker/CKSrvMarker.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Services/KByteAngles.h"
#include "Legacy/Services/KServiceRecord.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKSrvMarker> s_oServiceMarkerRegistration(1, CKSrvMarker::ClassId);

// The size of a marker in the file: 12 bytes of position, 1 of heading, 1 of elevation and 2 of
// the word.
constexpr std::int64_t MarkerBytes = 16;
} // namespace

KV3d CSMarker::GetDirection() const
{
    return DecodeByteAngles(m_iHeading, m_iElevation);
}

bool CSMarker::Read(IKFile* a_pFile)
{
    // Read into a local first, so a short read leaves this marker as it was.
    CSMarker o;
    if (a_pFile->ReadValues(o.m_afPosition, 4, 3) != 12 || a_pFile->ReadValues(&o.m_iHeading, 1, 1) != 1
        || a_pFile->ReadValues(&o.m_iElevation, 1, 1) != 1 || a_pFile->ReadValues(&o.m_uWord, 2, 1) != 2)
        return false;
    *this = o;
    return true;
}

bool CSMarker::Write(IKFile* a_pFile) const
{
    return a_pFile->WriteValues(m_afPosition, 4, 3) == 12 && a_pFile->WriteValues(&m_iHeading, 1, 1) == 1
        && a_pFile->WriteValues(&m_iElevation, 1, 1) == 1 && a_pFile->WriteValues(&m_uWord, 2, 1) == 2;
}

int CSMarkerList::IndexOf(const CSMarker* a_pMarker) const
{
    if (m_vMarkers.empty() || !a_pMarker)
        return -1;
    const CSMarker* pFirst = m_vMarkers.data();
    // Compared as addresses: a pointer of another array has no order with
    // this one's.
    const std::uintptr_t uAt = reinterpret_cast<std::uintptr_t>(a_pMarker);
    const std::uintptr_t uFirst = reinterpret_cast<std::uintptr_t>(pFirst);
    // An address below the array is refused before the unsigned subtraction could wrap; one that
    // points inside a marker leaves a remainder and is refused as well.
    if (uAt < uFirst || (uAt - uFirst) % sizeof(CSMarker) != 0)
        return -1;
    const std::uintptr_t uIndex = (uAt - uFirst) / sizeof(CSMarker);
    return uIndex < m_vMarkers.size() ? int(uIndex) : -1;
}

bool CSMarkerList::Save(IKFile* a_pFile) const
{
    const std::uint32_t uCount = std::uint32_t(m_vMarkers.size());
    if (a_pFile->WriteValues(&uCount, 4, 1) != 4)
        return false;
    for (const CSMarker& rMarker : m_vMarkers)
        if (!rMarker.Write(a_pFile))
            return false;
    return true;
}

void CKSrvMarker::Clear()
{
    // Swapping with an empty vector also gives the storage back, which clear() alone need not do.
    std::vector<CSMarkerList>().swap(m_vLists);
}

int CKSrvMarker::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
        KRegisterForSave(this);
    return 1;
}

int CKSrvMarker::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    // The old lists go before anything is read, so a failed load leaves the service without lists.
    Clear();
    std::uint32_t uLists = 0;
    // Each list takes at least the 4 bytes of its own count, so 10 lists need 40 bytes or more.
    // The product is formed in 64 bits and cannot overflow.
    if (a_pFile->ReadValues(&uLists, 4, 1) != 4 || !KRecordHolds(a_pFile, std::int64_t(uLists) * 4))
        return 0;
    std::vector<CSMarkerList> vLists;
    // Grown as the lists are read: a count the file cannot tell about
    // claims nothing ahead.
    for (std::uint32_t i = 0; i < uLists; ++i)
    {
        std::uint32_t uMarkers = 0;
        if (a_pFile->ReadValues(&uMarkers, 4, 1) != 4
            || !KRecordHolds(a_pFile, std::int64_t(uMarkers) * MarkerBytes))
            return 0;
        CSMarkerList oList;
        for (std::uint32_t j = 0; j < uMarkers; ++j)
        {
            CSMarker oMarker;
            if (!oMarker.Read(a_pFile))
                return 0;
            oList.m_vMarkers.push_back(oMarker);
        }
        vLists.push_back(std::move(oList));
    }
    m_vLists = std::move(vLists);
    return 1;
}

int CKSrvMarker::Init()
{
    KFileInPages(&CKYellowPages::SetMarkerService, this);
    return 1;
}

void CKSrvMarker::Shutdown()
{
    KWithdrawFromPages(&CKYellowPages::GetMarkerService, &CKYellowPages::SetMarkerService, this);
}

const CSMarker* CKSrvMarker::GetMarker(int a_iIndex) const
{
    const CSMarkerList* pList = GetCurrentList();
    // The pointer leads into the list's own storage and ends with the next Clear or level load.
    return pList && a_iIndex >= 0 && a_iIndex < pList->GetCount() ? &pList->m_vMarkers[std::size_t(a_iIndex)] : nullptr;
}

int CKSrvMarker::GetMarkerCount() const
{
    const CSMarkerList* pList = GetCurrentList();
    return pList ? pList->GetCount() : 0;
}

void CKSrvMarker::GetMarkerPosition(KV3d& a_rPosition, int a_iIndex) const
{
    const CSMarker* pMarker = GetMarker(a_iIndex);
    a_rPosition = pMarker ? KV3d{pMarker->m_afPosition[0], pMarker->m_afPosition[1], pMarker->m_afPosition[2]}
                          : KV3d{0.0f, 0.0f, 0.0f};
}

void CKSrvMarker::GetMarkerDirection(KV3d& a_rDirection, int a_iIndex) const
{
    const CSMarker* pMarker = GetMarker(a_iIndex);
    a_rDirection = pMarker ? pMarker->GetDirection() : KV3d{0.0f, 0.0f, 0.0f};
}

int CKSrvMarker::GetMarkerGroup(int a_iIndex) const
{
    const CSMarker* pMarker = GetMarker(a_iIndex);
    // A real group lies between 0 and 7, so NoGroup cannot be mistaken for one.
    return pMarker ? pMarker->GetGroup() : NoGroup;
}

// Finds one unbroken run only. With the groups 1, 1, 2, 2, 1, group 2 gives first 2 and count 2,
// group 1 gives 0 and 2 without the last marker, and group 5 gives 5 and 0. Either output pointer
// may be null.
void CKSrvMarker::FindGroup(int a_iGroup, int* a_piFirst, int* a_piCount) const
{
    const CSMarkerList* pList = GetCurrentList();
    if (!pList)
        return;
    const int iCount = pList->GetCount();
    int iFirst = 0;
    while (iFirst < iCount && pList->m_vMarkers[std::size_t(iFirst)].GetGroup() != a_iGroup)
        ++iFirst;
    int iEnd = iFirst;
    while (iEnd < iCount && pList->m_vMarkers[std::size_t(iEnd)].GetGroup() == a_iGroup)
        ++iEnd;
    if (a_piFirst)
        *a_piFirst = iFirst;
    if (a_piCount)
        *a_piCount = iEnd - iFirst;
}

void CKSrvMarker::SaveMarkerIndex(IKFile* a_pFile, const CSMarker* a_pMarker) const
{
    const CSMarkerList* pList = GetCurrentList();
    // Nothing is written here, not even -1, so the caller's data is 4 bytes shorter without a
    // list.
    if (!pList)
        return;
    const std::int32_t iIndex = pList->IndexOf(a_pMarker);
    a_pFile->WriteValues(&iIndex, 4, 1);
}
