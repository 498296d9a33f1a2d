// Streaming 60 s of Ogg Vorbis music (48 kHz stereo) into memory: the audio
// layer's stream (read in pieces from the file, decoded into its window and
// mixed period by period until the channel ends) against libvorbisfile's
// ov_read decoding the same file alone. The counter "frames_per_s" is
// streamed frames per second of either. The layer also mixes what it
// decodes, so its aim allows it 30% more than the decoder alone.
// pair: BM_AudioLayerStreamOgg60s | BM_VorbisfileOvRead60s | <= 1.3 -- the same 60 s decoded; ours also mixes it period by period

#include "Platform/Audio/oCAudioSystem.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr uint32_t s_uStreamBenchFrames = 48000 * 60;

// The music file, written once for the run.
const std::string& oStreamBenchFile()
{
    static const std::string s_sPath = [] {
        std::string sPath = "/tmp/korvel-stream-bench-" + std::to_string(::getpid()) + ".ogg";
        oSAudioPcm oPcm = oMakeTone(220.0f, 0.5f, 48000, 2, s_uStreamBenchFrames);
        for (uint32_t f = 0; f < s_uStreamBenchFrames; ++f)
            oPcm.m_afSamples[size_t(f) * 2 + 1] *= 0.5f + 0.5f * float(f % 48000) / 48000.0f;
        const std::vector<uint8_t> aImage = oEncodeOgg(oPcm, 0.4f);
        FILE* p = std::fopen(sPath.c_str(), "wb");
        std::fwrite(aImage.data(), 1, aImage.size(), p);
        std::fclose(p);
        std::atexit([] { std::remove(oStreamBenchFile().c_str()); });
        return sPath;
    }();
    return s_sPath;
}

void BM_AudioLayerStreamOgg60s(benchmark::State& a_rState)
{
    const std::string& rPath = oStreamBenchFile();
    oCAudioSystem* pCore = nullptr;
    oCAudioSystem::Create(&pCore);
    pCore->SetOutput(oEAudioOutputType::NoSound);
    pCore->Init(4, 0);
    std::vector<float> afOut(size_t(s_uStreamBenchFrames + kuAudioPeriodFrames) * 2);
    uint64_t uFrames = 0;
    for (auto _ : a_rState)
    {
        oCAudioSound* pStream = nullptr;
        pCore->CreateStream(rPath.c_str(), kuAudioMode2d, &pStream);
        oSAudioChannel oChannel;
        pCore->PlaySound(pStream, nullptr, false, &oChannel);
        bool bPlaying = true;
        size_t uAt = 0;
        while (bPlaying && uAt + kuAudioPeriodFrames <= s_uStreamBenchFrames + kuAudioPeriodFrames)
        {
            pCore->Mix(afOut.data() + uAt * 2, kuAudioPeriodFrames);
            uAt += kuAudioPeriodFrames;
            oChannel.IsPlaying(&bPlaying);
        }
        benchmark::DoNotOptimize(afOut.data());
        pStream->Release();
        uFrames += uAt;
    }
    a_rState.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(uFrames), benchmark::Counter::kIsRate);
    pCore->Release();
}
BENCHMARK(BM_AudioLayerStreamOgg60s)->Unit(benchmark::kMillisecond);

void BM_VorbisfileOvRead60s(benchmark::State& a_rState)
{
    const std::string& rPath = oStreamBenchFile();
    std::vector<char> acOut(size_t(s_uStreamBenchFrames) * 2 * sizeof(int16_t) + 8192);
    uint64_t uFrames = 0;
    for (auto _ : a_rState)
    {
        OggVorbis_File oFile;
        if (ov_fopen(rPath.c_str(), &oFile) != 0)
        {
            a_rState.SkipWithError("ov_fopen failed");
            break;
        }
        size_t uAt = 0;
        int iSection = 0;
        long iRead = 0;
        while ((iRead = ov_read(&oFile, acOut.data() + uAt, static_cast<int>(std::min<size_t>(4096, acOut.size() - uAt)),
                                0, 2, 1, &iSection)) > 0)
            uAt += static_cast<size_t>(iRead);
        ov_clear(&oFile);
        benchmark::DoNotOptimize(acOut.data());
        uFrames += uAt / 4;
    }
    a_rState.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(uFrames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VorbisfileOvRead60s)->Unit(benchmark::kMillisecond);
} // namespace
