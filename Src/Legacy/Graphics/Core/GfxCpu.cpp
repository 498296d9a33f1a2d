/*
 * Identifies the processor by putting CPUID questions through GfxCpuAsk, which calls whichever
 * query function is set at that moment. No answer is stored, so a change of query function shows
 * in the next call. The feature tests pick bits from one register, and the name falls back in
 * steps: brand string, table name, bare vendor string.
 */
#include "Legacy/Graphics/Core/GfxCpu.h"

#include "Platform/System/oPlatformSystem.h"

#include <cstring>

namespace
{
bool GfxCpuidOwn(std::uint32_t a_uLeaf, std::uint32_t a_auRegs[4])
{
    return oPlatformHasCpuid() && oPlatformCpuid(a_uLeaf, a_auRegs);
}

GfxCpuidFn s_pfnGfxCpuid = &GfxCpuidOwn;

bool GfxCpuAsk(std::uint32_t a_uLeaf, std::uint32_t a_auRegs[4])
{
    // Registers that a query function leaves unwritten read as 0.
    a_auRegs[0] = a_auRegs[1] = a_auRegs[2] = a_auRegs[3] = 0;
    return s_pfnGfxCpuid(a_uLeaf, a_auRegs);
}

std::uint32_t GfxCpuHighestExtended()
{
    std::uint32_t aRegs[4];
    return GfxCpuAsk(0x80000000u, aRegs) ? aRegs[0] : 0;
}

// One row of the name table. Where m_iModelLow is -1 the high bound is not looked at, so such a
// row has to follow the rows for single models of its family.
struct SGfxCpuName
{
    bool m_bIntel;
    std::uint32_t m_uFamily;
    std::int32_t m_iModelLow; // -1: any model
    std::int32_t m_iModelHigh;
    const char* m_pName;
};

// Names of processors without a brand string; the first matching row wins.
constexpr SGfxCpuName s_aGfxCpuNames[] = {
    {true, 4, -1, -1, "Intel 486"},          {true, 5, 4, 4, "Intel Pentium MMX"},
    {true, 5, 8, 8, "Intel Pentium MMX"},    {true, 5, -1, -1, "Intel Pentium"},
    {true, 6, 0, 1, "Intel Pentium Pro"},    {true, 6, 3, 3, "Intel Pentium II"},
    {true, 6, 5, 5, "Intel Pentium II"},     {true, 6, 6, 6, "Intel Celeron"},
    {true, 6, 7, 8, "Intel Pentium III"},    {true, 6, 10, 10, "Intel Pentium III Xeon"},
    {true, 15, -1, -1, "Intel Pentium 4"},   {false, 4, -1, -1, "AMD 486"},
    {false, 5, 0, 3, "AMD K5"},              {false, 5, 4, 7, "AMD K6"},
    {false, 5, 8, 8, "AMD K6 2"},            {false, 5, 9, 9, "AMD K6 III"},
    {false, 5, 13, 13, "AMD K6 III"},        {false, 6, 3, 3, "AMD Duron"},
    {false, 6, -1, -1, "AMD Athlon"},
};
} // namespace

void GfxCpuSetQuery(GfxCpuidFn a_pfnQuery)
{
    s_pfnGfxCpuid = a_pfnQuery ? a_pfnQuery : &GfxCpuidOwn;
}

int GfxCpuHasCpuid()
{
    std::uint32_t aRegs[4];
    return GfxCpuAsk(0, aRegs) ? 1 : 0;
}

int GfxCpuHasExtendedFunctions()
{
    // Leaf 0x80000000 reports the highest extended leaf in EAX, so only a larger answer shows that
    // there is one beyond it.
    return GfxCpuHighestExtended() > 0x80000000u ? 1 : 0;
}

std::uint32_t GfxCpuGetFamilyModel(std::uint32_t* a_puFamily, std::uint32_t* a_puModel)
{
    std::uint32_t aRegs[4];
    std::uint32_t uSignature = 0;
    if (GfxCpuHasCpuid())
    {
        // The extended signature is preferred, and a 0 there falls back to leaf 1. Without CPUID
        // the signature stays 0, and family and model with it.
        if (GfxCpuHighestExtended() > 0x80000000u && GfxCpuAsk(0x80000001u, aRegs) && aRegs[0] != 0)
            uSignature = aRegs[0];
        else if (GfxCpuAsk(1, aRegs))
            uSignature = aRegs[0];
    }
    // A signature of 0x68A gives family 6 and model 8. Each field has 4 bits, so neither exceeds
    // 15.
    const std::uint32_t uFamily = (uSignature >> 8) & 0xF;
    if (a_puFamily)
        *a_puFamily = uFamily;
    if (a_puModel)
        *a_puModel = (uSignature >> 4) & 0xF;
    return uFamily;
}

std::uint32_t GfxCpuGetFeatureBits()
{
    std::uint32_t aRegs[4];
    return GfxCpuAsk(1, aRegs) ? aRegs[3] : 0;
}

std::uint32_t GfxCpuGetExtendedFeatureBits()
{
    std::uint32_t aRegs[4];
    return GfxCpuAsk(0x80000001u, aRegs) ? aRegs[3] : 0;
}

int GfxCpuHasMmx()
{
    return (GfxCpuGetFeatureBits() >> 23) & 1;
}

int GfxCpuHasSseOrSse2()
{
    // Bit 25 is SSE and bit 26 is SSE2.
    return (GfxCpuGetFeatureBits() & ((1u << 25) | (1u << 26))) ? 1 : 0;
}

int GfxCpuHasSse2()
{
    return (GfxCpuGetFeatureBits() >> 26) & 1;
}

int GfxCpuHas3dNowExtensions()
{
    return GfxCpuHasExtendedFunctions() && ((GfxCpuGetExtendedFeatureBits() >> 31) & 1) ? 1 : 0;
}

char* GfxCpuGetName(char* a_pBuffer)
{
    a_pBuffer[0] = 0;
    std::uint32_t aRegs[4];
    if (!GfxCpuAsk(0, aRegs))
        return a_pBuffer;
    if (GfxCpuHighestExtended() >= 0x80000004u)
    {
        // The brand string takes three leaves of 16 bytes, 48 in all, and the terminator fills the
        // 49th byte of the buffer.
        for (std::uint32_t i = 0; i < 3; ++i)
        {
            std::uint32_t aBrand[4];
            GfxCpuAsk(0x80000002u + i, aBrand);
            std::memcpy(a_pBuffer + 16 * i, aBrand, 16);
        }
        a_pBuffer[48] = 0;
        std::size_t uSkip = 0;
        // The terminator ends the loop, so a string of nothing but spaces becomes empty.
        while (a_pBuffer[uSkip] == ' ')
            ++uSkip;
        std::memmove(a_pBuffer, a_pBuffer + uSkip, std::strlen(a_pBuffer + uSkip) + 1);
        return a_pBuffer;
    }
    // The vendor string lies in EBX, EDX, ECX in that order, hence registers 1, 3, 2.
    std::memcpy(a_pBuffer, &aRegs[1], 4);
    std::memcpy(a_pBuffer + 4, &aRegs[3], 4);
    std::memcpy(a_pBuffer + 8, &aRegs[2], 4);
    a_pBuffer[12] = 0;
    const bool bIntel = std::strcmp(a_pBuffer, "GenuineIntel") == 0;
    const bool bAmd = std::strcmp(a_pBuffer, "AuthenticAMD") == 0 || std::strcmp(a_pBuffer, "AMD ISBETTER") == 0;
    // Another vendor keeps its 12-character vendor string, as does a family or model that no row
    // matches.
    if (!bIntel && !bAmd)
        return a_pBuffer;
    std::uint32_t uFamily = 0;
    std::uint32_t uModel = 0;
    GfxCpuGetFamilyModel(&uFamily, &uModel);
    for (const SGfxCpuName& rRow : s_aGfxCpuNames)
    {
        if (rRow.m_bIntel != bIntel || rRow.m_uFamily != uFamily)
            continue;
        if (rRow.m_iModelLow >= 0 && (std::int32_t(uModel) < rRow.m_iModelLow || std::int32_t(uModel) > rRow.m_iModelHigh))
            continue;
        std::strcpy(a_pBuffer, rRow.m_pName);
        break;
    }
    return a_pBuffer;
}
