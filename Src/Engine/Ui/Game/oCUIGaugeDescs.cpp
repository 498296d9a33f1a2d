/*
 * Describes bar and ring gauges: it reads their pictures and options, builds their windows and
 * draws their editor previews. Both kinds share the same texture handling: a read drops the old
 * textures and resolves the new references at once, Load resolves them again without dropping
 * anything, and Unload releases them. The windows are given the textures the description has
 * resolved at that moment, so CreateWindow relies on a read or a Load having come first.
 */
#include "Engine/Ui/Game/oCUIGaugeDescs.h"

#include "Common/Files/oTSerializeArray.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Render/Gl/oCImRenderer.h"
#include "Engine/Render/Gl/oSImDrawState.h"
#include "Engine/Render/Resources/Textures/oCUISplitScrollBarStyle.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/oCUICircularGauge.h"
#include "Engine/Ui/oCUIGauge.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUIGaugeDesc, oCUIGaugeDesc::ClassId, oC2dElementDesc, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUICircularGaugeDesc, oCUICircularGaugeDesc::ClassId, oC2dElementDesc,
                            oEMetaRoute::Virtual)

void oCUIGaugeDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Gauge"));
    a_pClass->SetVersion(1, Version);
}

void oCUICircularGaugeDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Circular Gauge"));
    a_pClass->SetVersion(1, Version);
}

namespace
{
// A reference read anew drops what it held before; one that is loaded
// again keeps a texture held by other means while it names no file.
template <std::uint32_t N>
void ResolveTextures(oCTResourceRef<oCTexture> (&a_rTextures)[N], bool a_bReadAnew)
{
    for (oCTResourceRef<oCTexture>& rTexture : a_rTextures)
    {
        if (a_bReadAnew)
            rTexture.ReleaseResource();
        // An empty reference names no file, so there is nothing to resolve; after a new read it is
        // left without a texture.
        if (!rTexture.IsEmpty())
            rTexture.Resolve();
    }
}

template <std::uint32_t N>
void ReleaseTextures(oCTResourceRef<oCTexture> (&a_rTextures)[N])
{
    for (oCTResourceRef<oCTexture>& rTexture : a_rTextures)
        rTexture.ReleaseResource();
}

// Element windows take no pointer focus and do not clip unless told to.
void PrepareElementWindow(oCUIWindow& a_rWindow, float a_fAngle)
{
    // The three bits are cleared one by one rather than the flags assigned, so the window's other
    // flags survive.
    a_rWindow.m_uFlags &= ~(oCUIWindow::FlagClipChildren | oCUIWindow::FlagTakesMouse | oCUIWindow::FlagFocusOnClick);
    a_rWindow.m_fAngle = a_fAngle;
}
} // namespace

// --- Bar gauge ------------------------------------------------------------------------

bool oCUIGaugeDesc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!oC2dElementDesc::Serialize(s))
        return false;
    const bool bWriting = s.IsWriting();
    // Writing takes the current version, which opens each gate below. A version 1 file holds only
    // the pictures, version 2 adds the colours and version 3 the direction and clip switch; what a
    // file lacks keeps its present value.
    const std::uint32_t uVersion = bWriting ? Version : s.GetClassVersion(ClassId).m_uMinor;
    if (!oTSerializePlainArray(s, m_arTextures, nullptr))
        return false;
    if (uVersion >= 2 && !oTSerializePlainArray(s, m_aoColors, nullptr))
        return false;
    if (uVersion >= 3 && (!s.SerializeInt32(&m_iDirection, nullptr) || !s.SerializeBool(&m_bClipFill, nullptr)))
        return false;
    // Reached only when the whole description was read, so a failed read resolves no texture.
    if (!bWriting)
        ResolveTextures(m_arTextures, true);
    return true;
}

oCTResourceRef<oCTexture>* oCUIGaugeDesc::GetTextureRef(std::uint32_t a_uIndex)
{
    return a_uIndex < kuPictures ? &m_arTextures[a_uIndex] : nullptr;
}

void oCUIGaugeDesc::Load()
{
    oC2dElementDesc::Load();
    ResolveTextures(m_arTextures, false);
}

void oCUIGaugeDesc::Unload()
{
    // The reverse of Load: the textures go before the base part.
    ReleaseTextures(m_arTextures);
    oC2dElementDesc::Unload();
}

oCUIWindow* oCUIGaugeDesc::CreateWindow(oCUIWindow* a_pParent)
{
    auto* pGauge = new oCUIGauge();
    if (a_pParent)
        a_pParent->AddChild(pGauge);
    PrepareElementWindow(*pGauge, m_fRotation);
    for (std::uint32_t i = 0; i < kuPictures; ++i)
    {
        // An empty reference gives a null picture, yet its colour is still passed on, so pictures
        // and colours keep the same indexes.
        pGauge->SetPicture(i, m_arTextures[i].IsEmpty() ? nullptr : m_arTextures[i].GetResource());
        pGauge->SetPictureColor(i, m_aoColors[i]);
    }
    pGauge->m_iDirection = m_iDirection;
    pGauge->m_bClipFill = m_bClipFill;
    return pGauge;
}

// --- Ring gauge -----------------------------------------------------------------------

oCUICircularGaugeDesc::oCUICircularGaugeDesc()
{
    // White keys at both ends give a new description a plain ramp until a stored one is read over
    // it.
    m_oRamp.SetKey(0.0f, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    m_oRamp.SetKey(1.0f, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
}

bool oCUICircularGaugeDesc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!oC2dElementDesc::Serialize(s))
        return false;
    // No version gate is needed: the pictures and the ramp are stored in every case.
    if (!oTSerializePlainArray(s, m_arTextures, nullptr) || !m_oRamp.Serialize(s))
        return false;
    if (!s.IsWriting())
    {
        // The file says nothing about the direction, so a read sets it back instead of keeping
        // what this object held before.
        m_bClockwise = true;
        ResolveTextures(m_arTextures, true);
    }
    return true;
}

void oCUICircularGaugeDesc::Load()
{
    oC2dElementDesc::Load();
    ResolveTextures(m_arTextures, false);
}

void oCUICircularGaugeDesc::Unload()
{
    ReleaseTextures(m_arTextures);
    oC2dElementDesc::Unload();
}

oCUIWindow* oCUICircularGaugeDesc::CreateWindow(oCUIWindow* a_pParent)
{
    auto* pRing = new oCUICircularGauge();
    if (a_pParent)
        a_pParent->AddChild(pRing);
    PrepareElementWindow(*pRing, m_fRotation);
    for (std::uint32_t i = 0; i < kuPictures; ++i)
        pRing->SetPicture(i, m_arTextures[i].IsEmpty() ? nullptr : m_arTextures[i].GetResource());
    pRing->m_oRamp = m_oRamp;
    pRing->m_bClockwise = m_bClockwise;
    return pRing;
}

// --- Editor previews --------------------------------------------------------------------

namespace
{
oCTexture* PreviewTexture(const oCTResourceRef<oCTexture>& a_rRef)
{
    return a_rRef.IsEmpty() ? nullptr : a_rRef.GetResource();
}
} // namespace

void oCUIGaugeDesc::DrawPreview(const oCIntRect& a_rScreen, const oCIntRect& a_rParent, float,
                                oCImRenderer& a_rDrawer, float) const
{
    const oCIntRect oRect = PreviewRect(a_rScreen, a_rParent);
    // Doubles keep the fractions of odd sizes: half of a width of 101 is 50.5.
    const double dX = oRect.m_i2TopLeft.m_iX, dY = oRect.m_i2TopLeft.m_iY;
    const double dW = oRect.m_i2Size.m_iX, dH = oRect.m_i2Size.m_iY;
    if (oCTexture* pTexture = PreviewTexture(m_arTextures[0]))
        DrawPreviewQuad(a_rDrawer, PreviewState(oRect, m_aoColors[0]), pTexture, dX, dY, dW, dH, 0.0f, 0.0f, 1.0f,
                        1.0f);
    // The fill from a_dFrom to a_dTo (fractions along the direction).
    auto DrawFill = [&](std::uint32_t a_uIndex, double a_dFrom, double a_dTo) {
        oCTexture* pTexture = PreviewTexture(m_arTextures[a_uIndex]);
        if (!pTexture)
            return;
        // Corners of the filled part as fractions of the rectangle, from its top left; the axis
        // the direction does not use keeps its full 0 to 1.
        double dU0 = 0.0, dV0 = 0.0, dU1 = 1.0, dV1 = 1.0;
        switch (m_iDirection)
        {
        // The range is mirrored, as it is measured from the right edge. The second fill, 0.5 to
        // 0.75, becomes 0.25 to 0.5: in a rectangle 200 wide it starts 50 pixels in and is 50
        // wide, just left of the main fill's right half.
        case oCUIGauge::DirectionRightToLeft: dU0 = 1.0 - a_dTo; dU1 = 1.0 - a_dFrom; break;
        case oCUIGauge::DirectionTopToBottom: dV0 = a_dFrom; dV1 = a_dTo; break;
        case oCUIGauge::DirectionBottomToTop: dV0 = 1.0 - a_dTo; dV1 = 1.0 - a_dFrom; break;
        // Any value not named above fills from the left.
        default: dU0 = a_dFrom; dU1 = a_dTo; break;
        }
        // Has to come before the clip switch is looked at: the same fractions place the quad and,
        // when clipping, also pick its part of the picture, and the next step may reset them.
        const double dPartX = dX + dW * dU0, dPartY = dY + dH * dV0;
        const double dPartW = dW * (dU1 - dU0), dPartH = dH * (dV1 - dV0);
        // Without clipping the whole picture is squeezed into the part: the 50 pixel strip of a
        // 200 wide bar then shows all of it rather than a quarter.
        if (!m_bClipFill)
            dU0 = dV0 = 0.0, dU1 = dV1 = 1.0;
        DrawPreviewQuad(a_rDrawer, PreviewState(oRect, m_aoColors[a_uIndex]), pTexture, dPartX, dPartY, dPartW, dPartH,
                        float(dU0), float(dV0), float(dU1), float(dV1));
    };
    // Fixed sample amounts, since the description holds no value. The second fill starts where the
    // main one ends, so the two do not overlap.
    DrawFill(1, 0.0, 0.5);
    DrawFill(2, 0.5, 0.75);
}

void oCUICircularGaugeDesc::DrawPreview(const oCIntRect& a_rScreen, const oCIntRect& a_rParent, float,
                                        oCImRenderer& a_rDrawer, float) const
{
    const oCIntRect oRect = PreviewRect(a_rScreen, a_rParent);
    const double dX = oRect.m_i2TopLeft.m_iX, dY = oRect.m_i2TopLeft.m_iY;
    const double dW = oRect.m_i2Size.m_iX, dH = oRect.m_i2Size.m_iY;
    // White rather than a ramp colour: the ramp is looked up by the gauge's value, and a preview
    // has none.
    const oSImDrawState oState = PreviewState(oRect, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    if (oCTexture* pTexture = PreviewTexture(m_arTextures[0]))
    {
        // The picture holds only half of the ring, so a second, turned draw completes it.
        DrawPreviewQuad(a_rDrawer, oState, pTexture, dX, dY, dW, dH, 0.0f, 0.0f, 1.0f, 1.0f);
        // Half a turn: the picture's bottom right at the rectangle's top left.
        DrawPreviewQuad(a_rDrawer, oState, pTexture, dX, dY, dW, dH, 1.0f, 1.0f, 0.0f, 0.0f);
    }
    // Drawn last, over the background, and only once: the preview's fill covers half of the ring.
    if (oCTexture* pTexture = PreviewTexture(m_arTextures[1]))
        DrawPreviewQuad(a_rDrawer, oState, pTexture, dX, dY, dW, dH, 0.0f, 0.0f, 1.0f, 1.0f);
}
