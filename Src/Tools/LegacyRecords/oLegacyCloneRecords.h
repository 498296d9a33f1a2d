#pragma once

#include "Tools/LegacyRecords/oGfxTextureRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <string>
#include <vector>

// Object data of the legacy scene's shared-model classes: texture
// dictionaries and the texture manager's localised images.

// A texture dictionary (9, 2), kind 0: the image-form dictionary chunk alone.
std::vector<std::uint8_t> oLegacyTextureDictionaryData(const std::vector<oSGfxTextureRecord>& a_vTextures);

// One localised image of a level localisation file: the name (a stored
// length other than the name's when given) and one image chunk (none when
// m_bWithImage is false).
struct oSLegacyLocalisedImage
{
    std::string m_sName;
    int m_iNameLength = -0x10000;
    oSGfxImageRecord m_oImage;
    bool m_bWithImage = true;
};
// The texture manager's part of a level localisation record (kind 2): the
// count (the entries' unless given) and the entries.
std::vector<std::uint8_t> oLegacyLocalisedImagesData(const std::vector<oSLegacyLocalisedImage>& a_vImages,
                                                     std::int64_t a_iCount = -1);
