/*
 * Lets the legacy scene call the front end through a table of functions. The accessors each create
 * their object on the first call and hand out the same one from then on. The installed functions
 * capture nothing and ask the accessor at every call, so the table itself holds no pointer to a
 * link. Installing fills the entries, uninstalling empties them and then resets the links.
 */
#include "Game/FrontEnd/oGameLayerFrontEndLinks.h"

#include "Game/FrontEnd/oCGameLayerBounceCounter.h"
#include "Game/FrontEnd/oCGameLayerDialogueWindow.h"
#include "Game/FrontEnd/oCGameLayerGalleryDialog.h"
#include "Game/FrontEnd/oCGameLayerMapLink.h"
#include "Game/FrontEnd/oQ1HudFeed.h"
#include "Legacy/Scene/KSceneGameLayer.h"


oCGameLayerMapLink& oGetGameLayerMapLink()
{
    static oCGameLayerMapLink s_oLink;
    return s_oLink;
}

oCGameLayerBounceCounter& oGetGameLayerBounceCounter()
{
    static oCGameLayerBounceCounter s_oCounter;
    return s_oCounter;
}

oCGameLayerGalleryDialog& oGetGameLayerGalleryDialog()
{
    static oCGameLayerGalleryDialog s_oDialog;
    return s_oDialog;
}

oCGameLayerDialogueWindow& oGetGameLayerDialogueWindow()
{
    static oCGameLayerDialogueWindow s_oWindow;
    return s_oWindow;
}

// Installing twice is harmless to the links: it writes the same functions again and touches no
// link's state. An entry added here needs its counterpart in oUninstallGameLayerFrontEndLinks.
void oInstallGameLayerFrontEndLinks()
{
    KSceneGameLayer& r = KGetSceneGameLayer();
    // The map comes with the function that clears it, and both go to the link together.
    r.m_pfnMapLinkSetMap = [](IKBaseClass* a_pMap, void (*a_pfnClear)(IKBaseClass*))
    { oGetGameLayerMapLink().SetMap(a_pMap, a_pfnClear); };
    r.m_pfnMapLinkNotifyReady = [](int a_iValue) { oGetGameLayerMapLink().NotifyReady(a_iValue); };
    r.m_pfnMapLinkMenuFlag = []() { return oGetGameLayerMapLink().GetMapMenuFlag(); };
    r.m_pfnMapLinkLeaveRequest = []() { return oGetGameLayerMapLink().GetLeaveMapRequest(); };
    r.m_pfnBounceRecorded = [](const void* a_pBumper) { oGetGameLayerBounceCounter().Record(a_pBumper); };
    r.m_pfnGalleryDialogAnswer = []() { return oGetGameLayerGalleryDialog().GetAnswer(); };
    r.m_pfnGalleryDialogClear = [](std::uint32_t a_uBits) { oGetGameLayerGalleryDialog().ClearAnswer(a_uBits); };
    r.m_pfnGalleryDialogSetCurrent = [](IKBaseClass* a_pGallery)
    { oGetGameLayerGalleryDialog().SetCurrentGallery(a_pGallery); };
    r.m_pfnGalleryDialogModal = []() { return oGetGameLayerGalleryDialog().GetModal(); };
    r.m_pfnDialogueWindowBit = [](int a_iBit, bool a_bSet) { oGetGameLayerDialogueWindow().SetBit(a_iBit, a_bSet); };
    r.m_pfnDialogueWindowHide = []() { oGetGameLayerDialogueWindow().Hide(); };
    r.m_pfnDialogueWindowPanel = [](std::uint32_t a_uColour, float a_fOffset)
    { oGetGameLayerDialogueWindow().SetPanel(a_uColour, a_fOffset); };
    // The shop hook's menu: its opening asks the play state for the shop
    // menu (the hook is the data), its closing closes that menu.
    r.m_pfnShopOpened = [](IKBaseClass* a_pShop) { oQ1HudFeed::RequestShop(a_pShop); };
    // The table passes a number on closing, which is not used.
    r.m_pfnShopClosed = [](int) { oQ1HudFeed::NotifyShop(); };
}

// The entries are nulled before the links are cleared, so nothing can reach a link through the
// table once it has been emptied.
void oUninstallGameLayerFrontEndLinks()
{
    KSceneGameLayer& r = KGetSceneGameLayer();
    r.m_pfnMapLinkSetMap = nullptr;
    r.m_pfnMapLinkNotifyReady = nullptr;
    r.m_pfnMapLinkMenuFlag = r.m_pfnMapLinkLeaveRequest = nullptr;
    r.m_pfnBounceRecorded = nullptr;
    r.m_pfnGalleryDialogAnswer = nullptr;
    r.m_pfnGalleryDialogClear = nullptr;
    r.m_pfnGalleryDialogSetCurrent = nullptr;
    r.m_pfnGalleryDialogModal = nullptr;
    r.m_pfnDialogueWindowBit = nullptr;
    r.m_pfnDialogueWindowHide = nullptr;
    r.m_pfnDialogueWindowPanel = nullptr;
    r.m_pfnShopOpened = nullptr;
    r.m_pfnShopClosed = nullptr;
    // The link objects live on and can be installed again; only their state goes. The shop entries
    // lead to the HUD feed, which has no state reset here.
    oGetGameLayerMapLink().Clear();
    oGetGameLayerBounceCounter().Clear();
    oGetGameLayerGalleryDialog().Clear();
    oGetGameLayerDialogueWindow().Clear();
}
