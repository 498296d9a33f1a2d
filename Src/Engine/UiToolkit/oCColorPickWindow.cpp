/*
 * Lets the user choose a colour by dragging in a zone and two strips, typing in fields or clicking
 * swatches. The state is a normalized colour, its hue, saturation, light and value, and a separate
 * multiplier that GetColor applies. Edits pass through SetNormalized, SetHsl or SetHsv, which
 * bring these into agreement and call Refresh to rewrite the windows and notify the delegate; a
 * new multiplier only notifies. That delegate may delete the picker, so code touching members
 * after a notification needs a life guard. Ok and Cancel send a final notification and then close.
 */
#include "Engine/UiToolkit/oCColorPickWindow.h"

#include "Kernel/Text/oPrintf.h"
#include "Engine/UiToolkit/oCUIButton.h"
#include "Engine/UiToolkit/oCUIColorZoneWindow.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUISpinner.h"
#include "Engine/UiToolkit/oCUiEditorControl.h"
#include "Engine/UiToolkit/oUIPixelTextureCalls.h"
#include "Engine/UiToolkit/oUIShellCalls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

oMETA_CLASS_DEFINE_CONCRETE(oCColorPickWindow, oCColorPickWindow::kuClassId, oCUIWindow, oEMetaRoute::Virtual)

namespace
{
// False for a text that does not start with a number or reads a value that
// is not finite (infinite or NaN).
bool ReadPickerNumber(const char* a_pText, float& a_rfValue)
{
    if (!a_pText)
        return false;
    // strtof follows the locale's decimal separator; without this scope "0.5" could be read as 0
    // where a comma is expected.
    const oCCLocaleScope oLocale;
    char* pEnd = nullptr;
    const float fValue = std::strtof(a_pText, &pEnd);
    // pEnd stays at the start when no number was read. Text after a number is ignored, so "0.5x"
    // gives 0.5, and on failure the output is left untouched.
    if (pEnd == a_pText || !std::isfinite(fValue))
        return false;
    a_rfValue = fValue;
    return true;
}

// "%0.2f" in the "C" locale; a value that is not finite shows 0.
oCString FieldText(float a_fValue)
{
    const oCCLocaleScope oLocale;
    // The largest float takes 39 digits, so with a sign, the point and two decimals it still fits.
    char acText[64];
    std::snprintf(acText, sizeof(acText), "%0.2f", std::isfinite(a_fValue) ? double(a_fValue) : 0.0);
    oCString sText;
    sText.AssignCStr(acText);
    return sText;
}

// A channel as a byte (0 to 1 times 255, truncated; not finite: 0).
uint8_t ChannelByte(float a_fValue)
{
    // The finite test must come first: clamp lets NaN through, and converting NaN to an integer is
    // undefined. Truncation makes 0.5 become 127, and only 1 reaches 255.
    return std::isfinite(a_fValue) ? static_cast<uint8_t>(std::clamp(a_fValue, 0.0f, 1.0f) * 255.0f) : uint8_t(0);
}

// A marker's coordinate from a fraction: 255 times it, inside 0 to 255.
int32_t MarkerAt(float a_fFraction)
{
    return std::isfinite(a_fFraction) ? static_cast<int32_t>(std::clamp(a_fFraction, 0.0f, 1.0f) * 255.0f) : 0;
}

void* MakeTexture(int32_t a_iWidth, int32_t a_iHeight, const uint8_t* a_pRgba)
{
    const oSUIPixelTextureCalls& rCalls = oGetUIPixelTextureCalls();
    // Without a create call the texture is null, which the destructor and RegenerateZone both test
    // for.
    return rCalls.m_pfnCreate ? rCalls.m_pfnCreate(a_iWidth, a_iHeight, a_pRgba) : nullptr;
}

void Place(oCUIWindow* a_pWindow, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight)
{
    a_pWindow->SetPosition(a_iX, a_iY);
    a_pWindow->SetSize(a_iWidth, a_iHeight);
}

bool Holds(const oCUIWindow* a_pWindow, int32_t a_iX, int32_t a_iY)
{
    // Right and bottom edges are exclusive: a swatch at x 20 with width 14 holds 20 to 33. The
    // next one starts at 36, so the two pixels between belong to neither.
    return a_iX >= a_pWindow->m_iX && a_iX < a_pWindow->m_iX + a_pWindow->m_iWidth && a_iY >= a_pWindow->m_iY &&
           a_iY < a_pWindow->m_iY + a_pWindow->m_iHeight;
}

oCString HistoryKey(uint32_t a_uIndex)
{
    // The constructor reads and AddToHistory writes under these keys, such as
    // "ColorPickerHistory.0", so a change here loses the stored history.
    oCString sKey;
    sKey.AppendCStr("ColorPickerHistory.");
    sKey.AppendUInt(a_uIndex);
    return sKey;
}
} // namespace

oCColorPickWindow::oCColorPickWindow()
{
    m_uFlags &= ~FlagClipChildren;
    // Until an editor's value store answers, the history stays white; a
    // stored entry with a channel that is not a finite number reads white too
    // (it would spread NaN through the colour it is picked into).
    for (uint32_t i = 0; i < kuHistorySize; ++i)
    {
        oCColor oEntry(1.0f, 1.0f, 1.0f, 1.0f);
        oCColor oStored;
        if (oCurrentEditorControl && oCurrentEditorControl->GetColorValue(HistoryKey(i).c_str(), oStored) &&
            std::isfinite(oStored.m_fR) && std::isfinite(oStored.m_fG) && std::isfinite(oStored.m_fB) &&
            std::isfinite(oStored.m_fA))
            oEntry = oStored;
        m_voHistory.Add(oEntry);
    }
    // The history must be filled before this call, which makes a swatch from each entry.
    // SetNormalized follows because Refresh touches the windows only once they are built.
    BuildWindows();
    SetNormalized(m_oColor, true, false);
}

oCColorPickWindow::~oCColorPickWindow()
{
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    // The picker holds these four textures from BuildWindows until here; closing the window does
    // not release them.
    for (void* pTexture : {m_rMarkerTexture, m_rZoneTexture, m_rHueTexture, m_rAlphaTexture})
        if (pTexture && rCalls.m_pfnReleaseTexture)
            rCalls.m_pfnReleaseTexture(pTexture);
}

void oCColorPickWindow::BuildWindows()
{
    // The textures: one black marker texel, the zone, the hue strip (a grey
    // ramp when the zone shows hues) and the alpha strip (grey 255 - i).
    const uint8_t auBlack[4] = {0, 0, 0, 255};
    m_rMarkerTexture = MakeTexture(1, 1, auBlack);
    uint8_t auHue[256 * 4], auAlpha[256 * 4];
    for (int32_t i = 0; i < 256; ++i)
    {
        oCColor oHue;
        if (m_eZoneMode > 1)
            oHue = oCColor(float(i) / 255.0f, float(i) / 255.0f, float(i) / 255.0f, 1.0f);
        else
            oHue.FromHsl(float(i) / 255.0f, 1.0f, 0.5f);
        auHue[4 * i] = ChannelByte(oHue.m_fR);
        auHue[4 * i + 1] = ChannelByte(oHue.m_fG);
        auHue[4 * i + 2] = ChannelByte(oHue.m_fB);
        auHue[4 * i + 3] = 255;
        // The top texel is white and stands for opaque, matching OnAlphaDrag, where y 0 gives
        // alpha 1.
        auAlpha[4 * i] = auAlpha[4 * i + 1] = auAlpha[4 * i + 2] = uint8_t(255 - i);
        auAlpha[4 * i + 3] = 255;
    }
    m_rHueTexture = MakeTexture(1, 256, auHue);
    m_rAlphaTexture = MakeTexture(1, 256, auAlpha);
    // Zeros are only a start: the SetNormalized call that ends the constructor computes the real
    // texels in this buffer and updates the texture.
    m_vuZoneTexels.SetCount(256 * 256 * 4);
    for (uint32_t i = 0; i < m_vuZoneTexels.Count(); ++i)
        m_vuZoneTexels[i] = 0;
    m_rZoneTexture = MakeTexture(256, 256, m_vuZoneTexels.Data());

    // The areas, each taking no mouse of its own: the picker handles it.
    const auto Picture = [this](void* a_pTexture, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight) {
        oCUIPicture* pPicture = CreateChild<oCUIPicture>();
        pPicture->SetTexture(a_pTexture);
        pPicture->m_uFlags &= ~FlagTakesMouse;
        Place(pPicture, a_iX, a_iY, a_iWidth, a_iHeight);
        return pPicture;
    };
    m_pZonePicture = Picture(m_rZoneTexture, 0, 0, 256, 256);
    Picture(m_rHueTexture, kiHueX, 0, 16, 256);
    Picture(m_rAlphaTexture, kiAlphaX, 0, 16, 256);
    // The index fixes the role: 0 is the row line and 1 the column line of the zone, 2 the hue
    // line, 3 the alpha line. PlaceMarkers and the drag methods rely on it.
    m_apMarkers[0] = Picture(m_rMarkerTexture, 0, 0, 256, 1);
    m_apMarkers[1] = Picture(m_rMarkerTexture, 0, 0, 1, 256);
    m_apMarkers[2] = Picture(m_rMarkerTexture, kiHueX, 0, 16, 1);
    m_apMarkers[3] = Picture(m_rMarkerTexture, kiAlphaX, 0, 16, 1);

    const auto Swatch = [this](const oCColor& a_rColor, int32_t a_iX, int32_t a_iY, int32_t a_iWidth,
                               int32_t a_iHeight) {
        oCUIColorZoneWindow* pSwatch = CreateChild<oCUIColorZoneWindow>();
        pSwatch->m_oColor = a_rColor;
        pSwatch->m_uFlags &= ~FlagTakesMouse;
        Place(pSwatch, a_iX, a_iY, a_iWidth, a_iHeight);
        return pSwatch;
    };
    // Initial and new colour touch at x 32, so they can be compared side by side.
    m_pInitialSwatch = Swatch(m_oInitial, 0, 260, 32, 16);
    m_pNewSwatch = Swatch(m_oColor, 32, 260, 32, 16);

    const auto Label = [this](const char* a_pText, int32_t a_iX, int32_t a_iY, int32_t a_iWidth) {
        oCUILabel* pLabel = AddLabel(a_pText, false);
        Place(pLabel, a_iX, a_iY, a_iWidth, 24);
        return pLabel;
    };
    const auto Field = [this](oCUIEdit* a_pField, int32_t a_iX, int32_t a_iY, int32_t a_iWidth) {
        Place(a_pField, a_iX, a_iY, a_iWidth, 24);
        // All fields share one handler, which tells them apart by the sender's pointer.
        a_pField->m_oCommandDelegate.Set(this, &OnFieldCommand);
    };
    m_pHexEdit = CreateChild<oCUIEdit>();
    Field(m_pHexEdit, 68, 256, 84);
    Label("Multiplier", 156, 256, 60);
    m_pMultiplierEdit = CreateChild<oCUISpinner>();
    Field(m_pMultiplierEdit, 220, 256, 40);

    // Red, green, blue and alpha as values and bytes; hue, saturation, light
    // and value in the second column.
    static const char* const kapLeft[4] = {"Red", "Green", "Blue", "Alpha"};
    static const char* const kapRight[4] = {"Hue", "Saturat.", "Light", "Value"};
    for (uint32_t u = 0; u < 4; ++u)
    {
        const int32_t iY = kiComponentsY + int32_t(u) * 24;
        Label(kapLeft[u], 20, iY, 40);
        // Adding u to the first component of a group requires each group's four constants to be
        // consecutive and in label order. For u 2 the row holds blue, the blue byte and light.
        m_apComponents[ComponentRed + u] = CreateChild<oCUISpinner>();
        Field(m_apComponents[ComponentRed + u], 64, iY, 40);
        m_apComponents[ComponentRedByte + u] = CreateChild<oCUISpinner>();
        m_apComponents[ComponentRedByte + u]->SetWholeSteps(true);
        Field(m_apComponents[ComponentRedByte + u], 108, iY, 40);
        Label(kapRight[u], 152, iY, 40);
        m_apComponents[ComponentHue + u] = CreateChild<oCUISpinner>();
        Field(m_apComponents[ComponentHue + u], 196, iY, 40);
    }

    // The basic colours: 17 greys, then 16 hues at half and quarter light.
    Label("Basics", 20, kiBasicsY - 24, 80);
    // Both ends are included, so the 17 greys run from black at j 0 to white at j 16.
    for (int32_t j = 0; j <= 16; ++j)
    {
        oCColor oColor;
        oColor.FromHsl(0.0f, 0.0f, float(j) / 16.0f);
        m_vpBasicSwatches.Add(Swatch(oColor, 20 + 16 * j, kiBasicsY, 14, 14));
    }
    for (int32_t r = 1; r <= 2; ++r)
        for (int32_t j = 0; j < 16; ++j)
        {
            oCColor oColor;
            oColor.FromHsl(float(j) / 16.0f, 1.0f, r == 1 ? 0.5f : 0.25f);
            m_vpBasicSwatches.Add(Swatch(oColor, 20 + 16 * j, kiBasicsY + 16 * r, 14, 14));
        }
    Label("History", 20, kiHistoryY - 24, 80);
    // Sixteen swatches fill a row: index 17 would go to column 1 of row 1, at x 36. Swatch i shows
    // history entry i, which AddToHistory depends on.
    for (uint32_t i = 0; i < kuHistorySize; ++i)
        m_vpHistorySwatches.Add(
            Swatch(m_voHistory[i], 20 + 16 * int32_t(i % 16), kiHistoryY + 16 * int32_t(i / 16), 14, 14));

    m_pOkButton = CreateChild<oCUIButton>("Ok");
    Place(m_pOkButton, 20, kiButtonsY, 104, 24);
    static_cast<oCUIButton*>(m_pOkButton)->m_oClickDelegate.Set(this, &OnButtonClick);
    m_pCancelButton = CreateChild<oCUIButton>("Cancel");
    Place(m_pCancelButton, 20 + 168, kiButtonsY, 104, 24);
    static_cast<oCUIButton*>(m_pCancelButton)->m_oClickDelegate.Set(this, &OnButtonClick);

    // The spacings are added so that the area inside them keeps the full client size.
    SetSize(kiClientWidth + m_aiSpacings[SideLeft] + m_aiSpacings[SideRight],
            kiClientHeight + m_aiSpacings[SideTop] + m_aiSpacings[SideBottom]);
    // Set last, because Refresh uses the fields and swatches without null tests once this is true.
    m_bBuilt = true;
}

void oCColorPickWindow::OnClose()
{
    // The picker can outlive its closing, so the flag falls and the child pointers are dropped
    // first. A later Refresh or drag then leaves the windows alone.
    m_bBuilt = false;
    m_pInitialSwatch = m_pNewSwatch = nullptr;
    m_pZonePicture = nullptr;
    for (oCUIPicture*& rpMarker : m_apMarkers)
        rpMarker = nullptr;
    m_pHexEdit = nullptr;
    m_pMultiplierEdit = nullptr;
    for (oCUISpinner*& rpField : m_apComponents)
        rpField = nullptr;
    m_pOkButton = m_pCancelButton = nullptr;
    m_vpBasicSwatches.Clear();
    m_vpHistorySwatches.Clear();
    oCUIWindow::OnClose();
}

void oCColorPickWindow::PlaceMarkers()
{
    // Light and value grow upwards while rows count downwards, hence the inversion: in mode 0,
    // light 0.75 puts the line at row 63.
    const float fRow = m_eZoneMode == 0 ? 1.0f - m_fLight : m_eZoneMode == 1 ? 1.0f - m_fValue : m_fLight;
    m_apMarkers[0]->SetPosition(0, MarkerAt(fRow));
    m_apMarkers[1]->SetPosition(MarkerAt(m_fSaturation), 0);
    m_apMarkers[2]->SetPosition(kiHueX, MarkerAt(m_fHue));
    m_apMarkers[3]->SetPosition(kiAlphaX, MarkerAt(1.0f - m_oColor.m_fA));
}

void oCColorPickWindow::RegenerateZone()
{
    uint8_t* pTexels = m_vuZoneTexels.Data();
    for (int32_t i = 0; i < 256; ++i)
        for (int32_t j = 0; j < 256; ++j)
            GetZoneTexel(j, i, pTexels + 4 * (256 * i + j));
    const oSUIPixelTextureCalls& rCalls = oGetUIPixelTextureCalls();
    if (m_rZoneTexture && rCalls.m_pfnUpdate)
        rCalls.m_pfnUpdate(m_rZoneTexture, pTexels);
}

intptr_t oCColorPickWindow::OnFieldCommand(void* a_pPicker, void* a_pEvent)
{
    oCColorPickWindow* pPicker = static_cast<oCColorPickWindow*>(a_pPicker);
    const oSUICommandEvent* pEvent = static_cast<const oSUICommandEvent*>(a_pEvent);
    // Only committed text is taken, so a half-typed number does not change the colour.
    if (!pEvent || !pEvent->m_bCommitted || !pEvent->m_pSender)
        return 0;
    // A copy: the handler writes the fields again.
    const oCString sText = pEvent->m_pSender->GetText();
    if (pEvent->m_pSender == pPicker->m_pHexEdit)
        pPicker->OnHexText(sText.c_str());
    else if (pEvent->m_pSender == pPicker->m_pMultiplierEdit)
        pPicker->OnMultiplierText(sText.c_str());
    else
        for (uint32_t u = 0; u < ComponentCount; ++u)
            if (pEvent->m_pSender == pPicker->m_apComponents[u])
            {
                pPicker->OnComponentText(u, sText.c_str());
                break;
            }
    return 0;
}

intptr_t oCColorPickWindow::OnButtonClick(void* a_pPicker, void* a_pEvent)
{
    oCColorPickWindow* pPicker = static_cast<oCColorPickWindow*>(a_pPicker);
    const oSUIMouseEvent* pEvent = static_cast<const oSUIMouseEvent*>(a_pEvent);
    // Everything except the cancel button counts as Ok. Either call may delete the picker, so it
    // is not used afterwards.
    if (pEvent && pEvent->m_pWindow == pPicker->m_pCancelButton)
        pPicker->Cancel();
    else
        pPicker->Ok();
    return 0;
}

void oCColorPickWindow::OnMouseButton(const oSUIMouseEvent& a_rEvent)
{
    oCUIWindow::OnMouseButton(a_rEvent);
    const oSUIMouseButton& rLeft = a_rEvent.m_oMouse.m_aButtons[oSUIMouseState::Left];
    oCUIWindow** ppCapture = oGetUIWindowInputState().m_ppCapture;
    const int32_t iX = a_rEvent.m_iX, iY = a_rEvent.m_iY;
    if (rLeft.m_bPressed)
    {
        // A press sets all three flags anew, and the areas do not overlap, so at most one drag
        // begins.
        m_bDragZone = iX >= 0 && iX < 256 && iY >= 0 && iY < 256;
        m_bDragHue = iX >= kiHueX && iX < kiHueX + 16 && iY >= 0 && iY < 256;
        m_bDragAlpha = iX >= kiAlphaX && iX < kiAlphaX + 16 && iY >= 0 && iY < 256;
        // With the capture, the picker keeps receiving the mouse when a drag leaves its area.
        if ((m_bDragZone || m_bDragHue || m_bDragAlpha) && ppCapture)
            *ppCapture = this;
        for (const oCTVector<oCUIColorZoneWindow*>* pSwatches : {&m_vpBasicSwatches, &m_vpHistorySwatches})
            for (oCUIColorZoneWindow* pSwatch : *pSwatches)
                if (Holds(pSwatch, iX, iY))
                {
                    OnSwatchClicked(pSwatch->m_oColor);
                    // Leaving at the first hit means one press picks at most one swatch, and
                    // nothing here is touched after the pick.
                    return;
                }
        return;
    }
    // A button that is simply not down also ends the drag, which covers a release that never
    // arrived here.
    if (rLeft.m_bReleased || !rLeft.m_bDown)
    {
        // The capture is cleared only while it is still this window's, so another window's capture
        // survives.
        if ((m_bDragZone || m_bDragHue || m_bDragAlpha) && ppCapture && *ppCapture == this)
            *ppCapture = nullptr;
        m_bDragZone = m_bDragHue = m_bDragAlpha = false;
        return;
    }
    // Outside the area the drag sticks to the border: x 300 acts as 255 and y -20 as 0.
    const int32_t iClampedX = std::clamp(iX, 0, 255), iClampedY = std::clamp(iY, 0, 255);
    if (m_bDragZone)
        OnZoneDrag(iClampedX, iClampedY);
    else if (m_bDragHue)
        OnHueDrag(iClampedY);
    else if (m_bDragAlpha)
        OnAlphaDrag(iClampedY);
}

void oCColorPickWindow::SetColor(const oCColor& a_rColor)
{
    // A colour from data may hold NaN or infinite channels: NaN is taken as
    // 0 and an infinity as the largest float of its sign, so the split, the
    // conversions and the hex text all see numbers.
    auto Channel = [](float a_f)
    {
        // NaN needs its own test because clamp's comparisons are all false for it and would return
        // it unchanged.
        if (std::isnan(a_f))
            return 0.0f;
        return std::clamp(a_f, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    };
    const oCColor oColor(Channel(a_rColor.m_fR), Channel(a_rColor.m_fG), Channel(a_rColor.m_fB),
                         Channel(a_rColor.m_fA));
    // The whole colour is kept, before the multiplier is split off, so that Cancel can give it
    // back exactly.
    m_oInitial = oColor;
    if (m_pInitialSwatch)
        m_pInitialSwatch->m_oColor = oColor;
    oCColor oNormalized;
    // The multiplier is stored before SetNormalized, because Refresh writes it into its field. No
    // notification is sent for a colour set from outside.
    m_fMultiplier = oCUIColorZoneWindow::SplitHdr(oColor, oNormalized);
    SetNormalized(oNormalized, true, false);
}

oCColor oCColorPickWindow::GetColor() const
{
    // Alpha is not part of the multiplier and is returned as it is.
    return oCColor(m_oColor.m_fR * m_fMultiplier, m_oColor.m_fG * m_fMultiplier, m_oColor.m_fB * m_fMultiplier,
                   m_oColor.m_fA);
}

void oCColorPickWindow::SetNormalized(const oCColor& a_rColor, bool a_bReposition, bool a_bNotify)
{
    m_oColor = a_rColor;
    float fHue = 0.0f, fSaturation = 0.0f, fLight = 0.0f, fValue = 0.0f;
    // Hue and saturation come from the model the zone shows, as the two saturations differ: (1,
    // 0.5, 0.5) has HSL saturation 1 and light 0.75, but HSV saturation 0.5 and value 1. Light and
    // value are computed in either case, since both have a field.
    if (m_eZoneMode == 1)
    {
        m_oColor.ToHsv(fHue, fSaturation, fValue);
        float fHslHue = 0.0f, fHslSaturation = 0.0f;
        m_oColor.ToHsl(fHslHue, fHslSaturation, fLight);
    }
    else
    {
        m_oColor.ToHsl(fHue, fSaturation, fLight);
        float fHsvHue = 0.0f, fHsvSaturation = 0.0f;
        m_oColor.ToHsv(fHsvHue, fHsvSaturation, fValue);
    }
    m_fHue = fHue;
    m_fSaturation = fSaturation;
    m_fLight = fLight;
    m_fValue = fValue;
    Refresh(a_bReposition, a_bNotify);
}

void oCColorPickWindow::SetHsv(float a_fHue, float a_fSaturation, float a_fValue, bool a_bReposition)
{
    // The given numbers are stored as they are, not derived back from the colour. At value 0 the
    // colour is black and no longer tells its hue, which would otherwise be lost.
    m_fHue = a_fHue;
    m_fSaturation = a_fSaturation;
    m_fValue = a_fValue;
    // Alpha is carried over the conversion, so only the three colour channels change.
    const float fAlpha = m_oColor.m_fA;
    m_oColor.FromHsv(a_fHue, a_fSaturation, a_fValue);
    m_oColor.m_fA = fAlpha;
    float fHue = 0.0f, fSaturation = 0.0f;
    // Only the light is wanted here; the hue and saturation go to locals so that the members keep
    // the given ones.
    m_oColor.ToHsl(fHue, fSaturation, m_fLight);
    Refresh(a_bReposition, true);
}

void oCColorPickWindow::SetHsl(float a_fHue, float a_fSaturation, float a_fLight, bool a_bReposition)
{
    m_fHue = a_fHue;
    m_fSaturation = a_fSaturation;
    m_fLight = a_fLight;
    const float fAlpha = m_oColor.m_fA;
    m_oColor.FromHsl(a_fHue, a_fSaturation, a_fLight);
    m_oColor.m_fA = fAlpha;
    float fHue = 0.0f, fSaturation = 0.0f;
    // As in SetHsv, only the missing number is taken from the colour, here the value.
    m_oColor.ToHsv(fHue, fSaturation, m_fValue);
    Refresh(a_bReposition, true);
}

void oCColorPickWindow::Refresh(bool a_bReposition, bool a_bNotify)
{
    if (m_bBuilt)
    {
        // Drags pass false: they place their own marker from the mouse, and skipping this saves
        // computing 65536 texels on each move.
        if (a_bReposition)
        {
            PlaceMarkers();
            RegenerateZone();
        }
        m_pMultiplierEdit->SetText(FieldText(m_fMultiplier).c_str());
        m_pNewSwatch->m_oColor = m_oColor;
        oCString sHex;
        m_oColor.ToHex(sHex);
        m_pHexEdit->SetText(sHex.c_str());
        const float afValues[4] = {m_oColor.m_fR, m_oColor.m_fG, m_oColor.m_fB, m_oColor.m_fA};
        const float afModel[4] = {m_fHue, m_fSaturation, m_fLight, m_fValue};
        for (uint32_t u = 0; u < 4; ++u)
        {
            m_apComponents[ComponentRed + u]->SetText(FieldText(afValues[u]).c_str());
            oCString sByte;
            sByte.AppendUInt(ChannelByte(afValues[u]));
            m_apComponents[ComponentRedByte + u]->SetText(sByte.c_str());
            m_apComponents[ComponentHue + u]->SetText(FieldText(afModel[u]).c_str());
        }
    }
    // The notification must stay last, because the delegate may delete the picker.
    if (a_bNotify)
        NotifyColor(false);
}

void oCColorPickWindow::NotifyColor(bool a_bFinal)
{
    // The event carries the picker and whether the choice is over; both Ok and Cancel send it as
    // final.
    oSUIColorPickEvent oEvent;
    oEvent.m_pWindow = this;
    oEvent.m_bFinal = a_bFinal;
    m_oColorDelegate.Invoke(&oEvent);
}

void oCColorPickWindow::OnHexText(const char* a_pText)
{
    unsigned int auBytes[4] = {255, 255, 255, 255};
    const int iRead =
        a_pText ? std::sscanf(a_pText, "%02x%02x%02x%02x", &auBytes[0], &auBytes[1], &auBytes[2], &auBytes[3]) : 0;
    oCColor oColor(1.0f, 1.0f, 1.0f, 1.0f);
    // Three bytes give an opaque colour, so "FF8000" reads as 1, 0.502, 0 with alpha 1. With
    // fewer, including null or empty text, the colour becomes white. The multiplier is kept.
    if (iRead >= 3)
        oColor = oCColor(float(auBytes[0]) / 255.0f, float(auBytes[1]) / 255.0f, float(auBytes[2]) / 255.0f,
                         iRead == 4 ? float(auBytes[3]) / 255.0f : 1.0f);
    SetNormalized(oColor, true, true);
}

void oCColorPickWindow::OnMultiplierText(const char* a_pText)
{
    float fValue = 0.0f;
    // Text that is not a number leaves the multiplier as it was and sends nothing.
    if (!ReadPickerNumber(a_pText, fValue))
        return;
    m_fMultiplier = fValue;
    // The normalized colour has not changed, so the delegate is told directly, without a Refresh.
    NotifyColor(false);
}

void oCColorPickWindow::OnComponentText(uint32_t a_uComponent, const char* a_pText)
{
    float fValue = 0.0f;
    if (a_uComponent >= ComponentCount || !ReadPickerNumber(a_pText, fValue))
        return;
    // Byte fields are brought to the 0 to 1 range before the clamp: 128 becomes about 0.502, and
    // 300 ends as 1.
    if (a_uComponent >= ComponentRedByte && a_uComponent <= ComponentAlphaByte)
        fValue /= 255.0f;
    fValue = std::clamp(fValue, 0.0f, 1.0f);
    // Working on a copy keeps the channels that were not edited.
    oCColor oColor = m_oColor;
    switch (a_uComponent)
    {
    case ComponentRed:
    case ComponentRedByte:
        oColor.m_fR = fValue;
        break;
    case ComponentGreen:
    case ComponentGreenByte:
        oColor.m_fG = fValue;
        break;
    case ComponentBlue:
    case ComponentBlueByte:
        oColor.m_fB = fValue;
        break;
    case ComponentAlpha:
    case ComponentAlphaByte:
        oColor.m_fA = fValue;
        break;
    case ComponentHue:
        SetHsl(fValue, m_fSaturation, m_fLight, true);
        return;
    case ComponentSaturation:
        SetHsl(m_fHue, fValue, m_fLight, true);
        return;
    case ComponentLight:
        SetHsl(m_fHue, m_fSaturation, fValue, true);
        return;
    // The cases above and the range test leave only the value component for this branch.
    default:
        SetHsv(m_fHue, m_fSaturation, fValue, true);
        return;
    }
    SetNormalized(oColor, true, true);
}

void oCColorPickWindow::GetZoneTexel(int32_t a_iX, int32_t a_iY, uint8_t a_auRgba[4]) const
{
    const float fX = float(std::clamp(a_iX, 0, 255)) / 255.0f;
    // Rows count downwards but the vertical quantity grows upwards: x 51, y 204 gives 0.2 for both
    // fractions.
    const float fY = 1.0f - float(std::clamp(a_iY, 0, 255)) / 255.0f;
    oCColor oColor;
    // Mode 0 spreads saturation and light at the current hue, mode 1 saturation and value; other
    // modes spread hue and saturation at the current light.
    if (m_eZoneMode == 0)
        oColor.FromHsl(m_fHue, fX, fY);
    else if (m_eZoneMode == 1)
        oColor.FromHsv(m_fHue, fX, fY);
    else
        oColor.FromHsl(fX, fY, m_fLight);
    const auto Byte = [](float a_f) {
        return std::isfinite(a_f) ? static_cast<uint8_t>(std::clamp(a_f, 0.0f, 1.0f) * 255.0f) : uint8_t(0);
    };
    a_auRgba[0] = Byte(oColor.m_fR);
    a_auRgba[1] = Byte(oColor.m_fG);
    a_auRgba[2] = Byte(oColor.m_fB);
    // The zone is always opaque, so a change of alpha does not require new texels.
    a_auRgba[3] = 255;
}

void oCColorPickWindow::OnZoneDrag(int32_t a_iX, int32_t a_iY)
{
    // Without a bound delegate the three drag methods do nothing at all.
    if (!m_oColorDelegate.IsSet())
        return;
    uint8_t auTexel[4] = {};
    // The colour is read from the same texel function that fills the zone, so it equals the pixel
    // under the mouse, in steps of 1/255.
    GetZoneTexel(a_iX, a_iY, auTexel);
    // The colour delegate may close (delete) the picker.
    oCLifeGuard oAlive(GetLifeAnchor());
    SetNormalized(oCColor(float(auTexel[0]) / 255.0f, float(auTexel[1]) / 255.0f, float(auTexel[2]) / 255.0f,
                          m_oColor.m_fA),
                  false, true);
    // Both tests are needed: the delegate may have deleted the picker, or closed it while the
    // object still exists.
    if (oAlive.IsAlive() && m_bBuilt)
    {
        m_apMarkers[0]->SetPosition(0, std::clamp(a_iY, 0, 255));
        m_apMarkers[1]->SetPosition(std::clamp(a_iX, 0, 255), 0);
    }
}

void oCColorPickWindow::OnHueDrag(int32_t a_iY)
{
    if (!m_oColorDelegate.IsSet())
        return;
    const float fHue = float(std::clamp(a_iY, 0, 255)) / 255.0f;
    oCLifeGuard oAlive(GetLifeAnchor());
    // The stored saturation belongs to the zone's model, so the matching conversion has to be
    // used.
    if (m_eZoneMode == 1)
        SetHsv(fHue, m_fSaturation, m_fValue, false);
    else
        SetHsl(fHue, m_fSaturation, m_fLight, false);
    if (oAlive.IsAlive() && m_bBuilt)
    {
        // Refresh skipped the zone, but its texels depend on the hue, so they are computed here.
        RegenerateZone();
        m_apMarkers[2]->SetPosition(kiHueX, std::clamp(a_iY, 0, 255));
    }
}

void oCColorPickWindow::OnAlphaDrag(int32_t a_iY)
{
    if (!m_oColorDelegate.IsSet())
        return;
    oCColor oColor = m_oColor;
    // The top of the strip is opaque: y 51 gives alpha 0.8 and y 255 gives 0.
    oColor.m_fA = 1.0f - float(std::clamp(a_iY, 0, 255)) / 255.0f;
    oCLifeGuard oAlive(GetLifeAnchor());
    SetNormalized(oColor, false, true);
    if (oAlive.IsAlive() && m_bBuilt)
        m_apMarkers[3]->SetPosition(kiAlphaX, std::clamp(a_iY, 0, 255));
}

void oCColorPickWindow::AddToHistory(const oCColor& a_rColor)
{
    // The count serves as "no match found", being one past the last valid index.
    uint32_t uRemove = m_voHistory.Count();
    for (uint32_t i = 0; i < m_voHistory.Count(); ++i)
    {
        const oCColor& rEntry = m_voHistory[i];
        const float fDistance = std::fabs(rEntry.m_fR - a_rColor.m_fR) + std::fabs(rEntry.m_fG - a_rColor.m_fG) +
                                std::fabs(rEntry.m_fB - a_rColor.m_fB) + std::fabs(rEntry.m_fA - a_rColor.m_fA);
        // The four channel differences are summed, so the limit allows about a millionth per
        // channel: enough for rounding, too little for a visible difference.
        if (fDistance < 4.0e-6f)
        {
            uRemove = i;
            break;
        }
    }
    // Without a match the last entry gives way, so the history keeps its length. Choosing the
    // colour at index 3 again moves it to the front, and entries 0 to 2 shift down by one.
    if (uRemove == m_voHistory.Count() && uRemove != 0)
        uRemove = m_voHistory.Count() - 1;
    if (uRemove < m_voHistory.Count())
        m_voHistory.RemoveAt(uRemove);
    m_voHistory.Insert(0, a_rColor);
    // Both counts are tested because OnClose empties the swatch list while the history remains.
    for (uint32_t i = 0; i < m_voHistory.Count() && i < m_vpHistorySwatches.Count(); ++i)
        m_vpHistorySwatches[i]->m_oColor = m_voHistory[i];
    if (!oCurrentEditorControl)
        return;
    // The insertion shifts the indices, so all entries are stored again, not just the new one.
    for (uint32_t i = 0; i < m_voHistory.Count(); ++i)
        oCurrentEditorControl->SetValue(HistoryKey(i).c_str(),
                                        oCUiEditorControl::FormatColorValue(m_voHistory[i]).c_str());
}

void oCColorPickWindow::ClosePicker()
{
    const oSUIShellCalls& rCalls = oGetUIShellCalls();
    if (rCalls.m_pfnPopModal)
        rCalls.m_pfnPopModal(this);
    // Deletion is left to DeleteLater because this runs inside a child button's click callback.
    DeleteLater();
}

void oCColorPickWindow::Ok()
{
    // The history takes the colour with its multiplier applied, and must do so before the
    // notification that may delete the picker.
    AddToHistory(GetColor());
    // A delegate that deleted the picker on the final colour closed it.
    oCLifeGuard oAlive(GetLifeAnchor());
    NotifyColor(true);
    if (oAlive.IsAlive())
        ClosePicker();
}

void oCColorPickWindow::Cancel()
{
    m_oColor = m_oInitial;
    // The initial colour still contains its multiplier, so 1 makes GetColor return it unchanged;
    // keeping the old factor would apply it twice.
    m_fMultiplier = 1.0f;
    oCLifeGuard oAlive(GetLifeAnchor());
    NotifyColor(true);
    if (oAlive.IsAlive())
        ClosePicker();
}
