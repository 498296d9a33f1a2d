/*
 * Adds a small 2D layer to the level's class records: a texture, scenes, a menu with buttons and a
 * picture, then two screen effects and their service. Most references are computed from class and
 * index before their objects exist, so the order of the adds within a class decides whether the
 * links hold. The effects come last and use the references their adds return.
 */
#include "Tools/LegacyRecords/oLegacySampleUi2d.h"

#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacyFxRecords.h"
#include "Tools/LegacyRecords/oLegacyUi2dPartRecords.h"
#include "Tools/LegacyRecords/oLegacyUi2dRecords.h"

namespace
{
// Sets only this node's side of the links: the caller keeps the neighbours' previous and next in
// step and names the node in its scene.
oSLegacyNode2dRecord SampleUi2dNode(std::uint32_t a_uParent, std::uint32_t a_uPrevious, std::uint32_t a_uNext, float a_fX,
                                    float a_fY, std::uint8_t a_uKind = 0)
{
    oSLegacyNode2dRecord o;
    o.m_uKind = a_uKind;
    o.m_uFlags = 0x02; // visible
    o.m_uHorizontalAlign = 1;
    o.m_uVerticalAlign = 1;
    o.m_uParent = a_uParent;
    o.m_uPrevious = a_uPrevious;
    o.m_uNext = a_uNext;
    o.m_fX = a_fX;
    o.m_fY = a_fY;
    return o;
}
} // namespace

void oLegacyAddSampleUi2d(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    // Scenes 0 to 4 are named ahead of their adds below, so the level must hold no (13, 20) object
    // yet: one already there would shift the five by one and leave these references on the wrong
    // scenes.
    const std::uint32_t uMain = oLegacyRef(13, 20, 0), uSecond = oLegacyRef(13, 20, 1), uMenuScene = oLegacyRef(13, 20, 2),
                        uButtons = oLegacyRef(13, 20, 3), uOthers = oLegacyRef(13, 20, 4);
    const std::uint32_t uMenu = oLegacyRef(13, 19), uPicture = oLegacyRef(13, 15, 0);
    const std::uint32_t auButton[3] = {oLegacyRef(13, 12, 0), oLegacyRef(13, 12, 1), oLegacyRef(13, 12, 2)};

    // The texture of the menu's picture.
    oSGfxTextureRecord oTexture;
    oTexture.m_sName = oLegacySamplePictureTexture;
    // Red goes in the lowest byte: pixel (1, 0) starts at byte 4, holds 0, 255, 0, 255 and packs
    // to 0xFF00FF00.
    oTexture.m_vLevels = {oGfxMakeImage32(2, 2, 8, [](int x, int y) {
        const std::uint8_t* p = &oLegacySamplePicturePixels[std::size_t(y * 2 + x) * 4];
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    })};
    oLegacyAddClassObject(a_rLevel, 9, 2, 2, oLegacyTextureDictionaryData({oTexture}));

    // The manager's scenes and menus.
    oLegacyAddClassObject(a_rLevel, 13, 16, 0, oLegacyManager2dLevelData(oLegacyRef(13, 17), uMain, uSecond));
    oLegacyAddClassObject(a_rLevel, 13, 17, 1, oLegacyMenuManagerData(uMenuScene, oLegacyNoRef, 1));
    // The five scenes are added in index order, each with its first object, last object and count.
    // The main and second scenes start empty; a scene of one object names it as both first and
    // last.
    oLegacyAddClassObject(a_rLevel, 13, 20, 1, oLegacyScene2dData(oLegacyNoRef, oLegacyNoRef, 0, 1));
    oLegacyAddClassObject(a_rLevel, 13, 20, 1, oLegacyScene2dData(oLegacyNoRef, oLegacyNoRef, 0, 1));
    oLegacyAddClassObject(a_rLevel, 13, 20, 1, oLegacyScene2dData(uMenu, uMenu, 1, 1));
    oLegacyAddClassObject(a_rLevel, 13, 20, 1, oLegacyScene2dData(auButton[0], auButton[2], 3, 1));
    oLegacyAddClassObject(a_rLevel, 13, 20, 1, oLegacyScene2dData(uPicture, uPicture, 1, 1));

    // The menu, its three text buttons and its picture.
    oSLegacyContainerPart oMenu;
    oMenu.m_sName = "SampleMenu";
    oMenu.m_uButtons = uButtons;
    oMenu.m_uOthers = uOthers;
    oMenu.m_uWrap = 1;
    oLegacyAddClassObject(a_rLevel, 13, 19, 2,
                     oLegacyContainer2dData(SampleUi2dNode(uMenuScene, oLegacyNoRef, oLegacyNoRef, 0.5f, 0.5f), oMenu));
    const char* apWords[3] = {"Start", "Options", "Quit"};
    for (int i = 0; i < 3; ++i)
    {
        oSLegacyText2dRecord oText;
        oText.m_sText = apWords[i];
        oText.m_fBoxWidth = 0.3f;
        oText.m_fBoxHeight = 0.08f;
        oText.m_iFontIndex = 0;
        // The sibling chain is open: button 0 has no previous and button 2 no next. The heights
        // run 0.6, 0.5, 0.4 from top to bottom.
        const oSLegacyNode2dRecord oNode = SampleUi2dNode(uButtons, i > 0 ? auButton[i - 1] : oLegacyNoRef,
                                                          i < 2 ? auButton[i + 1] : oLegacyNoRef, 0.5f, 0.6f - 0.1f * float(i),
                                                          2);
        oLegacyAddClassObject(a_rLevel, 13, 12, 2, oLegacyTextButton2dData(oNode, oText, 0xFF00FFFFu));
    }
    oSLegacyBillboardPart oPicture;
    oPicture.m_sTexture = oLegacySamplePictureTexture;
    oPicture.m_fWidth = 0.2f;
    oPicture.m_fHeight = 0.2f;
    // Must be added before the two effect pictures, because uPicture names index 0 of (13, 15).
    oLegacyAddClassObject(a_rLevel, 13, 15, 2,
                     oLegacyBillboard2dData(SampleUi2dNode(uOthers, oLegacyNoRef, oLegacyNoRef, 0.5f, 0.85f), oPicture));

    // A flash and a filter in the effect service's pools, each on a picture
    // of its own (in no list until they play).
    oSLegacyBillboardPart oVeil;
    const std::uint32_t uFlashPicture = oLegacyAddClassObject(
        a_rLevel, 13, 15, 2, oLegacyBillboard2dData(SampleUi2dNode(oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, 0.5f, 0.5f), oVeil));
    const std::uint32_t uFilterPicture = oLegacyAddClassObject(
        a_rLevel, 13, 15, 2, oLegacyBillboard2dData(SampleUi2dNode(oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, 0.5f, 0.5f), oVeil));
    const std::uint32_t uFlash = oLegacyAddClassObject(a_rLevel, 12, 87, 1, oLegacyNodeFxData(uFlashPicture));
    const std::uint32_t uFilter = oLegacyAddClassObject(a_rLevel, 12, 103, 1, oLegacyNodeFxData(uFilterPicture));
    oSLegacyFxServiceRecord oService;
    // A class word is its first object's reference.
    oService.m_vPools = {{oLegacyRef(12, 87), 1, 0}, {oLegacyRef(12, 103), 1, 1}};
    // Same order as the pools: flash, then filter.
    oService.m_vInstances = {uFlash, uFilter};
    oLegacyAddClassObject(a_rLevel, 1, 14, 0, oLegacyFxServiceData(oService));
    oLegacyAddToRunList(a_rLevel, oLegacyRef(1, 14));
}
