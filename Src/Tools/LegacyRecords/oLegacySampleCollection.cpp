/*
 * Adds five screens to a front-end level, linked into one chain by their references, and builds
 * two gradient pictures as PNG data. Each screen helper works the same way: it reads the index its
 * menu will take, appends the menu, fills a record with that index and the references it needs,
 * then adds the record as a class object. The level's record list is the only state they share, so
 * the order of additions decides both the menu indices and the references. The PNG pictures are
 * built apart from the level.
 */
#include "Tools/LegacyRecords/oLegacySampleCollection.h"

#include "Tools/LegacyRecords/oGfx2dRecords.h"
#include "Tools/LegacyRecords/oGfxTextureRecords.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacyCollectionRecords.h"
#include "Tools/LegacyRecords/oLegacySampleInterface.h"
#include "Tools/LegacyRecords/oLegacyUi2dPartRecords.h"
#include "Tools/LegacyRecords/oLegacyUi2dRecords.h"

namespace
{
// The index the next menu takes in the menu manager's list: the count of
// its scene (the menu manager's first word names it; the count is the
// scene's third word).
std::int32_t SampleCollectionNextMenu(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    // Both pointers lead into the level's own storage, which may move when objects are added, so
    // they are read here and not kept.
    const std::vector<std::uint8_t>* pMenus = oLegacyClassObject(a_rLevel, 13, 17);
    const std::uint32_t uScene = pMenus ? oLegacyRecordWord(*pMenus, 0) : oLegacyNoRef;
    // A reference holds the category in bits 0-5, the class in bits 6-16 and the object's index
    // from bit 17 up. For example 263245 splits into category 13, class 17 and index 2.
    const std::vector<std::uint8_t>* pScene =
        uScene == oLegacyNoRef ? nullptr
                               : oLegacyClassObject(a_rLevel, std::uint8_t(uScene & 0x3F), std::uint16_t((uScene >> 6) & 0x7FF),
                                                    uScene >> 17);
    // Byte offset 8 is the third 32-bit word. A level without the menu manager or its scene gives
    // 0, the index of a first menu.
    return pScene ? std::int32_t(oLegacyRecordWord(*pScene, 8)) : 0;
}

// A free-standing visible picture (no list holds it) on a texture, or on
// none.
std::uint32_t SampleCollectionPicture(std::vector<oSLegacyClassRecords>& a_rLevel, const char* a_pTexture)
{
    oSLegacyNode2dRecord oNode;
    oNode.m_uFlags = 0x02;
    oNode.m_uHorizontalAlign = oNode.m_uVerticalAlign = 1;
    oNode.m_fX = 0.5f;
    oNode.m_fY = 0.5f;
    oSLegacyBillboardPart oPicture;
    oPicture.m_sTexture = a_pTexture;
    oPicture.m_fWidth = 0.3f;
    oPicture.m_fHeight = 0.3f;
    return oLegacyAddClassObject(a_rLevel, 13, 15, 2, oLegacyBillboard2dData(oNode, oPicture));
}

// The first two gallery pictures: a w x h gradient of one hue.
oSGfxImageRecord SampleGalleryImage(std::int32_t a_iWidth, std::int32_t a_iHeight, std::uint32_t a_uHue)
{
    // The third argument is the row stride in bytes, at four bytes a pixel.
    return oGfxMakeImage32(a_iWidth, a_iHeight, 4 * a_iWidth, [&](std::int32_t x, std::int32_t y) {
        // The shade falls by 60 per diagonal step: a 2 x 2 image has 255, 195, 195 and 135. It
        // stays non-negative only up to x + y = 4, so larger images would wrap around.
        const std::uint32_t uShade = std::uint32_t(255 - 60 * (x + y));
        // The multiplication copies the shade into all three colour bytes, and the result masks
        // the hue bit by bit instead of scaling it. With hue 0x2080FF and shade 195 (0xC3) the
        // pixel is 0xFF0080C3.
        return 0xFF000000u | (a_uHue & 0x00FFFFFFu & (uShade * 0x010101u));
    });
}

// a_uNext is the reference of the screen that follows in the chain; it goes into the interface
// base together with the menu index.
void SampleAddShop(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uNext)
{
    // The count has to be read before the menu is appended: only then is it the new menu's own
    // index. The other screens keep the same order.
    const std::int32_t iMenu = SampleCollectionNextMenu(a_rLevel);
    const oSLegacySampleMenu oMenu =
        oLegacySampleMenu(a_rLevel, "ShopMenu", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, 3, true);
    oSLegacyNode2dRecord oNode;
    oNode.m_fX = 0.7f;
    oNode.m_fY = 0.5f;
    oSLegacyBillboardListPart oPart;
    oPart.m_vItems.resize(1);
    oPart.m_vTextures = {"", "", "", "", "", "", "", "", ""};
    oPart.m_fItemWidth = 0.2f;
    oPart.m_fItemHeight = 0.2f;
    oSLegacyInterfaceShop oShop;
    oShop.m_oBase = oLegacySampleInterfaceBase(a_uNext, iMenu);
    oShop.m_uItemPictures = oLegacyAddClassObject(a_rLevel, 13, 22, 2, oLegacyBillboardList2dData(oNode, oPart));
    // Button i and price i belong together, so the menu needs at least as many labels as the
    // record has item slots. The first slot costs 100, the ninth 900.
    for (std::size_t i = 0; i < oShop.m_auItemButtons.size(); ++i)
    {
        oShop.m_auItemButtons[i] = oMenu.m_vButtons[i];
        oShop.m_auPrices[i] = 100u * std::uint32_t(i + 1);
    }
    oShop.m_uItemTextA = oMenu.m_vOthers[0];
    oShop.m_uItemTextB = oMenu.m_vOthers[1];
    oShop.m_uOwnedMark = oMenu.m_vOthers[2];
    // Owned picture, other picture, owned selected, other selected.
    oShop.m_auColours = {0xFF00FF00u, 0xFF808080u, 0xFF00C000u, 0xFFFFFFFFu};
    oLegacyAddClassObject(a_rLevel, 2, 144, 1, oLegacyInterfaceShopData(oShop));
}

void SampleAddGallery(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uNext)
{
    oSGfxTextureRecord oTexture;
    // The free-standing picture below asks for its texture by this same name, so both must use the
    // one constant.
    oTexture.m_sName = oLegacySampleGalleryTexture;
    oTexture.m_vLevels = {SampleGalleryImage(2, 2, 0xFFFFFFu)};
    oLegacyAddClassObject(a_rLevel, 9, 2, 2, oLegacyTextureDictionaryData({oTexture}));

    const std::int32_t iMenu = SampleCollectionNextMenu(a_rLevel);
    // The 8 asks for the menu's further parts, which m_auRefs picks by position from 0 to 7; a
    // smaller number would leave the last indices out of range.
    const oSLegacySampleMenu oMenu = oLegacySampleMenu(a_rLevel, "GalleryMenu", {"Yes", "No"}, 8);
    oSLegacyInterfaceGallery oGallery;
    oGallery.m_oBase = oLegacySampleInterfaceBase(a_uNext, iMenu);
    // Confirmation panel, kept A, kept B, picture, price node, picture text,
    // kept C, the three confirmation texts, model node, sound list, the two
    // confirmation parts.
    oGallery.m_auRefs = {oMenu.m_vOthers[0], oLegacyNoRef, oLegacyNoRef,
                         SampleCollectionPicture(a_rLevel, oLegacySampleGalleryTexture), oMenu.m_vOthers[1],
                         oMenu.m_vOthers[2], oLegacyNoRef, oMenu.m_vOthers[3], oMenu.m_vOthers[4], oMenu.m_vOthers[5],
                         oLegacyNoRef, oLegacyRef(9, 4), oMenu.m_vOthers[6], oMenu.m_vOthers[7]};
    // Variables past the sample's table but the money: nothing to show.
    oGallery.m_uPictureVariable = 100;
    oGallery.m_uMoneyVariable = 0;
    oGallery.m_uPriceVariable = 101;
    // Prices run 100, 200, 300, 400 and start over every four entries, so entry 5 costs 200 again.
    for (std::size_t i = 0; i < oGallery.m_auPrices.size(); ++i)
        oGallery.m_auPrices[i] = 100u * std::uint32_t(i % 4 + 1);
    oGallery.m_fModelTurnSpeed = 45.0f;
    oLegacyAddClassObject(a_rLevel, 2, 187, 1, oLegacyInterfaceGalleryData(oGallery));
}

void SampleAddEvolution(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uNext)
{
    const std::int32_t iMenu = SampleCollectionNextMenu(a_rLevel);
    const oSLegacySampleMenu oMenu =
        oLegacySampleMenu(a_rLevel, "ComboMenu", {"Combo 1", "Combo 2", "Combo 3", "Combo 4", "Combo 5", "Combo 6"}, 2);
    // Unlike the shop's, this record takes no button references; it is tied to its six buttons
    // only through the menu index in its base.
    oSLegacyInterfaceEvolution oEvolution;
    oEvolution.m_oBase = oLegacySampleInterfaceBase(a_uNext, iMenu);
    // Kept A, kept B, picture, kept C, combo text, title, kept D, kept E.
    oEvolution.m_auRefs = {oLegacyNoRef,       oLegacyNoRef,       SampleCollectionPicture(a_rLevel, ""), oLegacyNoRef,
                           oMenu.m_vOthers[0], oMenu.m_vOthers[1], oLegacyNoRef,                          oLegacyNoRef};
    oLegacyAddClassObject(a_rLevel, 2, 129, 1, oLegacyInterfaceEvolutionData(oEvolution));
}

void SampleAddOutfits(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uNext)
{
    const std::int32_t iMenu = SampleCollectionNextMenu(a_rLevel);
    const oSLegacySampleMenu oMenu = oLegacySampleMenu(a_rLevel, "OutfitMenu", {}, 4);
    oSLegacyInterfaceCloth oCloth;
    oCloth.m_oBase = oLegacySampleInterfaceBase(a_uNext, iMenu);
    // Only slots 0 and 12 to 14 point at menu parts; the others keep the record's defaults.
    oCloth.m_auRefs[0] = oMenu.m_vOthers[0];
    oCloth.m_auRefs[12] = oMenu.m_vOthers[1];
    oCloth.m_auRefs[13] = oMenu.m_vOthers[2];
    oCloth.m_auRefs[14] = oMenu.m_vOthers[3];
    // Active and inactive scale, their speeds, the laurel texts' heights,
    // the turntable's height, turn speed and scale.
    oCloth.m_afValues = {1.0f, 0.8f, 1.0f, 1.0f, 0.2f, 0.1f, 0.0f, 1.0f, 1.0f};
    oCloth.m_afPlaces = {0.3f, 0.0f, 0.0f, 0.7f, 0.0f, 0.0f, 0.35f, 0.0f, 0.5f, 0.65f, 0.0f, 0.5f};
    oCloth.m_uUnlockedColour = 0xFFFFFFFFu;
    oCloth.m_uLockedColour = 0xFF404040u;
    oLegacyAddClassObject(a_rLevel, 2, 141, 1, oLegacyInterfaceClothData(oCloth));
}

// Takes no following reference: its base gets oLegacyNoRef, which ends the chain.
void SampleAddChapterSelect(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    const std::int32_t iMenu = SampleCollectionNextMenu(a_rLevel);
    const oSLegacySampleMenu oMenu = oLegacySampleMenu(
        a_rLevel, "ChapterMenu", {"Chapter 1", "Chapter 2", "Chapter 3", "Chapter 4", "Chapter 5", "Chapter 6"}, 3);
    oSLegacyInterfaceDemo oDemo;
    oDemo.m_oBase = oLegacySampleInterfaceBase(oLegacyNoRef, iMenu);
    // The labels must cover every chapter slot of the record, since button k is taken without a
    // bounds check.
    for (std::size_t k = 0; k < oDemo.m_auChapterButtons.size(); ++k)
        oDemo.m_auChapterButtons[k] = oMenu.m_vButtons[k];
    oDemo.m_uLegend = oMenu.m_vOthers[0];
    oDemo.m_uStartA = oMenu.m_vOthers[1];
    oDemo.m_uStartB = oMenu.m_vOthers[2];
    oDemo.m_fSlideSpeed = 0.5f;
    oDemo.m_fPulseSpeed = 2.0f;
    oDemo.m_fSlideDistance = oLegacySampleChapterSlide;
    oDemo.m_uPulseColour = oLegacySampleChapterPulse;
    oLegacyAddClassObject(a_rLevel, 2, 179, 1, oLegacyInterfaceDemoData(oDemo));
}
} // namespace

void oLegacyAddSampleCollection(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    // These references are made before their objects exist, each naming the first object of its
    // class. They hold only if the level has no object of these five classes yet.
    const std::uint32_t uShop = oLegacyRef(2, 144), uGallery = oLegacyRef(2, 187), uEvolution = oLegacyRef(2, 129),
                        uCloth = oLegacyRef(2, 141), uDemo = oLegacyRef(2, 179);
    // The options, last of the group's chain so far, lead on to the shop.
    if (std::vector<std::uint8_t>* pOption = oLegacyClassObject(a_rLevel, 2, 133))
        oLegacySetRecordWord(*pOption, 0, uShop);
    // The calls follow the chain, each passing on the reference of the screen after it. The order
    // also fixes the menu indices: if the scene already counts 5 menus, the shop gets 5 and the
    // chapter select 9.
    SampleAddShop(a_rLevel, uGallery);
    SampleAddGallery(a_rLevel, uEvolution);
    SampleAddEvolution(a_rLevel, uCloth);
    SampleAddOutfits(a_rLevel, uDemo);
    SampleAddChapterSelect(a_rLevel);
}

// Each pair is a relative file name, with single backslashes once unescaped, and the encoded file
// bytes. The two differ in hue and have swapped proportions; their darkest pixel, at x + y = 3,
// has shade 75.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> oLegacySampleGalleryPictures()
{
    return {{"Galery1\\Gal01_00.PNG", oGfxEncodePng(SampleGalleryImage(3, 2, 0x2080FFu))},
            {"Galery1\\Gal02_00.PNG", oGfxEncodePng(SampleGalleryImage(2, 3, 0xFF8020u))}};
}
