// Fuzzes the Wav decoder over arbitrary bytes (the shared decoder check).
#include "oAudioDecoderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    return oFuzzAudioDecoder(&oDecodeWav, a_pData, a_uSize);
}
