// Fuzzes streamed sounds: the first 4 bytes choose how the stream is played
// (frequency, loop count, a position to jump to), the rest is the file. A
// stream made from the bytes plays through the mixer in pieces, loops (its
// decoder starts again) and jumps; its window never outgrows its bound and
// every mixed sample stays finite and within [-1, 1].
#include "Platform/Audio/oCAudioSystem.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 4)
        return 0;
    static oCAudioSystem* s_pCore = [] {
        oCAudioSystem* p = nullptr;
        oCAudioSystem::Create(&p);
        p->SetOutput(oEAudioOutputType::NoSound);
        p->Init(4, 0);
        return p;
    }();
    const float fFrequency = 4000.0f + 1000.0f * a_pData[0];
    const int32_t iLoops = static_cast<int32_t>(a_pData[1] % 3) - 1;
    const uint32_t uJumpMs = 10u * a_pData[2];
    const uint32_t uPeriods = 1u + a_pData[3] % 16;
    oCAudioSound* pSound = nullptr;
    if (s_pCore->CreateStream(reinterpret_cast<const char*>(a_pData + 4), kuAudioModeOpenMemory, &pSound,
                              a_uSize - 4) != oEAudioResult::Ok)
        return 0;
    oSAudioChannel oChannel;
    if (s_pCore->PlaySound(pSound, nullptr, false, &oChannel) == oEAudioResult::Ok)
    {
        oChannel.SetLoopCount(iLoops);
        oChannel.SetFrequency(fFrequency);
        static float s_afPeriod[kuAudioPeriodFrames * 2];
        for (uint32_t i = 0; i < uPeriods; ++i)
        {
            if (i == uPeriods / 2)
                oChannel.SetPosition(uJumpMs);
            s_pCore->Mix(s_afPeriod, kuAudioPeriodFrames);
            if (pSound->GetPcm().m_afSamples.size() > size_t(kuAudioStreamWindowFrames) * kuAudioMaxChannels)
                std::abort();
            for (float f : s_afPeriod)
                if (!std::isfinite(f) || f < -1.0f || f > 1.0f)
                    std::abort();
        }
    }
    pSound->Release();
    return 0;
}
