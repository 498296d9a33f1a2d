// Fuzzes a cooked texture read from bytes (a binary object file holding one
// texture). Whatever the load answers, a texture that loads has a known
// format, sides within the maximum and a pixel block and levels long enough
// for the upload; it describes itself, saves again, and its 4-byte pixel
// operations stay inside their buffers.
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize > (1u << 20))
        return 0;
    oCTVector<std::uint8_t> vBytes;
    vBytes.InsertCopies(0, a_pData, static_cast<std::uint32_t>(a_uSize));
    oCTexture oTexture;
    if (!LoadFromBinaryBuffer(vBytes, &oTexture))
    {
        // What a failed read left is replaced by the placeholder.
        oTexture.Invalidate();
        if (oTexture.m_uWidth != 16 || oTexture.m_bOwnsLockedData)
            std::abort();
        return 0;
    }
    if (static_cast<std::uint32_t>(oTexture.m_eFormat) >= static_cast<std::uint32_t>(oETextureFormat::Count))
        std::abort();
    // What the GL upload reads: level 0 and every stored level down to
    // 1 x 1, in whole blocks (the non-uploaded formats read nothing).
    const oETextureFormat eFormat = oTexture.m_eFormat;
    const bool bUploadsLevels =
        eFormat == oETextureFormat::RGBA8 || eFormat == oETextureFormat::DXT1 || eFormat == oETextureFormat::DXT5;
    if (oTexture.m_uWidth != oCTexture::NoSize && oTexture.m_uHeight != oCTexture::NoSize)
    {
        if (oTexture.m_uWidth > oCTexture::MaxSide || oTexture.m_uHeight > oCTexture::MaxSide)
            std::abort();
        if (bUploadsLevels &&
            oTexture.m_uLockedDataSize < oTextureImageByteSize(eFormat, oTexture.m_uWidth, oTexture.m_uHeight))
            std::abort();
        const std::uint32_t uLevels =
            bUploadsLevels ? oTextureUsableLevelCount(oTexture.m_uWidth, oTexture.m_uHeight, oTexture.m_vMips.Count()) : 0;
        for (std::uint32_t i = 0; i < uLevels; ++i)
            if (oTexture.m_vMips[i].m_uSize < oTextureImageByteSize(eFormat, oTextureLevelSide(oTexture.m_uWidth, i + 1),
                                                                    oTextureLevelSide(oTexture.m_uHeight, i + 1)))
                std::abort();
    }
    oCString sInfo;
    oTexture.GetInfo(sInfo);
    std::uint64_t uRam = 0, uVideo = 0;
    oTexture.AddMemoryUsage(uRam, uVideo);
    oCTVector<std::uint8_t> vSaved;
    if (!SaveToBinaryBuffer(&oTexture, vSaved))
        std::abort();
    if (oTexture.m_uWidth != oCTexture::NoSize && oTexture.m_uHeight != oCTexture::NoSize &&
        std::uint64_t(oTexture.m_uWidth) * oTexture.m_uHeight <= 4096)
    {
        oCTexture oDest;
        oDest.SetSize(3, 5);
        oTexture.CopyPixelsTo(&oDest);
        oTexture.Fill(oCColor(0.5f, 0.25f, 1.0f, 0.0f));
        const std::uint32_t au[4] = {1, 2, 3, 4};
        oTexture.BlitPixels(au, oSImageSize{2, 2}, oSImagePos{oTexture.m_uWidth / 2, oTexture.m_uHeight / 2});
    }
    return 0;
}
