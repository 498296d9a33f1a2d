// Mixing 64 playing channels into one 48 kHz stereo period (1,024 frames of
// floats): the audio layer's mixer (each channel's gains from its volume and
// groups, the sound at the mixing rate, the clamp to [-1, 1]) against SDL2's
// SDL_MixAudioFormat adding 64 float buffers at a volume. The counter
// "frames_per_s" is mixed frames per second of either.
// pair: BM_AudioLayerMix64 | BM_SdlMixAudioFormat64 | <= 1.5

#include "Platform/Audio/oCAudioSystem.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int s_iMixBenchChannels = 64;

void BM_AudioLayerMix64(benchmark::State& a_rState)
{
    oCAudioSystem* pCore = nullptr;
    oCAudioSystem::Create(&pCore);
    pCore->SetOutput(oEAudioOutputType::NoSound);
    pCore->Init(s_iMixBenchChannels, 0);
    for (int i = 0; i < s_iMixBenchChannels; ++i)
    {
        oCAudioSound* pSound = nullptr;
        pCore->CreateSoundFromPcm(oMakeTone(200.0f + 37.0f * i, 0.5f, 48000, 2, 48000),
                                  kuAudioMode2d | kuAudioModeLoopNormal, &pSound);
        oSAudioChannel oChannel;
        pCore->PlaySound(pSound, nullptr, false, &oChannel);
        oChannel.SetVolume(0.5f);
    }
    std::vector<float> afOut(size_t(kuAudioPeriodFrames) * 2);
    for (auto _ : a_rState)
    {
        pCore->Mix(afOut.data(), kuAudioPeriodFrames);
        benchmark::DoNotOptimize(afOut.data());
    }
    a_rState.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(a_rState.iterations()) * kuAudioPeriodFrames, benchmark::Counter::kIsRate);
    pCore->Release();
}
BENCHMARK(BM_AudioLayerMix64);

void BM_SdlMixAudioFormat64(benchmark::State& a_rState)
{
    std::vector<std::vector<float>> aafSources;
    for (int i = 0; i < s_iMixBenchChannels; ++i)
    {
        oSAudioPcm oTone = oMakeTone(200.0f + 37.0f * i, 0.5f, 48000, 2, kuAudioPeriodFrames);
        aafSources.push_back(oTone.m_afSamples);
    }
    std::vector<float> afOut(size_t(kuAudioPeriodFrames) * 2);
    const Uint32 uBytes = static_cast<Uint32>(afOut.size() * sizeof(float));
    for (auto _ : a_rState)
    {
        SDL_memset(afOut.data(), 0, uBytes);
        for (const std::vector<float>& rSource : aafSources)
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(afOut.data()), reinterpret_cast<const Uint8*>(rSource.data()),
                               AUDIO_F32SYS, uBytes, SDL_MIX_MAXVOLUME / 2);
        benchmark::DoNotOptimize(afOut.data());
    }
    a_rState.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(a_rState.iterations()) * kuAudioPeriodFrames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SdlMixAudioFormat64);
} // namespace
