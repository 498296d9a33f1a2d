#pragma once

#include <cstdint>

// The processor's name and four instruction-set features, from CPUID. The
// name is the brand string (leading spaces removed) when the processor has
// one, else the vendor string refined by a table of family and model numbers.

inline constexpr std::uint32_t GfxCpuNameSize = 49;

// CPUID as the library asks for it: fills EAX, EBX, ECX, EDX; false without
// CPUID. The processor's own by default; tests play other processors.
using GfxCpuidFn = bool (*)(std::uint32_t a_uLeaf, std::uint32_t a_auRegs[4]);
void GfxCpuSetQuery(GfxCpuidFn a_pfnQuery); // null restores the processor's own

// a_pBuffer holds GfxCpuNameSize bytes; the empty string without CPUID.
char* GfxCpuGetName(char* a_pBuffer);
int GfxCpuHasCpuid();
std::uint32_t GfxCpuGetFamilyModel(std::uint32_t* a_puFamily, std::uint32_t* a_puModel);
int GfxCpuHasExtendedFunctions();
std::uint32_t GfxCpuGetFeatureBits();
std::uint32_t GfxCpuGetExtendedFeatureBits();
int GfxCpuHasMmx();
int GfxCpuHasSseOrSse2();
int GfxCpuHasSse2();
int GfxCpuHas3dNowExtensions();
