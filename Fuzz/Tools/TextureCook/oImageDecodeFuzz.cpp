// Fuzzes the texture cooker's source decoders (PNG and JPEG, chosen by the
// stream's signature). A decoded image has a size within the texture maximum
// and the pixel budget and exactly its pixels; small ones are cooked with
// mip levels.
#include "Tools/TextureCook/oTextureCook.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize > (1u << 20))
        return 0;
    oSCookImage oImage;
    std::string sError;
    if (!oDecodeImage(a_pData, a_uSize, oImage, sError))
        return 0;
    if (oImage.m_uWidth == 0 || oImage.m_uHeight == 0 || oImage.m_uWidth > oCTexture::MaxSide ||
        oImage.m_uHeight > oCTexture::MaxSide || std::uint64_t(oImage.m_uWidth) * oImage.m_uHeight > oCookMaxPixels ||
        oImage.m_vPixels.size() != std::size_t(oImage.m_uWidth) * oImage.m_uHeight * 4)
        std::abort();
    if (std::size_t(oImage.m_uWidth) * oImage.m_uHeight <= 64 * 64)
    {
        oCTexture oTexture;
        oSCookOptions oOptions;
        oOptions.m_eFormat = oETextureFormat::DXT5;
        if (!oCookTexture(oImage, oOptions, oTexture))
            std::abort();
    }
    return 0;
}
