#pragma once

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oContainerElements.h"
#include "Kernel/Containers/oContainerSerialize.h"

#include <cstdint>

// Saved form of an engine vector inside object files; the element type
// needs a container element descriptor (oSContainerElement.h).
//
// Writing: the count under "Vector.Length", then element i under
// "Vector[i]". The member's own key (a_pKey) is never written.
// Reading: the previous elements are ended and the storage released first,
// whatever follows. The count is read (asked twice when the first call
// fails; an older type block may stand in its place), a count above
// oVECTOR_MAX_SERIALIZED or above the bytes left in the file (each element
// takes at least one) fails with the vector empty, the storage is set to
// exactly the count, every element is built in its default state and read
// in order. A failing element stops the read with false; the elements before
// it are read, the rest stay in their default state.
template<class T, class A, int N>
bool oTSerializeVector(oISerializer& a_rSerializer, oCTVector<T, A, N>& a_rVector, const char* /*a_pKey*/)
{
    const oSContainerElement& rElement = oTContainerElement<T>::s_oElement;
    if (a_rSerializer.IsWriting())
        return oWriteVectorElements(a_rSerializer, a_rVector.Data(), a_rVector.Count(), rElement);

    a_rVector.Clear();
    uint32_t uCount = 0;
    bool bTypeBlock = false;
    if (!oReadVectorCount(a_rSerializer, uCount, bTypeBlock))
        return false;
    if (uCount)
    {
        if (a_rVector.Capacity() < uCount)
            a_rVector.SetCapacity(uCount);
        oConstructContainerElements(a_rVector.Data(), uCount, rElement);
        a_rVector.SetCount(uCount);
    }
    return oReadVectorElements(a_rSerializer, a_rVector.Data(), uCount, bTypeBlock, rElement);
}

// A vector of pointers to stored objects that its holder owns (destroys):
// the saved form of oTSerializeVector, each element a reference. Reading
// then takes every element read (oISerializer::TakeReference), also when the
// read failed part way, so that a failed load never destroys what the
// vector holds. An element that cannot be taken (named twice, the root, an
// owner of the holder, taken elsewhere) is set to null and fails the read.
template<class T, class A, int N>
bool oTSerializeOwnedVector(oISerializer& a_rSerializer, oCTVector<T*, A, N>& a_rVector, const char* a_pKey)
{
    const bool bRead = oTSerializeVector(a_rSerializer, a_rVector, a_pKey);
    if (a_rSerializer.IsWriting())
        return bRead;
    bool bTaken = true;
    for (uint32_t i = 0; i < a_rVector.Count(); ++i)
        if (a_rVector[i] && !a_rSerializer.TakeReference(a_rVector[i]))
        {
            a_rVector[i] = nullptr;
            bTaken = false;
        }
    return bRead && bTaken;
}
