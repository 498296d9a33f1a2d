/*
 * Implements two kinds of 2D interface element, a text label and a picture button, each as a
 * stored description that builds and updates a toolkit window. Serialize reads current and older
 * layouts, Load resolves fonts, pictures and the localised sentence, CreateWindow copies the look
 * into a new window, and ApplyRect sets the text scale once the size is known. DrawPreview draws
 * the same content straight through the renderer without a window. While loaded, the sentence
 * holds a raw pointer to its description for change callbacks, so Unload and the destructors clear
 * it before releasing the sentence.
 */
#include "Engine/Ui/Game/oC2dTextDescs.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Render/Gl/oCImRenderer.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Gl/oSImDrawState.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPictureButton.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oC2dLabelDesc, oC2dLabelDesc::ClassId, oC2dElementDesc, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC2dButtonDesc, oC2dButtonDesc::ClassId, oC2dElementDesc, oEMetaRoute::Virtual)

void oC2dLabelDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("2D label"));
    // Serialize branches on this number when reading, so a change to the stored fields needs a
    // higher Version and a branch that still reads the older layout.
    a_pClass->SetVersion(1, Version);
}

void oC2dButtonDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("2D Button"));
    a_pClass->SetVersion(1, Version);
}

namespace
{
// A font's line height that scales text: inside (0.01, 1000).
bool UsableLineHeight(const oCFont* a_pFont, float& a_rfHeight)
{
    if (!a_pFont)
        return false;
    a_rfHeight = float(a_pFont->GetLineHeight());
    return a_rfHeight > 0.01f && a_rfHeight < 1000.0f;
}

float ClampScale(float a_fScale)
{
    // Written as a negated comparison so that NaN also ends up at 0.001 instead of passing
    // through.
    if (!(a_fScale >= 0.001f))
        return 0.001f;
    return a_fScale > 1000.0f ? 1000.0f : a_fScale;
}
} // namespace

// The channels are stored in the order r, g, b, a. The chain stops at the first failure, so a
// failed read can leave the earlier channels already replaced.
bool oSerializeColor(oISerializer& a_rSerializer, oCColor& a_rColor)
{
    return a_rSerializer.SerializeFloat(&a_rColor.m_fR, nullptr) && a_rSerializer.SerializeFloat(&a_rColor.m_fG, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rColor.m_fB, nullptr) && a_rSerializer.SerializeFloat(&a_rColor.m_fA, nullptr);
}

// Stored as x, y, width, height: a size, not a second corner. Like the colour, a failed read can
// leave the rectangle partly replaced.
bool oSerializeFloatRect(oISerializer& a_rSerializer, oCFloatRect& a_rRect)
{
    return a_rSerializer.SerializeFloat(&a_rRect.m_v2TopLeft.m_fX, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rRect.m_v2TopLeft.m_fY, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rRect.m_v2Size.m_fX, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rRect.m_v2Size.m_fY, nullptr);
}

oCString oElementText(const oCLocalSentence& a_rSentence, const oCString& a_rsFixed)
{
    if (a_rSentence.GetIndex() == -1)
        return a_rsFixed;
    return oCString(a_rSentence.GetText());
}

// --- Label ------------------------------------------------------------------------------

oC2dLabelDesc::oC2dLabelDesc(const oC2dLabelDesc& a_rOther)
    : oC2dElementDesc(a_rOther), m_oSentence(a_rOther.m_oSentence), m_sFixedText(a_rOther.m_sFixedText),
      m_oLocalStyle(a_rOther.m_oLocalStyle)
{
}

oC2dLabelDesc::~oC2dLabelDesc()
{
    // The callback carries a raw pointer to this object, so it is cleared before the sentence is
    // released; this also covers a description destroyed without Unload.
    m_oSentence.SetChangeCallback(nullptr, nullptr);
    m_oSentence.Release();
}

bool oC2dLabelDesc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!oC2dElementDesc::Serialize(s))
        return false;
    const bool bWriting = s.IsWriting();
    // Writing uses the current layout; reading follows the version stored with the data.
    const std::uint32_t uVersion = bWriting ? Version : s.GetClassVersion(ClassId).m_uMinor;
    if (uVersion >= 4)
    {
        if (!m_oSentence.Serialize(s) || !s.SerializeString(&m_sFixedText, nullptr) ||
            !s.SerializeObject(&m_oLocalStyle, nullptr))
            return false;
        // Only version 4 has the style name at this place, after the local style. Reading it for
        // version 5 would consume bytes that belong to whatever follows.
        return bWriting || uVersion != 4 || s.SerializeString(&m_sStyleName, nullptr);
    }
    // Before text styles: the look was stored inline and moves into the
    // local style.
    oCTextStyle& rStyle = m_oLocalStyle;
    // Only reading gets here, since writing uses version 5. The defaults are set first because
    // older data lacks some fields: version 0 has no alignments and versions 0 and 1 have no wrap
    // flag, so those keep the values given here.
    rStyle.m_oColor = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    rStyle.m_fSize = 0.02f;
    rStyle.m_eHAlign = rStyle.m_eVAlign = oEGfxAlign::Center;
    rStyle.m_bNoWrap = false;
    if (!m_oSentence.Serialize(s) || !rStyle.m_rFont.Serialize(s) || !s.SerializeString(&m_sFixedText, nullptr) ||
        !oSerializeColor(s, rStyle.m_oColor) || !s.SerializeFloat(&rStyle.m_fSize, nullptr))
        return false;
    if (uVersion >= 1)
    {
        std::uint32_t uH = 1, uV = 1;
        if (!s.SerializeUInt32(&uH, nullptr) || !s.SerializeUInt32(&uV, nullptr))
            return false;
        // The range check comes before the cast, so a stored value such as 7 becomes Center rather
        // than an enum value outside 0 to 2.
        rStyle.m_eHAlign = uH <= 2 ? oEGfxAlign(uH) : oEGfxAlign::Center;
        rStyle.m_eVAlign = uV <= 2 ? oEGfxAlign(uV) : oEGfxAlign::Center;
    }
    if (uVersion >= 2 && !s.SerializeBool(&rStyle.m_bNoWrap, nullptr))
        return false;
    // The font reference has just been read anew, so what it held is released before the style
    // acquires its resources.
    rStyle.m_rFont.ReleaseResource();
    rStyle.AcquireResources();
    return true;
}

// The first non-empty choice wins: the element's name, then the fixed text for index -1 or the
// sentence's id for any other index. The last resort is the displayed text, which for index -1 is
// the empty fixed text, so nothing is added.
void oC2dLabelDesc::AppendLabel(oCTString<char>& a_rOut) const
{
    if (!m_sName.IsEmpty())
    {
        a_rOut.Append(m_sName);
        return;
    }
    if (m_oSentence.GetIndex() == -1)
    {
        if (!m_sFixedText.IsEmpty())
        {
            a_rOut.Append(m_sFixedText);
            return;
        }
    }
    else if (!m_oSentence.GetId().IsEmpty())
    {
        a_rOut.Append(m_oSentence.GetId());
        return;
    }
    a_rOut.Append(GetText());
}

void oC2dLabelDesc::Load()
{
    oC2dElementDesc::Load();
    m_oLocalStyle.AcquireResources();
    m_oSentence.Resolve();
    // Registered after Resolve, so on a first Load the resolving itself cannot call back into a
    // half-loaded description.
    m_oSentence.SetChangeCallback(this, &OnSentenceChanged);
}

void oC2dLabelDesc::Unload()
{
    m_oLocalStyle.ReleaseResources();
    m_oSentence.SetChangeCallback(nullptr, nullptr);
    m_oSentence.Release();
    oC2dElementDesc::Unload();
}

void oC2dLabelDesc::OnSentenceChanged(void* a_pUser, oCLocalSentence&)
{
    auto* pDesc = static_cast<oC2dLabelDesc*>(a_pUser);
    // Without a window there is nothing to update; CreateWindow fetches the text itself when it
    // runs.
    if (oCUIWindow* pWindow = pDesc->GetWindow())
        pWindow->SetText(pDesc->GetText().GetText());
}

const oCTextStyle& oC2dLabelDesc::GetTextStyle() const
{
    // The static cast holds only while GetStyle returns styles of the class that GetStyleClass
    // names, which is oCTextStyle here.
    if (oI2dElementStyle* pStyle = GetStyle())
        return *static_cast<const oCTextStyle*>(pStyle);
    return m_oLocalStyle;
}

// Measures the text unscaled, since scaling both sides leaves the ratio unchanged: 120 by 30 gives
// 4. A window's current text takes precedence over the description's. A missing measuring
// function, a failed measurement, or a zero, negative or non-finite result gives 1, so callers get
// a positive finite ratio.
float oC2dLabelDesc::GetAspectRatio() const
{
    const oCTextStyle& rStyle = GetTextStyle();
    const oSUILabelTextCalls& rCalls = oGetUILabelTextCalls();
    if (!rCalls.m_pfnMeasure)
        return 1.0f;
    const oCString sText = GetWindow() ? GetWindow()->GetText() : GetText();
    float fWidth = 0.0f, fHeight = 0.0f;
    if (!rCalls.m_pfnMeasure(rStyle.GetFont(), sText.GetText(), 1.0f, nullptr, fWidth, fHeight) || !(fHeight > 0.0f))
        return 1.0f;
    const float fRatio = fWidth / fHeight;
    return std::isfinite(fRatio) && fRatio > 0.0f ? fRatio : 1.0f;
}

// The text scale is left out here because it depends on the screen height, which arrives with
// ApplyRect. With a null parent the new window is attached to nothing and the caller has the only
// pointer to it.
oCUIWindow* oC2dLabelDesc::CreateWindow(oCUIWindow* a_pParent)
{
    auto* pLabel = new oCUILabel();
    if (a_pParent)
        a_pParent->AddChild(pLabel);
    const oCString sText = GetText();
    if (!sText.IsEmpty())
        pLabel->SetText(sText.GetText());
    pLabel->SetDrawFrame(false);
    const oCTextStyle& rStyle = GetTextStyle();
    pLabel->SetTextColor(rStyle.m_oColor);
    pLabel->SetFont(rStyle.GetFont());
    pLabel->m_uFlags &= ~(oCUIWindow::FlagClipChildren | oCUIWindow::FlagFocusOnClick);
    pLabel->m_fAngle = m_fRotation;
    pLabel->m_eFit = static_cast<std::int32_t>(rStyle.m_eFit);
    pLabel->SetAlignment(static_cast<std::int32_t>(rStyle.m_eHAlign), static_cast<std::int32_t>(rStyle.m_eVAlign));
    return pLabel;
}

void oC2dLabelDesc::ApplyRect(const oCIntRect& a_rScreen)
{
    oC2dElementDesc::ApplyRect(a_rScreen);
    auto* pLabel = dynamic_cast<oCUILabel*>(GetWindow());
    if (!pLabel)
        return;
    const oCTextStyle& rStyle = GetTextStyle();
    float fLineHeight = 0.0f;
    // The style size is a fraction of the screen height, not of the label's box: 1080 x 0.02 / 30
    // gives a scale of 0.72. Without a usable font the window keeps its previous scale, but the
    // wrap flag is still applied.
    if (UsableLineHeight(rStyle.GetFont(), fLineHeight))
        pLabel->m_fScale = ClampScale(float(a_rScreen.m_i2Size.m_iY) * rStyle.m_fSize / fLineHeight);
    pLabel->SetStyleFlag(rStyle.m_bNoWrap);
}

void oC2dLabelDesc::DrawPreview(const oCIntRect& a_rScreen, const oCIntRect& a_rParent, float, oCImRenderer& a_rDrawer,
                                float) const
{
    const oCString sText = GetText();
    const oCTextStyle& rStyle = GetTextStyle();
    // The preview falls back to the default font, so a style without a font still shows its text.
    oCFont* pFont = rStyle.GetFont() ? rStyle.GetFont() : oGetDefaultFont();
    float fLineHeight = 0.0f;
    if (sText.IsEmpty() || !UsableLineHeight(pFont, fLineHeight))
        return;
    const oCIntRect oRect = PreviewRect(a_rScreen, a_rParent);
    float fScale = oTextStyleGlyphScale(rStyle, float(a_rScreen.m_i2Size.m_iY), pFont->GetLineHeight());
    // The width is measured at scale 1 and then multiplied, to compare it with the box width in
    // the same preview units before the fit mode adjusts the scale.
    const float fTextWidth = float(pFont->GetTextWidth(sText.GetText(), 1.0f)) * fScale;
    fScale = oTextStyleFitScale(rStyle.m_eFit, fScale, float(oRect.m_i2Size.m_iX) * PreviewScale, fTextWidth);
    const oSImDrawState oState = PreviewState(oRect, rStyle.m_oColor);
    const oCVec3 v3A = PreviewPoint(oRect.m_i2TopLeft.m_iX, oRect.m_i2TopLeft.m_iY);
    // One operand is widened to double before adding, so a large position plus size cannot
    // overflow an int.
    const oCVec3 v3B = PreviewPoint(double(oRect.m_i2TopLeft.m_iX) + oRect.m_i2Size.m_iX,
                                    double(oRect.m_i2TopLeft.m_iY) + oRect.m_i2Size.m_iY);
    a_rDrawer.DrawTextInRect(sText.GetText(), &v3A, &v3B, std::uint32_t(rStyle.m_eHAlign),
                             std::uint32_t(rStyle.m_eVAlign), 0, pFont, fScale, true, &oState);
}

// --- Button -----------------------------------------------------------------------------

oC2dButtonDesc::oC2dButtonDesc(const oC2dButtonDesc& a_rOther)
    : oC2dElementDesc(a_rOther), m_oText(a_rOther.m_oText), m_sTempText(a_rOther.m_sTempText),
      m_oTextColor(a_rOther.m_oTextColor), m_oTextColorHover(a_rOther.m_oTextColorHover),
      m_fTextZoom(a_rOther.m_fTextZoom), m_rFont(a_rOther.m_rFont), m_oPictureColor(a_rOther.m_oPictureColor),
      m_oPictureColorHover(a_rOther.m_oPictureColorHover), m_rPicture(a_rOther.m_rPicture),
      m_rPictureHover(a_rOther.m_rPictureHover), m_oPictureUvs(a_rOther.m_oPictureUvs),
      m_oPictureUvsHover(a_rOther.m_oPictureUvsHover)
{
}

oC2dButtonDesc::~oC2dButtonDesc()
{
    m_oText.SetChangeCallback(nullptr, nullptr);
    m_oText.Release();
}

// Fields added by later versions sit between older ones, so the order of these steps is the format
// and must not change. Fields missing from older data keep their present values: a new button read
// from version 3 keeps white picture tints and source rectangles covering the whole texture.
bool oC2dButtonDesc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!oC2dElementDesc::Serialize(s))
        return false;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? Version : s.GetClassVersion(ClassId).m_uMinor;
    if (!m_oText.Serialize(s) || !m_rFont.Serialize(s))
        return false;
    if (uVersion >= 1 && (!s.SerializeString(&m_sTempText, nullptr) || !oSerializeColor(s, m_oTextColor) ||
                          !oSerializeColor(s, m_oTextColorHover)))
        return false;
    if (uVersion >= 2 && !s.SerializeFloat(&m_fTextZoom, nullptr))
        return false;
    if (!m_rPicture.Serialize(s) || !m_rPictureHover.Serialize(s))
        return false;
    if (uVersion >= 4 && (!oSerializeColor(s, m_oPictureColor) || !oSerializeColor(s, m_oPictureColorHover)))
        return false;
    if (uVersion >= 5 && (!oSerializeFloatRect(s, m_oPictureUvs) || !oSerializeFloatRect(s, m_oPictureUvsHover)))
        return false;
    // The references now name what was read, so resources held from before are released and the
    // new ones resolved.
    if (!bWriting)
    {
        m_rFont.ReleaseResource();
        m_rPicture.ReleaseResource();
        m_rPictureHover.ReleaseResource();
        ResolveResources();
    }
    return true;
}

// Empty references are skipped, as font and both pictures are optional. Serialize, Load and
// OnEdited share this, so it can run several times on one description.
void oC2dButtonDesc::ResolveResources()
{
    if (!m_rFont.IsEmpty())
        m_rFont.Resolve();
    if (!m_rPicture.IsEmpty())
        m_rPicture.Resolve();
    if (!m_rPictureHover.IsEmpty())
        m_rPictureHover.Resolve();
}

// Same preference as the label: name, then fixed text or sentence id depending on the index. The
// last resort differs, being the general label of a serialisable object rather than the displayed
// text.
void oC2dButtonDesc::AppendLabel(oCTString<char>& a_rOut) const
{
    if (!m_sName.IsEmpty())
        a_rOut.Append(m_sName);
    else if (m_oText.GetIndex() == -1 && !m_sTempText.IsEmpty())
        a_rOut.Append(m_sTempText);
    else if (m_oText.GetIndex() != -1 && !m_oText.GetId().IsEmpty())
        a_rOut.Append(m_oText.GetId());
    else
        oISerializable::AppendLabel(a_rOut);
}

void oC2dButtonDesc::Load()
{
    oC2dElementDesc::Load();
    ResolveResources();
    m_oText.Resolve();
    m_oText.SetChangeCallback(this, &OnSentenceChanged);
}

void oC2dButtonDesc::Unload()
{
    m_rFont.ReleaseResource();
    m_rPicture.ReleaseResource();
    m_rPictureHover.ReleaseResource();
    m_oText.SetChangeCallback(nullptr, nullptr);
    m_oText.Release();
    // The base is unloaded last, the reverse of Load, where it goes first.
    oC2dElementDesc::Unload();
}

void oC2dButtonDesc::OnSentenceChanged(void* a_pUser, oCLocalSentence&)
{
    auto* pDesc = static_cast<oC2dButtonDesc*>(a_pUser);
    if (oCUIWindow* pWindow = pDesc->GetWindow())
        pWindow->SetText(pDesc->GetText().GetText());
}

float oC2dButtonDesc::GetAspectRatio() const
{
    const oCTexture* pTexture = m_rPicture.GetResource();
    // Both sides are checked before dividing. A 256 by 64 picture gives 4; a missing or empty one
    // gives 1. The hover picture plays no part.
    if (!pTexture || pTexture->GetWidth() <= 0 || pTexture->GetHeight() <= 0)
        return 1.0f;
    return float(pTexture->GetWidth()) / float(pTexture->GetHeight());
}

void oC2dButtonDesc::OnEdited()
{
    oC2dElementDesc::OnEdited();
    // An edit may have changed which font or pictures are named, so they are resolved again.
    ResolveResources();
}

oCUIWindow* oC2dButtonDesc::CreateWindow(oCUIWindow* a_pParent)
{
    auto* pButton = new oCUIPictureButton();
    if (a_pParent)
        a_pParent->AddChild(pButton);
    pButton->m_uFlags &= ~oCUIWindow::FlagClipChildren;
    pButton->m_fAngle = m_fRotation;
    pButton->SetPicture(m_rPicture.GetResource());
    pButton->SetHighlightPicture(m_rPictureHover.GetResource());
    pButton->SetPictureRect(m_oPictureUvs.m_v2TopLeft.m_fX, m_oPictureUvs.m_v2TopLeft.m_fY, m_oPictureUvs.m_v2Size.m_fX,
                            m_oPictureUvs.m_v2Size.m_fY);
    pButton->SetHighlightPictureRect(m_oPictureUvsHover.m_v2TopLeft.m_fX, m_oPictureUvsHover.m_v2TopLeft.m_fY,
                                     m_oPictureUvsHover.m_v2Size.m_fX, m_oPictureUvsHover.m_v2Size.m_fY);
    pButton->SetPictureColor(m_oPictureColor);
    pButton->SetHighlightPictureColor(m_oPictureColorHover);
    pButton->SetText(GetText().GetText());
    pButton->SetFont(m_rFont.GetResource());
    pButton->SetTextColor(m_oTextColor);
    pButton->SetHighlightTextColor(m_oTextColorHover);
    // Only a named button reacts: without a name it gets no click delegate, no pad navigation and
    // neither mouse button enabled. The delegate is bound to this description, which must
    // therefore still exist whenever the window reports a click.
    const bool bNamed = !m_sName.IsEmpty();
    if (bNamed)
    {
        pButton->m_oClickDelegate = oSCallback::Bind<&oC2dButtonDesc::OnButtonClicked>(this);
        pButton->m_uFlags |= oCUIWindow::FlagPadNavigable;
    }
    else
        pButton->m_uFlags &= ~oCUIWindow::FlagPadNavigable;
    pButton->m_oPress.m_bLeftEnabled = bNamed;
    pButton->m_oPress.m_bRightEnabled = bNamed;
    return pButton;
}

void oC2dButtonDesc::OnButtonClicked(oSUIMouseEvent* a_pEvent)
{
    const oCUIWindow* pWindow = a_pEvent ? a_pEvent->m_pWindow : nullptr;
    if (!pWindow)
        return;
    // The click position becomes a fraction of the window's size, so x = 50 in a window 200 wide
    // reports 0.25. A zero side reports 0 instead of dividing by it.
    const float fX = pWindow->m_iWidth != 0 ? float(a_pEvent->m_iX) / float(pWindow->m_iWidth) : 0.0f;
    const float fY = pWindow->m_iHeight != 0 ? float(a_pEvent->m_iY) / float(pWindow->m_iHeight) : 0.0f;
    ReportClick(fX, fY);
}

void oC2dButtonDesc::ApplyRect(const oCIntRect& a_rScreen)
{
    // The base call comes first because the zoom below uses the window's own height, not the
    // screen's. With a zoom of 0.9, a height of 60 and a line height of 30, the result is 1.8.
    oC2dElementDesc::ApplyRect(a_rScreen);
    auto* pButton = dynamic_cast<oCUIPictureButton*>(GetWindow());
    float fLineHeight = 0.0f;
    if (pButton && UsableLineHeight(m_rFont.GetResource(), fLineHeight))
        pButton->SetTextZoom(m_fTextZoom * float(pButton->m_iHeight) / fLineHeight);
}

void oC2dButtonDesc::DrawPreview(const oCIntRect& a_rScreen, const oCIntRect& a_rParent, float,
                                 oCImRenderer& a_rDrawer, float) const
{
    const oCIntRect oRect = PreviewRect(a_rScreen, a_rParent);
    const double dX = oRect.m_i2TopLeft.m_iX, dY = oRect.m_i2TopLeft.m_iY;
    const double dW = oRect.m_i2Size.m_iX, dH = oRect.m_i2Size.m_iY;
    if (oCTexture* pTexture = m_rPicture.IsEmpty() ? nullptr : m_rPicture.GetResource())
    {
        // The quad takes two corners while the rectangle stores a size, so the far corner is the
        // sum: {0.5, 0, 0.5, 1} spans 0.5, 0 to 1, 1. The picture is drawn before the text so that
        // the text lies on top.
        const oCFloatRect& r = m_oPictureUvs;
        DrawPreviewQuad(a_rDrawer, PreviewState(oRect, m_oPictureColor), pTexture, dX, dY, dW, dH, r.m_v2TopLeft.m_fX,
                        r.m_v2TopLeft.m_fY, r.m_v2TopLeft.m_fX + r.m_v2Size.m_fX, r.m_v2TopLeft.m_fY + r.m_v2Size.m_fY);
    }
    const oCString sText = GetText();
    oCFont* pFont = m_rFont.IsEmpty() ? nullptr : m_rFont.GetResource();
    if (!pFont)
        pFont = oGetDefaultFont();
    float fLineHeight = 0.0f;
    // This ends only the text part; the picture above has already been drawn.
    if (sText.IsEmpty() || !UsableLineHeight(pFont, fLineHeight))
        return;
    // Follows the zoom in ApplyRect, with PreviewScale converting it to preview units: 0.9 x 40 /
    // 20 gives 1.8 x PreviewScale.
    const float fScale = m_fTextZoom * float(dH) / fLineHeight * PreviewScale;
    const oSImDrawState oState = PreviewState(oRect, m_oTextColor);
    const oCVec3 v3A = PreviewPoint(dX, dY);
    const oCVec3 v3B = PreviewPoint(dX + dW, dY + dH);
    a_rDrawer.DrawTextInRect(sText.GetText(), &v3A, &v3B, std::uint32_t(oEGfxAlign::Center),
                             std::uint32_t(oEGfxAlign::Center), 0, pFont, fScale, true, &oState);
}
