#pragma once

#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKFileMem.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// A memory file opened for reading over a copy of the fuzzer's bytes; false
// when the block cannot be made.
inline bool KServiceFuzzOpen(CFileInMem& a_rRecord, CKFileMem& a_rFile, const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (!a_rRecord.Init(int(a_uSize) + 1, 64))
        return false;
    if (a_uSize != 0)
        std::memcpy(a_rRecord.m_pData, a_pData, a_uSize);
    a_rRecord.m_iUsed = int(a_uSize);
    return a_rFile.Open(&a_rRecord, 0, 0);
}
