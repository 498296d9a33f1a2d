#pragma once

#include "Common/Files/oISerializer.h"
#include "Common/Kernel/oCTString.h"
#include "Common/Kernel/oCTVector.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Container form of an engine vector inside object files.
//
// Writing: the count under "Vector.Length", then element i under "Vector[i]".
// Reading: the vector is emptied, the count read (a type block introduced by
// 0xAABB1111 may stand in its place), a count above oVECTOR_MAX_SERIALIZED
// fails, the vector is sized to the count with value-initialised elements
// and each element is read in order. The first failing item stops the call
// with false; what was read so far stays in the vector.
//
// a_fnElement(serializer, element, key) reads or writes one element.

constexpr uint32_t oVECTOR_MAX_SERIALIZED = 1000000u;
constexpr uint32_t oVECTOR_TYPE_BLOCK = 0xAABB1111u;

template<class T, class A, int N, class F>
bool oTSerializeVector(oISerializer& a_rSerializer, oCTVector<T, A, N>& a_rVector, const char* /*a_pKey*/,
                       F&& a_fnElement)
{
    char acKey[32];
    if (a_rSerializer.IsWriting())
    {
        uint32_t uCount = a_rVector.Count();
        if (!a_rSerializer.SerializeUInt32(&uCount, "Vector.Length"))
            return false;
        for (uint32_t i = 0; i < uCount; ++i)
        {
            std::snprintf(acKey, sizeof(acKey), "Vector[%u]", i);
            if (!a_fnElement(a_rSerializer, a_rVector[i], acKey))
                return false;
        }
        return true;
    }

    a_rVector.Clear();
    uint32_t uCount = 0;
    if (!a_rSerializer.SerializeUInt32(&uCount, "Vector.Length"))
        return false;
    const bool bTypeBlock = uCount == oVECTOR_TYPE_BLOCK;
    if (bTypeBlock)
    {
        // Class name and two words, a second set unless the first name is the
        // serialisable root; all read and dropped.
        oCString sClass;
        uint32_t uA = 0, uB = 0;
        if (!a_rSerializer.SerializeString(&sClass, nullptr) || !a_rSerializer.SerializeUInt32(&uA, nullptr) ||
            !a_rSerializer.SerializeUInt32(&uB, nullptr))
            return false;
        const oSStringRef oRoot("oISerializable");
        const bool bRoot = sClass.Length() == oRoot.Length() &&
                           std::char_traits<char>::compare(sClass.GetText(), oRoot.GetText(), oRoot.Length()) == 0;
        if (!bRoot && (!a_rSerializer.SerializeString(&sClass, nullptr) ||
                       !a_rSerializer.SerializeUInt32(&uA, nullptr) || !a_rSerializer.SerializeUInt32(&uB, nullptr)))
            return false;
        if (!a_rSerializer.SerializeUInt32(&uCount, "Vector.Length"))
            return false;
    }
    if (uCount > oVECTOR_MAX_SERIALIZED)
        return false;
    if (uCount)
        a_rVector.InsertFill(0, T(), uCount);
    for (uint32_t i = 0; i < uCount; ++i)
    {
        std::snprintf(acKey, sizeof(acKey), "Vector[%u]", i);
        if (!a_fnElement(a_rSerializer, a_rVector[i], acKey))
            return false;
    }
    if (bTypeBlock)
    {
        uint32_t uTrailer = 0;
        return a_rSerializer.SerializeUInt32(&uTrailer, nullptr);
    }
    return true;
}
