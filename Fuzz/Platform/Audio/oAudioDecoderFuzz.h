// The check every decoder fuzz target runs over arbitrary bytes: no fault,
// no read outside the image, a refused input leaves the sound empty, and a
// decoded sound is whole frames of finite samples in [-1, 1] within the
// limit given, at a rate and channel count the layer supports.
#pragma once

#include "Platform/Audio/oAudioDecoder.h"

#include <cmath>
#include <cstdlib>

template <typename TDecode>
int oFuzzAudioDecoder(TDecode a_fnDecode, const uint8_t* a_pData, size_t a_uSize)
{
    constexpr size_t uLimit = size_t{1} << 20;
    oSAudioPcm oPcm;
    if (a_fnDecode(a_pData, a_uSize, oPcm, uLimit) != oEAudioResult::Ok)
    {
        if (!oPcm.m_afSamples.empty() || oPcm.m_uChannels != 0)
            std::abort();
        return 0;
    }
    if (oPcm.m_uChannels < 1 || oPcm.m_uChannels > kuAudioMaxChannels || oPcm.m_afSamples.size() > uLimit ||
        oPcm.m_afSamples.size() % oPcm.m_uChannels != 0 || oPcm.m_uRate < kuAudioMinRate || oPcm.m_uRate > kuAudioMaxRate)
        std::abort();
    for (float f : oPcm.m_afSamples)
        if (!std::isfinite(f) || f < -1.0f || f > 1.0f)
            std::abort();
    return 0;
}
