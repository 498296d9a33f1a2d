#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Services/Beacon/CKBeaconKluster.h"
#include "Legacy/Services/Beacon/CSBeaconSet.h"
#include "Legacy/Services/IKService.h"

#include <cstdint>
#include <memory>
#include <vector>

// One beacon kind of the level: two bytes the service keeps unread, the
// kind's slot in every kluster's kind table (255: none), the kind id, the
// keeps-state flag (the state bits of its beacons survive their sector's
// unloading and go into save games) and the owner, which reads the beacon
// data of the kind and hears of sectors coming and going.
struct CSBeaconKind
{
    std::uint8_t m_auSpare[2] = {};
    std::uint8_t m_uSlot = 255;
    std::uint8_t m_uKindId = 0;
    std::uint8_t m_uKeepsState = 0;
    IKBaseClass* m_pOwner = nullptr;
};

// A sorted result list of a beacon query: the entries it was sorted from
// and their order.
struct CSBeaconOrder
{
    std::vector<std::uint64_t> m_vEntries;
    std::vector<std::uint64_t> m_vSorted;
};

// What the service holds of one level sector: its klusters by index, the
// three arenas its klusters take their pieces from (sets, beacon data, kind
// tables; opened when the first kluster takes sets, freed when the last
// gives them back), the live state bits that clients read and write, and
// the saved copy kept across unloading and written to save games. The
// sector's record declares the size of each arena and the cursors count
// what the klusters took; the memory of a piece is claimed as its kluster
// reads it, so a record cannot make the service claim more than the file
// holds.
struct CSBeaconSector
{
    std::vector<CKBeaconKluster*> m_vKlusters;
    std::vector<std::unique_ptr<CSBeaconSet[]>> m_vSetPieces;
    std::vector<std::unique_ptr<std::uint8_t[]>> m_vBytePieces;
    std::uint32_t m_uSetCursor = 0;
    std::uint32_t m_uDataCursor = 0;
    std::uint32_t m_uTableCursor = 0;
    bool m_bArenas = false;
    std::uint32_t m_uSetCount = 0;
    std::uint32_t m_uTableBytes = 0;
    std::uint32_t m_uDataBytes = 0;
    CSBeaconBits m_oLive;
    CSBeaconBits m_oSaved;
    bool m_bHasSaved = false;
    std::uint32_t m_uFileBitCount = 0;

    void FreeArenas();
};

// The beacon service (1, 11; class word 705): the level's placed points of
// interest, grouped by kind and, per sector, into klusters that hold one set
// of beacons per kind. It answers the sets of a kind around the active
// sectors (nearest first, in or out of view), keeps a few state bits per
// beacon that survive sector unloading and save games for the kinds that
// keep state, tells each kind's owner when a sector's beacons come (0x1002
// restored, 0x1003 first load) and go (0x1004), and runs a cycle that makes
// each kind current for one frame in turn.
//
// Level record (kind 0): the minimum cycle length (1 byte); the kind count
// and the kinds (5 bytes and the owner reference each); the sector count
// and, from the last sector to the first, per sector the set count, the
// kind-table and data sizes, the live bit count and its bytes, the kluster
// count and the kluster references (32 bits each). Counts the record cannot
// hold fail the load. Checkpoints (kind 4): per level sector a byte (1 when
// it has saved bits), then the saved bit count and the bits.
class CKSrvBeacon : public IKService
{
public:
    static constexpr int ClassId = 11;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(1, ClassId);
    static constexpr std::uint8_t NoKind = 255;
    static constexpr int MessageWriteData = 0x1000;
    static constexpr int MessageReadData = 0x1001;
    static constexpr int MessageRestored = 0x1002;
    static constexpr int MessageFirstLoad = 0x1003;
    static constexpr int MessageUnloading = 0x1004;
    // Query flags.
    static constexpr int FlagViewFilter = 1;
    static constexpr int FlagSortMain = 2;
    static constexpr int FlagKeepOutOfView = 4;
    static constexpr int FlagSortSecond = 8;
    // The bytes of a set record before its owner.
    static constexpr std::int64_t SetRecordBytes = 15;

    CKSrvBeacon();
    ~CKSrvBeacon() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKService::IsKindOf(a_uClassWord);
    }
    // Forgets the kinds and every sector with its arenas and bits.
    void Clear() override;
    int GetClassCategory() const override { return 1; }
    int GetClassId() const override { return ClassId; }
    // Sectors loaded (0x1202) and about to unload (0x1203), the parameter
    // the sector index; reading (0x1001) and writing (0x1000) the standard
    // records of the sets it owns. 0.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 4 registers with the saving manager. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    // Cursor 0; the current kind is the first kind's id (255 without kinds).
    void Start() override;
    void Restart() override {}
    // Frees every sector's saved bits.
    void Stop() override;
    void Pause() override {}
    void Resume() override {}
    // The kind cycle.
    void Update(IKTime* a_pTime) override;
    int Init() override { return 1; }
    void Shutdown() override {}
    void ReleaseLevel() override {}

    // The sets of a kind in the klusters of the active sectors (flags above;
    // a null point: the camera service's current eye); the sets that fail
    // the view filter come through the second list when flag 4 asks.
    CSBeaconSet* FindBeacons(std::uint8_t a_uKindId, int a_iFlags, CSBeaconSet** a_ppSecond,
                             const GfxVector3* a_pPoint);
    // The kind's sets in one sector's klusters, unsorted.
    CSBeaconSet* GetSectorSets(std::uint8_t a_uKindId, int a_iSector);
    // Like CSBeaconSet::Next, also answering the beacon's state value (0
    // for a set without state bits).
    std::uint32_t NextBeaconInSet(const CSBeaconSet* a_pSet, CSBeaconHandle& a_rHandle, std::uint8_t** a_ppData,
                                  std::uint32_t* a_puState) const
    {
        const std::uint32_t uWord = a_pSet->Next(a_rHandle, a_ppData);
        if (a_puState)
            *a_puState = BeaconState(a_pSet, GetStateBits(a_pSet), uWord);
        return uWord;
    }
    // The live bits a set's state values are read from (null for a set
    // without state bits), which a walk over the set takes once, and the
    // state value of one of its beacons there (0 without bits).
    const CSBeaconBits* GetStateBits(const CSBeaconSet* a_pSet) const
    {
        const CSBeaconSector* pSector = GetSector(a_pSet->GetSector());
        return pSector && a_pSet->m_uStateBits != 0 ? &pSector->m_oLive : nullptr;
    }
    // The live bits of a set whose beacon handles name the set itself (what
    // HandleSet answers for them), where a walk over it reads what the
    // handle accessors would at its beacons' StatePosition; null for a set
    // without beacons or whose handles name another (the walk asks by
    // handle).
    const CSBeaconBits* GetNamedSetBits(const CSBeaconSet* a_pSet) const
    {
        return SetNamesItself(a_pSet) ? &GetSector(a_pSet->GetSector())->m_oLive : nullptr;
    }
    // Whether the handles of a set with beacons name the set itself (then
    // every one of them does: they differ only in the beacon index).
    bool SetNamesItself(const CSBeaconSet* a_pSet) const
    {
        return a_pSet->m_uCount != 0 && HandleSet(a_pSet->FirstWord()) == a_pSet;
    }
    static std::uint32_t BeaconState(const CSBeaconSet* a_pSet, const CSBeaconBits* a_pBits,
                                     std::uint32_t a_uWord)
    {
        if (!a_pBits)
            return 0;
        const std::uint32_t uFirst = a_pSet->StatePosition(CSBeaconHandle::BeaconOf(a_uWord));
        return a_pBits->ReadBits(uFirst, a_pSet->m_uStateBits);
    }
    // The beacon's record; null when its sector has no klusters, its kluster
    // no set of the handle's kind slot, or the set no such beacon.
    std::uint8_t* GetBeaconData(std::uint32_t a_uHandle) const
    {
        const CSBeaconSet* pSet = HandleSet(a_uHandle);
        if (!pSet || !pSet->m_pData)
            return nullptr;
        return pSet->m_pData
               + std::size_t(pSet->m_uBytesPerBeacon) * std::size_t(CSBeaconHandle::BeaconOf(a_uHandle));
    }
    void SetBeaconBit(std::uint32_t a_uHandle, int a_iBit, int a_iValue)
    {
        const CSBeaconSet* pSet = HandleSet(a_uHandle);
        CSBeaconBits* pBits = HandleBits(a_uHandle);
        if (!pSet || !pBits)
            return;
        const std::uint32_t uFirst = pSet->StatePosition(CSBeaconHandle::BeaconOf(a_uHandle));
        pBits->WriteBit((uFirst + std::uint32_t(a_iBit)) & 0xFFFFu, a_iValue != 0);
    }
    void SetBeaconBits3(std::uint32_t a_uHandle, int a_iOffset, std::uint32_t a_uValue)
    {
        const CSBeaconSet* pSet = HandleSet(a_uHandle);
        CSBeaconBits* pBits = HandleBits(a_uHandle);
        if (!pSet || !pBits)
            return;
        const std::uint32_t uFirst = pSet->StatePosition(CSBeaconHandle::BeaconOf(a_uHandle));
        pBits->WriteBits3(a_uValue, (uFirst + std::uint32_t(a_iOffset)) & 0xFFFFu);
    }
    std::uint32_t GetBeaconBits3(std::uint32_t a_uHandle, int a_iOffset) const
    {
        const CSBeaconSet* pSet = HandleSet(a_uHandle);
        const CSBeaconBits* pBits = HandleBits(a_uHandle);
        if (!pSet || !pBits)
            return 0;
        const std::uint32_t uFirst = pSet->StatePosition(CSBeaconHandle::BeaconOf(a_uHandle));
        return pBits->ReadBits((uFirst + std::uint32_t(a_iOffset)) & 0xFFFFu, 3);
    }
    int GetBeaconFlag6(std::uint32_t a_uHandle) const
    {
        const CSBeaconSet* pSet = HandleSet(a_uHandle);
        const CSBeaconBits* pBits = HandleBits(a_uHandle);
        if (!pSet || !pBits)
            return 0;
        const std::uint32_t uFirst = pSet->StatePosition(CSBeaconHandle::BeaconOf(a_uHandle));
        return pBits->TestBit((uFirst + 6) & 0xFFFFu) ? 1 : 0;
    }
    // For kinds 27, 26 and 28: every beacon's state bits 0-2 and 3-5 from
    // bits 0-2 and 3-5 of its parameter word.
    void ResetBeaconStatesFromData();

    // Lookups by kind id, from the last kind to the first.
    const CSBeaconKind* FindKind(std::uint8_t a_uKindId) const;
    std::uint8_t GetKindSlot(std::uint8_t a_uKindId) const;
    std::uint8_t GetKindFlag(std::uint8_t a_uKindId) const;

    std::uint8_t GetCurrentKind() const { return m_uCurrentKind; }
    std::uint8_t GetCycleCursor() const { return m_uCursor; }
    std::uint8_t GetMinimumCycle() const { return m_uMinimumCycle; }
    int GetKindCount() const { return int(m_vKinds.size()); }
    const CSBeaconKind* GetKind(int a_iIndex) const;
    int GetSectorCount() const { return int(m_vSectors.size()); }
    CSBeaconSector* GetSector(int a_iIndex)
    {
        return a_iIndex >= 0 && std::size_t(a_iIndex) < m_vSectors.size() ? &m_vSectors[std::size_t(a_iIndex)] : nullptr;
    }
    const CSBeaconSector* GetSector(int a_iIndex) const
    {
        return a_iIndex >= 0 && std::size_t(a_iIndex) < m_vSectors.size() ? &m_vSectors[std::size_t(a_iIndex)] : nullptr;
    }

    // Live to saved bits of one sector (when it is loaded), and back.
    void Capture(int a_iSector);
    void Restore(int a_iSector);

    // What a kluster of the sector being read takes: its sets (cleared) and
    // kind table (every slot none), and a set's beacon data. Null, and
    // false, when the sector's record declares less.
    bool TakeKlusterPieces(int a_iSector, std::uint16_t a_uSets, std::uint16_t a_uSlots, CSBeaconSet** a_ppSets,
                           std::uint8_t** a_ppTable);
    std::uint8_t* TakeData(int a_iSector, std::uint64_t a_uBytes);
    // Gives a kluster's sets and table back to the sector's arenas; the
    // arenas go when every set is back.
    void GiveBack(int a_iSector, CSBeaconSet* a_pSets, std::uint16_t a_uSets, std::uint16_t a_uSlots);
    // The query stamp of a kluster walk.
    std::uint32_t NextVisit() { return ++m_uVisit == 0 ? ++m_uVisit : m_uVisit; }

    // The set a handle names, or null (then GetBeaconData answers null).
    const CSBeaconSet* HandleSet(std::uint32_t a_uHandle) const
    {
        const CSBeaconSector* pSector = GetSector(CSBeaconHandle::SectorOf(a_uHandle));
        const std::size_t uKluster = std::size_t(CSBeaconHandle::KlusterOf(a_uHandle));
        if (!pSector || uKluster >= pSector->m_vKlusters.size() || !pSector->m_vKlusters[uKluster])
            return nullptr;
        const CSBeaconSet* pSet = pSector->m_vKlusters[uKluster]->GetSet(CSBeaconHandle::KindSlotOf(a_uHandle));
        if (!pSet || std::uint32_t(CSBeaconHandle::BeaconOf(a_uHandle)) >= pSet->m_uCount)
            return nullptr;
        return pSet;
    }

private:
    // The live bits of the handle's sector, or null when it has no klusters.
    CSBeaconBits* HandleBits(std::uint32_t a_uHandle)
    {
        CSBeaconSector* pSector = GetSector(CSBeaconHandle::SectorOf(a_uHandle));
        return pSector && !pSector->m_vKlusters.empty() ? &pSector->m_oLive : nullptr;
    }
    const CSBeaconBits* HandleBits(std::uint32_t a_uHandle) const
    {
        const CSBeaconSector* pSector = GetSector(CSBeaconHandle::SectorOf(a_uHandle));
        return pSector && !pSector->m_vKlusters.empty() ? &pSector->m_oLive : nullptr;
    }
    // Tells each kind's owner, in table order; ends when an answer lets the
    // table or the service go.
    void Notify(int a_iMessage, int a_iSector) const;
    // Calls the function on every set that capture and restore copy, with
    // the running position.
    template<class TFunction>
    void WalkKeptSets(int a_iSector, TFunction&& a_rFunction);

    std::vector<CSBeaconKind> m_vKinds;
    // The kinds table's life: ended by Clear (a level load clears first) and
    // with the service, so that Notify stops when an owner's answer lets the
    // table go.
    oCLifeAnchor m_oKinds;
    std::vector<CSBeaconSector> m_vSectors;
    std::uint8_t m_uCursor = 0;
    std::uint8_t m_uCurrentKind = NoKind;
    std::uint8_t m_uMinimumCycle = 0;
    std::uint32_t m_uVisit = 0;
    // A query's scratch: the sets it found in walk order, and the entries
    // (key, place) of its two result lists.
    std::vector<CSBeaconSet*> m_vFound;
    std::vector<std::uint64_t> m_vMainEntries;
    std::vector<std::uint64_t> m_vSecondEntries;
    // The last sorted order of each list.
    CSBeaconOrder m_aoOrders[2];
};

// The registry's beacon service, or null.
CKSrvBeacon* KGetBeaconService();

// Walks a result list of a query (FindBeacons, GetSectorSets), in list
// order, while a_fnVisit calls out (messages, events, another query: calls
// that may do anything). The list is threaded through the sets' own next
// links, so the walk stands on the set it visits and on the next one: it
// ends before the next set is reached when a call linked either of them
// again (a second query of a kind sharing their slot, or of any kind whose
// klusters name the same set), read a set's record into it again, or freed
// it (its sector's arenas given back, the service cleared, loaded again or
// destroyed); sets linked into the list meanwhile are not reached. It also
// ends when a call ended the owner the visit stands on (a_rOwner: the
// owner's life anchor). a_fnVisit takes the set and answers true to go on,
// false to end the list there. Answers false when the owner went (touch
// nothing of it then), true otherwise.
template<class TVisit>
[[nodiscard]] bool KWalkBeaconSets(CSBeaconSet* a_pFirst, const oCLifeAnchor& a_rOwner, TVisit&& a_fnVisit)
{
    const oCLifeGuard oOwner(a_rOwner);
    const oCLifeAnchor oNoNext; // the end of the list
    for (CSBeaconSet* pSet = a_pFirst; pSet;)
    {
        CSBeaconSet* const pNext = pSet->m_pNext;
        const oCLifeGuard oLink(pSet->m_oLink);
        const oCLifeGuard oNextLink(pNext ? pNext->m_oLink : oNoNext);
        const bool bGoOn = a_fnVisit(*pSet);
        if (!oOwner.IsAlive())
            return false;
        if (!bGoOn || !oLink.IsAlive() || !oNextLink.IsAlive())
            break;
        pSet = pNext;
    }
    return true;
}
