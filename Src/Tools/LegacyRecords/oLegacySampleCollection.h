#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The sample front end's collection screens, added after
// oLegacyAddSampleSlotAndOptionScreens (they follow the options in the
// front-end group's chain, in this order), each over a hidden menu
// appended to the menu manager's list:
// - the shop (menu "ShopMenu": nine picture buttons; its two texts and the
//   owned mark in the menu), prices 100 to 900, its picture list of nine
//   pictures in one cell free-standing;
// - the gallery (menu "GalleryMenu": the confirmation's "Yes" and "No";
//   its texts and confirmation parts in the menu), pictures of 100 coins
//   more per variant from 100, the money shown by the sample's variable 0
//   ("COINS"), its picture free-standing on a texture of its own
//   (oLegacySampleGalleryTexture) and the front end's sound list as its
//   sounds;
// - the combo screen (menu "ComboMenu": six text buttons; the combo text
//   and title in the menu), its picture free-standing without a texture;
// - the outfit screen (menu "OutfitMenu": no buttons; the outfit node, the
//   two laurel texts and the prompt in the menu), no models and no table
//   of needed laurels (outfits 1-3 stay locked);
// - the chapter select (menu "ChapterMenu": "Chapter 1" to "Chapter 6";
//   the legend and the two start texts in the menu), sliding by
//   oLegacySampleChapterSlide at speed 0.5 and pulsing to white.
void oLegacyAddSampleCollection(std::vector<oSLegacyClassRecords>& a_rLevel);

// The gallery's two pictures of the sample (its first two pictures, not yet
// bought: "Galery1\Gal01_00" 3 x 2 and "Galery1\Gal02_00" 2 x 3 pixels), as
// PNG files named for the data folder.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> oLegacySampleGalleryPictures();

inline constexpr char oLegacySampleGalleryTexture[] = "GalleryPicture";
inline constexpr float oLegacySampleChapterSlide = 0.03f;
inline constexpr std::uint32_t oLegacySampleChapterPulse = 0xFFFFFFFFu;
