// Atomic emitter chunks (the content of extension 0x130, the length being
// the input's size) with standard and extended classes existing (the
// extended properties attached, so classes read get their records), read into
// a fresh atomic (the chunk's count word gives the data version). The
// first byte picks the time step, the second how many emitters' standard
// values the bytes after the chunk's first 64 set: per emission, tank
// capacity, gap. Whatever was read is updated, emitted, rendered and
// copied for a few frames; it is written again with as many bytes as its
// size callback says, and the written chunk must read back.
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Extensions/GfxParticleEmitter.h"
#include "Legacy/Graphics/Extensions/GfxParticleEx.h"
#include "Legacy/Graphics/Extensions/GfxParticleStandard.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
bool GfxEmitterFuzzStart()
{
    static int s_iWindow = 0;
    return GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxParticleTankAttach() && GfxParticlesAttach() && GfxParticleExAttach()
           && GfxEngineOpen(&s_iWindow) && GfxEngineStart();
}

GfxAtomic* GfxEmitterFuzzRead(const std::uint8_t* a_pData, std::uint32_t a_uSize)
{
    GfxAtomic* pAtomic = GfxAtomicCreate();
    GfxStreamMemory oInput{const_cast<std::uint8_t*>(a_pData), a_uSize};
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oInput);
    const std::uint64_t uStart = pStream->m_uConsumed;
    const bool bRead = GfxAtomicEmittersStreamRead(pStream, std::int32_t(a_uSize), pAtomic, 0, 0) != nullptr;
    if (bRead && pStream->m_uConsumed - uStart > a_uSize)
        __builtin_trap(); // a read never passes its chunk
    GfxStreamClose(pStream, nullptr);
    if (GfxParticleGetDataVersion() != 0)
        __builtin_trap(); // the data version is put back
    if (!bRead)
    {
        GfxAtomicDestroy(pAtomic);
        return nullptr;
    }
    return pAtomic;
}

struct SGfxEmitterFuzzTweak
{
    const std::uint8_t* m_pData;
    std::size_t m_uLeft;
    std::int32_t m_iEmitters;
};

GfxEmitter* GfxEmitterFuzzSet(GfxAtomic*, GfxEmitter* a_pEmitter, void* a_pTweak)
{
    auto* pTweak = static_cast<SGfxEmitterFuzzTweak*>(a_pTweak);
    GfxEmitterPrepareOffsets(a_pEmitter);
    GfxStdEmitter* pStd = GfxEmitterProperty<GfxStdEmitter>(a_pEmitter, 1);
    if (!pStd || pTweak->m_iEmitters-- <= 0 || pTweak->m_uLeft < 3)
        return a_pEmitter;
    pStd->m_iPerEmission = pTweak->m_pData[0] % 32;
    pStd->m_iTankCapacity = pTweak->m_pData[1];
    pStd->m_fGap = float(pTweak->m_pData[2]) / 64.0f;
    pStd->m_fLifetime = 0.25f;
    pStd->m_fSpeed = 1.0f;
    pTweak->m_pData += 3;
    pTweak->m_uLeft -= 3;
    return a_pEmitter;
}

void GfxEmitterFuzzWriteBack(GfxAtomic* a_pAtomic)
{
    const std::int32_t iSize = GfxAtomicEmittersStreamSize(a_pAtomic, 0, 0);
    if (iSize <= 0)
        return;
    GfxStream* pWrite = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
    const bool bWritten = GfxAtomicEmittersStreamWrite(pWrite, iSize, a_pAtomic, 0, 0) != nullptr;
    GfxStreamMemory oOut{nullptr, 0};
    GfxStreamClose(pWrite, &oOut);
    if (bWritten)
    {
        if (oOut.m_uLength != std::uint32_t(iSize))
            __builtin_trap(); // the size callback tells what the writer writes
        GfxAtomic* pAgain = GfxEmitterFuzzRead(oOut.m_pBuffer, oOut.m_uLength);
        if (!pAgain)
            __builtin_trap(); // and what was written reads back
        GfxAtomicDestroy(pAgain);
    }
    GfxFree(oOut.m_pBuffer);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static const bool s_bStarted = GfxEmitterFuzzStart();
    if (!s_bStarted)
        __builtin_trap();
    if (a_uSize < 2 || a_uSize > 0x100000)
        return 0;
    // Standard classes the records can name by their flags.
    const GfxParticleExDescriptor oPath{3, 1, 0, 0, 0}, oKeys{0, 0, 1, 1, 1};
    GfxEmitterClass* apEmitters[] = {GfxEmitterClassGetByFlags(0x01), GfxEmitterClassGetByFlags(0x21), GfxEmitterClassGetByFlags(0x7F),
                                     GfxEmitterClassGetByExFlags(0x10121, &oPath), GfxEmitterClassGetByExFlags(0x1E03, &oKeys)};
    GfxParticleClass* apParticles[] = {GfxParticleClassGetByFlags(0x42), GfxParticleClassGetByFlags(0xFE), GfxParticleClassGetByExFlags(0x142, &oPath),
                                       GfxParticleClassGetByExFlags(0x1E4E, &oKeys)};
    const std::uint32_t uSize = std::uint32_t(a_uSize - 2);
    GfxAtomic* pAtomic = GfxEmitterFuzzRead(a_pData + 2, uSize);
    GfxError oError;
    GfxErrorGet(&oError);
    if (pAtomic)
    {
        SGfxEmitterFuzzTweak oTweak{a_pData + 2 + 64, uSize > 64 ? uSize - 64 : 0, a_pData[1] % 4};
        // The tweak answers every emitter it is handed: the walk reaches them all.
        if (GfxAtomicForAllEmitters(pAtomic, &GfxEmitterFuzzSet, &oTweak) != pAtomic)
            __builtin_trap();
        float fStep = float(a_pData[0] % 16) / 32.0f;
        // A pass that fails (a tank that cannot be made, a class callback
        // refusing) leaves the atomic as it is and the frames go on; one
        // whose atomic went is a finding (none of the library's callbacks
        // destroys it).
        const oCLifeGuard oAtomic(pAtomic->m_oLife);
        for (int i = 0; i < 3; ++i)
        {
            if (!GfxAtomicUpdateEmitters(pAtomic, &fStep) && !oAtomic.IsAlive())
                __builtin_trap();
            if (!GfxAtomicEmitParticles(pAtomic, &fStep) && !oAtomic.IsAlive())
                __builtin_trap();
            if (!GfxAtomicUpdateParticles(pAtomic, &fStep) && !oAtomic.IsAlive())
                __builtin_trap();
            pAtomic->m_pfnRender(pAtomic);
        }
        if (GfxAtomic* pCopy = GfxAtomicClone(pAtomic))
            GfxAtomicDestroy(pCopy);
        GfxEmitterFuzzWriteBack(pAtomic);
        GfxAtomicDestroy(pAtomic);
        GfxErrorGet(&oError);
    }
    for (GfxEmitterClass* p : apEmitters)
        GfxEmitterClassRelease(p);
    for (GfxParticleClass* p : apParticles)
        GfxParticleClassRelease(p);
    // Classes and tables the read made stay until shutdown; start each input afresh.
    GfxParticleClassesShutdown();
    GfxParticleExInstall();
    return 0;
}
