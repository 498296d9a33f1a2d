// Material chunks with effect and texture-set entries, named data chunks and
// named data dictionaries of arbitrary bytes, read with the world library and
// the material effects attached: the first chunk's type picks the reader.
// What reads is written, read back and written again: the two writes must be
// equal (for dictionaries, of equal size: a dictionary read lists its data in
// the reverse of the stream's order, so every round trip flips it); everything
// made is destroyed.
#include "GfxAnimFuzzStart.h"

#include "Legacy/Graphics/Extensions/GfxMatFX.h"
#include "Legacy/Graphics/Extensions/GfxNamedData.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"

#include <cstring>

namespace
{
bool GfxMaterialFXFuzzStart()
{
    static int s_iWindow = 0;
    return GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxMatFXAttach() && GfxEngineOpen(&s_iWindow) && GfxEngineStart();
}

// Reads with a_fnRead (after the chunk header of a_uType), writes with
// a_fnWrite; the bytes, or {null, 0} when nothing read.
template <typename Read, typename Write, typename Destroy>
GfxStreamMemory GfxMaterialFXFuzzPass(GfxStream* a_pStream, std::uint32_t a_uType, Read a_fnRead, Write a_fnWrite, Destroy a_fnDestroy)
{
    if (!GfxStreamFindChunk(a_pStream, a_uType, nullptr, nullptr))
        return GfxStreamMemory{nullptr, 0};
    auto* pObject = a_fnRead(a_pStream);
    if (!pObject)
        return GfxStreamMemory{nullptr, 0};
    GfxStreamMemory oOut = GfxFuzzWritten([&](GfxStream* s) { return a_fnWrite(pObject, s); });
    a_fnDestroy(pObject);
    return oOut;
}

template <typename Read, typename Write, typename Destroy>
void GfxMaterialFXFuzzRoundTrip(GfxStream* a_pStream, std::uint32_t a_uType, Read a_fnRead, Write a_fnWrite, Destroy a_fnDestroy,
                                bool a_bSameBytes = true)
{
    GfxStreamMemory oFirst = GfxMaterialFXFuzzPass(a_pStream, a_uType, a_fnRead, a_fnWrite, a_fnDestroy);
    if (!oFirst.m_pBuffer)
        return;
    GfxStream* pBack = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oFirst);
    GfxStreamMemory oSecond = GfxMaterialFXFuzzPass(pBack, a_uType, a_fnRead, a_fnWrite, a_fnDestroy);
    GfxStreamClose(pBack, nullptr);
    if (!oSecond.m_pBuffer || oSecond.m_uLength != oFirst.m_uLength
        || (a_bSameBytes && std::memcmp(oSecond.m_pBuffer, oFirst.m_pBuffer, oFirst.m_uLength) != 0))
        __builtin_trap(); // what was written reads back and writes the same bytes
    GfxFree(oFirst.m_pBuffer);
    GfxFree(oSecond.m_pBuffer);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static const bool s_bStarted = GfxMaterialFXFuzzStart();
    if (!s_bStarted || a_uSize < 4)
        return 0;
    std::uint32_t uType = 0;
    std::memcpy(&uType, a_pData, 4);
    GfxStream* pStream = GfxFuzzOpenAnimation(a_pData, a_uSize);
    if (uType == GfxChunkMaterial)
        GfxMaterialFXFuzzRoundTrip(
            pStream, GfxChunkMaterial, [](GfxStream* s) { return GfxMaterialStreamRead(s); },
            [](GfxMaterial* m, GfxStream* s) { return GfxMaterialStreamWrite(m, s) != nullptr; },
            [](GfxMaterial* m) { GfxMaterialDestroy(m); });
    else if (uType == GfxChunkNamedData)
        GfxMaterialFXFuzzRoundTrip(
            pStream, GfxChunkNamedData, [](GfxStream* s) { return GfxNamedDataStreamRead(s); },
            [](GfxNamedData* d, GfxStream* s) { return GfxNamedDataStreamWrite(d, s) != nullptr; },
            [](GfxNamedData* d) {
                GfxNamedDataDictionaryRemove(d);
                GfxNamedDataRelease(d);
            });
    else if (uType == GfxChunkNamedDataDictionary)
        GfxMaterialFXFuzzRoundTrip(
            pStream, GfxChunkNamedDataDictionary, [](GfxStream* s) { return GfxNamedDataDictionaryStreamRead(s); },
            [](GfxNamedDataDictionary* d, GfxStream* s) { return GfxNamedDataDictionaryStreamWrite(d, s) != nullptr; },
            [](GfxNamedDataDictionary* d) { GfxNamedDataDictionaryDestroy(d); }, false);
    GfxStreamClose(pStream, nullptr);
    GfxError oError;
    GfxErrorGet(&oError);
    return 0;
}
