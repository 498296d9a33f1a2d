#pragma once

#include "Legacy/Core/IKFile.h"

#include <cstdint>

// Whether the object record being read still holds this many bytes: the
// services check their counts with it before they claim memory for what
// the counts announce. A file that cannot tell is read as it comes (a short
// read fails the load then).
inline bool KRecordHolds(IKFile* a_pFile, std::int64_t a_iBytes)
{
    const std::int64_t iLeft = a_pFile->RecordBytesLeft();
    return iLeft < 0 || iLeft >= a_iBytes;
}
