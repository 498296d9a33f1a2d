#pragma once

// Reads the object "Object" of the fuzzed bytes, as a binary or a text
// object file, into an object the caller made: what the object-file
// fuzzers of single classes share; and writes an object again in both
// forms, which must never fail for an object that loaded.
#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Common/Files/oISerializable.h"

#include <cstddef>
#include <cstdint>

inline bool oFuzzLoadObject(bool a_bBinary, const std::uint8_t* a_pData, std::size_t a_uSize, oISerializable& a_rObject)
{
    if (a_bBinary)
    {
        oCMemoryBinaryStream oStream;
        if (a_uSize)
            oStream.Write(a_pData, std::uint32_t(a_uSize));
        oStream.Rewind();
        oCBinaryLoader oLoader;
        return oLoader.ReadHeader(oStream) && oLoader.Process(&a_rObject, "Object");
    }
    oCMemoryTextStream oStream;
    oStream.Text.Assign(oSStringRef(reinterpret_cast<const char*>(a_pData), std::uint32_t(a_uSize), false, true));
    oCTextLoader oLoader;
    return oLoader.ReadHeader(oStream) && oLoader.Process(&a_rObject, "Object");
}

inline void oFuzzSaveBothForms(oISerializable& a_rRoot)
{
    oCMemoryBinaryStream oBinary;
    oCBinarySaver oBinarySaver;
    if (!oBinarySaver.WriteHeader(oBinary) || !oBinarySaver.Process(&a_rRoot, "Object"))
        __builtin_trap();
    oCMemoryTextStream oText;
    oCTextSaver oTextSaver;
    if (!oTextSaver.WriteHeader(oText) || !oTextSaver.Process(&a_rRoot, "Object"))
        __builtin_trap();
}
