// PNG files for the legacy graphics library through the texture cooker's
// decoder and encoder: the library registers no image format itself, so the
// test registers "png" with a reader and a writer on oDecodePng / oEncodePng.
#include "Tools/TextureCook/oTextureCook.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Graphics/Textures/GfxFileSystem.h"
#include "Legacy/Graphics/Textures/GfxImage.h"
#include "Legacy/Graphics/Textures/GfxImageFile.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
// Gives null when decoding or allocation fails; otherwise the new image goes to the caller, who
// has to destroy it. A path that cannot be opened yields an empty byte vector, so that failure is
// left for the decoder to report. The text in sError is dropped, since the reader's signature has
// no place for it.
GfxImage* oLegacyReadPng(const char* a_pPath)
{
    std::ifstream oIn(a_pPath, std::ios::binary);
    const std::vector<std::uint8_t> vBytes((std::istreambuf_iterator<char>(oIn)), {});
    oSCookImage oDecoded;
    std::string sError;
    if (!oDecodePng(vBytes.data(), vBytes.size(), oDecoded, sError))
        return nullptr;
    GfxImage* pImage = GfxImageCreate(std::int32_t(oDecoded.m_uWidth), std::int32_t(oDecoded.m_uHeight), 32);
    if (!pImage || !GfxImageAllocatePixels(pImage))
    {
        GfxImageDestroy(pImage);
        return nullptr;
    }
    // Decoded rows are packed at width * 4 bytes, while the library's image has its own stride, so
    // rows are copied one at a time. A single block copy would shear the picture wherever the
    // stride is larger.
    for (std::uint32_t y = 0; y < oDecoded.m_uHeight; ++y)
        std::memcpy(pImage->m_pPixels + y * std::uint32_t(pImage->m_iStride), &oDecoded.m_vPixels[y * oDecoded.m_uWidth * 4],
                    oDecoded.m_uWidth * 4);
    return pImage;
}

// Returns 1 on success and 0 on failure. The source may have another depth, such as the 8-bit
// palette image below, so it is first copied into a 32-bit image, whose rows are then packed for
// the encoder.
int oLegacyWritePng(const GfxImage* a_pImage, const char* a_pPath)
{
    oSCookImage oImage{std::uint32_t(a_pImage->m_iWidth), std::uint32_t(a_pImage->m_iHeight), {}};
    oImage.m_vPixels.resize(std::size_t(a_pImage->m_iWidth) * std::size_t(a_pImage->m_iHeight) * 4);
    GfxImage* pRgba = GfxImageCreate(a_pImage->m_iWidth, a_pImage->m_iHeight, 32);
    const bool bCopied = pRgba && GfxImageAllocatePixels(pRgba) && GfxImageCopy(pRgba, a_pImage);
    if (bCopied)
        for (std::int32_t y = 0; y < a_pImage->m_iHeight; ++y)
            std::memcpy(&oImage.m_vPixels[std::size_t(y) * std::size_t(a_pImage->m_iWidth) * 4],
                        pRgba->m_pPixels + std::size_t(y) * std::size_t(pRgba->m_iStride), std::size_t(a_pImage->m_iWidth) * 4);
    // The temporary image is released before the early return, so a failed copy or encode does not
    // leak it.
    GfxImageDestroy(pRgba);
    std::vector<std::uint8_t> vPng;
    if (!bCopied || !oEncodePng(oImage, vPng))
        return 0;
    std::ofstream oOut(a_pPath, std::ios::binary);
    oOut.write(reinterpret_cast<const char*>(vPng.data()), std::streamsize(vPng.size()));
    return oOut ? 1 : 0;
}
} // namespace

TEST(oLegacyPng, TexturesAreReadFromPngFilesWrittenByTheLibrary)
{
    GfxDeviceSetPixelMemory(true);
    int iWindow = 0;
    // Init, open and start run in this order, and the end of the test undoes them in reverse.
    ASSERT_TRUE(GfxEngineInit(nullptr) && GfxEngineOpen(&iWindow) && GfxEngineStart());
    GfxFsManagerInit();
    GfxFileSystem* pSystem = GfxWin32FsCreate();
    ASSERT_TRUE(pSystem && GfxFsRegister(pSystem));
    GfxFsUseWin32AsDefault();
    ASSERT_EQ(1, GfxImageRegisterFileFormat("png", &oLegacyReadPng, &oLegacyWritePng));
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const std::filesystem::path oFolder = std::filesystem::temp_directory_path() / ("oLegacyPng-" + std::to_string(::getpid()));
    std::filesystem::create_directories(oFolder);

    // An 8-bit checker written as PNG by the library.
    GfxImage* pChecker = GfxImageCreate(4, 4, 8);
    ASSERT_NE(nullptr, GfxImageAllocatePixels(pChecker));
    // The palette is 256 entries of 4 bytes, 1024 in all. Entry 0 becomes opaque black and entry 1
    // opaque white.
    std::memset(pChecker->m_pPalette, 0, 1024);
    const std::uint8_t aWhite[4] = {255, 255, 255, 255}, aBlack[4] = {0, 0, 0, 255};
    std::memcpy(pChecker->m_pPalette, aBlack, 4);
    std::memcpy(pChecker->m_pPalette + 4, aWhite, 4);
    // Cells are 2 x 2 pixels. Pixel (0,0) gives (0 + 0 + 1) % 2 = 1, white; pixel (2,0) gives (1 +
    // 0 + 1) % 2 = 0, black.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pChecker->m_pPixels[y * pChecker->m_iStride + x] = std::uint8_t((x / 2 + y / 2 + 1) % 2);
    EXPECT_EQ(1, GfxImageWrite(pChecker, (oFolder / "checker.png").string().c_str()));
    GfxImageDestroy(pChecker);

    // The texture is asked for by bare name, so the folder has to come from this path, which needs
    // its trailing slash, and the extension from the registered format.
    ASSERT_NE(nullptr, GfxImageSetPath((oFolder.string() + "/").c_str()));
    GfxTexture* pTexture = GfxTextureRead("checker", nullptr);
    ASSERT_NE(nullptr, pTexture);
    EXPECT_STREQ("checker", pTexture->m_acName);
    GfxImage* pBack = GfxImageCreate(4, 4, 32);
    ASSERT_NE(nullptr, GfxImageAllocatePixels(pBack));
    ASSERT_NE(nullptr, GfxImageSetFromRaster(pBack, pTexture->m_pRaster));
    // An even cell sum means white here, which matches index 1 in the source formula. Four bytes
    // are compared, so alpha must come back as 255 too.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(0, std::memcmp((x / 2 + y / 2) % 2 == 0 ? aWhite : aBlack, pBack->m_pPixels + y * pBack->m_iStride + 4 * x, 4))
                << x << "," << y;
    GfxImageDestroy(pBack);
    GfxTextureRelease(pTexture);

    GfxFsManagerShutdown();
    GfxEngineStop();
    GfxEngineClose();
    GfxEngineTerm();
    GfxDeviceSetPixelMemory(false);
    GfxError oError;
    GfxErrorGet(&oError);
    std::error_code oRemove;
    // The overload taking an error code does not throw, so a failed clean-up cannot fail the test.
    std::filesystem::remove_all(oFolder, oRemove);
}
