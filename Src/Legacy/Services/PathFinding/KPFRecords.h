#pragma once

#include "Legacy/Core/IKFile.h"

#include <cstdint>

// Whether the record being read still holds this many bytes (a file that
// cannot tell is read as it comes; a short read fails then). The path-finding
// records check before every read, so that a record cut short never reads
// into the next one.
inline bool KPFRecordHolds(IKFile* a_pFile, std::int64_t a_iBytes)
{
    const std::int64_t iLeft = a_pFile->RecordBytesLeft();
    return iLeft < 0 || iLeft >= a_iBytes;
}
