/*
 * Turns a stored button description into an oCUIGameButton and keeps that button in step with its
 * text and layout. Serialize and Load bring in the style, the text and the overlays; CreateWindow
 * then copies the looks into a new button, and ApplyRect fills in what depends on the screen size.
 * The button, the preview and the size calculations take their style from GetEffectiveStyle, so
 * they agree on which one applies. DrawPreview needs no window: it works out the same areas from
 * the rectangle alone. The built button keeps plain pointers into the style, which must stay
 * loaded as long as the button uses it.
 */
#include "Engine/Ui/Game/oCUIGameButtonDesc.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Common/Files/oTSerializeArray.h"
#include "Kernel/Math/oContainerElements.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Render/Gl/oCImRenderer.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Gl/oSImDrawState.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/Ui/Game/oC2dElementAnim.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUIDesktop.h"

#include <chrono>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCUIGameButtonDesc, oCUIGameButtonDesc::ClassId, oC2dElementDesc, oEMetaRoute::Virtual)

void oCUIGameButtonDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("UI Game Button"));
    // Serialize compares the minor version with its steps when reading, so a change to the stored
    // order needs a higher Version and a step of its own.
    a_pClass->SetVersion(1, Version);
}

namespace
{
std::int32_t ButtonPixels(double a_dValue)
{
    return oElementRound(a_dValue);
}

// Cuts toward zero and clamps, because converting a double outside the int32 range is undefined.
// The negated comparison also catches NaN, which becomes 0: 12.9 gives 12, -12.9 gives -12 and 3e9
// gives INT32_MAX.
std::int32_t TruncatedPixels(double a_dValue)
{
    if (!(a_dValue > -2147483648.0))
        return a_dValue != a_dValue ? 0 : INT32_MIN;
    return a_dValue >= 2147483647.0 ? INT32_MAX : std::int32_t(std::trunc(a_dValue));
}

// The buttons play their style's sounds through the sound descriptions, on
// a clock of their own (the descriptions throttle repeated starts by it).
void PlayButtonSound(oCSoundDesc* a_pSound, float a_fVolume)
{
    // Set at the first sound played, so the clock counts seconds from there and is shared by all
    // buttons.
    static const auto s_oStart = std::chrono::steady_clock::now();
    const float fNow = std::chrono::duration<float>(std::chrono::steady_clock::now() - s_oStart).count();
    a_pSound->oPlaySoundThrottled(fNow, a_fVolume, 0, nullptr);
}

const oIUIWindowAnimation* FindButtonAnim(const oCString& a_rsName)
{
    return oC2dElementAnimMgr::Get().FindAnim(a_rsName);
}

void InstallButtonCalls()
{
    // The sound call doubles as the mark that the table is filled: CreateWindow comes here for
    // each button, but a table already set is left as it is.
    if (oGetUIGameButtonCalls().m_pfnPlaySound)
        return;
    oSUIGameButtonCalls oCalls;
    oCalls.m_pfnPlaySound = &PlayButtonSound;
    oCalls.m_pfnFindAnim = &FindButtonAnim;
    oSetUIGameButtonCalls(oCalls);
}

// A coordinate of an area: of the screen height when its flag says so,
// else of the button's width (x) and height (y).
std::int32_t AreaValue(const oC2dElemCoord& a_rCoord, bool a_bY, std::int32_t a_iScreenHeight,
                       std::int32_t a_iWidth, std::int32_t a_iHeight)
{
    const float fValue = a_bY ? a_rCoord.m_fY : a_rCoord.m_fX;
    // The screen height serves as the base for x as well as y, which keeps such areas in
    // proportion on wide screens. An x of 0.5 on a 200 pixel wide button gives 100, but 540 with
    // the flag on a 1080 pixel high screen.
    const double dBase = a_rCoord.m_bInScreenHeight ? double(a_iScreenHeight)
                         : a_bY                     ? double(a_iHeight)
                                                    : double(a_iWidth);
    return ButtonPixels(dBase * double(fValue));
}

std::int32_t AreaValue(const oC2dElemCoord& a_rCoord, bool a_bY, std::int32_t a_iScreenHeight,
                       const oCUIWindow& a_rButton)
{
    return AreaValue(a_rCoord, a_bY, a_iScreenHeight, a_rButton.m_iWidth, a_rButton.m_iHeight);
}

// An area of a button of the given size (as ApplyRect computes it).
oCUIGameButton::oSArea ButtonArea(const oC2dElemCoord& a_rPos, const oC2dElemCoord& a_rSize,
                                  std::int32_t a_iScreenHeight, std::int32_t a_iWidth, std::int32_t a_iHeight)
{
    // Must stay in line with the areas set in ApplyRect, or the preview would differ from the
    // built button.
    oCUIGameButton::oSArea oArea;
    oArea.m_iX = AreaValue(a_rPos, false, a_iScreenHeight, a_iWidth, a_iHeight);
    oArea.m_iY = AreaValue(a_rPos, true, a_iScreenHeight, a_iWidth, a_iHeight);
    oArea.m_iWidth = AreaValue(a_rSize, false, a_iScreenHeight, a_iWidth, a_iHeight);
    oArea.m_iHeight = AreaValue(a_rSize, true, a_iScreenHeight, a_iWidth, a_iHeight);
    return oArea;
}

bool PreviewLineHeight(const oCFont* a_pFont)
{
    // A missing font counts as height 0 and so fails the range check, which spares the caller a
    // null test of its own.
    const float fHeight = a_pFont ? float(a_pFont->GetLineHeight()) : 0.0f;
    return fHeight > 0.01f && fHeight < 1000.0f;
}
} // namespace

oCUIGameButtonDesc::oCUIGameButtonDesc(const oCUIGameButtonDesc& a_rOther)
    : oC2dElementDesc(a_rOther), m_uMode(a_rOther.m_uMode), m_bNavigable(a_rOther.m_bNavigable),
      m_oEmbeddedStyle(a_rOther.m_oEmbeddedStyle), m_oText(a_rOther.m_oText), m_sDefaultText(a_rOther.m_sDefaultText)
{
    // Arrays can't be copied by plain assignment, so the per-state members are copied one by one
    // here; a new per-state array needs a line in this loop.
    for (std::uint32_t i = 0; i < StateCount; ++i)
    {
        m_arOverlayPictures[i] = a_rOther.m_arOverlayPictures[i];
        m_aoOverlayColors[i] = a_rOther.m_aoOverlayColors[i];
    }
}

oCUIGameButtonDesc::~oCUIGameButtonDesc()
{
    // The callback holds a plain pointer to this object, so it is taken out before the text is
    // released and the object goes away.
    m_oText.SetChangeCallback(nullptr, nullptr);
    m_oText.Release();
}

bool oCUIGameButtonDesc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!oC2dElementDesc::Serialize(s))
        return false;
    const bool bWriting = s.IsWriting();
    // Writing uses the current version, so the "from version" steps below are all taken, while the
    // steps for old data are limited to reading.
    const std::uint32_t uVersion = bWriting ? Version : s.GetClassVersion(ClassId).m_uMinor;
    // The strings have no use any more, but the data is read by position: without these four reads
    // the mode would be taken from the wrong place.
    if (!bWriting && uVersion <= 11)
        for (int i = 0; i < 4; ++i)
        {
            oCString sDropped;
            if (!s.SerializeString(&sDropped, nullptr))
                return false;
        }
    std::int32_t iMode = std::int32_t(m_uMode);
    if (!s.SerializeInt32(&iMode, nullptr))
        return false;
    // The mode isn't checked here. A stored -1 becomes a huge unsigned value, which CreateWindow
    // later replaces by Push.
    m_uMode = std::uint32_t(iMode);
    if (!s.SerializeObject(&m_oEmbeddedStyle, nullptr))
        return false;
    if (!bWriting && uVersion <= 13 && !s.SerializeString(&m_sStyleName, nullptr))
        return false;
    if (!m_oText.Serialize(s) || !s.SerializeString(&m_sDefaultText, nullptr) ||
        !oTSerializePlainArray(s, m_arOverlayPictures, nullptr))
        return false;
    // Data older than this step leaves the colours as they were in the object; the same goes for
    // the navigable flag below.
    if (uVersion >= 10 && !oTSerializePlainArray(s, m_aoOverlayColors, nullptr))
        return false;
    if (uVersion >= 13 && !s.SerializeBool(&m_bNavigable, nullptr))
        return false;
    // Has to wait until the overlay references have been read.
    if (!bWriting)
        ResolveOverlays();
    return true;
}

bool oCUIGameButtonDesc::FixupClassName(oSClassRenameContext& a_rContext)
{
    // The base gets the first try; the alias is matched only when the base has changed nothing.
    return oC2dElementDesc::FixupClassName(a_rContext) ||
           oSClassAlias{"oCUINavigableDesc", "oCUIGameButtonDesc"}.Match(a_rContext);
}

void oCUIGameButtonDesc::ResolveOverlays()
{
    // Skips empty references and pictures already present, so Load can run this again after
    // Serialize at little cost.
    for (oCTResourceRef<oCTexture>& rPicture : m_arOverlayPictures)
        if (!rPicture.IsEmpty() && !rPicture.GetResource())
            rPicture.Resolve();
}

oCString oCUIGameButtonDesc::GetText() const
{
    // Index -1 marks a sentence that refers to no entry. A sentence with an index is used even
    // when its text is empty, so the default text doesn't step in there.
    if (m_oText.GetIndex() == -1)
        return m_sDefaultText;
    return oCString(m_oText.GetText());
}

void oCUIGameButtonDesc::AppendLabel(oCTString<char>& a_rOut) const
{
    // The first of these that isn't empty wins: the element's name, the text shown on the button,
    // the base class's label.
    if (!m_sName.IsEmpty())
    {
        a_rOut.Append(m_sName);
        return;
    }
    const oCString sText = GetText();
    if (!sText.IsEmpty())
        a_rOut.Append(sText);
    else
        oISerializable::AppendLabel(a_rOut);
}

void oCUIGameButtonDesc::Load()
{
    oC2dElementDesc::Load();
    m_oEmbeddedStyle.AcquireResources();
    m_oText.Resolve();
    ResolveOverlays();
    // Hooked up last, once the style, the text and the overlays are in place, so a changed
    // sentence doesn't reach a half-loaded description.
    m_oText.SetChangeCallback(this, &OnSentenceChanged);
}

void oCUIGameButtonDesc::Unload()
{
    // Undoes Load, starting with the callback so that releasing the sentence can't push a text
    // into the window. The base, loaded first, is unloaded last.
    m_oText.SetChangeCallback(nullptr, nullptr);
    m_oText.Release();
    for (oCTResourceRef<oCTexture>& rPicture : m_arOverlayPictures)
        rPicture.ReleaseResource();
    m_oEmbeddedStyle.ReleaseResources();
    oC2dElementDesc::Unload();
}

void oCUIGameButtonDesc::OnSentenceChanged(void* a_pUser, oCLocalSentence&)
{
    auto* pDesc = static_cast<oCUIGameButtonDesc*>(a_pUser);
    // Before the button is built there is nothing to update, since CreateWindow fetches the
    // current text itself. Going through GetText keeps the default text rule for a sentence that
    // has lost its index.
    if (oCUIWindow* pWindow = pDesc->GetWindow())
        pWindow->SetText(pDesc->GetText().GetText());
}

const oCUIGameButtonStyle& oCUIGameButtonDesc::GetEffectiveStyle() const
{
    // The cast is unchecked: it relies on GetStyle returning nothing but styles of the class named
    // by GetStyleClass.
    if (oI2dElementStyle* pStyle = GetStyle())
        return *static_cast<const oCUIGameButtonStyle*>(pStyle);
    return m_oEmbeddedStyle;
}

oCUIGameButton* oCUIGameButtonDesc::GetButton() const
{
    // Gives null both without a window and for a window of another type, so one test is enough for
    // callers.
    return dynamic_cast<oCUIGameButton*>(GetWindow());
}

float oCUIGameButtonDesc::GetAspectRatio() const
{
    const oCTexture* pTexture = GetEffectiveStyle().m_arStatePictures[oCUIGameButton::Standard].GetResource();
    // A picture of 256 by 64 gives 4. Sizes of 0 or less fall back to 1, which also keeps
    // HeightFromWidth from dividing by zero.
    if (!pTexture || pTexture->GetWidth() <= 0 || pTexture->GetHeight() <= 0)
        return 1.0f;
    return float(pTexture->GetWidth()) / float(pTexture->GetHeight());
}

void oCUIGameButtonDesc::OnEdited()
{
    // A changed style or text size shows up only after a new layout; without a window there is
    // nothing to lay out.
    if (GetWindow())
        Relayout(GetScreenRect());
    oC2dElementDesc::OnEdited();
}

oCUIWindow* oCUIGameButtonDesc::CreateWindow(oCUIWindow* a_pParent)
{
    // The button plays sounds and finds animations through this table, so it is filled before the
    // first button exists.
    InstallButtonCalls();
    auto* pButton = new oCUIGameButton();
    pButton->m_uFlags &= ~oCUIWindow::FlagClipChildren;
    if (a_pParent)
        a_pParent->AddChild(pButton);
    pButton->SetNavigable(m_bNavigable);
    pButton->m_fAngle = m_fRotation;
    // The effective style is the stored one: the named style may be found
    // only when the button is built.
    auto& rStyle = const_cast<oCUIGameButtonStyle&>(GetEffectiveStyle());
    // Pictures go over as plain pointers while the references stay with the style and this
    // description. A picture that isn't resolved by now is simply null in the button, and
    // resolving it later doesn't reach the button.
    for (std::uint32_t i = 0; i < StateCount; ++i)
    {
        pButton->m_apStatePictures[i] = rStyle.m_arStatePictures[i].GetResource();
        pButton->m_aoPictureColors[i] = rStyle.m_aoPictureColors[i];
        pButton->m_apOverlayPictures[i] = m_arOverlayPictures[i].GetResource();
        pButton->m_aoOverlayColors[i] = m_aoOverlayColors[i];
        pButton->m_aoStateAnims[i] = rStyle.m_aoStateAnims[i];
        pButton->m_aoTextColors[i] = rStyle.m_aoTextColors[i];
    }
    // The button points at the sound inside the style, not at a copy. An unset sound leaves the
    // button's pointer alone.
    if (oCUIGameButtonStyle::IsSoundSet(rStyle.m_oActivationSound))
        pButton->m_pActivationSound = &rStyle.m_oActivationSound;
    if (oCUIGameButtonStyle::IsSoundSet(rStyle.m_oRefusalSound))
        pButton->m_pRefusalSound = &rStyle.m_oRefusalSound;
    if (oCUIGameButtonStyle::IsSoundSet(rStyle.m_oHoverSound))
        pButton->m_pHoverSound = &rStyle.m_oHoverSound;
    pButton->SetFont(rStyle.m_oTextStyle.GetFont());
    const oCString sText = GetText();
    pButton->SetText(sText.GetText());
    // The actions still belong to the style, which destroys them; the button only gets to use
    // them.
    for (oIUIGameButtonAction* pAction : rStyle.m_vpActions)
        if (pAction)
            pButton->AddAction(pAction);
    // Stored data may hold any number, so a mode past Switch becomes Push.
    pButton->m_uMode = m_uMode <= oCUIGameButton::Switch ? m_uMode : std::uint32_t(oCUIGameButton::Push);
    // The slice widths matter only with a screen border; with it off, the button keeps its own
    // starting values.
    if (rStyle.m_oScreenBorder.m_bEnabled)
    {
        pButton->m_aiSliceBorder[0] = rStyle.m_iSliceBorderX;
        pButton->m_aiSliceBorder[1] = rStyle.m_iSliceBorderY;
    }
    // Comes last, so that entering the first state finds the pictures, colours, animations and
    // actions already there.
    pButton->SetState(oCUIGameButton::Standard, true);
    return pButton;
}

void oCUIGameButtonDesc::ApplyRect(const oCIntRect& a_rScreen)
{
    // The base goes first because it places the button, and the areas and the rim below are
    // fractions of the button's width and height.
    oC2dElementDesc::ApplyRect(a_rScreen);
    oCUIGameButton* pButton = GetButton();
    if (!pButton)
        return;
    const oCUIGameButtonStyle& rStyle = GetEffectiveStyle();
    const std::int32_t iScreenHeight = a_rScreen.m_i2Size.m_iY;
    // The text size is a fraction of the screen height, not of the button: 0.025 on a 1080 pixel
    // high screen gives 27.
    pButton->m_iFontSize = ButtonPixels(double(iScreenHeight) * double(rStyle.m_oTextStyle.m_fSize));
    pButton->m_aiTextAlign[0] = std::int32_t(rStyle.m_oTextStyle.m_eHAlign);
    pButton->m_aiTextAlign[1] = std::int32_t(rStyle.m_oTextStyle.m_eVAlign);
    auto Area = [&](const oC2dElemCoord& a_rPos, const oC2dElemCoord& a_rSize, oCUIGameButton::oSArea& a_rArea)
    {
        a_rArea.m_iX = AreaValue(a_rPos, false, iScreenHeight, *pButton);
        a_rArea.m_iY = AreaValue(a_rPos, true, iScreenHeight, *pButton);
        a_rArea.m_iWidth = AreaValue(a_rSize, false, iScreenHeight, *pButton);
        a_rArea.m_iHeight = AreaValue(a_rSize, true, iScreenHeight, *pButton);
    };
    Area(rStyle.m_oTextAreaPos, rStyle.m_oTextAreaSize, pButton->m_oTextArea);
    Area(rStyle.m_oPictureAreaPos, rStyle.m_oPictureAreaSize, pButton->m_oPictureArea);
    // The nine-slice rim: a fraction of the button's width and height, or of
    // the screen's height for both (none while the border is off).
    const oSUIScreenBorder& rBorder = rStyle.m_oScreenBorder;
    // A rim of 0.1 on a button 200 wide and 50 high gives 20 and 5 pixels; relative to a screen
    // height of 1080 it gives 108 for both.
    const double dW = rBorder.m_bRelativeToScreenHeight ? iScreenHeight : pButton->m_iWidth;
    const double dH = rBorder.m_bRelativeToScreenHeight ? iScreenHeight : pButton->m_iHeight;
    pButton->m_aiScreenBorder[0] = rBorder.m_bEnabled ? oElementRound(double(rBorder.m_fX) * dW) : 0;
    pButton->m_aiScreenBorder[1] = rBorder.m_bEnabled ? oElementRound(double(rBorder.m_fY) * dH) : 0;
}

// A grid stored with 0 columns or rows counts as one. With one column (one
// row) the picture's aspect times the rows (columns) is kept exactly as
// stored data expect; otherwise the cell's aspect is used (the factor
// 1 / columns would otherwise be truncated to 0).
std::int32_t oCUIGameButtonDesc::WidthFromHeight(const oCIntRect&, std::int32_t a_iHeight) const
{
    const oCUIGameButtonStateAnim& rAnim = GetEffectiveStyle().m_aoStateAnims[oCUIGameButton::Standard];
    const double dColumns = rAnim.m_uColumns ? rAnim.m_uColumns : 1, dRows = rAnim.m_uRows ? rAnim.m_uRows : 1;
    const double dAspect = GetAspectRatio();
    // The inner cut comes before the multiplication and can cost some pixels: a picture of 64 by
    // 256 with 4 rows has an aspect of 0.25, so a height of 50 gives 12.5, cut to 12, times 4 = 48
    // and not 50.
    if (dColumns == 1.0)
        return TruncatedPixels(double(TruncatedPixels(double(a_iHeight) * dAspect)) * dRows);
    // A picture of 512 by 128 in 8 columns and 2 rows has square cells: a height of 64 gives 64 *
    // 4 * 2 / 8 = 64.
    return TruncatedPixels(double(a_iHeight) * dAspect * dRows / dColumns);
}

std::int32_t oCUIGameButtonDesc::HeightFromWidth(const oCIntRect&, std::int32_t a_iWidth) const
{
    const oCUIGameButtonStateAnim& rAnim = GetEffectiveStyle().m_aoStateAnims[oCUIGameButton::Standard];
    const double dColumns = rAnim.m_uColumns ? rAnim.m_uColumns : 1, dRows = rAnim.m_uRows ? rAnim.m_uRows : 1;
    const double dAspect = GetAspectRatio();
    // Mirrors WidthFromHeight, with the early cut tied to a single row: a 256 by 64 picture with 4
    // columns and a width of 50 gives 12.5, cut to 12, times 4 = 48.
    if (dRows == 1.0)
        return TruncatedPixels(double(TruncatedPixels(double(a_iWidth) / dAspect)) * dColumns);
    return TruncatedPixels(double(a_iWidth) / dAspect * dColumns / dRows);
}

void oCUIGameButtonDesc::DrawPreview(const oCIntRect& a_rScreen, const oCIntRect& a_rParent, float,
                                     oCImRenderer& a_rDrawer, float) const
{
    constexpr std::uint32_t uState = oCUIGameButton::Standard;
    const oCUIGameButtonStyle& rStyle = GetEffectiveStyle();
    const oCIntRect oRect = PreviewRect(a_rScreen, a_rParent);
    const double dX = oRect.m_i2TopLeft.m_iX, dY = oRect.m_i2TopLeft.m_iY;
    const std::int32_t iWidth = oRect.m_i2Size.m_iX, iHeight = oRect.m_i2Size.m_iY;
    const std::int32_t iScreenHeight = a_rScreen.m_i2Size.m_iY;
    const oCTResourceRef<oCTexture>& rPicture = rStyle.m_arStatePictures[uState];
    // The drawing order sets what covers what: the picture first, the overlay on it, the text on
    // top.
    if (oCTexture* pTexture = rPicture.IsEmpty() ? nullptr : rPicture.GetResource())
    {
        const oCUIGameButtonStateAnim& rAnim = rStyle.m_aoStateAnims[uState];
        // Without its frame animation the button shows the whole picture;
        // a grid stored with 0 columns or rows counts as one.
        const bool bGrid = rAnim.m_bFrameAnim;
        const std::uint32_t uColumns = bGrid && rAnim.m_uColumns ? rAnim.m_uColumns : 1;
        const std::uint32_t uRows = bGrid && rAnim.m_uRows ? rAnim.m_uRows : 1;
        const std::uint32_t uFrame = bGrid ? rAnim.m_uLoopStartFrame : 0;
        const double dCellU = 1.0 / uColumns, dCellV = 1.0 / uRows;
        // Frames count along a row first. Frame 5 in 4 columns and 2 rows is column 1, row 1, so u
        // runs from 0.25 to 0.5 and v from 0.5 to 1.
        const double dColumn = uFrame % uColumns, dRow = uFrame / uColumns;
        DrawPreviewQuad(a_rDrawer, PreviewState(oRect, rStyle.m_aoPictureColors[uState]), pTexture, dX, dY, iWidth,
                        iHeight, float(dColumn * dCellU), float(dRow * dCellV), float((dColumn + 1.0) * dCellU),
                        float((dRow + 1.0) * dCellV));
    }
    const auto Area = [&](const oC2dElemCoord& a_rPos, const oC2dElemCoord& a_rSize)
    {
        oCUIGameButton::oSArea oArea = ButtonArea(a_rPos, a_rSize, iScreenHeight, iWidth, iHeight);
        // The area is relative to the button, so the fallback starts at 0, 0; the button's own
        // position is added when drawing.
        if (!oArea.IsSet())
            oArea = {0, 0, iWidth, iHeight};
        return oArea;
    };
    const oCTResourceRef<oCTexture>& rOverlay = m_arOverlayPictures[uState];
    if (oCTexture* pOverlay = rOverlay.IsEmpty() ? nullptr : rOverlay.GetResource())
    {
        const oCUIGameButton::oSArea oArea = Area(rStyle.m_oPictureAreaPos, rStyle.m_oPictureAreaSize);
        DrawPreviewQuad(a_rDrawer, PreviewState(oRect, m_aoOverlayColors[uState]), pOverlay, dX + oArea.m_iX,
                        dY + oArea.m_iY, oArea.m_iWidth, oArea.m_iHeight, 0.0f, 0.0f, 1.0f, 1.0f);
    }
    const oCString sText = GetText();
    const oCTextStyle& rText = rStyle.m_oTextStyle;
    oCFont* pFont = rText.GetFont() ? rText.GetFont() : oGetDefaultFont();
    // The glyph scale below is worked out from the line height, so a font without a usable one
    // draws no text. Anything that must be drawn regardless has to come before this return.
    if (sText.IsEmpty() || !PreviewLineHeight(pFont))
        return;
    const oCUIGameButton::oSArea oArea = Area(rStyle.m_oTextAreaPos, rStyle.m_oTextAreaSize);
    const float fScale = oTextStyleGlyphScale(rText, float(iScreenHeight), pFont->GetLineHeight());
    const oSImDrawState oState = PreviewState(oRect, rStyle.m_aoTextColors[uState]);
    // The text rectangle is given by two opposite corners, each turned into a drawing position on
    // its own.
    const oCVec3 v3A = PreviewPoint(dX + oArea.m_iX, dY + oArea.m_iY);
    const oCVec3 v3B = PreviewPoint(dX + oArea.m_iX + double(oArea.m_iWidth), dY + oArea.m_iY + double(oArea.m_iHeight));
    a_rDrawer.DrawTextInRect(sText.GetText(), &v3A, &v3B, std::uint32_t(rText.m_eHAlign), std::uint32_t(rText.m_eVAlign), 0,
                             pFont, fScale, true, &oState);
}
