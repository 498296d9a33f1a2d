#pragma once

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Math/oContainerElements.h"
#include "Kernel/Containers/oContainerSerialize.h"

#include <cstdint>

// Saved forms of fixed arrays held inside an object; the element type needs
// a container element descriptor (oSContainerElement.h). The member's own
// key (a_pKey) is never written.

// Engine fixed array: the comment "typeof(_oCArray)", N under
// "Array.Length", then element i under "Array[i]", each followed by the
// comment "\n". Reading accepts any stored length: surplus stored elements
// are read and dropped, missing ones are reset to their default state. A
// failing element stops with false and leaves the later elements as they were.
template<class T, uint32_t N>
bool oTSerializeArray(oISerializer& a_rSerializer, T (&a_rArray)[N], const char* /*a_pKey*/)
{
    return oSerializeFixedArray(a_rSerializer, a_rArray, N, oTContainerElement<T>::s_oElement, true);
}

// Plain fixed array: as oTSerializeArray without the leading comment, with
// elements named "<array>[i]", and keeping the old values of elements the
// stream does not supply.
template<class T, uint32_t N>
bool oTSerializePlainArray(oISerializer& a_rSerializer, T (&a_rArray)[N], const char* /*a_pKey*/)
{
    return oSerializeFixedArray(a_rSerializer, a_rArray, N, oTContainerElement<T>::s_oElement, false);
}
