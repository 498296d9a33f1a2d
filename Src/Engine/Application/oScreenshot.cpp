/*
 * Takes pixels from installed capture functions and writes them as uncompressed 24-bit BMP files.
 * oSaveDesktopScreenshot gets the desktop's pixels and passes them to oWriteBmp24File, which
 * builds the whole file in memory and writes it with one call. The frame capture and its wanted
 * flag are just kept here for others; setting the flag neither installs nor calls a capture.
 */
#include "Engine/Application/oScreenshot.h"

#include "Common/Files/oWholeFile.h"

#include <memory>
#include <vector>

namespace
{
constinit oFnCaptureDesktop s_pfnCaptureDesktop = nullptr;
constinit oFnCaptureDesktop s_pfnCaptureFrame = nullptr;
constinit bool s_bFrameCaptureWanted = false;

// Shifting out the bytes gives little-endian order on any processor: 54 is stored as 54, 0, 0, 0.
// The buffer must already reach a_uAt + 3.
void PutScreenshotWord(std::vector<uint8_t>& a_rvOut, size_t a_uAt, uint32_t a_uValue)
{
    for (int i = 0; i < 4; ++i)
        a_rvOut[a_uAt + size_t(i)] = uint8_t(a_uValue >> (8 * i));
}
} // namespace

void oSetDesktopCapture(oFnCaptureDesktop a_pfnCapture)
{
    s_pfnCaptureDesktop = a_pfnCapture;
}

void oSetFrameCapture(oFnCaptureDesktop a_pfnCapture)
{
    s_pfnCaptureFrame = a_pfnCapture;
}

bool oCaptureFrame(uint32_t* a_puWidth, uint32_t* a_puHeight, uint8_t** a_ppRgb)
{
    return s_pfnCaptureFrame && s_pfnCaptureFrame(a_puWidth, a_puHeight, a_ppRgb);
}

void oSetFrameCaptureWanted(bool a_bWanted)
{
    s_bFrameCaptureWanted = a_bWanted;
}

bool oIsFrameCaptureWanted()
{
    return s_bFrameCaptureWanted;
}

bool oSaveDesktopScreenshot(const char* a_pPath)
{
    uint32_t uWidth = 0, uHeight = 0;
    uint8_t* pRgb = nullptr;
    if (!s_pfnCaptureDesktop || !s_pfnCaptureDesktop(&uWidth, &uHeight, &pRgb) || !pRgb)
        return false;
    // Takes over the new[] array, so it is freed whether or not the write succeeds.
    const std::unique_ptr<uint8_t[]> pPixels(pRgb);
    return oWriteBmp24File(a_pPath, uWidth, uHeight, pPixels.get());
}

bool oWriteBmp24File(const char* a_pPath, uint32_t a_uWidth, uint32_t a_uHeight, const uint8_t* a_pRgb)
{
    if (!a_pPath || !a_pRgb || a_uWidth == 0 || a_uHeight == 0)
        return false;
    // Rounds the row up to a multiple of 4: a width of 5 needs 15 bytes and takes 16.
    const uint64_t uRowBytes = (uint64_t(a_uWidth) * 3 + 3) & ~uint64_t(3);
    const uint64_t uDataBytes = uRowBytes * a_uHeight;
    const uint64_t uFileBytes = 54 + uDataBytes;
    // Below this limit the sizes fit the 32-bit header fields, and the casts further down lose
    // nothing.
    if (uFileBytes >= (uint64_t(1) << 31))
        return false;

    // Zero filling supplies the header fields that are not set below and the padding after each
    // row.
    std::vector<uint8_t> vFile(size_t(uFileBytes), 0);
    vFile[0] = 'B';
    vFile[1] = 'M';
    PutScreenshotWord(vFile, 2, uint32_t(uFileBytes));
    PutScreenshotWord(vFile, 10, 54);
    PutScreenshotWord(vFile, 14, 40);
    PutScreenshotWord(vFile, 18, a_uWidth);
    PutScreenshotWord(vFile, 22, a_uHeight);
    vFile[26] = 1;  // planes
    vFile[28] = 24; // bits per pixel
    PutScreenshotWord(vFile, 34, uint32_t(uDataBytes));
    for (uint32_t uRow = 0; uRow < a_uHeight; ++uRow)
    {
        // File rows go bottom-up: the first stored row is the last of the image.
        const uint8_t* pSource = a_pRgb + size_t(a_uHeight - 1 - uRow) * a_uWidth * 3;
        uint8_t* pTarget = vFile.data() + 54 + size_t(uRow) * size_t(uRowBytes);
        for (uint32_t x = 0; x < a_uWidth; ++x)
        {
            pTarget[x * 3 + 0] = pSource[x * 3 + 2];
            pTarget[x * 3 + 1] = pSource[x * 3 + 1];
            pTarget[x * 3 + 2] = pSource[x * 3 + 0];
        }
    }
    return oWriteFileBytes(a_pPath, vFile.data(), uint32_t(vFile.size()));
}
