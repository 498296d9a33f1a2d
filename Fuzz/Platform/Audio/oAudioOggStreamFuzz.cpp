// Fuzzes the Ogg Vorbis stream decoder, which reads a file in pieces behind
// a gate that hands the Vorbis reader only whole, sound pages: the input is
// the file. A stream that opens is read to its end in pieces of a size the
// input picks (at most a bound of frames), started again and read again: both
// reads give the same samples, every one finite and within [-1, 1], and the
// same answer whether the data broke off. Its rate and channel count are ones
// the layer takes.
//
// With KORVEL_FUZZ_SEED_FOLDER set, the initialisation writes seeds there:
// short files in mono and stereo, a chain of two, and damaged copies (cut,
// a byte changed in a page, a page taken out, bytes between pages).
//
// Mutations: libFuzzer's own, then the Ogg page checksums set again on
// seven mutations of eight, so that changed bytes reach the Vorbis reader
// behind the gate instead of stopping at its checksum test (the eighth keeps
// its broken checksums for that test).
#include "Platform/Audio/oAudioDecoder.h"
#include "Platform/Audio/oAudioStream.h"
#include "Tools/SampleVideo/oSampleVideoWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Frames read at most a pass: a hostile file may declare a long silence.
constexpr uint64_t s_uOggStreamFuzzFrames = 1u << 20;

void OggStreamFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

struct oSOggStreamPass
{
    std::vector<float> m_afSamples;
    bool m_bFailed = false;
};

oSOggStreamPass ReadOggStreamPass(oIAudioStreamDecoder& a_rDecoder, uint32_t a_uPiece)
{
    oSOggStreamPass o;
    const uint32_t uChannels = a_rDecoder.GetChannels();
    std::vector<float> afPiece(size_t(a_uPiece) * uChannels);
    uint64_t uFrames = 0;
    while (uFrames < s_uOggStreamFuzzFrames)
    {
        const uint32_t uGot = a_rDecoder.Read(afPiece.data(), a_uPiece);
        OggStreamFuzzCheck(uGot <= a_uPiece);
        if (uGot == 0)
            break;
        o.m_afSamples.insert(o.m_afSamples.end(), afPiece.begin(), afPiece.begin() + size_t(uGot) * uChannels);
        uFrames += uGot;
    }
    o.m_bFailed = a_rDecoder.HasFailed();
    return o;
}

// A tone under noise of a_uFrames frames, encoded.
std::vector<uint8_t> NoisyOggImage(uint32_t a_uRate, uint32_t a_uChannels, uint32_t a_uFrames, float a_fQuality)
{
    oSAudioPcm o = oMakeTone(440.0f, 0.4f, a_uRate, a_uChannels, a_uFrames);
    uint32_t uState = 7;
    for (float& f : o.m_afSamples)
    {
        uState = uState * 1664525u + 1013904223u;
        f += (static_cast<float>(uState >> 8) / 16777216.0f - 0.5f) * 0.4f;
    }
    return oEncodeOgg(o, a_fQuality);
}

// The offset of the a_uIndex-th page (from 0), or the size when there are fewer.
size_t OggPageAt(const std::vector<uint8_t>& a_aBytes, size_t a_uIndex)
{
    size_t uPos = 0;
    for (size_t i = 0; i < a_uIndex && uPos + 27 <= a_aBytes.size(); ++i)
    {
        const size_t uSegments = a_aBytes[uPos + 26];
        size_t uSize = 27 + uSegments;
        for (size_t s = 0; s < uSegments && uPos + 27 + s < a_aBytes.size(); ++s)
            uSize += a_aBytes[uPos + 27 + s];
        uPos += uSize;
    }
    return std::min(uPos, a_aBytes.size());
}

void WriteOggStreamSeed(const std::string& a_sFolder, const char* a_pName, const std::vector<uint8_t>& a_aBytes)
{
    std::FILE* pFile = std::fopen((a_sFolder + "/" + a_pName).c_str(), "wb");
    if (pFile == nullptr)
        return;
    if (!a_aBytes.empty())
        std::fwrite(a_aBytes.data(), 1, a_aBytes.size(), pFile);
    std::fclose(pFile);
}

void WriteOggStreamSeeds(const std::string& a_sFolder)
{
    const std::vector<uint8_t> aMono = NoisyOggImage(8000, 1, 4000, -0.1f);
    const std::vector<uint8_t> aStereo = NoisyOggImage(11025, 2, 3000, 0.0f);
    WriteOggStreamSeed(a_sFolder, "mono.ogg", aMono);
    WriteOggStreamSeed(a_sFolder, "stereo.ogg", aStereo);
    std::vector<uint8_t> a = aMono;
    a.insert(a.end(), aMono.begin(), aMono.end());
    WriteOggStreamSeed(a_sFolder, "chained.ogg", a);
    // The damaged ones: a longer file, of several sound pages.
    const std::vector<uint8_t> aLong = NoisyOggImage(8000, 1, 48000, -0.1f);
    WriteOggStreamSeed(a_sFolder, "long.ogg", aLong);
    WriteOggStreamSeed(a_sFolder, "halved.ogg", std::vector<uint8_t>(aLong.begin(), aLong.begin() + aLong.size() / 2));
    const size_t uFourth = OggPageAt(aLong, 3);
    WriteOggStreamSeed(a_sFolder, "cut-after-a-page.ogg",
                       std::vector<uint8_t>(aLong.begin(), aLong.begin() + static_cast<long>(uFourth)));
    a = aLong;
    if (uFourth + 40 < a.size())
        a[uFourth + 40] ^= 0x21;
    WriteOggStreamSeed(a_sFolder, "byte-changed.ogg", a);
    a = aLong;
    a.erase(a.begin() + static_cast<long>(uFourth), a.begin() + static_cast<long>(OggPageAt(aLong, 4)));
    WriteOggStreamSeed(a_sFolder, "page-taken-out.ogg", a);
    a = aLong;
    a.insert(a.begin() + static_cast<long>(uFourth), 19, uint8_t{0x4F});
    WriteOggStreamSeed(a_sFolder, "bytes-between-pages.ogg", a);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
        WriteOggStreamSeeds(pFolder);
    return 0;
}

// libFuzzer's; weak, since the replay program that runs the seeds in the
// tests has no libFuzzer and never mutates.
extern "C" __attribute__((weak)) size_t LLVMFuzzerMutate(uint8_t* a_pData, size_t a_uSize, size_t a_uMaxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* a_pData, size_t a_uSize, size_t a_uMaxSize, unsigned int a_uSeed)
{
    const size_t uSize = LLVMFuzzerMutate(a_pData, a_uSize, a_uMaxSize);
    if (a_uSeed % 8 != 0)
        oSetOggPageChecksums(a_pData, uSize);
    return uSize;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    std::unique_ptr<oIAudioStreamDecoder> pDecoder;
    if (oOpenAudioStream(oOpenAudioMemorySource(a_pData, a_uSize, true), oEAudioCodec::Ogg, pDecoder) !=
        oEAudioResult::Ok)
    {
        OggStreamFuzzCheck(pDecoder == nullptr);
        return 0;
    }
    OggStreamFuzzCheck(pDecoder != nullptr);
    OggStreamFuzzCheck(pDecoder->GetRate() >= kuAudioMinRate && pDecoder->GetRate() <= kuAudioMaxRate);
    OggStreamFuzzCheck(pDecoder->GetChannels() >= 1 && pDecoder->GetChannels() <= kuAudioMaxChannels);
    const uint32_t uPiece = 1 + static_cast<uint32_t>(a_uSize % 1500);
    const oSOggStreamPass oFirst = ReadOggStreamPass(*pDecoder, uPiece);
    for (float f : oFirst.m_afSamples)
        OggStreamFuzzCheck(std::isfinite(f) && f >= -1.0f && f <= 1.0f);
    OggStreamFuzzCheck(pDecoder->Rewind());
    OggStreamFuzzCheck(!pDecoder->HasFailed());
    const oSOggStreamPass oSecond = ReadOggStreamPass(*pDecoder, uPiece);
    OggStreamFuzzCheck(oSecond.m_bFailed == oFirst.m_bFailed);
    OggStreamFuzzCheck(oSecond.m_afSamples.size() == oFirst.m_afSamples.size());
    OggStreamFuzzCheck(oFirst.m_afSamples.empty() ||
                       std::memcmp(oSecond.m_afSamples.data(), oFirst.m_afSamples.data(),
                                   oFirst.m_afSamples.size() * sizeof(float)) == 0);
    return 0;
}
