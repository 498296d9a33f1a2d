#pragma once

#include "Kernel/Containers/oSContainerElement.h"

#include <cstdint>

class oISerializer;

// The element-type independent part of the container serialisers
// (oTSerializeVector, oTSerializeArray, oTSerializePlainArray): the stream
// form of a vector or fixed array of elements described by an
// oSContainerElement. Every failure is a false result passed up at once.

// Vectors read from a file hold at most this many elements.
constexpr uint32_t oVECTOR_MAX_SERIALIZED = 1000000u;
// A u32 of this value in place of a vector's count introduces a type block.
constexpr uint32_t oVECTOR_TYPE_BLOCK = 0xAABB1111u;

// Serialises one element in place by its kind; a_pKey is used by kinds 1 to 3.
bool oSerializeContainerElement(oISerializer& a_rSerializer, void* a_pElement, const oSContainerElement& a_rElement,
                                const char* a_pKey);

// Writing a vector: the count under "Vector.Length", then element i under
// "Vector[i]".
bool oWriteVectorElements(oISerializer& a_rSerializer, void* a_pData, uint32_t a_uCount,
                          const oSContainerElement& a_rElement);

// Reading a vector, first step: the count, asked twice when the first call
// fails. A type block (oVECTOR_TYPE_BLOCK, class name and two u32, a second
// name and two u32 unless the first name is "oISerializable") stands in its
// place and is dropped; only the count after it is checked. A count above
// oVECTOR_MAX_SERIALIZED, or above the bytes left in the input
// (oISerializer::GetBytesLeft; each element takes at least one), fails. a_rbTypeBlock tells whether a block was read.
bool oReadVectorCount(oISerializer& a_rSerializer, uint32_t& a_ruCount, bool& a_rbTypeBlock);

// Builds a_uCount elements in their default state in raw storage.
void oConstructContainerElements(void* a_pData, uint32_t a_uCount, const oSContainerElement& a_rElement);

// Reading a vector, last step: the a_uCount elements already built at a_pData
// in order, then the u32 that ends a type block (its result is ignored).
bool oReadVectorElements(oISerializer& a_rSerializer, void* a_pData, uint32_t a_uCount, bool a_bTypeBlock,
                         const oSContainerElement& a_rElement);

// The two fixed-array forms. The engine form starts with the comment
// "typeof(_oCArray)" and names elements "Array[i]"; the plain form has no
// comment and names them "<array>[i]". Both write "Array.Length" N and a
// comment "\n" after each element. Reading takes the stored length n: the
// first min(n, N) elements are read in place, surplus stored elements are
// read into a scratch element and dropped (an n above oVECTOR_MAX_SERIALIZED
// fails), and when n < N the engine form
// resets elements n..N-1 to their default state while the plain form leaves
// them as they were.
bool oSerializeFixedArray(oISerializer& a_rSerializer, void* a_pData, uint32_t a_uSize,
                          const oSContainerElement& a_rElement, bool a_bEngineArray);
