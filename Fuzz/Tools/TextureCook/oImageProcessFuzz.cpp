// Fuzzes the image processors over fuzzed sizes, pixels and cooking settings.
// Input: width and height bytes of the image and of a companion, one byte
// choosing the processors, the image's pixels, then the text of the cooking
// ini (the settings the processors and the named-processor list read).
// Each processor runs on a copy of the image and on the companion; the
// results keep their invariants (sizes that match the pixels, opaque after
// opacify, no half-transparent pixel after the fill, squares of a power of
// two after the stretch, flags within bit 0).
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Resources/oSIniFileList.h"
#include "Tools/TextureCook/oImageProcessors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace
{
// Squares the harness lets the processors build: larger ones are sound but
// too slow for a fuzzing run.
constexpr std::uint32_t s_uFuzzMaxSquare = 512;

void FuzzCheck(bool a_bHolds)
{
    if (!a_bHolds)
        std::abort();
}

void FuzzCheckShape(const oSImage& a_rImage)
{
    FuzzCheck((a_rImage.m_pPixels != nullptr) == a_rImage.HasPixels());
    FuzzCheck(a_rImage.HasPixels() == (a_rImage.m_uWidth != 0 && a_rImage.m_uHeight != 0));
}

void FuzzFill(oSImage& a_rImage, std::uint32_t a_uWidth, std::uint32_t a_uHeight, const std::uint8_t*& a_rpData,
              const std::uint8_t* a_pEnd)
{
    if (!a_rImage.SetSize(a_uWidth, a_uHeight) || !a_rImage.m_pPixels)
        return;
    std::uint8_t* pBytes = reinterpret_cast<std::uint8_t*>(a_rImage.m_pPixels);
    const std::size_t uBytes = std::size_t(a_uWidth) * a_uHeight * 4;
    const std::size_t uTaken = std::size_t(a_pEnd - a_rpData) < uBytes ? std::size_t(a_pEnd - a_rpData) : uBytes;
    std::memcpy(pBytes, a_rpData, uTaken);
    std::memset(pBytes + uTaken, 0x80, uBytes - uTaken);
    a_rpData += uTaken;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oCrashHandlerHook(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 5 || a_uSize > (1u << 16))
        return 0;
    // Sizes 0 to 40: an empty image or companion (any side 0) is part of the
    // input space.
    const std::uint32_t uWidth = a_pData[0] % 41, uHeight = a_pData[1] % 41;
    const std::uint32_t uCompanionWidth = a_pData[2] % 41, uCompanionHeight = a_pData[3] % 41;
    const std::uint8_t uChoice = a_pData[4];
    const std::uint8_t* p = a_pData + 5;
    const std::uint8_t* pEnd = a_pData + a_uSize;
    oSImage oSource, oCompanionSource;
    FuzzFill(oSource, uWidth, uHeight, p, pEnd);
    FuzzFill(oCompanionSource, uCompanionWidth, uCompanionHeight, p, pEnd);

    static const std::string s_sIni = "/tmp/korvel_imgproc_fuzz_" + std::to_string(::getpid()) + ".ini";
    FILE* pFile = std::fopen(s_sIni.c_str(), "wb");
    if (!pFile)
        return 0;
    std::fwrite(p, 1, std::size_t(pEnd - p), pFile);
    std::fclose(pFile);
    oSIniFileList oSettings;
    oSettings.Files.Add(oCString(s_sIni.c_str()));
    oSImageProcessContext oContext;
    oContext.m_sName = oCString("Texture");
    oContext.m_pSettings = (uChoice & 0x80) ? nullptr : &oSettings;

    // The square both power-of-two processors would build.
    int iMin = 1, iMax = -1;
    if (oContext.m_pSettings)
    {
        oSettings.GetInt("oCStretchSqPow2ImageProcessor", "SizeMin", &iMin);
        oSettings.GetInt("oCStretchSqPow2ImageProcessor", "SizeMax", &iMax);
    }
    const std::uint32_t uLarger = uWidth > uHeight ? uWidth : uHeight;
    const std::uint32_t uSquare =
        oSquarePow2Side(uLarger, static_cast<std::uint32_t>(iMin), static_cast<std::uint32_t>(iMax));
    FuzzCheck(uSquare == 0 || (uSquare & (uSquare - 1)) == 0);
    FuzzCheck(uSquare <= oImageProcessMaxSide);
    const bool bSquareAllowed = uSquare <= s_uFuzzMaxSquare;

    const std::uint32_t auIds[] = {oCLogImageProcessor::ClassId,
                                   oCMaxSizeImageProcessor::ClassId,
                                   oCOpacifyImageProcessor::ClassId,
                                   oCStretchSqPow2ImageProcessor::ClassId,
                                   oCBlitSqPow2ImageProcessor::ClassId,
                                   oCSplitAlphaChannelYImageProcessor::ClassId,
                                   oCFillTransparentAlphaImageProcessor::ClassId};
    for (std::uint32_t i = 0; i < 7; ++i)
    {
        const std::uint32_t uId = auIds[(i + uChoice) % 7];
        const bool bSquare = uId == oCStretchSqPow2ImageProcessor::ClassId || uId == oCBlitSqPow2ImageProcessor::ClassId;
        if (bSquare && !bSquareAllowed)
            continue;
        oIImageProcessor* pProcessor = oCreateImageProcessor(uId);
        FuzzCheck(pProcessor != nullptr);
        oSImage oImage, oCompanion;
        oImage.CopyFrom(oSource);
        oCompanion.CopyFrom(oCompanionSource);
        std::uint32_t uFlags = 0;
        pProcessor->Process(oImage, oContext, &uFlags);
        FuzzCheckShape(oImage);
        FuzzCheck((uFlags & ~oImageProcessAlphaSplit) == 0);
        if (!oSource.HasPixels())
            FuzzCheck(!oImage.HasPixels());
        else if (uId == oCOpacifyImageProcessor::ClassId)
            FuzzCheck(oImage.IsOpaque());
        else if (uId == oCStretchSqPow2ImageProcessor::ClassId && uSquare != 0)
            FuzzCheck(oImage.m_uWidth == uSquare && oImage.m_uHeight == uSquare);
        else if (uId == oCSplitAlphaChannelYImageProcessor::ClassId)
            FuzzCheck(oImage.IsOpaque() && oImage.m_uHeight == (uFlags ? 2 * oSource.m_uHeight : oSource.m_uHeight));
        else if (uId == oCFillTransparentAlphaImageProcessor::ClassId)
            for (std::uint32_t k = 0; k < oImage.GetPixelCount(); ++k)
                FuzzCheck((oImage.m_pPixels[k] >> 24) == 0 || (oImage.m_pPixels[k] >> 24) == 0xFF);
        pProcessor->ProcessCompanion(oImage, oCompanion, nullptr, oContext);
        FuzzCheckShape(oCompanion);
        if (!oCompanionSource.HasPixels())
            FuzzCheck(!oCompanion.HasPixels());
        FuzzCheck(oCompanion.m_uWidth <= oCompanionSource.m_uWidth && oCompanion.m_uHeight <= oCompanionSource.m_uHeight);
        oDestroyImageProcessor(pProcessor);
    }

    // The processors the settings name, when their squares stay small.
    if (bSquareAllowed)
    {
        oSImage oImage;
        oImage.CopyFrom(oSource);
        std::uint32_t uFlags = 0;
        std::string sError;
        if (!oRunNamedImageProcessors(oImage, oContext, &uFlags, sError))
            FuzzCheck(!sError.empty() && oImage.m_uWidth == oSource.m_uWidth && oImage.m_uHeight == oSource.m_uHeight);
        FuzzCheckShape(oImage);
    }
    std::remove(s_sIni.c_str());
    return 0;
}
