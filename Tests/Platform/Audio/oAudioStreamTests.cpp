#include "oAudioTestImages.h"

#include "Platform/Audio/oCAudioSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace
{
// A system without a device: Mix gives the mixed periods directly.
struct oSStreamTestSystem
{
    oCAudioSystem* m_pCore = nullptr;
    oSStreamTestSystem()
    {
        oCAudioSystem::Create(&m_pCore);
        m_pCore->SetOutput(oEAudioOutputType::NoSound);
        EXPECT_EQ(m_pCore->Init(16, 0), oEAudioResult::Ok);
    }
    ~oSStreamTestSystem() { m_pCore->Release(); }

    // Mixes a_uPeriods periods of the channel the setup starts.
    std::vector<float> Mix(oCAudioSound* a_pSound, uint32_t a_uPeriods, float a_fFrequency, int32_t a_iLoops,
                           uint32_t a_uStartMs = 0)
    {
        oSAudioChannel oChannel;
        EXPECT_EQ(m_pCore->PlaySound(a_pSound, nullptr, true, &oChannel), oEAudioResult::Ok);
        oChannel.SetLoopCount(a_iLoops);
        if (a_fFrequency > 0.0f)
            oChannel.SetFrequency(a_fFrequency);
        if (a_uStartMs != 0)
        {
            EXPECT_EQ(oChannel.SetPosition(a_uStartMs), oEAudioResult::Ok);
        }
        oChannel.SetPaused(false);
        std::vector<float> af(size_t(a_uPeriods) * kuAudioPeriodFrames * 2);
        for (uint32_t i = 0; i < a_uPeriods; ++i)
        {
            m_pCore->Mix(af.data() + size_t(i) * kuAudioPeriodFrames * 2, kuAudioPeriodFrames);
            if (a_pSound->IsStream())
            {
                EXPECT_LE(a_pSound->GetPcm().m_afSamples.size(), size_t(kuAudioStreamWindowFrames) * 2);
            }
        }
        oChannel.Stop();
        return af;
    }
};

struct oSTempFile
{
    std::string m_sPath;
    explicit oSTempFile(const std::vector<uint8_t>& a_aBytes, const char* a_pName)
    {
        m_sPath = std::string("/tmp/korvel-stream-") + std::to_string(::getpid()) + "-" + a_pName;
        FILE* p = std::fopen(m_sPath.c_str(), "wb");
        std::fwrite(a_aBytes.data(), 1, a_aBytes.size(), p);
        std::fclose(p);
    }
    ~oSTempFile() { std::remove(m_sPath.c_str()); }
};

// Three seconds of a gliding stereo tone, so that every window of samples differs.
oSAudioPcm oStreamTestPcm(uint32_t a_uRate)
{
    oSAudioPcm o = oMakeTone(300.0f, 0.6f, a_uRate, 2, a_uRate * 3);
    for (uint32_t f = 0; f < o.GetFrameCount(); ++f)
        o.m_afSamples[size_t(f) * 2 + 1] *= static_cast<float>(f) / o.GetFrameCount();
    return o;
}

struct oSStreamCodecCase
{
    const char* m_pName;
    std::vector<uint8_t> (*m_pfnEncode)(const oSAudioPcm&);
    bool m_bExactLength;
};

const oSStreamCodecCase s_aStreamCodecs[] = {
    {"wav", [](const oSAudioPcm& r) { return oEncodeWav16(r); }, true},
    {"ogg", [](const oSAudioPcm& r) { return oEncodeOgg(r, 0.4f); }, true},
    {"mp3", &oMp3TestImage, false},
};
} // namespace

TEST(AudioStream, DecodersInPiecesGiveTheWholeDecodeAndStartAgain)
{
    const oSAudioPcm oSource = oStreamTestPcm(44100);
    for (const oSStreamCodecCase& r : s_aStreamCodecs)
    {
        const std::vector<uint8_t> aImage = r.m_pfnEncode(oSource);
        oSAudioPcm oWhole;
        ASSERT_EQ(oDecodeAudio(aImage.data(), aImage.size(), oWhole), oEAudioResult::Ok) << r.m_pName;
        std::unique_ptr<oIAudioStreamDecoder> pDecoder;
        ASSERT_EQ(oOpenAudioStream(oOpenAudioMemorySource(aImage.data(), aImage.size(), false), oEAudioCodec::Detect,
                                   pDecoder),
                  oEAudioResult::Ok)
            << r.m_pName;
        EXPECT_EQ(pDecoder->GetRate(), oWhole.m_uRate) << r.m_pName;
        EXPECT_EQ(pDecoder->GetChannels(), oWhole.m_uChannels) << r.m_pName;
        if (r.m_bExactLength)
        {
            EXPECT_EQ(pDecoder->GetLengthFrames(), oWhole.GetFrameCount()) << r.m_pName;
        }
        else
        {
            EXPECT_NEAR(double(pDecoder->GetLengthFrames()), double(oWhole.GetFrameCount()), 2400.0) << r.m_pName;
        }
        for (int iPass = 0; iPass < 2; ++iPass)
        {
            // Odd pieces cross every internal block boundary.
            std::vector<float> af;
            const uint32_t uChannels = pDecoder->GetChannels();
            std::vector<float> afPiece(777 * uChannels);
            while (uint32_t uGot = pDecoder->Read(afPiece.data(), 777))
                af.insert(af.end(), afPiece.begin(), afPiece.begin() + uGot * uChannels);
            EXPECT_FALSE(pDecoder->HasFailed()) << r.m_pName;
            EXPECT_EQ(af, oWhole.m_afSamples) << r.m_pName << " pass " << iPass;
            ASSERT_TRUE(pDecoder->Rewind()) << r.m_pName;
        }
    }
}

TEST(AudioStream, StreamsMixAsTheirWholeSoundInBoundedMemory)
{
    // From a file: a stream and the same file decoded whole play the same
    // samples, also resampled (windows meet mid-interpolation), looped once
    // (the decoder starts again) and from a position.
    const oSAudioPcm oSource = oStreamTestPcm(44100);
    struct oSPlay
    {
        float m_fFrequency;
        int32_t m_iLoops;
        uint32_t m_uStartMs;
    };
    const oSPlay aPlays[] = {{0.0f, 0, 0}, {66150.0f, 1, 0}, {0.0f, 0, 1500}, {30000.0f, 2, 2500}};
    for (const oSStreamCodecCase& r : s_aStreamCodecs)
    {
        const oSTempFile oFile(r.m_pfnEncode(oSource), r.m_pName);
        oSStreamTestSystem oSystem;
        oCAudioSound* pWhole = nullptr;
        oCAudioSound* pStream = nullptr;
        ASSERT_EQ(oSystem.m_pCore->CreateSound(oFile.m_sPath.c_str(), kuAudioMode2d, &pWhole), oEAudioResult::Ok);
        ASSERT_EQ(oSystem.m_pCore->CreateStream(oFile.m_sPath.c_str(), kuAudioMode2d, &pStream), oEAudioResult::Ok);
        EXPECT_TRUE(pStream->IsStream());
        EXPECT_FALSE(pWhole->IsStream());
        for (const oSPlay& p : aPlays)
        {
            // 3 s of sound: 150 periods cover a loop and the end.
            const std::vector<float> afWhole = oSystem.Mix(pWhole, 150, p.m_fFrequency, p.m_iLoops, p.m_uStartMs);
            const std::vector<float> afStream = oSystem.Mix(pStream, 150, p.m_fFrequency, p.m_iLoops, p.m_uStartMs);
            ASSERT_EQ(afStream.size(), afWhole.size());
            size_t uDiffer = 0;
            for (size_t i = 0; i < afWhole.size(); ++i)
                uDiffer += std::fabs(afWhole[i] - afStream[i]) > 1e-6f ? 1 : 0;
            EXPECT_EQ(uDiffer, 0u) << r.m_pName << " at " << p.m_fFrequency << " Hz, " << p.m_iLoops << " loops, from "
                                   << p.m_uStartMs << " ms";
            EXPECT_GT(oAudioTestPeak(afStream), 0.3f) << r.m_pName;
        }
        uint32_t uLength = 0;
        pStream->GetLength(&uLength);
        EXPECT_NEAR(double(uLength), 3000.0, r.m_bExactLength ? 1.0 : 60.0) << r.m_pName;
    }
}

TEST(AudioStream, AStreamPlaysOnOneChannelAndEndsWithItsCallback)
{
    const oSTempFile oFile(oEncodeWav16(oMakeTone(500.0f, 0.5f, 48000, 1, 4800)), "short.wav");
    oSStreamTestSystem oSystem;
    oCAudioSound* pStream = nullptr;
    ASSERT_EQ(oSystem.m_pCore->CreateStream(oFile.m_sPath.c_str(), kuAudioMode2d, &pStream), oEAudioResult::Ok);
    oSAudioChannel oFirst, oSecond;
    ASSERT_EQ(oSystem.m_pCore->PlaySound(pStream, nullptr, false, &oFirst), oEAudioResult::Ok);
    ASSERT_EQ(oSystem.m_pCore->PlaySound(pStream, nullptr, false, &oSecond), oEAudioResult::Ok);
    bool bPlaying = true;
    oFirst.IsPlaying(&bPlaying);
    EXPECT_FALSE(bPlaying); // a new play of the stream stopped the older channel
    static int s_iEnds;
    s_iEnds = 0;
    oSecond.SetEndCallback([](oSAudioChannel, void*) { ++s_iEnds; });
    std::vector<float> af(kuAudioPeriodFrames * 2);
    for (int i = 0; i < 6; ++i)
        oSystem.m_pCore->Mix(af.data(), kuAudioPeriodFrames); // 0.1 s of sound ends in the 5th period
    EXPECT_EQ(oSystem.m_pCore->Update(), oEAudioResult::Ok);
    EXPECT_EQ(s_iEnds, 1);
    oSecond.IsPlaying(&bPlaying);
    EXPECT_FALSE(bPlaying);
    // A file that is not there, or not sound, makes no stream.
    oCAudioSound* pNone = nullptr;
    EXPECT_EQ(oSystem.m_pCore->CreateStream("/tmp/korvel-no-such-stream.ogg", 0, &pNone), oEAudioResult::FileNotFound);
    const oSTempFile oJunk(std::vector<uint8_t>(100, 0x33), "junk");
    EXPECT_EQ(oSystem.m_pCore->CreateStream(oJunk.m_sPath.c_str(), 0, &pNone), oEAudioResult::FileBad);
    EXPECT_EQ(pNone, nullptr);
}

namespace
{
// The pages of an Ogg image: offset and size of each, first to last.
std::vector<std::pair<size_t, size_t>> oOggTestPages(const std::vector<uint8_t>& a_aBytes)
{
    std::vector<std::pair<size_t, size_t>> a;
    size_t uPos = 0;
    while (uPos + 27 <= a_aBytes.size() && std::memcmp(a_aBytes.data() + uPos, "OggS", 4) == 0)
    {
        const size_t uSegments = a_aBytes[uPos + 26];
        if (uPos + 27 + uSegments > a_aBytes.size())
            break;
        size_t uSize = 27 + uSegments;
        for (size_t i = 0; i < uSegments; ++i)
            uSize += a_aBytes[uPos + 27 + i];
        a.push_back({uPos, uSize});
        uPos += uSize;
    }
    return a;
}

// A tone under noise: noise takes many more bytes than a tone alone, so
// the file has many pages.
oSAudioPcm oNoisyTestPcm(uint32_t a_uRate, uint32_t a_uFrames)
{
    oSAudioPcm o = oMakeTone(300.0f, 0.4f, a_uRate, 2, a_uFrames);
    uint32_t uState = 12345;
    for (float& f : o.m_afSamples)
    {
        uState = uState * 1664525u + 1013904223u;
        f += (static_cast<float>(uState >> 8) / 16777216.0f - 0.5f) * 0.6f;
    }
    return o;
}

// Every frame the decoder gives, read in odd pieces.
std::vector<float> oReadWholeStream(oIAudioStreamDecoder& a_rDecoder)
{
    std::vector<float> af;
    std::vector<float> afPiece(777 * a_rDecoder.GetChannels());
    while (uint32_t uGot = a_rDecoder.Read(afPiece.data(), 777))
        af.insert(af.end(), afPiece.begin(), afPiece.begin() + uGot * a_rDecoder.GetChannels());
    return af;
}
} // namespace

// An Ogg file damaged past its headers (halved, cut after a whole page, a
// byte changed in a page, a page taken out or repeated, bytes between pages)
// plays the sound pages before the fault, not one sample of what follows it,
// says that it broke off, and starts again the same way. Damaged at its
// start (reversed, every byte inverted) it does not open. A chain of two
// whole files is no fault.
TEST(AudioStream, AnOggStreamDamagedPastItsHeadersEndsAtTheFaultAndSaysSo)
{
    const std::vector<uint8_t> aGood = oEncodeOgg(oNoisyTestPcm(44100, 44100 * 2), 0.4f);
    const std::vector<std::pair<size_t, size_t>> aPages = oOggTestPages(aGood);
    ASSERT_GT(aPages.size(), 8u);
    ASSERT_EQ(aPages.back().first + aPages.back().second, aGood.size());
    oSAudioPcm oWhole;
    ASSERT_EQ(oDecodeAudio(aGood.data(), aGood.size(), oWhole), oEAudioResult::Ok);
    const size_t uMiddle = aPages.size() / 2;
    const size_t uMiddleAt = aPages[uMiddle].first;
    struct oSDamage
    {
        const char* m_pName;
        std::vector<uint8_t> m_aBytes;
        bool m_bOpens;
        bool m_bDamaged;
    };
    std::vector<oSDamage> aCases;
    aCases.push_back({"whole", aGood, true, false});
    aCases.push_back({"halved", std::vector<uint8_t>(aGood.begin(), aGood.begin() + aGood.size() / 2), true, true});
    aCases.push_back({"cut after a whole page",
                      std::vector<uint8_t>(aGood.begin(), aGood.begin() + static_cast<long>(uMiddleAt)), true, true});
    {
        std::vector<uint8_t> a = aGood;
        a[uMiddleAt + aPages[uMiddle].second - 3] ^= 0x10; // in the page's body: its checksum fails
        aCases.push_back({"a byte changed in a page", a, true, true});
    }
    {
        std::vector<uint8_t> a = aGood;
        a.erase(a.begin() + static_cast<long>(uMiddleAt),
                a.begin() + static_cast<long>(uMiddleAt + aPages[uMiddle].second));
        aCases.push_back({"a page taken out", a, true, true});
    }
    {
        std::vector<uint8_t> a = aGood;
        a.insert(a.begin() + static_cast<long>(uMiddleAt), aGood.begin() + static_cast<long>(uMiddleAt),
                 aGood.begin() + static_cast<long>(uMiddleAt + aPages[uMiddle].second));
        aCases.push_back({"a page repeated", a, true, true});
    }
    {
        std::vector<uint8_t> a = aGood;
        a.insert(a.begin() + static_cast<long>(uMiddleAt), 37, uint8_t{0x5A});
        aCases.push_back({"bytes between pages", a, true, true});
    }
    aCases.push_back({"reversed", std::vector<uint8_t>(aGood.rbegin(), aGood.rend()), false, true});
    {
        std::vector<uint8_t> a = aGood;
        for (uint8_t& u : a)
            u = static_cast<uint8_t>(~u);
        aCases.push_back({"every byte inverted", a, false, true});
    }
    {
        std::vector<uint8_t> a = aGood;
        a.insert(a.end(), aGood.begin(), aGood.end());
        aCases.push_back({"two whole files chained", a, true, false});
    }
    for (const oSDamage& r : aCases)
    {
        std::unique_ptr<oIAudioStreamDecoder> pDecoder;
        const oEAudioResult eOpen = oOpenAudioStream(oOpenAudioMemorySource(r.m_aBytes.data(), r.m_aBytes.size(), false),
                                                     oEAudioCodec::Detect, pDecoder);
        ASSERT_EQ(eOpen == oEAudioResult::Ok, r.m_bOpens) << r.m_pName;
        if (!r.m_bOpens)
            continue;
        for (int iPass = 0; iPass < 2; ++iPass)
        {
            EXPECT_FALSE(pDecoder->HasFailed()) << r.m_pName << " before reading, pass " << iPass;
            const std::vector<float> af = oReadWholeStream(*pDecoder);
            EXPECT_EQ(pDecoder->HasFailed(), r.m_bDamaged) << r.m_pName << ", pass " << iPass;
            if (!r.m_bDamaged)
            {
                // The second of a chain under the same serial number plays
                // whole too (with the frames its start overlaps).
                const size_t uCopies = r.m_aBytes.size() / aGood.size();
                if (uCopies == 1)
                    ASSERT_EQ(af.size(), oWhole.m_afSamples.size()) << r.m_pName;
                else
                    ASSERT_GE(af.size(), oWhole.m_afSamples.size() * uCopies) << r.m_pName;
                EXPECT_TRUE(std::equal(af.begin(), af.begin() + static_cast<long>(oWhole.m_afSamples.size()),
                                       oWhole.m_afSamples.begin()))
                    << r.m_pName;
            }
            else
            {
                // What played is the start of the whole sound, and ends
                // before the pages after the fault.
                EXPECT_LT(af.size(), oWhole.m_afSamples.size() * 3 / 5) << r.m_pName;
                EXPECT_GT(af.size(), 0u) << r.m_pName;
                EXPECT_TRUE(af.size() <= oWhole.m_afSamples.size() &&
                            std::equal(af.begin(), af.end(), oWhole.m_afSamples.begin()))
                    << r.m_pName << ": " << af.size() << " samples, not the start of the sound";
            }
            ASSERT_TRUE(pDecoder->Rewind()) << r.m_pName;
        }
    }
}

// A damaged stream played in a loop ends at its fault, once, with its end
// callback: it does not play its sound part again and again.
TEST(AudioStream, ADamagedStreamDoesNotLoop)
{
    const std::vector<uint8_t> aGood = oEncodeOgg(oNoisyTestPcm(48000, 24000), 0.4f);
    const oSTempFile oFile(std::vector<uint8_t>(aGood.begin(), aGood.begin() + aGood.size() / 2), "halved.ogg");
    oSStreamTestSystem oSystem;
    oCAudioSound* pStream = nullptr;
    ASSERT_EQ(oSystem.m_pCore->CreateStream(oFile.m_sPath.c_str(), kuAudioMode2d, &pStream), oEAudioResult::Ok);
    oSAudioChannel oChannel;
    ASSERT_EQ(oSystem.m_pCore->PlaySound(pStream, nullptr, false, &oChannel), oEAudioResult::Ok);
    oChannel.SetLoopCount(-1);
    static int s_iEnds;
    s_iEnds = 0;
    oChannel.SetEndCallback([](oSAudioChannel, void*) { ++s_iEnds; });
    std::vector<float> af(kuAudioPeriodFrames * 2);
    for (int i = 0; i < 30; ++i) // 0.5 s of sound, half of it whole pages: 30 periods are 0.64 s
    {
        oSystem.m_pCore->Mix(af.data(), kuAudioPeriodFrames);
        EXPECT_EQ(oSystem.m_pCore->Update(), oEAudioResult::Ok);
    }
    EXPECT_TRUE(pStream->IsDamaged());
    EXPECT_EQ(s_iEnds, 1);
    bool bPlaying = true;
    oChannel.IsPlaying(&bPlaying);
    EXPECT_FALSE(bPlaying);
    EXPECT_EQ(oAudioTestPeak(af), 0.0f);
}
