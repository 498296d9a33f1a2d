#pragma once

// What the render-pipeline fuzzers share: a root read from the fuzzed bytes
// as a binary or a text object file, and a loaded root written out and read
// back into a new object of its class (a failure aborts).
#include "Common/Files/oISerializable.h"
#include "Common/Files/oObjectLoadSave.h"

#include <cstdint>
#include <cstdlib>

inline bool oPipelineFuzzLoad(bool a_bBinary, const std::uint8_t* a_pData, std::size_t a_uSize,
                              oISerializable* a_pRoot)
{
    if (a_bBinary)
    {
        oCTVector<std::uint8_t> vBytes;
        vBytes.InsertCopies(0, a_pData, static_cast<std::uint32_t>(a_uSize));
        return LoadFromBinaryBuffer(vBytes, a_pRoot);
    }
    oCString sText;
    sText.AppendRange(oSStringRef(reinterpret_cast<const char*>(a_pData), static_cast<std::uint32_t>(a_uSize), false, false),
                      0, static_cast<std::uint32_t>(a_uSize));
    return LoadFromText(sText, a_pRoot);
}

inline void oPipelineFuzzRoundTrip(oISerializable* a_pRoot)
{
    oCTVector<std::uint8_t> vBytes;
    if (!SaveToBinaryBuffer(a_pRoot, vBytes))
        std::abort();
    oISerializable* pBack = oCreateSerializable(a_pRoot->GetMetaClass());
    if (pBack == nullptr || !LoadFromBinaryBuffer(vBytes, pBack))
        std::abort();
    oDestroySerializable(pBack);
}
