/*
 * Passes the value through a signed scratch, so one unsigned comparison after a read rejects
 * negative and too-large values alike: -1 compares as 4294967295.
 */
#include "Kernel/Containers/oEnumSerialize.h"

#include "Kernel/Serialize/oISerializer.h"

bool oSerializeBoundedInt32(oISerializer& a_rSerializer, int32_t* a_piValue, uint32_t a_uLast)
{
    int32_t iScratch = *a_piValue;
    if (!a_rSerializer.SerializeInt32(&iScratch, nullptr))
        return false;
    if (!a_rSerializer.IsWriting())
    {
        if (static_cast<uint32_t>(iScratch) > a_uLast)
            return false;
        *a_piValue = iScratch;
    }
    return true;
}
