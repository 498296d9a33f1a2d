// Fuzzes particle effect files of the engine's classes (the harness,
// oParticleEffectFuzzHarness.h, says what is checked).
#include "oParticleEffectFuzzHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oParticleEffectFuzz::Initialize(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    return oParticleEffectFuzz::Run(a_pData, a_uSize);
}
