// The sample intro (2 s of 944 x 704 frames at 30 a second) decoded and
// converted into RGBA pictures: the Theora decoder at its own pace (one
// picture per frame of the play clock), beside libtheora's decoding loop
// with libyuv's I420ToABGR (R, G, B, A in memory: the same layout) on the
// same bytes. Both decode at the same post-processing level (the decoder
// starts at the maximum and lowers it only for late frames, which a
// frame-by-frame clock never has), so the difference is the stream handling
// and the conversion.
// pair: BM_VideoDecoderIntro | BM_LibtheoraLibyuvIntro | <= 1.3 -- the intro's 60 pictures decoded and converted to RGBA
#include "Engine/Cinematics/Video/oCTheoraVideoDecoder.h"
#include "Tools/SampleVideo/oSampleVideoWriter.h"

#include <benchmark/benchmark.h>
#include <libyuv/convert_argb.h>
#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
struct oSIntroFile
{
    std::vector<std::uint8_t> m_vBytes;
    std::string m_sPath;
    oSIntroFile()
    {
        m_vBytes = oWriteSampleVideo(oSampleIntroVideo());
        m_sPath = "/tmp/korvel-video-bench-" + std::to_string(::getpid()) + ".ogv";
        if (std::FILE* pFile = std::fopen(m_sPath.c_str(), "wb"))
        {
            std::fwrite(m_vBytes.data(), 1, m_vBytes.size(), pFile);
            std::fclose(pFile);
        }
    }
    ~oSIntroFile() { std::remove(m_sPath.c_str()); }
};

const oSIntroFile& Intro()
{
    static const oSIntroFile s_oIntro;
    return s_oIntro;
}

void BM_VideoDecoderIntro(benchmark::State& a_rState)
{
    const oSIntroFile& rIntro = Intro();
    std::vector<std::uint8_t> vPicture(944 * 704 * 4);
    std::int64_t iPictures = 0;
    for (auto _ : a_rState)
    {
        oCTheoraVideoDecoder oDecoder;
        if (!oDecoder.OpenVideo(oSStringRef(rIntro.m_sPath), true, oIVideoDecoder::FormatRgba))
        {
            a_rState.SkipWithError("the intro does not open");
            return;
        }
        oDecoder.Play(0.0f);
        while (oDecoder.Advance(1.0f / 30.0f, vPicture.data()) != oIVideoDecoder::EndOfFile)
            ++iPictures;
        oDecoder.CloseVideo();
        benchmark::DoNotOptimize(vPicture.data());
    }
    a_rState.counters["pictures"] = benchmark::Counter(double(iPictures), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VideoDecoderIntro)->Unit(benchmark::kMillisecond);

void BM_LibtheoraLibyuvIntro(benchmark::State& a_rState)
{
    const oSIntroFile& rIntro = Intro();
    std::vector<std::uint8_t> vPicture(944 * 704 * 4);
    std::int64_t iPictures = 0;
    for (auto _ : a_rState)
    {
        ogg_sync_state oSync;
        ogg_sync_init(&oSync);
        char* pBuffer = ogg_sync_buffer(&oSync, long(rIntro.m_vBytes.size()));
        std::memcpy(pBuffer, rIntro.m_vBytes.data(), rIntro.m_vBytes.size());
        ogg_sync_wrote(&oSync, long(rIntro.m_vBytes.size()));
        th_info oInfo;
        th_comment oComment;
        th_setup_info* pSetup = nullptr;
        th_info_init(&oInfo);
        th_comment_init(&oComment);
        ogg_stream_state oStream;
        bool bStream = false;
        int iHeaders = 0;
        th_dec_ctx* pContext = nullptr;
        ogg_page oPage;
        ogg_packet oPacket;
        while (ogg_sync_pageout(&oSync, &oPage) > 0)
        {
            if (!bStream && ogg_page_bos(&oPage))
            {
                ogg_stream_init(&oStream, ogg_page_serialno(&oPage));
                ogg_stream_pagein(&oStream, &oPage);
                if (ogg_stream_packetout(&oStream, &oPacket) == 1 &&
                    th_decode_headerin(&oInfo, &oComment, &pSetup, &oPacket) >= 0)
                {
                    bStream = true;
                    iHeaders = 1;
                }
                else
                    ogg_stream_clear(&oStream);
                continue;
            }
            if (!bStream || ogg_stream_pagein(&oStream, &oPage) != 0)
                continue;
            while (ogg_stream_packetout(&oStream, &oPacket) == 1)
            {
                if (iHeaders < 3)
                {
                    th_decode_headerin(&oInfo, &oComment, &pSetup, &oPacket);
                    if (++iHeaders == 3)
                    {
                        pContext = th_decode_alloc(&oInfo, pSetup);
                        int iLevel = 0;
                        th_decode_ctl(pContext, TH_DECCTL_GET_PPLEVEL_MAX, &iLevel, sizeof(iLevel));
                        th_decode_ctl(pContext, TH_DECCTL_SET_PPLEVEL, &iLevel, sizeof(iLevel));
                    }
                    continue;
                }
                // A repeated frame (the intro's bars do not move) is shown
                // again, as a player shows it.
                ogg_int64_t iGranule = 0;
                const int iDecoded = pContext ? th_decode_packetin(pContext, &oPacket, &iGranule) : -1;
                if (iDecoded != 0 && iDecoded != TH_DUPFRAME)
                    continue;
                th_ycbcr_buffer aPlanes;
                th_decode_ycbcr_out(pContext, aPlanes);
                libyuv::I420ToABGR(aPlanes[0].data, aPlanes[0].stride, aPlanes[1].data, aPlanes[1].stride,
                                   aPlanes[2].data, aPlanes[2].stride, vPicture.data(), 944 * 4, 944, 704);
                ++iPictures;
            }
        }
        if (pContext)
            th_decode_free(pContext);
        th_setup_free(pSetup);
        if (bStream)
            ogg_stream_clear(&oStream);
        th_comment_clear(&oComment);
        th_info_clear(&oInfo);
        ogg_sync_clear(&oSync);
        benchmark::DoNotOptimize(vPicture.data());
    }
    a_rState.counters["pictures"] = benchmark::Counter(double(iPictures), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LibtheoraLibyuvIntro)->Unit(benchmark::kMillisecond);
} // namespace
