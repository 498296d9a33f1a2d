// The marker service's level record read from arbitrary bytes. A record
// that loads answers every query of its current list, and its first list
// written again reads back the same.
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"
#include "KServiceFuzz.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    CKSrvMarker oMarkers;
    CFileInMem oRecord;
    CKFileMem oFile;
    if (!KServiceFuzzOpen(oRecord, oFile, a_pData, a_uSize))
        return 0;
    if (oMarkers.Load(&oFile, KSaveLevel) != 1)
        return 0;
    const int iCount = oMarkers.GetMarkerCount();
    const CSMarkerList* pList = oMarkers.GetCurrentList();
    // The loop starts one before the first index and ends one past the last, so the queries must
    // also cope with indexes outside the list.
    for (int i = -1; i <= iCount; ++i)
    {
        KV3d v;
        oMarkers.GetMarkerDirection(v, i);
        // The condition is written as a negated "within range" because comparisons with NaN are
        // false: a NaN component traps too.
        if (!(std::fabs(v.x) <= 1.0f && std::fabs(v.y) <= 1.0f && std::fabs(v.z) <= 1.0f))
            __builtin_trap();
        oMarkers.GetMarkerPosition(v, i);
        const int iGroup = oMarkers.GetMarkerGroup(i);
        const CSMarker* pMarker = oMarkers.GetMarker(i);
        // A marker must come back exactly for indexes 0 to iCount - 1.
        if ((pMarker != nullptr) != (i >= 0 && i < iCount) || (pMarker && (iGroup < 0 || iGroup > 7)))
            __builtin_trap();
        if (pMarker && pList->IndexOf(pMarker) != i)
            __builtin_trap();
        int iFirst = 0, iRun = 0;
        // The mask keeps the group between 0 and 7; index -1 asks for group 7.
        oMarkers.FindGroup(i & 7, &iFirst, &iRun);
        if (pList && (iFirst < 0 || iRun < 0 || iFirst + iRun > iCount))
            __builtin_trap();
    }
    if (!pList)
        return 0;
    CFileInMem oSaved;
    CKFileMem oSaveFile;
    if (!oSaved.Init(64, 64) || !oSaveFile.Open(&oSaved, 1, 0))
        return 0;
    if (!pList->Save(&oSaveFile))
        __builtin_trap();
    // The saved list, as a level record of one list.
    std::uint8_t auOne[4] = {1, 0, 0, 0};
    CFileInMem oBack;
    // Room for the four count bytes and the saved list, with one byte to spare.
    if (!oBack.Init(oSaved.m_iUsed + 5, 64))
        return 0;
    // The bytes 1, 0, 0, 0 are a little-endian count of one, put ahead of the list.
    std::memcpy(oBack.m_pData, auOne, 4);
    std::memcpy(oBack.m_pData + 4, oSaved.m_pData, std::size_t(oSaved.m_iUsed));
    oBack.m_iUsed = oSaved.m_iUsed + 4;
    CKFileMem oBackFile;
    CKSrvMarker oAgain;
    if (!oBackFile.Open(&oBack, 0, 0) || oAgain.Load(&oBackFile, KSaveLevel) != 1 || oAgain.GetMarkerCount() != iCount)
        __builtin_trap();
    // The counts were matched above, so both services hold a marker at each index compared.
    for (int i = 0; i < iCount; ++i)
        if (std::memcmp(oAgain.GetMarker(i), oMarkers.GetMarker(i), sizeof(CSMarker)) != 0)
            __builtin_trap();
    return 0;
}
