// Plain 3D sounds: 1,000 throttled starts and stops of a 50 ms WAV through a
// sound description (each start past the gasp duration, so each is accepted
// and stops the one before), beside SDL_mixer's Mix_PlayChannel and
// Mix_HaltChannel of the same sample, both on output that plays into
// nothing (the module on a device that takes every period, SDL_mixer on
// SDL's "dummy" driver).
// pair: BM_SoundDescThrottled3dStarts | BM_MixerPlayAndHalt | <= 2

#include "oAudioBenchModule.h"

#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oSIniFile.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Audio/oCFModModule.h"
#include "Engine/Audio/oCSoundDesc.h"
#include "Engine/Audio/oSSoundInstance.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Platform/Audio/oAudioDecoder.h"
#include "Platform/Audio/oAudioOutput.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kiSoundDescBenchStarts = 1000;

// The WAV image both sides play: 50 ms of 1 kHz, mono, 48 kHz.
const std::vector<uint8_t>& oSoundDescBenchWav()
{
    static const std::vector<uint8_t> s_a = oEncodeWav16(oMakeTone(1000.0f, 0.5f, 48000, 1, 2400));
    return s_a;
}

// The module, a root whose "Audio" archive holds the WAV, and a 3D
// description of it, made once.
struct oSSoundDescBench
{
    oCSoundDesc m_oDesc;

    oSSoundDescBench()
    {
        static oSCommandLine s_oLine;
        static const char* s_apArgs[3] = {"Korvel", "-usenocache", "-UseNoCookEntries"};
        s_oLine.Set(3, s_apArgs);
        const std::string sRoot = "/tmp/korvel-bench-sounds-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(sRoot + "Audio");
        const std::vector<uint8_t>& rWav = oSoundDescBenchWav();
        std::ofstream(sRoot + "Audio/blip.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(rWav.data()), std::streamsize(rWav.size()));
        oGetResourceRootPath() = oSStringRef(sRoot.c_str());
        oAudioBenchStartModule(sRoot, s_oLine, false);
        oSArchiveManager& rManager = oSArchiveManager::Get();
        rManager.InitWithFolders(oSStringRef(sRoot.c_str()), oSStringRef(sRoot.c_str()), oSStringRef(""), s_oLine);
        rManager.ChooseCookingMode(oSStringRef(), s_oLine);
        rManager.LoadArchives(oSStringRef(sRoot.c_str()));
        oSResourceManager::Get().Start();
        m_oDesc.m_rSound.Set(oSStringRef("Audio"), oSStringRef("blip.wav"));
        m_oDesc.m_fFrequencyRandom = 0.1f;
        m_oDesc.LoadSound();
        if (m_oDesc.GetSound() == nullptr)
            std::abort();
    }
};

oSSoundDescBench& oSoundDescBenchState()
{
    static oSSoundDescBench s_oState;
    return s_oState;
}

void BM_SoundDescThrottled3dStarts(benchmark::State& a_rState)
{
    oSSoundDescBench& r = oSoundDescBenchState();
    oSSound3dInstance oInstance;
    float fTime = 1.0f;
    const oCVec3 v3At(3.0f, 0.0f, -10.0f);
    for (auto _ : a_rState)
    {
        for (int i = 0; i < kiSoundDescBenchStarts; ++i)
        {
            fTime += 0.5f;
            r.m_oDesc.oPlaySound3dThrottled(fTime, v3At, 0, &oInstance);
        }
        oInstance.Stop();
        benchmark::DoNotOptimize(oInstance.m_fFrequencyRatio);
    }
    if (!oInstance.m_bStopped)
        a_rState.SkipWithError("the sound never started");
}
BENCHMARK(BM_SoundDescThrottled3dStarts)->Unit(benchmark::kMicrosecond);

void BM_MixerPlayAndHalt(benchmark::State& a_rState)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(48000, AUDIO_F32SYS, 2, 1024) != 0)
    {
        a_rState.SkipWithError("no SDL_mixer output");
        return;
    }
    const std::vector<uint8_t>& rWav = oSoundDescBenchWav();
    Mix_Chunk* pChunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(rWav.data(), int(rWav.size())), 1);
    if (pChunk == nullptr)
    {
        a_rState.SkipWithError("the WAV did not load");
        return;
    }
    Mix_AllocateChannels(32);
    int iChannel = -1;
    for (auto _ : a_rState)
        for (int i = 0; i < kiSoundDescBenchStarts; ++i)
        {
            if (iChannel >= 0)
                Mix_HaltChannel(iChannel);
            iChannel = Mix_PlayChannel(-1, pChunk, 0);
            Mix_SetPosition(iChannel, 90, 40);
            benchmark::DoNotOptimize(iChannel);
        }
    Mix_HaltChannel(-1);
    Mix_FreeChunk(pChunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
BENCHMARK(BM_MixerPlayAndHalt)->Unit(benchmark::kMicrosecond);
} // namespace
