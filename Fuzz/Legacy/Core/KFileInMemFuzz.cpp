// Stored CFileInMem records of arbitrary bytes read through a memory file:
// into a fresh record, appended to an owned one and into a buffer that is not
// owned. The granularity comes from the first byte.
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKFileMem.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > (1u << 20))
        return 0;
    const int iGranularity = a_pData[0] & 0x80 ? 0 : (1 << (a_pData[0] & 15));
    CFileInMem oSource;
    if (!oSource.Init(int(a_uSize), 64))
        return 0;
    std::memcpy(oSource.m_pData, a_pData + 1, a_uSize - 1);
    oSource.m_iUsed = int(a_uSize - 1);

    CKFileMem oFile;
    oFile.Open(&oSource, 0, 0);
    CFileInMem oTarget;
    for (int i = 0; i < 8 && !oFile.IsEof(); ++i)
        if (oTarget.ReadFrom(&oFile, iGranularity) == 0 && oFile.HasShortRead())
            break;
    if (oTarget.m_pData && oTarget.m_iUsed > oTarget.m_iCapacity)
        __builtin_trap();

    oFile.Seek(0, 0);
    if (CFileInMem* pRecord = CFileInMem::CreateFromFile(&oFile, iGranularity))
    {
        if (pRecord->m_pData && pRecord->m_iUsed > pRecord->m_iCapacity)
            __builtin_trap();
        delete pRecord;
    }

    std::uint8_t aForeign[32] = {};
    CFileInMem oForeign;
    oForeign.m_pData = aForeign;
    oForeign.m_iCapacity = 32;
    oForeign.m_iUsed = 8;
    oForeign.m_uNotOwned = 1;
    oFile.Seek(0, 0);
    oForeign.ReadFrom(&oFile, iGranularity);
    if (oForeign.m_pData != aForeign || oForeign.m_iUsed > 32)
        __builtin_trap();
    return 0;
}
