/*
 * Answers which beacon sets of a kind lie in the active sectors, and carries the beacons' state
 * bits across sector unloading and checkpoints. A level load fills the kind and sector tables;
 * klusters then take sets and data from their sector's arenas, and queries thread the matching
 * sets into a list through the sets' own next links, so a new query can undo an older list.
 * Capture copies live bits to the saved bits before a streamed sector unloads or a checkpoint is
 * written, and Restore copies them back. Both depend on one walk that must meet the kept sets in
 * the same order. Sector messages drive this and are passed on to the kinds' owners.
 */
#include "Legacy/Services/Beacon/CKSrvBeacon.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Services/Beacon/CKBeaconKluster.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/KServiceRecord.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>

namespace
{
const CKTClassRegistration<CKSrvBeacon> s_oServiceBeaconRegistration(1, CKSrvBeacon::ClassId);

// Two spare bytes, slot, kind id, keeps-state flag and a 4-byte owner reference: 2 + 1 + 1 + 1 + 4
// = 9. Load multiplies it by the kind count to refuse a count the record cannot hold before it
// allocates the table.
constexpr std::int64_t BeaconKindBytes = 9;
// Set count, table and data sizes, bit count and kluster count.
constexpr std::int64_t BeaconSectorBytes = 20;
// The parameter word of a beacon record.
constexpr std::size_t BeaconParameterAt = 6;

std::uint32_t BeaconBitBytes(std::uint32_t a_uBits)
{
    // Rounds up, so 9 bits take 2 bytes. The sum is made in 64 bits because a count near the
    // 32-bit limit would wrap when 7 is added and come out as 0 bytes.
    return std::uint32_t((std::uint64_t(a_uBits) + 7) / 8);
}

// Reads a count of bits and their bytes; false when the record cannot hold
// them.
bool BeaconReadBits(IKFile* a_pFile, std::uint32_t a_uBits, CSBeaconBits& a_rBits)
{
    const std::uint32_t uBytes = BeaconBitBytes(a_uBits);
    // Checked before Make, so a bad count cannot claim memory the record does not back. The
    // INT_MAX test is there because the read length below is an int.
    if (!KRecordHolds(a_pFile, uBytes) || uBytes > std::uint32_t(INT_MAX))
        return false;
    // Read into a local and moved out at the end, so a short read leaves the caller's bits as they
    // were.
    CSBeaconBits oBits;
    oBits.Make(a_uBits);
    if (uBytes != 0 && a_pFile->Read(oBits.m_vBytes.data(), int(uBytes)) != int(uBytes))
        return false;
    a_rBits = std::move(oBits);
    return true;
}

// Writes the bit count and then the bytes, the layout a checkpoint load reads back. A count of
// zero is written without bytes.
bool BeaconWriteBits(IKFile* a_pFile, const CSBeaconBits& a_rBits)
{
    const int iBytes = int(a_rBits.m_vBytes.size());
    return a_pFile->WriteValues(&a_rBits.m_uCount, 4, 1) == 4
           && (iBytes == 0 || a_pFile->Write(a_rBits.m_vBytes.data(), iBytes) == iBytes);
}

// The sort key of a kluster: its Manhattan distance from the point times
// 1000, bit-inverted (a larger key is nearer). Distances that no 32-bit
// value holds, and those that are no number, count as the farthest.
std::uint32_t BeaconKey(const CKBeaconKluster& a_rKluster, const GfxVector3& a_rPoint)
{
    // A centre at (1, 2, 3) seen from the origin has distance 6, scaled 6000, and gets the key
    // 4294961295.
    const float fDistance = std::fabs(a_rKluster.m_afCentre[0] - a_rPoint.x)
                            + std::fabs(a_rKluster.m_afCentre[1] - a_rPoint.y)
                            + std::fabs(a_rKluster.m_afCentre[2] - a_rPoint.z);
    const float fScaled = fDistance * 1000.0f;
    // The range is tested before the cast because converting a float that does not fit is
    // undefined. A NaN fails both comparisons and so also ends with key 0.
    const std::uint32_t uDistance = fScaled >= 0.0f && fScaled < 4294967296.0f ? std::uint32_t(fScaled) : UINT32_MAX;
    return ~uDistance;
}

// Inserts a set at the head of a result list.
void BeaconInsert(CSBeaconSet*& a_rpHead, CSBeaconSet* a_pSet)
{
    // A set has a single next link, so linking it here takes it out of whatever list it stood in
    // before.
    a_pSet->Link(a_rpHead);
    a_rpHead = a_pSet;
}

// Threads the sets of one result list, named by their places in the walk
// (ascending), through their next links: the last found first, or, sorted,
// nearest first (the larger key) and among equal keys the last found
// first. The entries hold the key in their high and the place in their low
// half, so sorting them, largest first, gives that order; the order kept
// serves again while the entries are the same (the queries of one frame
// see the same klusters from the same point).
CSBeaconSet* BeaconThread(const std::vector<CSBeaconSet*>& a_rFound,
                          const std::vector<std::uint64_t>& a_rEntries, bool a_bSorted,
                          CSBeaconOrder& a_rOrder)
{
    CSBeaconSet* pHead = nullptr;
    if (!a_bSorted)
    {
        // Inserting at the head reverses the walk: sets found as A, B, C come out as C, B, A.
        for (const std::uint64_t u : a_rEntries)
            BeaconInsert(pHead, a_rFound[std::size_t(u & 0xFFFFFFFFu)]);
        return pHead;
    }
    // Just the order is kept between calls, not the list: the links are threaded anew each time,
    // since another query may have relinked the sets, and places are resolved through the current
    // a_rFound.
    if (a_rOrder.m_vEntries != a_rEntries)
    {
        a_rOrder.m_vEntries = a_rEntries;
        a_rOrder.m_vSorted = a_rEntries;
        std::sort(a_rOrder.m_vSorted.begin(), a_rOrder.m_vSorted.end(), std::greater<std::uint64_t>());
    }
    // Goes from the smallest entry to the largest, so the largest is inserted last and becomes the
    // head. With key 10 at place 0 and key 20 at places 1 and 2, the list reads 2, 1, 0.
    for (std::size_t i = a_rOrder.m_vSorted.size(); i-- > 0;)
        BeaconInsert(pHead, a_rFound[std::size_t(a_rOrder.m_vSorted[i] & 0xFFFFFFFFu)]);
    return pHead;
}

bool BeaconSectorView(int a_iSector, KLevelSectorView& a_rView)
{
    const IKLevelSectors* pLevel = KGetLevelSectors();
    return pLevel && pLevel->GetSectorView(a_iSector, a_rView);
}
} // namespace

CKSrvBeacon* KGetBeaconService()
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    return pPages ? KCastRef<CKSrvBeacon>(pPages->GetBeaconService()) : nullptr;
}

// Destroys all pieces at once, so any pointer a kluster or a result list still holds into them is
// dead afterwards. Swapping with an empty temporary also releases the vectors' own storage. The
// declared sizes and the live and saved bits stay, so the sector can be read again.
void CSBeaconSector::FreeArenas()
{
    std::vector<std::unique_ptr<CSBeaconSet[]>>().swap(m_vSetPieces);
    std::vector<std::unique_ptr<std::uint8_t[]>>().swap(m_vBytePieces);
    m_uSetCursor = m_uDataCursor = m_uTableCursor = 0;
    m_bArenas = false;
}

// Files the service in the yellow pages, where KGetBeaconService looks it up; the destructor
// withdraws it.
CKSrvBeacon::CKSrvBeacon()
{
    m_uPriority = 190;
    KFileInPages(&CKYellowPages::SetBeaconService, this);
}

CKSrvBeacon::~CKSrvBeacon()
{
    KWithdrawFromPages(&CKYellowPages::GetBeaconService, &CKYellowPages::SetBeaconService, this);
}

void CKSrvBeacon::Clear()
{
    // The anchor ends before the table goes, so a Notify still running further up the call stack
    // stops instead of indexing freed kinds. The minimum cycle keeps its value until a level load
    // replaces it.
    m_oKinds.Invalidate();
    std::vector<CSBeaconKind>().swap(m_vKinds);
    std::vector<CSBeaconSector>().swap(m_vSectors);
    m_uCursor = 0;
    m_uCurrentKind = NoKind;
}

int CKSrvBeacon::DeclareSave(int a_iKind)
{
    if (a_iKind != KSaveCheckpoint)
        return 1;
    KRegisterForSave(this);
    return 1;
}

int CKSrvBeacon::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveCheckpoint)
        return 1;
    const IKLevelSectors* pLevel = KGetLevelSectors();
    // Sector 0 and the current sector are captured now because their live bits may have changed
    // since the last copy. The other sectors contribute the copy made when they unloaded. Here -2
    // stands for no current sector, and Capture itself skips a sector that is not loaded.
    Capture(0);
    const int iCurrent = pLevel ? pLevel->GetCurrentSector() : -2;
    if (iCurrent != -2 && iCurrent != 0)
        Capture(iCurrent);
    // The level's count decides, not the size of the service's table. A sector the table lacks
    // still gets its 0 byte, so Load, which counts the same way, stays in step with the file.
    const int iSectors = pLevel ? pLevel->GetSectorCount() : GetSectorCount();
    for (int i = 0; i < iSectors; ++i)
    {
        const CSBeaconSector* pSector = GetSector(i);
        const std::uint8_t uHas = pSector && pSector->m_bHasSaved ? 1 : 0;
        if (a_pFile->WriteValues(&uHas, 1, 1) != 1 || (uHas && !BeaconWriteBits(a_pFile, pSector->m_oSaved)))
            return 0;
    }
    return 1;
}

int CKSrvBeacon::Load(IKFile* a_pFile, int a_iKind)
{
    // A checkpoint fills the saved bits and leaves the live ones alone; they get there through
    // Restore when the sector reports as loaded.
    if (a_iKind == KSaveCheckpoint)
    {
        const IKLevelSectors* pLevel = KGetLevelSectors();
        const int iSectors = pLevel ? pLevel->GetSectorCount() : GetSectorCount();
        for (int i = 0; i < iSectors; ++i)
        {
            std::uint8_t uHas = 0;
            if (!KReadValue(a_pFile, uHas))
                return 0;
            if (uHas != 1)
                continue;
            std::uint32_t uBits = 0;
            CSBeaconBits oSaved;
            if (!KReadValue(a_pFile, uBits) || !BeaconReadBits(a_pFile, uBits, oSaved))
                return 0;
            // The bits were already read above, even for a sector the table does not have, so the
            // file position is right for the next one.
            if (CSBeaconSector* pSector = GetSector(i))
            {
                pSector->m_oSaved = std::move(oSaved);
                pSector->m_bHasSaved = true;
            }
        }
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    // Old state goes first, and the new tables are built in locals until the whole record has been
    // read. A load that fails halfway therefore leaves no kinds and no sectors.
    Clear();
    std::uint8_t uMinimum = 0;
    std::uint32_t uKinds = 0;
    if (!KReadValue(a_pFile, uMinimum) || !KReadValue(a_pFile, uKinds)
        || !KRecordHolds(a_pFile, std::int64_t(uKinds) * BeaconKindBytes))
        return 0;
    std::vector<CSBeaconKind> vKinds(uKinds);
    for (CSBeaconKind& rKind : vKinds)
    {
        IKBaseClass* pOwner = nullptr;
        if (a_pFile->ReadValues(rKind.m_auSpare, 1, 2) != 2 || !KReadValue(a_pFile, rKind.m_uSlot)
            || !KReadValue(a_pFile, rKind.m_uKindId) || !KReadValue(a_pFile, rKind.m_uKeepsState)
            || a_pFile->ReadInt(&pOwner) != 4)
            return 0;
        // Without a reader the reference is dropped and the kind has no owner, which Notify skips.
        rKind.m_pOwner = a_pFile->GetReader() ? pOwner : nullptr;
    }
    std::uint32_t uSectors = 0;
    if (!KReadValue(a_pFile, uSectors) || !KRecordHolds(a_pFile, std::int64_t(uSectors) * BeaconSectorBytes))
        return 0;
    std::vector<CSBeaconSector> vSectors(uSectors);
    // From the last sector to the first.
    for (std::uint32_t i = uSectors; i-- > 0;)
    {
        CSBeaconSector& rSector = vSectors[i];
        std::uint32_t uKlusters = 0;
        // These sizes are limits for the arenas; no arena memory is claimed here. The live bits,
        // in contrast, are read at once.
        if (!KReadValue(a_pFile, rSector.m_uSetCount) || !KReadValue(a_pFile, rSector.m_uTableBytes)
            || !KReadValue(a_pFile, rSector.m_uDataBytes) || !KReadValue(a_pFile, rSector.m_uFileBitCount)
            || !BeaconReadBits(a_pFile, rSector.m_uFileBitCount, rSector.m_oLive)
            || !KReadValue(a_pFile, uKlusters) || !KRecordHolds(a_pFile, std::int64_t(uKlusters) * 4))
            return 0;
        // A reference that is not a kluster stays in the table as null rather than being left out,
        // because beacon handles name klusters by their index.
        rSector.m_vKlusters.assign(uKlusters, nullptr);
        for (CKBeaconKluster*& rpKluster : rSector.m_vKlusters)
        {
            IKBaseClass* pObject = nullptr;
            if (a_pFile->ReadInt(&pObject) != 4)
                return 0;
            rpKluster = a_pFile->GetReader() ? dynamic_cast<CKBeaconKluster*>(pObject) : nullptr;
        }
    }
    // Nothing below can fail on the record's content, so the tables change together. The anchor is
    // ended once more to cover a guard taken since Clear.
    m_uMinimumCycle = uMinimum;
    m_oKinds.Invalidate();
    m_vKinds = std::move(vKinds);
    m_vSectors = std::move(vSectors);
    return 1;
}

void CKSrvBeacon::Start()
{
    // Clear leaves the current kind at NoKind and Load does not set it, so the first kind becomes
    // current here.
    m_uCursor = 0;
    m_uCurrentKind = m_vKinds.empty() ? NoKind : m_vKinds.front().m_uKindId;
}

void CKSrvBeacon::Stop()
{
    // After this Restore does nothing for a sector until it is captured again or a checkpoint is
    // loaded, and the next Capture measures the size anew.
    for (std::size_t i = m_vSectors.size(); i-- > 0;)
    {
        m_vSectors[i].m_oSaved.Free();
        m_vSectors[i].m_bHasSaved = false;
    }
}

void CKSrvBeacon::Update(IKTime*)
{
    const std::size_t uKinds = m_vKinds.size();
    if (uKinds == 0)
        return;
    ++m_uCursor;
    // The cycle lasts as many frames as the larger of the kind count and the minimum. With 3 kinds
    // and a minimum of 5 the cursor runs 0, 1, 2, 3, 4 and returns to 0; at 3 and 4 no kind is
    // current. With a minimum of 2 it runs 0, 1, 2.
    if (m_uCursor >= uKinds && m_uCursor >= m_uMinimumCycle)
        m_uCursor = 0;
    m_uCurrentKind = m_uCursor < uKinds ? m_vKinds[m_uCursor].m_uKindId : NoKind;
}

int CKSrvBeacon::OnMessage(int a_iMessage, void* a_pParameter)
{
    // A message number holds its family in the second byte and the message in the low byte: 0x1203
    // is family 0x12, message 3.
    const int iFamily = (a_iMessage >> 8) & 0xFF;
    const int iLow = a_iMessage & 0xFF;
    if (iFamily == 0x12 && (iLow == 2 || iLow == 3))
    {
        // The parameter is the sector index itself, stored in the pointer's value; it must not be
        // dereferenced.
        const int iSector = int(reinterpret_cast<std::intptr_t>(a_pParameter));
        if (iLow == 2)
        {
            KLevelSectorView oView;
            if (!BeaconSectorView(iSector, oView))
                return 0;
            // Bits come back before the owners are told, so they already see the restored state.
            // Flag 2 wins when flag 4 is set as well; with neither, the owners hear nothing.
            if (oView.m_uFlags & 2)
            {
                Restore(iSector);
                Notify(MessageRestored, iSector);
            }
            else if (oView.m_uFlags & 4)
                Notify(MessageFirstLoad, iSector);
            return 0;
        }
        // Capture has to run while the sector's klusters still hold their sets, and before the
        // owners react. Sector 0 is not captured on this path, though its owners are still told.
        if (iSector != 0)
            Capture(iSector);
        Notify(MessageUnloading, iSector);
        return 0;
    }
    if (iFamily == 0x10 && (iLow == 0 || iLow == 1) && a_pParameter)
    {
        const CSBeaconDataMessage& rMessage = *static_cast<const CSBeaconDataMessage*>(a_pParameter);
        const CSBeaconSet* pSet = rMessage.m_pSet;
        if (!pSet || !pSet->m_pData || !rMessage.m_pFile)
            return 0;
        // The set's own piece: count records of its size (8 bytes for the
        // standard records).
        const std::uint64_t uBytes = std::uint64_t(pSet->m_uCount) * pSet->m_uBytesPerBeacon;
        // The product is made in 64 bits and compared first because the file calls take an int
        // length.
        if (uBytes > std::uint64_t(INT_MAX))
            return 0;
        // Reading takes the whole block in one call, writing goes record by record; the bytes are
        // the same, for instance 800 for 100 beacons of 8 bytes. Sets with records of size 0 write
        // nothing.
        if (iLow == 1)
            rMessage.m_pFile->Read(pSet->m_pData, int(uBytes));
        else if (pSet->m_uBytesPerBeacon != 0)
            for (std::uint32_t i = 0; i < pSet->m_uCount; ++i)
                rMessage.m_pFile->Write(pSet->m_pData + std::size_t(i) * pSet->m_uBytesPerBeacon,
                                        pSet->m_uBytesPerBeacon);
    }
    return 0;
}

void CKSrvBeacon::Notify(int a_iMessage, int a_iSector) const
{
    // An owner's answer may clear the service, load another level (the
    // table is replaced) or destroy the service: the walk ends before the
    // table is read again. A nested notice (an owner telling the service
    // again) walks the same table, and this one goes on after it.
    const oCLifeGuard oKinds(m_oKinds);
    for (std::size_t i = 0; i < m_vKinds.size(); ++i)
        if (IKBaseClass* pOwner = m_vKinds[i].m_pOwner)
        {
            // The low byte carries the sector and the bits from 8 up the kind id: sector 3 and
            // kind 27 give 0x1B03.
            pOwner->OnMessage(a_iMessage, reinterpret_cast<void*>(
                                              std::intptr_t((a_iSector & 0xFF) | m_vKinds[i].m_uKindId << 8)));
            // The guard is asked before any member is touched, since the service itself may be
            // gone.
            if (!oKinds.IsAlive())
                return;
        }
}

// Searching from the back means that the last entry wins when an id appears twice. The pointer is
// good until the kinds table is cleared or replaced.
const CSBeaconKind* CKSrvBeacon::FindKind(std::uint8_t a_uKindId) const
{
    for (std::size_t i = m_vKinds.size(); i-- > 0;)
        if (m_vKinds[i].m_uKindId == a_uKindId)
            return &m_vKinds[i];
    return nullptr;
}

// An unknown kind and a kind without a slot give the same answer, 255.
std::uint8_t CKSrvBeacon::GetKindSlot(std::uint8_t a_uKindId) const
{
    const CSBeaconKind* pKind = FindKind(a_uKindId);
    return pKind ? pKind->m_uSlot : NoKind;
}

std::uint8_t CKSrvBeacon::GetKindFlag(std::uint8_t a_uKindId) const
{
    const CSBeaconKind* pKind = FindKind(a_uKindId);
    return pKind ? pKind->m_uKeepsState : 0;
}

const CSBeaconKind* CKSrvBeacon::GetKind(int a_iIndex) const
{
    return a_iIndex >= 0 && std::size_t(a_iIndex) < m_vKinds.size() ? &m_vKinds[std::size_t(a_iIndex)] : nullptr;
}

// Relinks the sets it returns, so an earlier list running through them must not be followed any
// further. The list holds the last kluster's set first; WalkKeptSets depends on this order being
// repeatable.
CSBeaconSet* CKSrvBeacon::GetSectorSets(std::uint8_t a_uKindId, int a_iSector)
{
    const CSBeaconKind* pKind = FindKind(a_uKindId);
    KLevelSectorView oView;
    if (!pKind || pKind->m_uSlot == NoKind || !BeaconSectorView(a_iSector, oView))
        return nullptr;
    CSBeaconSet* pHead = nullptr;
    const std::uint32_t uVisit = NextVisit();
    // The stamp marks klusters already seen in this walk, so a chain that loops back ends instead
    // of running forever.
    for (CKBeaconKluster* pKluster = KCastRef<CKBeaconKluster>(oView.m_pFirstBeaconKluster);
         pKluster && pKluster->m_uVisit != uVisit; pKluster = pKluster->m_pNext)
    {
        pKluster->m_uVisit = uVisit;
        if (CSBeaconSet* pSet = pKluster->GetSet(pKind->m_uSlot))
            BeaconInsert(pHead, pSet);
    }
    return pHead;
}

CSBeaconSet* CKSrvBeacon::FindBeacons(std::uint8_t a_uKindId, int a_iFlags, CSBeaconSet** a_ppSecond,
                                      const GfxVector3* a_pPoint)
{
    // Cleared before the early return below, so the caller never reads a stale second list.
    if (a_ppSecond)
        *a_ppSecond = nullptr;
    const CSBeaconKind* pKind = FindKind(a_uKindId);
    const IKLevelSectors* pLevel = KGetLevelSectors();
    if (!pKind || pKind->m_uSlot == NoKind || !pLevel)
        return nullptr;
    // Without a point and without a camera service, distances are measured from the origin.
    GfxVector3 vPoint{0.0f, 0.0f, 0.0f};
    if (a_pPoint)
        vPoint = *a_pPoint;
    else if (const CKYellowPages* pPages = oGetLegacyYellowPages())
        if (CKSrvCamera* pCamera = KCastRef<CKSrvCamera>(pPages->GetCameraService()))
            vPoint = pCamera->GetCurrentView().m_vEye;
    // The current streamed sector when it is loaded, then the level-wide one.
    int aiSectors[2] = {0, 0};
    // With sector 5 current and loaded the array becomes {5, 0} and both are scanned. Otherwise
    // the first entry stays 0 and the count 1, so sector 0 is not scanned twice.
    int iScanned = 1;
    const int iCurrent = pLevel->GetCurrentSector();
    KLevelSectorView oView;
    if (iCurrent != 0 && iCurrent != -2 && pLevel->GetSectorView(iCurrent, oView) && oView.m_bLoaded)
    {
        aiSectors[0] = iCurrent;
        iScanned = 2;
    }
    const oSPlaneSet& rPlanes = KGetSceneGameLayer().m_oViewPlanes;
    // Sorting the second list needs no test of its own: that list is filled only under
    // FlagKeepOutOfView, which already asks for keys.
    const bool bKey = (a_iFlags & (FlagSortMain | FlagKeepOutOfView)) != 0;
    m_vFound.clear();
    m_vMainEntries.clear();
    m_vSecondEntries.clear();
    // One stamp serves both sectors, so a kluster reachable from either chain is taken once.
    const std::uint32_t uVisit = NextVisit();
    for (int i = 0; i < iScanned; ++i)
    {
        if (!pLevel->GetSectorView(aiSectors[i], oView))
            continue;
        for (CKBeaconKluster* pKluster = KCastRef<CKBeaconKluster>(oView.m_pFirstBeaconKluster);
             pKluster && pKluster->m_uVisit != uVisit; pKluster = pKluster->m_pNext)
        {
            pKluster->m_uVisit = uVisit;
            CSBeaconSet* pSet = pKluster->GetSet(pKind->m_uSlot);
            if (!pSet)
                continue;
            // Takes the set out of any older list even if the view filter then drops it, so no
            // result carries a leftover link.
            pSet->Link(nullptr);
            if (bKey)
                pSet->m_uKey = BeaconKey(*pKluster, vPoint);
            // Places count through one shared m_vFound, so they ascend in both lists. Key
            // 0xFFFFE88F (scaled distance 6000) at place 2 packs to 0xFFFFE88F00000002. When no
            // key was computed the high half is an old value, which does no harm because neither
            // list is then sorted by it.
            const std::uint64_t uEntry = std::uint64_t(pSet->m_uKey) << 32 | std::uint64_t(m_vFound.size());
            if (a_iFlags & FlagViewFilter)
            {
                const oCVec3 v3Centre(pKluster->m_afCentre[0], pKluster->m_afCentre[1], pKluster->m_afCentre[2]);
                // The test is on the kluster's whole sphere, so a set in the main list may still
                // have single beacons out of view. A set that fails goes to the second list or,
                // without FlagKeepOutOfView, to none.
                if (rPlanes.IsSphereOutside(v3Centre, pKluster->m_fRadius))
                {
                    if (a_iFlags & FlagKeepOutOfView)
                    {
                        m_vSecondEntries.push_back(uEntry);
                        m_vFound.push_back(pSet);
                    }
                    continue;
                }
            }
            m_vMainEntries.push_back(uEntry);
            m_vFound.push_back(pSet);
        }
        if (oView.m_uNumber == 0)
            break;
    }
    // Each list has its own kept order, so the two do not evict each other's.
    if (a_ppSecond)
        *a_ppSecond =
            BeaconThread(m_vFound, m_vSecondEntries, (a_iFlags & FlagSortSecond) != 0, m_aoOrders[1]);
    return BeaconThread(m_vFound, m_vMainEntries, (a_iFlags & FlagSortMain) != 0, m_aoOrders[0]);
}

void CKSrvBeacon::ResetBeaconStatesFromData()
{
    // With no flags there is no view filter, so this reaches the sets of these kinds in the
    // current loaded sector and in sector 0, not those of other sectors.
    for (const std::uint8_t uKind : {27, 26, 28})
        for (CSBeaconSet* pSet = FindBeacons(uKind, 0, nullptr, nullptr); pSet; pSet = pSet->m_pNext)
        {
            // The parameter word lies in records of at least 8 bytes.
            if (pSet->m_uBytesPerBeacon < BeaconParameterAt + 2 || !pSet->m_pData)
                continue;
            CSBeaconHandle oHandle;
            pSet->BeginIteration(oHandle);
            for (std::uint32_t i = 0; i < pSet->m_uCount; ++i)
            {
                std::uint8_t* pRecord = nullptr;
                const std::uint32_t uWord = pSet->Next(oHandle, &pRecord);
                std::uint16_t uParameter = 0;
                // Copied bytewise because the record pointer carries no promise of 16-bit
                // alignment.
                std::memcpy(&uParameter, pRecord + BeaconParameterAt, sizeof(uParameter));
                // A parameter of 0x2B, binary 101011, puts 3 in state bits 0-2 and 5 in bits 3-5.
                // Higher parameter bits are not used here.
                SetBeaconBits3(uWord, 0, uParameter & 7u);
                SetBeaconBits3(uWord, 3, (uParameter >> 3) & 7u);
            }
        }
}

// Defines the layout of the saved bits: kept sets lie end to end in kind-table order, then in
// GetSectorSets order. A set of 10 beacons with 7 bits each takes positions 0 to 69 and the next
// set starts at 70. Changing either order would make existing checkpoints restore into the wrong
// beacons.
template<class TFunction>
void CKSrvBeacon::WalkKeptSets(int a_iSector, TFunction&& a_rFunction)
{
    std::uint64_t uPosition = 0;
    for (const CSBeaconKind& rEntry : m_vKinds)
    {
        // Looked up by id again, so that a repeated id uses the flag of the same entry
        // GetSectorSets takes the slot from. Kinds that keep no state are skipped and take up no
        // positions.
        const CSBeaconKind* pKind = FindKind(rEntry.m_uKindId);
        if (!pKind || pKind->m_uKeepsState != 1)
            continue;
        for (const CSBeaconSet* pSet = GetSectorSets(rEntry.m_uKindId, a_iSector); pSet; pSet = pSet->m_pNext)
        {
            const std::uint64_t uLength = std::uint64_t(pSet->m_uCount) * pSet->m_uStateBits;
            a_rFunction(*pSet, uPosition, uLength);
            uPosition += uLength;
        }
    }
}

void CKSrvBeacon::Capture(int a_iSector)
{
    CSBeaconSector* pSector = GetSector(a_iSector);
    KLevelSectorView oView;
    if (!pSector || !BeaconSectorView(a_iSector, oView) || !oView.m_bLoaded)
        return;
    // The first capture walks once just to measure, then allocates. Later captures reuse that
    // size, as does one that follows a checkpoint load.
    if (!pSector->m_bHasSaved)
    {
        std::uint64_t uTotal = 0;
        WalkKeptSets(a_iSector, [&uTotal](const CSBeaconSet&, std::uint64_t, std::uint64_t a_uLength) {
            uTotal += a_uLength;
        });
        // With nothing to keep the sector stays without saved bits, and Save writes a 0 byte for
        // it.
        if (uTotal == 0 || uTotal > UINT32_MAX)
            return;
        pSector->m_oSaved.Make(std::uint32_t(uTotal));
        pSector->m_bHasSaved = true;
    }
    CSBeaconBits& rSaved = pSector->m_oSaved;
    const CSBeaconBits& rLive = pSector->m_oLive;
    WalkKeptSets(a_iSector, [&](const CSBeaconSet& a_rSet, std::uint64_t a_uAt, std::uint64_t a_uLength) {
        // The saved copy may come from a checkpoint and be shorter than this walk; a set that does
        // not fit entirely is left out.
        if (a_uAt + a_uLength <= rSaved.m_uCount)
            rSaved.CopyBits(std::uint32_t(a_uAt), std::uint32_t(a_uLength), rLive, a_rSet.m_uBitOffset);
    });
}

void CKSrvBeacon::Restore(int a_iSector)
{
    CSBeaconSector* pSector = GetSector(a_iSector);
    if (!pSector || !pSector->m_bHasSaved)
        return;
    const CSBeaconBits& rSaved = pSector->m_oSaved;
    CSBeaconBits& rLive = pSector->m_oLive;
    // The walk of Capture with source and target exchanged. It finds sets through the sector's
    // klusters, so it has to run after they are loaded; bits of kinds that keep no state are not
    // touched.
    WalkKeptSets(a_iSector, [&](const CSBeaconSet& a_rSet, std::uint64_t a_uAt, std::uint64_t a_uLength) {
        if (a_uAt + a_uLength <= rSaved.m_uCount)
            rLive.CopyBits(a_rSet.m_uBitOffset, std::uint32_t(a_uLength), rSaved, std::uint32_t(a_uAt));
    });
}

bool CKSrvBeacon::TakeKlusterPieces(int a_iSector, std::uint16_t a_uSets, std::uint16_t a_uSlots,
                                    CSBeaconSet** a_ppSets, std::uint8_t** a_ppTable)
{
    CSBeaconSector* pSector = GetSector(a_iSector);
    if (!pSector)
        return false;
    // Klusters never take more than the sector's record declares (the
    // cursors stand at 0 while the arenas are closed).
    if (a_uSets > pSector->m_uSetCount - pSector->m_uSetCursor
        || a_uSlots > pSector->m_uTableBytes - pSector->m_uTableCursor)
        return false;
    pSector->m_bArenas = true;
    pSector->m_vSetPieces.push_back(std::make_unique<CSBeaconSet[]>(a_uSets));
    pSector->m_vBytePieces.push_back(std::make_unique<std::uint8_t[]>(a_uSlots));
    // Until the kluster enters its sets, each slot reads as none and GetSet answers null. The
    // pieces keep their address when the vectors grow, since only the owning pointers move.
    std::fill_n(pSector->m_vBytePieces.back().get(), a_uSlots, CKBeaconKluster::NoSet);
    *a_ppSets = pSector->m_vSetPieces.back().get();
    *a_ppTable = pSector->m_vBytePieces.back().get();
    pSector->m_uSetCursor += a_uSets;
    pSector->m_uTableCursor += a_uSlots;
    return true;
}

std::uint8_t* CKSrvBeacon::TakeData(int a_iSector, std::uint64_t a_uBytes)
{
    CSBeaconSector* pSector = GetSector(a_iSector);
    // Data can be taken only after TakeKlusterPieces has opened the arenas. The remaining size is
    // a 32-bit value, so a request that passes also fits the cursor it is added to.
    if (!pSector || !pSector->m_bArenas || a_uBytes > pSector->m_uDataBytes - pSector->m_uDataCursor)
        return nullptr;
    // The bytes start at zero. They are not given back one by one but go when the arenas are
    // freed.
    pSector->m_vBytePieces.push_back(std::make_unique<std::uint8_t[]>(std::size_t(a_uBytes)));
    pSector->m_uDataCursor += std::uint32_t(a_uBytes);
    return pSector->m_vBytePieces.back().get();
}

void CKSrvBeacon::GiveBack(int a_iSector, CSBeaconSet* a_pSets, std::uint16_t a_uSets, std::uint16_t a_uSlots)
{
    CSBeaconSector* pSector = GetSector(a_iSector);
    if (!pSector || !pSector->m_bArenas)
        return;
    // Only pieces of this sector's arenas as they stand.
    const auto itPiece = std::find_if(pSector->m_vSetPieces.begin(), pSector->m_vSetPieces.end(),
                                      [a_pSets](const std::unique_ptr<CSBeaconSet[]>& a_rp) { return a_rp.get() == a_pSets; });
    if (itPiece == pSector->m_vSetPieces.end())
        return;
    // Just the counts go down here, and min keeps them from wrapping below zero; the memory stays
    // until the last sets are back. After klusters took 5 and 3 sets, returning 5 leaves 3, and
    // returning 3 more reaches 0 and frees sets, tables and data together.
    pSector->m_uSetCursor -= std::min<std::uint32_t>(a_uSets, pSector->m_uSetCursor);
    pSector->m_uTableCursor -= std::min<std::uint32_t>(a_uSlots, pSector->m_uTableCursor);
    if (pSector->m_uSetCursor == 0)
        pSector->FreeArenas();
}
