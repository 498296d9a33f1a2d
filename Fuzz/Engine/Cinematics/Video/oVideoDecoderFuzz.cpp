// Fuzzes the Theora video decoder: the input is a video file, opened (with
// or without sound, in RGBA or YUVA, by the input's size) and decoded in a
// bounded loop of steps until its end. An opened file's sizes must be
// sound (a frame of at most 16384 a side, the picture region inside it), a
// decode never answers that the video is over, and after the end a rewind
// decodes nothing more.
//
// With KORVEL_FUZZ_SEED_FOLDER set, the initialisation writes seeds there:
// small videos with and without sound, a picture region inside a larger
// frame, a 4:4:4 one, cut copies, and headers that declare frames larger
// than the decoder takes.
//
// Mutations: libFuzzer's own, then the Ogg page checksums set again on
// seven mutations of eight, so that changed bytes reach the Theora and
// Vorbis decoders instead of stopping at the Ogg layer's checksum test (the
// eighth keeps its broken checksums for that test).
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Cinematics/Video/oCTheoraVideoDecoder.h"
#include "Tools/SampleVideo/oSampleVideoWriter.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
void VideoFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

std::string& VideoFuzzPath()
{
    static std::string s_sPath = "/tmp/korvel-video-fuzz-" + std::to_string(::getpid()) + ".ogv";
    return s_sPath;
}

void WriteFile(const std::string& a_sPath, const std::uint8_t* a_pData, std::size_t a_uSize)
{
    std::FILE* pFile = std::fopen(a_sPath.c_str(), "wb");
    if (pFile == nullptr)
        return;
    if (a_uSize != 0)
        std::fwrite(a_pData, 1, a_uSize, pFile);
    std::fclose(pFile);
}

void WriteSeeds(const std::string& a_sFolder)
{
    auto Flat = [](std::uint32_t a_uFrames)
    {
        oSSampleVideo o;
        o.m_uFrames = a_uFrames;
        o.m_iQuality = 20;
        o.m_fnSamples = [](std::uint32_t a_uFrame, std::uint32_t a_uX, std::uint32_t a_uY)
        { return oSSampleVideoSamples{std::uint8_t(16 + a_uFrame * 20 + a_uX), std::uint8_t(100 + a_uY), 200}; };
        return o;
    };
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> vSeeds;
    oSSampleVideo oPlain = Flat(4);
    vSeeds.push_back({"plain", oWriteSampleVideo(oPlain)});
    oSSampleVideo oSound = Flat(3);
    oSound.m_fToneHz = 440.0f;
    vSeeds.push_back({"with-sound", oWriteSampleVideo(oSound)});
    oSSampleVideo oRegion = Flat(2);
    oRegion.m_uFrameWidth = 48;
    oRegion.m_uPictureX = 3;
    oRegion.m_uPictureY = 5;
    oRegion.m_uPictureWidth = 40;
    oRegion.m_uPictureHeight = 20;
    vSeeds.push_back({"picture-region", oWriteSampleVideo(oRegion)});
    oSSampleVideo o444 = Flat(2);
    o444.m_iPixelFormat = 3;
    vSeeds.push_back({"four-four-four", oWriteSampleVideo(o444)});
    for (const std::uint32_t uBlocks : {4095u, 1025u, 512u})
    {
        std::vector<std::uint8_t> vHuge = oWriteSampleVideo(Flat(2));
        oSetTheoraDeclaredSize(vHuge, uBlocks, uBlocks, uBlocks * 16, uBlocks * 16);
        vSeeds.push_back({"declared-" + std::to_string(uBlocks * 16) + "-a-side", vHuge});
    }
    const std::vector<std::uint8_t> rSound = vSeeds[1].second;
    vSeeds.push_back({"cut-in-headers", std::vector<std::uint8_t>(rSound.begin(), rSound.begin() + std::ptrdiff_t(rSound.size() / 8))});
    vSeeds.push_back({"cut-in-pictures", std::vector<std::uint8_t>(rSound.begin(), rSound.begin() + std::ptrdiff_t(rSound.size() * 2 / 3))});
    for (const auto& [sName, vBytes] : vSeeds)
        WriteFile(a_sFolder + "/" + sName, vBytes.data(), vBytes.size());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // The engine's crash reporter would take the fuzzer's signals: a failed
    // check must reach libFuzzer, which keeps the input.
    oCrashHandlerHook(false);
    // Each process writes its inputs to a file of its own, removed at exit.
    std::atexit([] { std::remove(VideoFuzzPath().c_str()); });
    if (const char* pszFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
        WriteSeeds(pszFolder);
    return 0;
}

// libFuzzer's; weak, since the replay program that runs the seeds in the
// tests has no libFuzzer and never mutates.
extern "C" __attribute__((weak)) std::size_t LLVMFuzzerMutate(std::uint8_t* a_pData, std::size_t a_uSize,
                                                              std::size_t a_uMaxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* a_pData, std::size_t a_uSize, std::size_t a_uMaxSize,
                                               unsigned int a_uSeed)
{
    const std::size_t uSize = LLVMFuzzerMutate(a_pData, a_uSize, a_uMaxSize);
    if (a_uSeed % 8 != 0)
        oSetOggPageChecksums(a_pData, uSize);
    return uSize;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    WriteFile(VideoFuzzPath(), a_pData, a_uSize);
    const bool bSound = (a_uSize & 1) != 0;
    const std::int32_t iFormat = std::int32_t((a_uSize >> 1) & 1);
    const float fStep = 0.04f + 0.1f * float((a_uSize >> 2) & 3);
    oCTheoraVideoDecoder oDecoder;
    if (!oDecoder.OpenVideo(oSStringRef(VideoFuzzPath()), bSound, iFormat))
    {
        VideoFuzzCheck(!oDecoder.m_bOpened && oDecoder.GetFrameSize().m_iX == 0);
        oDecoder.CloseVideo();
        return 0;
    }
    const oIVideoDecoder::oSSize oFrame = oDecoder.GetFrameSize();
    const oIVideoDecoder::oSSize oPicture = oDecoder.GetPictureSize();
    const oIVideoDecoder::oSSize oOffset = oDecoder.GetPictureOffset();
    VideoFuzzCheck(oFrame.m_iX >= 0 && oFrame.m_iY >= 0 && oFrame.m_iX <= 16384 && oFrame.m_iY <= 16384);
    VideoFuzzCheck((oFrame.m_iX == 0) == (oFrame.m_iY == 0));
    VideoFuzzCheck(oOffset.m_iX >= 0 && oOffset.m_iY >= 0 && std::int64_t(oOffset.m_iX) + oPicture.m_iX <= oFrame.m_iX &&
                   std::int64_t(oOffset.m_iY) + oPicture.m_iY <= oFrame.m_iY);
    // The harness bounds the buffer it claims (a frame of 16384 a side is
    // a gigabyte): larger frames are opened and closed only.
    const std::size_t uPixels = std::size_t(oFrame.m_iX) * std::size_t(oFrame.m_iY);
    if (uPixels <= std::size_t(1) << 22)
    {
        std::vector<std::uint8_t> vBuffer(uPixels * 4);
        oDecoder.Play(0.0f);
        std::int32_t iResult = 0;
        for (int i = 0; i < 200 && iResult != oIVideoDecoder::EndOfFile; ++i)
        {
            iResult = oDecoder.Advance(fStep, vBuffer.empty() ? nullptr : vBuffer.data());
            VideoFuzzCheck(iResult == oIVideoDecoder::NewPicture || iResult == oIVideoDecoder::NoPicture ||
                           iResult == oIVideoDecoder::EndOfFile);
        }
        if (iResult == oIVideoDecoder::EndOfFile)
        {
            VideoFuzzCheck(oDecoder.IsFinished());
            oDecoder.Play(0.0f);
            VideoFuzzCheck(oDecoder.Advance(fStep, vBuffer.empty() ? nullptr : vBuffer.data()) == oIVideoDecoder::EndOfFile);
        }
    }
    oDecoder.CloseVideo();
    return 0;
}
