#include "Tools/LegacyRecords/oLegacyCloneRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyTextureDictionaryData(const std::vector<oSGfxTextureRecord>& a_vTextures)
{
    return oGfxImageDictionary(a_vTextures);
}

std::vector<std::uint8_t> oLegacyLocalisedImagesData(const std::vector<oSLegacyLocalisedImage>& a_vImages,
                                                     std::int64_t a_iCount)
{
    oCLegacyRecordBuilder oOut;
    oOut.U32(std::uint32_t(a_iCount >= 0 ? a_iCount : std::int64_t(a_vImages.size())));
    for (const oSLegacyLocalisedImage& rImage : a_vImages)
    {
        oOut.U16(std::uint16_t(rImage.m_iNameLength != -0x10000 ? rImage.m_iNameLength : int(rImage.m_sName.size())));
        oOut.Bytes(rImage.m_sName.data(), rImage.m_sName.size());
        if (rImage.m_bWithImage)
        {
            oCGfxChunkBuilder oChunk;
            oGfxWriteImageChunk(oChunk, rImage.m_oImage);
            oOut.Bytes(oChunk.Bytes());
        }
    }
    return oOut.Data();
}
