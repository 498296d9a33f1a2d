#pragma once

// Sound images the audio tests encode in code: MPEG audio through LAME.

#include "Platform/Audio/oAudioDecoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <vector>

// An MPEG layer 3 image (128 kbit/s) of the sound's first channel.
inline std::vector<uint8_t> oMp3TestImage(const oSAudioPcm& a_rPcm)
{
    lame_global_flags* pLame = lame_init();
    lame_set_in_samplerate(pLame, static_cast<int>(a_rPcm.m_uRate));
    lame_set_num_channels(pLame, 1);
    lame_set_mode(pLame, MONO);
    lame_set_brate(pLame, 128);
    lame_init_params(pLame);
    std::vector<short> as;
    for (size_t i = 0; i < a_rPcm.m_afSamples.size(); i += a_rPcm.m_uChannels)
        as.push_back(static_cast<short>(std::lround(a_rPcm.m_afSamples[i] * 32767.0f)));
    std::vector<uint8_t> aOut(as.size() * 2 + 7200);
    int iBytes = lame_encode_buffer(pLame, as.data(), as.data(), static_cast<int>(as.size()), aOut.data(),
                                    static_cast<int>(aOut.size()));
    int iFlush = lame_encode_flush(pLame, aOut.data() + iBytes, static_cast<int>(aOut.size()) - iBytes);
    // The Info frame at the start names the exact length.
    aOut.resize(static_cast<size_t>(iBytes + iFlush));
    std::vector<uint8_t> aInfo(8192);
    size_t uInfo = lame_get_lametag_frame(pLame, aInfo.data(), aInfo.size());
    if (uInfo > 0 && uInfo <= aOut.size())
        std::copy(aInfo.begin(), aInfo.begin() + static_cast<long>(uInfo), aOut.begin());
    lame_close(pLame);
    return aOut;
}

// The largest magnitude of any sample.
inline float oAudioTestPeak(const std::vector<float>& a_raf)
{
    float f = 0.0f;
    for (float v : a_raf)
        f = std::max(f, std::fabs(v));
    return f;
}
