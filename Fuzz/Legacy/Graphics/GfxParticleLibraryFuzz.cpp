// Particle property tables and class libraries (the content of a 0x25
// chunk, the length being the input's size), after a fixed set of standard
// classes exists. The first byte picks the reader: a table, a particle or an
// emitter class record, or a whole class library; the byte after it the data
// version. Tables must keep their offsets and classes their record sizes,
// and the live tables their keys.
// Whatever was read is written as a class library, everything is freed, and
// the library must read back, each class on a table like its own; read and
// written once more (equal tables may merge on the first pass) it writes as
// many bytes again.
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Extensions/GfxParticleClass.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace
{
// Checks every table; true when none can merge with another on a read.
// Tables may share a key: the library names each by a key of its own.
bool GfxFuzzCheckTables()
{
    bool bDistinct = true;
    GfxPropertyTableForEach([&](GfxParticlePropertyTable* a_pTable) {
        for (std::int32_t i = 0; i < a_pTable->m_iCount; ++i)
        {
            bDistinct = bDistinct && a_pTable->m_piDeclared[i] % 4 == 0;
            for (std::int32_t j = 0; j < i; ++j)
                bDistinct = bDistinct && a_pTable->m_piIds[j] != a_pTable->m_piIds[i];
        }
        if (a_pTable->m_piOffsets[0] != 0 || a_pTable->m_iRefCount < 1)
            __builtin_trap();
        for (std::int32_t i = 0; i < a_pTable->m_iCount; ++i)
            if (a_pTable->m_piOffsets[i + 1] != a_pTable->m_piOffsets[i] + a_pTable->m_piMemorySizes[i] || a_pTable->m_piSizes[i] % 4)
                __builtin_trap();
    });
    return bDistinct;
}

// Every class of flags below 0x100 (kind, flags) with its table's ids and
// stored sizes, in order: each must read back on a table like its own.
std::vector<std::vector<std::int32_t>> GfxFuzzClassTables()
{
    std::vector<std::vector<std::int32_t>> vClasses;
    const auto Add = [&](std::int32_t a_iKind, std::int32_t a_iFlags, const GfxParticlePropertyTable* a_pTable) {
        std::vector<std::int32_t> v{a_iKind, a_iFlags};
        if (a_pTable)
        {
            v.insert(v.end(), a_pTable->m_piIds, a_pTable->m_piIds + a_pTable->m_iCount);
            v.insert(v.end(), a_pTable->m_piDeclared, a_pTable->m_piDeclared + a_pTable->m_iCount);
        }
        vClasses.push_back(v);
    };
    for (std::int32_t iFlags = 0; iFlags < 0x100; ++iFlags)
    {
        if (const GfxEmitterClass* pClass = GfxEmitterClassFindByFlags(iFlags))
            Add(0, iFlags, pClass->m_pTable);
        if (const GfxParticleClass* pClass = GfxParticleClassFindByFlags(iFlags))
            Add(1, iFlags, pClass->m_pTable);
    }
    return vClasses;
}

GfxStreamMemory GfxFuzzWriteLibrary()
{
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
    if (!GfxParticleClassLibraryStreamWrite(pStream))
        __builtin_trap();
    GfxStreamMemory oOut{nullptr, 0};
    GfxStreamClose(pStream, &oOut);
    return oOut;
}

int GfxFuzzReadLibrary(const GfxStreamMemory& a_rBytes)
{
    GfxStreamMemory oBody{a_rBytes.m_pBuffer + 12, a_rBytes.m_uLength - 12};
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oBody);
    const int iRead = GfxParticleClassLibraryStreamReadSized(pStream, oBody.m_uLength);
    GfxStreamClose(pStream, nullptr);
    return iRead;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static int s_iWindow = 0;
    static const bool s_bStarted = GfxEngineInit(nullptr) && GfxEngineOpen(&s_iWindow) && GfxEngineStart();
    if (!s_bStarted)
        __builtin_trap();
    if (a_uSize < 2)
        return 0;
    // The live tables keep their keys whatever is read.
    const GfxParticlePropertyTable* apLive[3] = {GfxEmitterClassGetByFlags(0x01)->m_pTable, GfxEmitterClassGetByFlags(0x23)->m_pTable,
                                                 GfxParticleClassGetByFlags(0x42)->m_pTable};
    const std::uint32_t auLiveKeys[3] = {apLive[0]->m_uKey, apLive[1]->m_uKey, apLive[2]->m_uKey};
    GfxParticleSetDataVersion(a_pData[1]);
    GfxStreamMemory oInput{const_cast<std::uint8_t*>(a_pData + 2), std::uint32_t(a_uSize - 2)};
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oInput);
    switch (a_pData[0] % 4)
    {
    case 0: GfxPropertyTableStreamReadSized(pStream, oInput.m_uLength); break;
    case 1: GfxParticleClassStreamRead(pStream); break;
    case 2: GfxEmitterClassStreamRead(pStream); break;
    default: GfxParticleClassLibraryStreamReadSized(pStream, oInput.m_uLength); break;
    }
    GfxStreamClose(pStream, nullptr);
    for (int i = 0; i < 3; ++i)
        if (apLive[i]->m_uKey != auLiveKeys[i])
            __builtin_trap();
    const bool bDistinct = GfxFuzzCheckTables();
    for (std::int32_t iFlags : {0x01, 0x23})
        if (GfxEmitterClass* pClass = GfxEmitterClassFindByFlags(iFlags))
            if (pClass->m_iRecordSize != pClass->m_pTable->m_piOffsets[pClass->m_pTable->m_iCount])
                __builtin_trap();
    const std::vector<std::vector<std::int32_t>> vClasses = GfxFuzzClassTables();
    GfxStreamMemory oFirst = GfxFuzzWriteLibrary();
    GfxParticleClassesShutdown();
    const int iRead = GfxFuzzReadLibrary(oFirst);
    GfxFuzzCheckTables();
    GfxStreamMemory oSecond = GfxFuzzWriteLibrary();
    if (bDistinct && (!iRead || oSecond.m_uLength != oFirst.m_uLength || GfxFuzzClassTables() != vClasses))
        __builtin_trap();
    GfxFree(oFirst.m_pBuffer);
    GfxFree(oSecond.m_pBuffer);
    GfxParticleClassesShutdown();
    GfxError oError;
    GfxErrorGet(&oError);
    return 0;
}
