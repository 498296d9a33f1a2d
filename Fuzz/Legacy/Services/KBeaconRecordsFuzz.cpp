// The beacon service's level record and three kluster records read from
// arbitrary bytes (split at "\xFE\xFE\xFE\xFE": the service record, klusters
// 0 to 2, then operations). References name an owner that reads its sets'
// data as the hooks do (0x100), the service (0x101) and the klusters (0x102
// to 0x104). Kluster 0 is read with sector 0 and heads its list, klusters 1
// and 2 with sector 1, kluster 1 heading sector 1's list; their next links
// are the fuzzer's. Then 7-byte operations: queries (result lists must end
// within the number of sets), handle reads and writes, sector messages, the
// kind cycle, a checkpoint written and read back the same, the reset from
// the parameter words, and sector 1 released and read again.
#include "../Scene/KSceneFuzz.h"
#include "KServiceFuzz.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Services/Beacon/CKBeaconKluster.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// Loads a beacon service and three klusters from one input, then lets the rest of the input act as
// a small program of operations on them. The service, klusters, owner and sector table are made
// once and shared by all inputs, so each run sets the view planes, sector flags and list heads
// again itself. The order matters: the service record comes first, then the klusters, then the
// sector table's heads, then Start, and only then the operations. The owner below answers the read
// message by filling a set's data from the same file, so its reads move that record forward.
class KBeaconFuzzOwner : public IKBaseClass
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 211; }
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        if (a_iMessage == CKSrvBeacon::MessageReadData && a_pParameter)
        {
            const CSBeaconDataMessage& r = *static_cast<const CSBeaconDataMessage*>(a_pParameter);
            // The length is count times bytes per beacon: 20 beacons of 3 bytes take 60 bytes from
            // the record.
            r.m_pFile->Read(r.m_pSet->m_pData, int(r.m_uCount * r.m_pSet->m_uBytesPerBeacon));
        }
        return 0;
    }
};

constexpr int BeaconFuzzKlusters = 3;
CKSrvBeacon* s_pFuzzBeacons = nullptr;
CKBeaconKluster* s_apFuzzBeaconKlusters[BeaconFuzzKlusters] = {};
KBeaconFuzzOwner s_oFuzzBeaconOwner;
KLevelSectorTable s_oFuzzBeaconLevel;

void BeaconFuzzSetUp()
{
    if (s_pFuzzBeacons)
        return;
    oRestoreLegacyCore();
    s_pFuzzBeacons = dynamic_cast<CKSrvBeacon*>(oGetLegacyFactory()->Create(1, CKSrvBeacon::ClassId));
    for (CKBeaconKluster*& rp : s_apFuzzBeaconKlusters)
        rp = dynamic_cast<CKBeaconKluster*>(oGetLegacyFactory()->Create(12, CKBeaconKluster::ClassId));
    // Later code uses these pointers without a check, so a failed creation or cast has to stop
    // here.
    if (!s_pFuzzBeacons || !s_apFuzzBeaconKlusters[0] || !s_apFuzzBeaconKlusters[1] || !s_apFuzzBeaconKlusters[2])
        std::abort();
    // Three sectors although klusters go only into 0 and 1; sector 2 stays unloaded, so sector
    // messages can also name one without beacons.
    s_oFuzzBeaconLevel.m_vSectors.resize(3);
    for (std::uint16_t i = 0; i < 3; ++i)
        s_oFuzzBeaconLevel.m_vSectors[i].m_uNumber = i;
    oGetLegacyYellowPages()->SetLevel(&s_oFuzzBeaconLevel);
}

int BeaconFuzzKlusterSector(int a_iKluster)
{
    return a_iKluster == 0 ? 0 : 1;
}

void BeaconFuzzLoadKluster(int a_iKluster, const std::vector<std::uint8_t>& a_rBytes, KServiceFuzzReferences& a_rReader)
{
    CFileInMem oRecord;
    CKFileMem oFile;
    if (!KServiceFuzzOpen(oRecord, oFile, a_rBytes.data(), a_rBytes.size()))
        std::abort();
    oFile.SetReader(&a_rReader);
    // The table names the sector being read only for the duration of Load, and goes back to -2
    // afterwards. Load's result is ignored, since arbitrary bytes may well fail.
    s_oFuzzBeaconLevel.m_iLoading = BeaconFuzzKlusterSector(a_iKluster);
    s_apFuzzBeaconKlusters[a_iKluster]->Load(&oFile, KSaveLevel);
    s_oFuzzBeaconLevel.m_iLoading = -2;
}

// A result list ends within the sets the klusters hold.
void BeaconFuzzCheckList(const CSBeaconSet* a_pSet)
{
    // The slot counts of all klusters bound any list: with 2, 0 and 3 slots, a sixth set means a
    // loop or a set linked twice. A null list passes.
    std::size_t uMost = 0;
    for (const CKBeaconKluster* pKluster : s_apFuzzBeaconKlusters)
        uMost += pKluster->m_uSlotCount;
    for (std::size_t u = 0; a_pSet; a_pSet = a_pSet->m_pNext)
        if (++u > uMost)
            std::abort();
}

std::vector<std::uint8_t> BeaconFuzzSavedBits(const CKSrvBeacon& a_rService)
{
    std::vector<std::uint8_t> v;
    for (int i = 0; i < a_rService.GetSectorCount(); ++i)
    {
        const CSBeaconSector* pSector = a_rService.GetSector(i);
        // The flag byte keeps a sector without a saved copy distinct from one whose copy is empty.
        v.push_back(pSector->m_bHasSaved ? 1 : 0);
        if (pSector->m_bHasSaved)
            v.insert(v.end(), pSector->m_oSaved.m_vBytes.begin(), pSector->m_oSaved.m_vBytes.end());
    }
    return v;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    BeaconFuzzSetUp();
    CKSrvBeacon& rService = *s_pFuzzBeacons;
    const std::vector<std::vector<std::uint8_t>> vParts = KSceneFuzzSplit(a_pData, a_uSize, 5);
    KServiceFuzzReferences oReader;
    oReader.m_vObjects = {{0x100, &s_oFuzzBeaconOwner}, {0x101, &rService}};
    for (std::uint32_t i = 0; i < BeaconFuzzKlusters; ++i)
        oReader.m_vObjects.emplace_back(0x102 + i, s_apFuzzBeaconKlusters[i]);
    // An earlier input's query may have left a plane enabled in this global layer.
    KGetSceneGameLayer().m_oViewPlanes.m_uCount = 0;
    {
        CFileInMem oRecord;
        CKFileMem oFile;
        if (!KServiceFuzzOpen(oRecord, oFile, vParts[0].data(), vParts[0].size()))
            return 0;
        oFile.SetReader(&oReader);
        if (rService.Load(&oFile, KSaveLevel) != 1)
        {
            // A failed load must leave neither sectors nor kinds behind; the klusters are then not
            // read at all.
            if (rService.GetSectorCount() != 0 || rService.GetKindCount() != 0)
                std::abort();
            return 0;
        }
    }
    // A part absent from the input is loaded as an empty record, so Load runs on every kluster
    // each time.
    for (int i = 0; i < BeaconFuzzKlusters; ++i)
        BeaconFuzzLoadKluster(i, std::size_t(i + 1) < vParts.size() ? vParts[std::size_t(i + 1)] : std::vector<std::uint8_t>{},
                              oReader);
    for (std::size_t i = 0; i < 3; ++i)
    {
        KLevelSectorTable::KSector& rSector = s_oFuzzBeaconLevel.m_vSectors[i];
        // Sectors 0 and 1 are headed by the klusters of the same index; kluster 2 can be reached
        // only through a next link. Clearing the flags undoes what operation 4 set during an
        // earlier input.
        rSector.m_bLoaded = i < 2;
        rSector.m_uFlags = 0;
        rSector.m_pFirstBeacon = i < 2 ? s_apFuzzBeaconKlusters[i] : nullptr;
    }
    s_oFuzzBeaconLevel.m_iCurrent = 1;
    rService.Start();
    const std::vector<std::uint8_t> vOps = vParts.size() > 4 ? vParts[4] : std::vector<std::uint8_t>{};
    constexpr std::size_t OpBytes = 7;
    // Fewer than seven bytes left over at the end are ignored.
    for (std::size_t uAt = 0; uAt + OpBytes <= vOps.size(); uAt += OpBytes)
    {
        const std::uint8_t* p = vOps.data() + uAt;
        std::uint32_t uHandle = 0;
        // The handle overlaps bytes 2 to 5, which operation 0 reads as its point and switches
        // instead.
        std::memcpy(&uHandle, p + 2, 4);
        switch (p[0] % 10)
        {
        case 0:
        {
            const GfxVector3 vPoint{float(std::int8_t(p[2])), float(std::int8_t(p[3])), float(std::int8_t(p[4]))};
            oSPlaneSet& rPlanes = KGetSceneGameLayer().m_oViewPlanes;
            rPlanes.m_uCount = p[5] & 1;
            rPlanes.m_aPlanes[0].m_v3Normal = oCVec3(1.0f, 0.0f, 0.0f);
            rPlanes.m_aPlanes[0].m_fDistance = float(std::int8_t(p[6]));
            CSBeaconSet* pSecond = nullptr;
            // Byte 5 serves three uses: bit 0 enables the plane, the value shifted right by one is
            // the second argument, and bit 6 passes no point. For example, 0x43 gives one plane,
            // argument 33 and a null point. The second list starts null, so it passes the check if
            // the query leaves it alone.
            CSBeaconSet* pMain = rService.FindBeacons(p[1], p[5] >> 1, &pSecond, (p[5] & 0x40) ? nullptr : &vPoint);
            BeaconFuzzCheckList(pMain);
            BeaconFuzzCheckList(pSecond);
            break;
        }
        case 1:
            // The sector is a whole byte and may lie far past the three that exist; only the last
            // argument is kept to 0 to 2.
            BeaconFuzzCheckList(rService.GetSectorSets(p[1], p[6] % 3));
            break;
        case 2:
            rService.SetBeaconBit(uHandle, p[6] % 16, p[1] & 1);
            break;
        case 3:
            // The value written is a full byte, so it can exceed three bits; what is read back
            // must still be 7 at most, even for a handle that names nothing.
            rService.SetBeaconBits3(uHandle, p[6] % 16, p[1]);
            if (rService.GetBeaconBits3(uHandle, p[6] % 16) > 7 || rService.GetBeaconFlag6(uHandle) > 1)
                std::abort();
            // The mask clears the handle's top byte, which holds the beacon index: 0x02000103
            // becomes 0x00000103, the first beacon of the same set.
            if (rService.GetBeaconData(uHandle) && !rService.GetBeaconData(uHandle & 0x00FFFFFFu))
                std::abort(); // beacon 0 of a set with a beacon 1
            break;
        case 4:
            // Only bits 1 and 2 can be set, giving 0, 2, 4 or 6. The message carries the sector
            // number itself in its pointer parameter, not an address.
            s_oFuzzBeaconLevel.m_vSectors[p[1] % 3].m_uFlags = std::uint16_t(p[6] & 6);
            rService.OnMessage(0x1202, reinterpret_cast<void*>(std::intptr_t(p[1] % 3)));
            break;
        case 5:
            rService.OnMessage(0x1203, reinterpret_cast<void*>(std::intptr_t(p[1] % 3)));
            break;
        case 6:
            rService.Update(nullptr);
            // After an update the current kind is either none or one that the service can still
            // find.
            if (rService.GetCurrentKind() != CKSrvBeacon::NoKind && !rService.FindKind(rService.GetCurrentKind()))
                std::abort();
            break;
        case 7:
        {
            // The saved copies as the save captured them come back.
            std::vector<std::uint8_t> vBits;
            const bool bStop = (p[1] & 1) != 0;
            // The callback fills vBits before it may stop the service, so the stop can't alter the
            // expected bytes. The comparison must stay the right operand of the ||, which is
            // evaluated only after the save and load have returned.
            if (!KServiceFuzzSaveAndLoad(rService, KSaveCheckpoint,
                                         [&]() {
                                             vBits = BeaconFuzzSavedBits(rService);
                                             if (bStop)
                                                 rService.Stop();
                                         })
                || BeaconFuzzSavedBits(rService) != vBits)
                std::abort();
            break;
        }
        case 8:
            rService.ResetBeaconStatesFromData();
            break;
        default:
        {
            // Sector 1 goes and comes back.
            s_oFuzzBeaconLevel.m_iReleasing = 1;
            // Both klusters of sector 1 must go before its arenas are checked, and the table names
            // the sector as releasing while they do. Sector 0 keeps its kluster throughout.
            s_apFuzzBeaconKlusters[1]->Clear();
            s_apFuzzBeaconKlusters[2]->Clear();
            s_oFuzzBeaconLevel.m_iReleasing = -2;
            if (const CSBeaconSector* pSector = rService.GetSector(1); pSector && pSector->m_bArenas)
                std::abort();
            // Starts at 1 to skip kluster 0, and reads the same parts as the first load, so later
            // operations meet sector 1 filled again.
            for (int i = 1; i < BeaconFuzzKlusters; ++i)
                BeaconFuzzLoadKluster(i, std::size_t(i + 1) < vParts.size() ? vParts[std::size_t(i + 1)]
                                                                            : std::vector<std::uint8_t>{},
                                      oReader);
            break;
        }
        }
    }
    // Nothing is cleared here, so the next input loads over a service and klusters that are still
    // filled.
    return 0;
}
