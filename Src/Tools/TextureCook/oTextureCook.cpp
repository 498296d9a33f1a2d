/*
 * Turns PNG and JPEG files into cooked textures, and renders a font into a page picture with a
 * text description of its glyphs. oCookImageFile is the whole path for a texture: it reads the
 * source, decodes it to RGBA bytes, runs the configured image processors, checks the size again,
 * encodes the full picture and its smaller levels, and saves the object. The stages hand on an
 * oSCookImage, four bytes a pixel with no padding between rows, and stop at the first failure.
 * oBakeBmFont stands apart from that path: it returns its page and text to the caller and writes
 * no file.
 */
#include "Tools/TextureCook/oTextureCook.h"

#include "Engine/Resources/oSIniFileList.h"
#include "Tools/TextureCook/oImageProcessors.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Resources/oCookedFileSeal.h"
#include "Common/Files/oWholeFile.h"
#include "Platform/Files/oPlatformPath.h"

#include <png.h>
#include <squish.h>

#include <cstdio>
#include <cstring>
#include <csetjmp>
#include <filesystem>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
bool oCookSizeAllowed(std::uint32_t a_uWidth, std::uint32_t a_uHeight, std::string& a_rsError)
{
    // The decoders call this before they allocate pixels, so a header that claims a huge size
    // costs no memory. The product is taken in 64 bits because 65536 x 65536 would come out as 0
    // in 32.
    if (a_uWidth == 0 || a_uHeight == 0 || a_uWidth > oCTexture::MaxSide || a_uHeight > oCTexture::MaxSide ||
        std::uint64_t(a_uWidth) * a_uHeight > oCookMaxPixels)
    {
        a_rsError = "image size " + std::to_string(a_uWidth) + "x" + std::to_string(a_uHeight) + " refused";
        return false;
    }
    return true;
}

struct oSCookJpegError
{
    // Must stay the first member: libjpeg hands back a pointer to this part, and the error handler
    // casts it to the whole struct.
    jpeg_error_mgr m_oManager;
    std::jmp_buf m_oJump;
    char m_acMessage[JMSG_LENGTH_MAX];
};

void oCookJpegErrorExit(j_common_ptr a_pInfo)
{
    oSCookJpegError* pError = reinterpret_cast<oSCookJpegError*>(a_pInfo->err);
    (*a_pInfo->err->format_message)(a_pInfo, pError->m_acMessage);
    // libjpeg does not expect error_exit to return, so control goes back to the setjmp in
    // oCookJpegRead, with the message already stored.
    std::longjmp(pError->m_oJump, 1);
}

// libjpeg reports damaged data as a warning and goes on: a stream cut in its
// data is read to the end and the rest filled with grey. A source with a
// warning is refused; trace messages (levels 0 and up) are not shown.
void oCookJpegMessage(j_common_ptr a_pInfo, int a_iLevel)
{
    if (a_iLevel < 0)
        oCookJpegErrorExit(a_pInfo);
}

// The JPEG read in a function of its own: nothing with a destructor lives
// across the long jump of the error handler.
bool oCookJpegRead(const std::uint8_t* a_pData, std::size_t a_uSize, jpeg_decompress_struct& a_rInfo,
                   oSCookJpegError& a_rError, oSCookImage& a_rOut, std::string& a_rsError)
{
    // Returns 0 when first called and 1 after the error handler jumps. It is set before
    // jpeg_create_decompress because that call can already fail. The caller destroys the
    // decompressor on either way out.
    if (setjmp(a_rError.m_oJump))
        return false;
    jpeg_create_decompress(&a_rInfo);
    jpeg_mem_src(&a_rInfo, a_pData, static_cast<unsigned long>(a_uSize));
    if (jpeg_read_header(&a_rInfo, TRUE) != JPEG_HEADER_OK)
        return false;
    // Set after the header is read, which chooses a default output format, and before
    // decompression starts, which fixes it. This libjpeg-turbo format gives four bytes a pixel
    // with alpha 255.
    a_rInfo.out_color_space = JCS_EXT_RGBA;
    if (!oCookSizeAllowed(a_rInfo.image_width, a_rInfo.image_height, a_rsError))
        return false;
    jpeg_start_decompress(&a_rInfo);
    if (a_rInfo.output_components != 4)
        return false;
    a_rOut.m_uWidth = a_rInfo.output_width;
    a_rOut.m_uHeight = a_rInfo.output_height;
    a_rOut.m_vPixels.resize(std::size_t(a_rOut.m_uWidth) * a_rOut.m_uHeight * 4);
    // libjpeg advances output_scanline itself with each row read, so it serves as both the loop
    // counter and the index of the target row.
    while (a_rInfo.output_scanline < a_rInfo.output_height)
    {
        JSAMPROW pRow = a_rOut.m_vPixels.data() + std::size_t(a_rInfo.output_scanline) * a_rOut.m_uWidth * 4;
        if (jpeg_read_scanlines(&a_rInfo, &pRow, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(&a_rInfo);
    return true;
}
} // namespace

bool oDecodePng(const std::uint8_t* a_pData, std::size_t a_uSize, oSCookImage& a_rOut, std::string& a_rsError)
{
    png_image oImage;
    // The simplified libpng interface requires a zeroed structure with the version filled in
    // before the first call.
    std::memset(&oImage, 0, sizeof(oImage));
    oImage.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&oImage, a_pData, a_uSize))
    {
        a_rsError = std::string("PNG: ") + oImage.message;
        return false;
    }
    if (!oCookSizeAllowed(oImage.width, oImage.height, a_rsError))
    {
        // After a successful start the structure owns libpng's read state. png_image_finish_read
        // would release it, so leaving before that needs this call.
        png_image_free(&oImage);
        return false;
    }
    // Asks libpng to convert palette, grey or 16-bit sources to 8-bit RGBA. It has to be set
    // before PNG_IMAGE_SIZE, which computes the buffer size from it.
    oImage.format = PNG_FORMAT_RGBA;
    a_rOut.m_uWidth = oImage.width;
    a_rOut.m_uHeight = oImage.height;
    a_rOut.m_vPixels.assign(PNG_IMAGE_SIZE(oImage), 0);
    // A row stride of 0 means tightly packed rows, the layout the rest of the cooking expects.
    if (!png_image_finish_read(&oImage, nullptr, a_rOut.m_vPixels.data(), 0, nullptr))
    {
        a_rsError = std::string("PNG: ") + oImage.message;
        png_image_free(&oImage);
        return false;
    }
    return true;
}

bool oDecodeJpeg(const std::uint8_t* a_pData, std::size_t a_uSize, oSCookImage& a_rOut, std::string& a_rsError)
{
    jpeg_decompress_struct oInfo;
    oSCookJpegError oError;
    // jpeg_destroy_decompress below runs even when creation failed; it then finds a null memory
    // manager in the zeroed structure and frees nothing.
    std::memset(&oInfo, 0, sizeof(oInfo));
    oInfo.err = jpeg_std_error(&oError.m_oManager);
    // The two handlers replace defaults that jpeg_std_error has just filled in, so they must be
    // set after it.
    oError.m_oManager.error_exit = &oCookJpegErrorExit;
    oError.m_oManager.emit_message = &oCookJpegMessage;
    oError.m_acMessage[0] = 0;
    const bool bRead = oCookJpegRead(a_pData, a_uSize, oInfo, oError, a_rOut, a_rsError);
    jpeg_destroy_decompress(&oInfo);
    if (!bRead)
    {
        // A refused size has already written its own message, which is kept; other failures take
        // the text stored by the error handler.
        if (a_rsError.empty())
            a_rsError = std::string("JPEG: ") + (oError.m_acMessage[0] ? oError.m_acMessage : "unreadable stream");
        // Drops the rows decoded before the failure, so the caller never sees half a picture.
        a_rOut = oSCookImage();
    }
    return bRead;
}

bool oDecodeImage(const std::uint8_t* a_pData, std::size_t a_uSize, oSCookImage& a_rOut, std::string& a_rsError)
{
    // The content decides, not the file extension. Each length test comes first so that a very
    // short file is not read past its end.
    if (a_uSize >= 8 && std::memcmp(a_pData, "\x89PNG\r\n\x1A\n", 8) == 0)
        return oDecodePng(a_pData, a_uSize, a_rOut, a_rsError);
    if (a_uSize >= 3 && a_pData[0] == 0xFF && a_pData[1] == 0xD8 && a_pData[2] == 0xFF)
        return oDecodeJpeg(a_pData, a_uSize, a_rOut, a_rsError);
    a_rsError = "neither PNG nor JPEG";
    return false;
}

bool oEncodePng(const oSCookImage& a_rImage, std::vector<std::uint8_t>& a_rvOut)
{
    png_image oImage;
    std::memset(&oImage, 0, sizeof(oImage));
    oImage.version = PNG_IMAGE_VERSION;
    oImage.width = a_rImage.m_uWidth;
    oImage.height = a_rImage.m_uHeight;
    oImage.format = PNG_FORMAT_RGBA;
    png_alloc_size_t uSize = 0;
    // With a null buffer libpng only reports the size needed; the second call writes the picture
    // into a buffer of that size.
    if (!png_image_write_to_memory(&oImage, nullptr, &uSize, 0, a_rImage.m_vPixels.data(), 0, nullptr))
        return false;
    a_rvOut.resize(uSize);
    return png_image_write_to_memory(&oImage, a_rvOut.data(), &uSize, 0, a_rImage.m_vPixels.data(), 0, nullptr) != 0;
}

// Returns the levels below the full picture, each side halved and rounded down but never under 1:
// 5x3 gives 2x1 and then 1x1. A 1x1 picture gives an empty list.
std::vector<oSCookImage> oMakeMipChain(const oSCookImage& a_rImage)
{
    std::vector<oSCookImage> vLevels;
    const oSCookImage* pAbove = &a_rImage;
    while (pAbove->m_uWidth > 1 || pAbove->m_uHeight > 1)
    {
        oSCookImage oLevel;
        oLevel.m_uWidth = pAbove->m_uWidth > 1 ? pAbove->m_uWidth / 2 : 1;
        oLevel.m_uHeight = pAbove->m_uHeight > 1 ? pAbove->m_uHeight / 2 : 1;
        oLevel.m_vPixels.resize(std::size_t(oLevel.m_uWidth) * oLevel.m_uHeight * 4);
        oSCookImage oSource = *pAbove;
        if (oSource.m_uWidth == 1 || oSource.m_uHeight == 1)
        {
            // A one-pixel side: average pairs along the other side; with an
            // odd length the last pixel joins the last pair.
            const std::uint32_t uLength = oSource.m_uWidth == 1 ? oSource.m_uHeight : oSource.m_uWidth;
            const std::uint32_t uHalf = uLength / 2;
            for (std::uint32_t i = 0; i < uHalf; ++i)
            {
                // For a length of 5, the first result averages pixels 0 and 1 and the second
                // averages 2, 3 and 4, so no pixel is dropped. The division rounds down.
                const std::uint32_t uCount = (i + 1 == uHalf && (uLength & 1) != 0) ? 3 : 2;
                for (std::uint32_t c = 0; c < 4; ++c)
                {
                    std::uint32_t uSum = 0;
                    for (std::uint32_t k = 0; k < uCount; ++k)
                        uSum += oSource.m_vPixels[(std::size_t(2) * i + k) * 4 + c];
                    oLevel.m_vPixels[std::size_t(i) * 4 + c] = static_cast<std::uint8_t>(uSum / uCount);
                }
            }
        }
        else
            oResampleImage(oSource.AsImage(), oLevel.AsImage());
        vLevels.push_back(std::move(oLevel));
        // push_back may move the stored levels in memory, so the pointer is taken afresh after
        // every addition.
        pAbove = &vLevels.back();
    }
    return vLevels;
}

std::vector<std::uint8_t> oEncodeLevel(const oSCookImage& a_rImage, oETextureFormat a_eFormat)
{
    // oCookTexture admits RGBA8, DXT1 and DXT5 only, so what leaves here on its path is RGBA8,
    // stored as it is.
    if (a_eFormat != oETextureFormat::DXT1 && a_eFormat != oETextureFormat::DXT5)
        return a_rImage.m_vPixels;
    const int iFlags = a_eFormat == oETextureFormat::DXT1 ? squish::kDxt1 : squish::kDxt5;
    // squish writes whole 4x4 blocks, so partial ones need room as well: 5x5 takes 2x2 blocks, 32
    // bytes in DXT1 and 64 in DXT5. Even a 1x1 level takes a full block.
    std::vector<std::uint8_t> vBlocks(
        oTextureImageByteSize(a_eFormat, a_rImage.m_uWidth, a_rImage.m_uHeight));
    squish::CompressImage(a_rImage.m_vPixels.data(), static_cast<int>(a_rImage.m_uWidth),
                          static_cast<int>(a_rImage.m_uHeight), vBlocks.data(), iFlags);
    return vBlocks;
}

bool oCookTexture(const oSCookImage& a_rImage, const oSCookOptions& a_rOptions, oCTexture& a_rTexture)
{
    const oETextureFormat eFormat = a_rOptions.m_eFormat;
    if (eFormat != oETextureFormat::RGBA8 && eFormat != oETextureFormat::DXT1 && eFormat != oETextureFormat::DXT5)
        return false;
    std::string sError;
    // The encoders read by width and height, so a pixel buffer of another length would be read
    // past its end or cut short. These checks come before Lock, so a refusal leaves the texture
    // unlocked and unchanged.
    if (!oCookSizeAllowed(a_rImage.m_uWidth, a_rImage.m_uHeight, sError) ||
        a_rImage.m_vPixels.size() != std::size_t(a_rImage.m_uWidth) * a_rImage.m_uHeight * 4)
        return false;
    a_rTexture.Lock();
    a_rTexture.SetSize(a_rImage.m_uWidth, a_rImage.m_uHeight);
    a_rTexture.SetFormat(eFormat);
    a_rTexture.m_bSrgb = a_rOptions.m_bSrgb;
    a_rTexture.m_bNoMipmaps = !a_rOptions.m_bMipmaps;
    const std::vector<std::uint8_t> vLevel0 = oEncodeLevel(a_rImage, eFormat);
    std::memcpy(a_rTexture.AllocLockedData(static_cast<std::uint32_t>(vLevel0.size())), vLevel0.data(), vLevel0.size());
    // Removes levels left from an earlier use of the texture, also when no new ones are to be
    // made.
    a_rTexture.m_vMips.Clear();
    if (a_rOptions.m_bMipmaps)
        for (const oSCookImage& rLevel : oMakeMipChain(a_rImage))
        {
            const std::vector<std::uint8_t> vBytes = oEncodeLevel(rLevel, eFormat);
            oCTextureMip oMip(static_cast<std::uint32_t>(vBytes.size()));
            std::memcpy(oMip.m_pData, vBytes.data(), vBytes.size());
            a_rTexture.m_vMips.Add(oMip);
        }
    a_rTexture.Unlock();
    return true;
}

bool oProcessCookImage(oSCookImage& a_rImage, const oSCookOptions& a_rOptions, std::uint32_t* a_puProcessFlags,
                       std::string& a_rsError)
{
    // Without settings files there can be no processor list, so the picture is passed on without
    // being copied.
    if (a_rOptions.m_vsSettingsFiles.Count() == 0)
        return true;
    // The copy below takes its length from the pixel buffer but its target from width and height,
    // so the two must agree.
    if (a_rImage.m_vPixels.size() != std::size_t(a_rImage.m_uWidth) * a_rImage.m_uHeight * 4)
    {
        a_rsError = "image pixels do not match its size";
        return false;
    }
    oSImage oImage;
    if (!oImage.SetSize(a_rImage.m_uWidth, a_rImage.m_uHeight))
    {
        a_rsError = "image too large to process";
        return false;
    }
    // On a little-endian machine the bytes 10 20 40 80 become the word 0x80402010, with alpha on
    // top where the processors look for it.
    if (oImage.m_pPixels)
        std::memcpy(oImage.m_pPixels, a_rImage.m_vPixels.data(), a_rImage.m_vPixels.size());
    oSIniFileList oSettings;
    oSettings.Files = a_rOptions.m_vsSettingsFiles;
    oSImageProcessContext oContext;
    oContext.m_sName = a_rOptions.m_sSettingsSection;
    oContext.m_pSettings = &oSettings;
    // The processors work on a copy, so on failure the caller's picture is still the decoded one.
    if (!oRunNamedImageProcessors(oImage, oContext, a_puProcessFlags, a_rsError))
        return false;
    // The size is taken back with the pixels because a step may change it: splitting the alpha of
    // a 64x64 picture returns 64x128.
    a_rImage.m_uWidth = oImage.m_uWidth;
    a_rImage.m_uHeight = oImage.m_uHeight;
    a_rImage.m_vPixels.assign(reinterpret_cast<const std::uint8_t*>(oImage.m_pPixels),
                              reinterpret_cast<const std::uint8_t*>(oImage.m_pPixels) + std::size_t(oImage.GetPixelCount()) * 4);
    return true;
}

bool oCookImageFile(const std::string& a_sSource, const std::string& a_sCooked, const oSCookOptions& a_rOptions,
                    std::string& a_rsError, std::uint32_t* a_puProcessFlags)
{
    // The cooked file would replace the source it is made from. The native
    // forms resolve case as the file layer does; equivalent sees links.
    std::error_code oError;
    // When the cooked file does not exist yet, this overload returns false and sets oError instead
    // of throwing, so a first cook goes ahead.
    if (std::filesystem::equivalent(oPlatformNativePath(a_sSource), oPlatformNativePath(a_sCooked), oError))
    {
        a_rsError = "the cooked file " + a_sCooked + " is the source itself";
        return false;
    }
    oCTVector<std::uint8_t> vBytes;
    if (!oReadFileBytes(a_sSource.c_str(), vBytes))
    {
        a_rsError = "cannot read " + a_sSource;
        return false;
    }
    oSCookImage oImage;
    if (!oDecodeImage(vBytes.Data(), vBytes.Count(), oImage, a_rsError) ||
        !oProcessCookImage(oImage, a_rOptions, a_puProcessFlags, a_rsError))
        return false;
    // The processors can enlarge a picture that passed the check while decoding, by splitting
    // alpha or rounding up to a square. Checking here gives a message with the size, which
    // oCookTexture would not.
    if (!oCookSizeAllowed(oImage.m_uWidth, oImage.m_uHeight, a_rsError))
        return false;
    oCTexture oTexture;
    if (!oCookTexture(oImage, a_rOptions, oTexture))
    {
        a_rsError = "cannot cook " + a_sSource;
        return false;
    }
    if (!oSaveCookedObjectFile(&oTexture, oCString(oSStringRef(a_sCooked))))
    {
        a_rsError = "cannot write " + a_sCooked;
        return false;
    }
    return true;
}

bool oBakeBmFont(const std::string& a_sTtfPath, std::uint32_t a_uPixelSize, std::uint32_t a_uPageSide,
                 std::uint32_t a_uFirst, std::uint32_t a_uLast, const std::string& a_sPageFile, oSBakedFont& a_rOut,
                 std::string& a_rsError)
{
    // A page side of at most 4096 keeps the page within 64 MiB.
    if (a_uPageSide == 0 || a_uPageSide > 4096 || a_uPixelSize == 0 || a_uPixelSize > 512 || a_uLast < a_uFirst)
    {
        a_rsError = "bad font bake settings";
        return false;
    }
    FT_Library pLibrary = nullptr;
    if (FT_Init_FreeType(&pLibrary) != 0)
    {
        a_rsError = "FreeType cannot start";
        return false;
    }
    FT_Face pFace = nullptr;
    if (FT_New_Face(pLibrary, a_sTtfPath.c_str(), 0, &pFace) != 0 || FT_Set_Pixel_Sizes(pFace, 0, a_uPixelSize) != 0)
    {
        // The face is null when the file could not be opened, but exists when only the pixel size
        // was refused, and then it must be released before the library.
        if (pFace)
            FT_Done_Face(pFace);
        FT_Done_FreeType(pLibrary);
        a_rsError = "cannot read the font " + a_sTtfPath;
        return false;
    }
    // FreeType gives these metrics in 64ths of a pixel, so the shift leaves whole pixels: 1180
    // becomes 18.
    const int iAscender = static_cast<int>(pFace->size->metrics.ascender >> 6);
    const int iLineHeight = static_cast<int>(pFace->size->metrics.height >> 6);
    a_rOut.m_oPage.m_uWidth = a_rOut.m_oPage.m_uHeight = a_uPageSide;
    a_rOut.m_oPage.m_vPixels.assign(std::size_t(a_uPageSide) * a_uPageSide * 4, 0);
    // The page is white everywhere and glyph shapes live in alpha alone, so blending at the glyph
    // edges brings in no dark fringe.
    for (std::size_t i = 0; i < a_rOut.m_oPage.m_vPixels.size(); i += 4)
        a_rOut.m_oPage.m_vPixels[i] = a_rOut.m_oPage.m_vPixels[i + 1] = a_rOut.m_oPage.m_vPixels[i + 2] = 255;
    std::string sChars;
    // Starting at 1 leaves an empty pixel along the left and top edges, so filtering does not
    // reach past the page there.
    std::uint32_t uCount = 0, uX = 1, uY = 1, uRowHeight = 0;
    bool bFits = true;
    for (std::uint32_t uCode = a_uFirst; uCode <= a_uLast && bFits; ++uCode)
    {
        // Index 0 means the font has no glyph for the code. Such codes are skipped without an
        // error and get no line in the text.
        if (FT_Get_Char_Index(pFace, uCode) == 0 || FT_Load_Char(pFace, uCode, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot pGlyph = pFace->glyph;
        const std::uint32_t uW = pGlyph->bitmap.width, uH = pGlyph->bitmap.rows;
        // Starts a new row when the glyph and the empty pixel after it would cross the right edge:
        // on a page of 256, a glyph 10 wide at x 250 needs 261.
        if (uX + uW + 1 > a_uPageSide)
        {
            uX = 1;
            uY += uRowHeight + 1;
            uRowHeight = 0;
        }
        if (uY + uH + 1 > a_uPageSide)
        {
            // One glyph without room fails the whole bake. By then the page holds the glyphs drawn
            // so far, while the text in a_rOut has not been set.
            bFits = false;
            break;
        }
        // Copies one coverage byte a pixel into the alpha byte. Source rows are stepped by the
        // pitch, which can be larger than the glyph's width.
        for (std::uint32_t y = 0; y < uH; ++y)
            for (std::uint32_t x = 0; x < uW; ++x)
                a_rOut.m_oPage.m_vPixels[((std::size_t(uY) + y) * a_uPageSide + uX + x) * 4 + 3] =
                    pGlyph->bitmap.buffer[std::size_t(y) * static_cast<std::size_t>(std::abs(pGlyph->bitmap.pitch)) + x];
        char acLine[200];
        // yoffset counts down from the top of the line: an ascender of 18 and a glyph top 12 above
        // the baseline give 6. A space has an empty bitmap but still gets a line, because its
        // advance is needed.
        std::snprintf(acLine, sizeof(acLine),
                      "char id=%u x=%u y=%u width=%u height=%u xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
                      uCode, uX, uY, uW, uH, pGlyph->bitmap_left, iAscender - pGlyph->bitmap_top,
                      static_cast<int>(pGlyph->advance.x >> 6));
        sChars += acLine;
        ++uCount;
        uX += uW + 1;
        uRowHeight = uH > uRowHeight ? uH : uRowHeight;
    }
    // The name belongs to the face, so it is copied before the face is released.
    const std::string sFamily = pFace->family_name ? pFace->family_name : "";
    FT_Done_Face(pFace);
    FT_Done_FreeType(pLibrary);
    if (!bFits)
    {
        a_rsError = "the glyphs do not fit the page";
        return false;
    }
    char acHead[400];
    // The head is written last because it states the number of glyphs, known only after the loop.
    // The ascender serves as base, the distance from the top of a line to its baseline.
    std::snprintf(acHead, sizeof(acHead),
                  "info face=\"%s\" size=%u bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                  "padding=0,0,0,0 spacing=1,1\n"
                  "common lineHeight=%d base=%d scaleW=%u scaleH=%u pages=1 packed=0\n"
                  "page id=0 file=\"%s\"\n"
                  "chars count=%u\n",
                  sFamily.c_str(), a_uPixelSize, iLineHeight, iAscender, a_uPageSide, a_uPageSide, a_sPageFile.c_str(),
                  uCount);
    a_rOut.m_sFnt = std::string(acHead) + sChars;
    return true;
}
