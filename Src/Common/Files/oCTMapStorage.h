#pragma once

#include "Common/Files/oIMapStorage.h"
#include "Kernel/Containers/oCTMap.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

// A kernel map that stores itself in object files: the entry count (a 32-bit
// unsigned under the empty key), then each entry's key and value items in
// list order. Entries keep the stored order: reading appends each entry at
// the end (oCTMap::Append), so an unsorted or duplicated stored key comes
// back exactly as it was written.
//
// A map storage has no reflection identity of its own: it is written under
// the class name "oIMapStorage" and always read in place, into the object
// its owner hands to the serializer (SerializeObject). Only the five
// instances of oCTMapStorage.cpp exist.
//
// oIMapStorage is the first base so that the object's address is its
// oISerializable address, as the loaders require.
template <class K, class V>
class oCTMapStorage : public oIMapStorage, public oCTMap<K, V>
{
public:
    oCTMapStorage() = default;
    oCTMapStorage(const oCTMapStorage& a_rOther) : oIMapStorage(), oCTMap<K, V>(a_rOther) {}
    oCTMapStorage& operator=(const oCTMapStorage& a_rOther)
    {
        oCTMap<K, V>::operator=(a_rOther);
        return *this;
    }
    ~oCTMapStorage() override = default;

    // Writing leaves the map as it is and stops at the first failing item.
    // Reading clears the map first; a failing item clears it again, so a
    // failed read never leaves part of the stored entries.
    bool Serialize(oISerializer& a_rSerializer) override;
};

// The global memory of named on/off states (the UI toolkit's open and
// closed elements); built empty before start-up, destroyed at exit.
oCTMapStorage<oCTString<char>, bool>& oGetNamedStateStorage();

extern template class oCTMapStorage<oCTString<char>, bool>;
extern template class oCTMapStorage<float, float>;
extern template class oCTMapStorage<float, oCVec2>;
extern template class oCTMapStorage<float, oCColor>;
extern template class oCTMapStorage<std::uint32_t, bool>;
