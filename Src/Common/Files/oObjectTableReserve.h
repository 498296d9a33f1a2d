#pragma once

#include "Kernel/Containers/oCTVector.h"

#include <algorithm>
#include <cstdint>

class oISerializable;

// Room in a loader's object table (objects, owners, post-load list, and one
// handed-out reference per object) for the count of objects a file
// announces, so that reading a large table does not grow it step by step.
// The count comes from the file: room is claimed only for as many entries as
// the bytes left can hold at a_uMinEntryBytes each, and for at most 65,536
// when the stream cannot tell its size; entries beyond that still grow the
// table as usual.
template <class THandOuts>
void oReserveObjectTable(std::uint64_t a_uAnnounced, std::uint64_t a_uBytesLeft, std::uint32_t a_uMinEntryBytes,
                         oCTVector<oISerializable*>& a_rvpObjects, oCTVector<std::uint32_t>& a_rvuOwners,
                         oCTVector<oISerializable*>& a_rvpPostLoad, THandOuts& a_rvHandOuts)
{
    const std::uint64_t uHoldable = a_uBytesLeft == UINT64_MAX ? 65536 : a_uBytesLeft / a_uMinEntryBytes;
    const std::uint64_t uRoom = std::min<std::uint64_t>({a_uAnnounced, uHoldable, 0x00FFFFFFu});
    if (uRoom == 0)
        return;
    const std::uint32_t uObjects = a_rvpObjects.Count() + std::uint32_t(uRoom);
    if (a_rvpObjects.Capacity() < uObjects)
        a_rvpObjects.SetCapacity(uObjects);
    if (a_rvuOwners.Capacity() < uObjects)
        a_rvuOwners.SetCapacity(uObjects);
    if (a_rvpPostLoad.Capacity() < a_rvpPostLoad.Count() + std::uint32_t(uRoom))
        a_rvpPostLoad.SetCapacity(a_rvpPostLoad.Count() + std::uint32_t(uRoom));
    if (a_rvHandOuts.Capacity() < a_rvHandOuts.Count() + std::uint32_t(uRoom))
        a_rvHandOuts.SetCapacity(a_rvHandOuts.Count() + std::uint32_t(uRoom));
}
