#pragma once

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"

#include <cstdint>

// What the services share for their records and saves.

// Whether the object record being read still holds this many bytes: the
// services check their counts with it before they claim memory for what
// the counts announce. A file that cannot tell is read as it comes (a short
// read fails the load then).
inline bool KRecordHolds(IKFile* a_pFile, std::int64_t a_iBytes)
{
    const std::int64_t iLeft = a_pFile->RecordBytesLeft();
    return iLeft < 0 || iLeft >= a_iBytes;
}

// One raw little-endian value; the value is left as it was on a short read.
template<class T>
bool KReadValue(IKFile* a_pFile, T& a_rValue)
{
    T oValue{};
    if (a_pFile->ReadValues(&oValue, int(sizeof(T)), 1) != int(sizeof(T)))
        return false;
    a_rValue = oValue;
    return true;
}

// Registers an object whose state goes into the save being prepared with
// the registry's saving manager (nothing without one).
inline void KRegisterForSave(IKBaseClass* a_pObject)
{
    if (const CKYellowPages* pPages = oGetLegacyYellowPages())
        if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
            pSaving->RegisterObject(a_pObject, nullptr);
}
