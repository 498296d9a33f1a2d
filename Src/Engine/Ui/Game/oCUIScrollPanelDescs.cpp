/*
 * Loads the descriptions of scroll panels and scroll bars and builds their windows. A panel takes
 * its look from a style, either the element's own or the local one, and Serialize folds the inline
 * values of older data into that local style. CreateWindow hands over the scrolling options, while
 * sizes and textures wait for ApplyRect, because they depend on the screen and panel size. The bar
 * is simpler: it holds its textures itself and passes them on when its window is built.
 */
#include "Engine/Ui/Game/oCUIScrollPanelDescs.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/UiToolkit/oCUIScrollBar.h"
#include "Engine/UiToolkit/oCUIScrollPanel.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUIScrollPanelDesc, oCUIScrollPanelDesc::ClassId, oC2dElementDesc, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC2dScrollBarDesc, oC2dScrollBarDesc::ClassId, oC2dElementDesc, oEMetaRoute::Virtual)

void oCUIScrollPanelDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Scroll Panel"));
    a_pClass->SetVersion(1, Version);
}

void oC2dScrollBarDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Scroll Bar"));
    a_pClass->SetVersion(1, Version);
}

namespace
{
void PrepareScrollWindow(oCUIWindow& a_rWindow, float a_fAngle)
{
    a_rWindow.m_uFlags &= ~(oCUIWindow::FlagClipChildren | oCUIWindow::FlagFocusOnClick);
    a_rWindow.m_fAngle = a_fAngle;
}

// Orientations other than 0 scroll vertically.
std::uint32_t Orientation(std::int32_t a_iKind)
{
    // For example, 0 stays 0, while 1, 2 and -1 all become 1.
    return a_iKind == 0 ? 0u : 1u;
}
} // namespace

// --- Scroll panel ----------------------------------------------------------------------

const oCUISplitScrollBarStyle& oCUIScrollPanelDesc::GetScrollStyle() const
{
    // The element's style replaces the local one as a whole; no values are mixed. The cast is
    // unchecked, so a style set on this element has to be an oCUISplitScrollBarStyle.
    if (oI2dElementStyle* pStyle = GetStyle())
        return *static_cast<const oCUISplitScrollBarStyle*>(pStyle);
    return m_oLocalStyle;
}

bool oCUIScrollPanelDesc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!oC2dElementDesc::Serialize(s))
        return false;
    const bool bWriting = s.IsWriting();
    // Writing uses the current layout; reading follows the minor version stored with the data.
    const std::uint32_t uVersion = bWriting ? Version : s.GetClassVersion(ClassId).m_uMinor;
    // The inline form of versions up to 4, read aside first.
    oCTResourceRef<oCTexture> arTextures[oCUISplitScrollBarStyle::kuParts];
    std::int32_t iOrientation = 1;
    bool bNoEffect = false, bScreenHeight = false, bAnchorEnd = false, bHideBar = false;
    float fThickness = 1.0f, fCursor = 1.0f;
    if (!bWriting && uVersion <= 4)
    {
        for (oCTResourceRef<oCTexture>& rTexture : arTextures)
            if (!rTexture.Serialize(s))
                return false;
        // These values are no longer kept, but they must still be read so that the next field
        // starts at the right place. Version 2 data, for example, holds a bool and a float, then
        // one more bool, and no style object after them.
        bool bDropped = false;
        float fDropped = 0.0f;
        if (!s.SerializeInt32(&iOrientation, nullptr) || !s.SerializeBool(&bNoEffect, nullptr) ||
            !s.SerializeBool(&bScreenHeight, nullptr) || !s.SerializeFloat(&fThickness, nullptr) ||
            !s.SerializeFloat(&fCursor, nullptr) || !s.SerializeBool(&bAnchorEnd, nullptr) ||
            !s.SerializeBool(&bHideBar, nullptr))
            return false;
        if (uVersion >= 1 && (!s.SerializeBool(&bDropped, nullptr) || !s.SerializeFloat(&fDropped, nullptr)))
            return false;
        if (uVersion >= 2 && !s.SerializeBool(&bDropped, nullptr))
            return false;
        if (uVersion >= 3 && !s.SerializeBool(&bDropped, nullptr))
            return false;
    }
    // Versions 3 and 4 hold both the inline values and a style object.
    if (uVersion >= 3 && !s.SerializeObject(&m_oLocalStyle, nullptr))
        return false;
    // The name is read from versions 4 and 5 only and is not written back.
    if (!bWriting && (uVersion == 4 || uVersion == 5) && !s.SerializeString(&m_sStyleName, nullptr))
        return false;
    // Applied last because reading the style object fills the same m_oLocalStyle. The inline
    // values come earlier in the data, so writing them straight into the style would let the
    // object overwrite them in versions 3 and 4.
    if (!bWriting && uVersion <= 4)
    {
        oCUISplitScrollBarStyle& rStyle = m_oLocalStyle;
        for (std::uint32_t i = 0; i < oCUISplitScrollBarStyle::kuParts; ++i)
            rStyle.m_arTextures[i] = arTextures[i];
        rStyle.m_iKind = iOrientation;
        rStyle.m_abSwitches[0] = bNoEffect;
        rStyle.m_abSwitches[1] = bScreenHeight;
        rStyle.m_afScales[0] = fThickness;
        rStyle.m_afScales[1] = fCursor;
        rStyle.m_abMoreSwitches[0] = bAnchorEnd;
        rStyle.m_abMoreSwitches[1] = bHideBar;
        // The texture references have just been replaced, so the resources are released and
        // acquired again for the new ones.
        rStyle.ReleaseResources();
        rStyle.AcquireResources();
    }
    return true;
}

void oCUIScrollPanelDesc::Load()
{
    oC2dElementDesc::Load();
    m_oLocalStyle.AcquireResources();
}

void oCUIScrollPanelDesc::Unload()
{
    // Reverse order of Load: the local style lets go before the base does.
    m_oLocalStyle.ReleaseResources();
    oC2dElementDesc::Unload();
}

oCUIWindow* oCUIScrollPanelDesc::CreateWindow(oCUIWindow* a_pParent)
{
    auto* pPanel = new oCUIScrollPanel();
    if (a_pParent)
        a_pParent->AddChild(pPanel);
    PrepareScrollWindow(*pPanel, m_fRotation);
    const oCUISplitScrollBarStyle& rStyle = GetScrollStyle();
    // For data up to version 4, the two m_abMoreSwitches values are the anchor-end and hide-bar
    // flags, in that order.
    pPanel->SetUp(rStyle.m_fLastValue, Orientation(rStyle.m_iKind), rStyle.m_abMoreSwitches[0],
                  rStyle.m_abMoreSwitches[1]);
    pPanel->SetCursorOptions(rStyle.m_abTrailing[0], rStyle.m_abTrailing[1], rStyle.m_fScale);
    return pPanel;
}

oCUIWindow* oCUIScrollPanelDesc::GetContainerWindow() const
{
    auto* pPanel = dynamic_cast<oCUIScrollPanel*>(GetWindow());
    // Falls back to the element's window when that is not a scroll panel or has no scroll layer
    // yet. Without a window the cast gives null and the result is null.
    return pPanel && pPanel->GetScrollLayer() ? pPanel->GetScrollLayer() : GetWindow();
}

void oCUIScrollPanelDesc::ApplyRect(const oCIntRect& a_rScreen)
{
    // The base runs first, since the bar thickness below may be taken from the panel's own size.
    oC2dElementDesc::ApplyRect(a_rScreen);
    auto* pPanel = dynamic_cast<oCUIScrollPanel*>(GetWindow());
    if (!pPanel)
        return;
    const oCUISplitScrollBarStyle& rStyle = GetScrollStyle();
    // The thickness is a fraction of the screen height or of the panel's length along its scroll
    // direction. With a scale of 0.125, a vertical panel 400 high gets a bar of 50; with the
    // switch on and a screen 1080 high it gets 135.
    const double dReference = rStyle.m_abSwitches[1] ? a_rScreen.m_i2Size.m_iY
                              : pPanel->IsVertical() ? pPanel->m_iHeight
                                                     : pPanel->m_iWidth;
    pPanel->m_iBarThickness = oElementRound(dReference * double(rStyle.m_afScales[0]));
    pPanel->Layout();
    for (std::uint32_t i = 0; i < oCUISplitScrollBarStyle::kuParts; ++i)
    {
        // A part without a texture is skipped, so SetBarPart is not called for it.
        oCTexture* pTexture = rStyle.m_arTextures[i].IsEmpty() ? nullptr : rStyle.m_arTextures[i].GetResource();
        if (!pTexture)
            continue;
        const oSUIScreenBorder& rCorner = rStyle.m_aoScreenBorders[i];
        // The flag measures the horizontal border against the screen height too, so equal
        // fractions give equal pixels on both axes. On a 1920 by 1080 screen an m_fX of 0.125
        // gives 240 without it and 135 with it.
        const double dCornerW = rCorner.m_bRelativeToScreenHeight ? a_rScreen.m_i2Size.m_iY : a_rScreen.m_i2Size.m_iX;
        const std::int32_t aiBorder[2] = {oElementRound(double(rCorner.m_fX) * dCornerW),
                                          oElementRound(double(rCorner.m_fY) * a_rScreen.m_i2Size.m_iY)};
        const oSUIBorderPair& rSplit = rStyle.m_aoBorders[i];
        // The split is an inset from both sides: a texture 64 wide with an m_iX of 16 has its
        // inner part from 16 to 48. The subtraction runs in 64 bits and is clamped afterwards,
        // because a large negative inset would overflow 32 bits.
        const std::int64_t iRight = std::int64_t(pTexture->GetWidth()) - rSplit.m_iX;
        const std::int64_t iBottom = std::int64_t(pTexture->GetHeight()) - rSplit.m_iY;
        const std::int32_t aiInner[4] = {rSplit.m_iX, rSplit.m_iY,
                                         std::int32_t(iRight < INT32_MIN ? INT32_MIN : iRight > INT32_MAX ? INT32_MAX : iRight),
                                         std::int32_t(iBottom < INT32_MIN ? INT32_MIN : iBottom > INT32_MAX ? INT32_MAX : iBottom)};
        const std::uint32_t auTiles[2] = {rStyle.m_aoTiles[i].m_uX, rStyle.m_aoTiles[i].m_uY};
        pPanel->SetBarPart(i, pTexture, aiInner, aiBorder, auTiles, rStyle.m_aoColors[i]);
    }
}

// --- Scroll bar ------------------------------------------------------------------------

bool oC2dScrollBarDesc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!oC2dElementDesc::Serialize(s))
        return false;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? Version : s.GetClassVersion(ClassId).m_uMinor;
    for (oCTResourceRef<oCTexture>& rTexture : m_arTextures)
        if (!rTexture.Serialize(s))
            return false;
    if (!s.SerializeInt32(&m_iOrientation, nullptr))
        return false;
    // Version 0 data has no fraction, so the member keeps the value it had.
    if (uVersion >= 1 && !s.SerializeFloat(&m_fVisibleFraction, nullptr))
        return false;
    if (!bWriting)
        for (oCTResourceRef<oCTexture>& rTexture : m_arTextures)
        {
            // Released even when the new reference is empty, so reading into a description already
            // in use does not keep the old texture.
            rTexture.ReleaseResource();
            if (!rTexture.IsEmpty())
                rTexture.Resolve();
        }
    return true;
}

oCTResourceRef<oCTexture>* oC2dScrollBarDesc::GetTextureRef(std::uint32_t a_uIndex)
{
    // An index of kuPictures or more gives null instead of a pointer past the array.
    return a_uIndex < kuPictures ? &m_arTextures[a_uIndex] : nullptr;
}

void oC2dScrollBarDesc::Load()
{
    oC2dElementDesc::Load();
    for (oCTResourceRef<oCTexture>& rTexture : m_arTextures)
        if (!rTexture.IsEmpty())
            rTexture.Resolve();
}

void oC2dScrollBarDesc::Unload()
{
    // The textures are released before the base unloads, the reverse of Load.
    for (oCTResourceRef<oCTexture>& rTexture : m_arTextures)
        rTexture.ReleaseResource();
    oC2dElementDesc::Unload();
}

oCUIWindow* oC2dScrollBarDesc::CreateWindow(oCUIWindow* a_pParent)
{
    auto* pBar = new oCUIScrollBar();
    if (a_pParent)
        a_pParent->AddChild(pBar);
    PrepareScrollWindow(*pBar, m_fRotation);
    pBar->Setup(Orientation(m_iOrientation), m_fVisibleFraction, 0.0f);
    for (std::uint32_t i = 0; i < kuPictures; ++i)
        pBar->SetPicture(i, m_arTextures[i].IsEmpty() ? nullptr : m_arTextures[i].GetResource());
    return pBar;
}
