// The sample intro (2 s of 944 x 704 frames at 30 a second, with a Vorbis
// tone) decoded and converted into RGBA pictures: the Theora decoder at its
// own pace (one picture per frame of the play clock), beside libtheora's
// decoding loop with libyuv's I420ToABGR (R, G, B, A in memory: the same
// layout). Both read the same file through stdio in 4 KB chunks and both
// take the Vorbis stream as the decoder does when sound is asked for: its
// headers read, its synthesis state made, its later packets paged in and
// dropped. Both decode at the same post-processing level (the decoder
// starts at the maximum and lowers it only for late frames, which a
// frame-by-frame clock never has), so the difference is the stream handling
// and the conversion.
// pair: BM_VideoDecoderIntro | BM_LibtheoraLibyuvIntro | <= 1.3 -- the intro's 60 pictures decoded and converted to RGBA, both from the file in 4 KB chunks with the Vorbis stream paged in; the aim is set from this equal input, where libtheora's own decoding is the same on both sides and only the conversion differs; 1.20-1.22x (1.16..1.27, load 31-35) since the conversion's sums go in 16-bit lanes (1.34-1.36 in the same sitting before, with RgbaSixteensTwoRows 45% of ours against libyuv's I422ToARGBRow_AVX2 33% of the peer's): each sum is its high halves plus the carry of its low halves, the same integers as the 32-bit lanes gave; RgbaSixteensTwoRows now 39% of ours; would close further: 32 pixels a step on 512-bit lanes, or the four output quarters stored without the last permutes
#include "Engine/Cinematics/Video/oCTheoraVideoDecoder.h"
#include "Tools/SampleVideo/oSampleVideoWriter.h"

#include <benchmark/benchmark.h>
#include <libyuv/convert_argb.h>
#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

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

// Reads the next 4 KB of the file into the sync layer; false at its end.
bool PeerReadChunk(std::FILE* a_pFile, ogg_sync_state& a_rSync)
{
    char* pBuffer = ogg_sync_buffer(&a_rSync, 4096);
    const std::size_t uRead = std::fread(pBuffer, 1, 4096, a_pFile);
    ogg_sync_wrote(&a_rSync, long(uRead));
    return uRead > 0;
}

void BM_LibtheoraLibyuvIntro(benchmark::State& a_rState)
{
    const oSIntroFile& rIntro = Intro();
    std::vector<std::uint8_t> vPicture(944 * 704 * 4);
    std::int64_t iPictures = 0;
    for (auto _ : a_rState)
    {
        std::FILE* pFile = std::fopen(rIntro.m_sPath.c_str(), "rb");
        if (pFile == nullptr)
        {
            a_rState.SkipWithError("the intro does not open");
            return;
        }
        ogg_sync_state oSync;
        ogg_sync_init(&oSync);
        th_info oInfo;
        th_comment oComment;
        th_setup_info* pSetup = nullptr;
        th_info_init(&oInfo);
        th_comment_init(&oComment);
        vorbis_info oVorbisInfo;
        vorbis_comment oVorbisComment;
        vorbis_info_init(&oVorbisInfo);
        vorbis_comment_init(&oVorbisComment);
        vorbis_dsp_state oVorbisDsp;
        vorbis_block oVorbisBlock;
        bool bVorbisDecoder = false;
        ogg_stream_state oStream, oVorbisStream;
        bool bStream = false, bVorbisStream = false;
        int iHeaders = 0, iVorbisHeaders = 0;
        th_dec_ctx* pContext = nullptr;
        ogg_page oPage;
        ogg_packet oPacket;
        for (;;)
        {
            if (ogg_sync_pageout(&oSync, &oPage) <= 0)
            {
                if (!PeerReadChunk(pFile, oSync))
                    break;
                continue;
            }
            if (ogg_page_bos(&oPage))
            {
                ogg_stream_state oTest;
                ogg_stream_init(&oTest, ogg_page_serialno(&oPage));
                ogg_stream_pagein(&oTest, &oPage);
                const bool bPacket = ogg_stream_packetout(&oTest, &oPacket) == 1;
                if (bPacket && !bStream && th_decode_headerin(&oInfo, &oComment, &pSetup, &oPacket) >= 0)
                {
                    std::memcpy(&oStream, &oTest, sizeof(oTest));
                    bStream = true;
                    iHeaders = 1;
                }
                else if (bPacket && !bVorbisStream && vorbis_synthesis_headerin(&oVorbisInfo, &oVorbisComment, &oPacket) >= 0)
                {
                    std::memcpy(&oVorbisStream, &oTest, sizeof(oTest));
                    bVorbisStream = true;
                    iVorbisHeaders = 1;
                }
                else
                    ogg_stream_clear(&oTest);
                continue;
            }
            if (bVorbisStream && ogg_stream_pagein(&oVorbisStream, &oPage) == 0)
            {
                while (ogg_stream_packetout(&oVorbisStream, &oPacket) == 1)
                {
                    if (iVorbisHeaders < 3)
                    {
                        vorbis_synthesis_headerin(&oVorbisInfo, &oVorbisComment, &oPacket);
                        if (++iVorbisHeaders == 3)
                        {
                            bVorbisDecoder = vorbis_synthesis_init(&oVorbisDsp, &oVorbisInfo) == 0;
                            if (bVorbisDecoder)
                                vorbis_block_init(&oVorbisDsp, &oVorbisBlock);
                        }
                    }
                }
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
        if (bVorbisDecoder)
        {
            vorbis_block_clear(&oVorbisBlock);
            vorbis_dsp_clear(&oVorbisDsp);
        }
        if (bVorbisStream)
            ogg_stream_clear(&oVorbisStream);
        vorbis_comment_clear(&oVorbisComment);
        vorbis_info_clear(&oVorbisInfo);
        th_comment_clear(&oComment);
        th_info_clear(&oInfo);
        ogg_sync_clear(&oSync);
        std::fclose(pFile);
        benchmark::DoNotOptimize(vPicture.data());
    }
    a_rState.counters["pictures"] = benchmark::Counter(double(iPictures), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LibtheoraLibyuvIntro)->Unit(benchmark::kMillisecond);
} // namespace
