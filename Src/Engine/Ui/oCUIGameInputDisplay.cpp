/*
 * Turns an action name into binding slots and draws them into a rectangle. The window's Draw
 * passes its own place, size and accumulated alpha to the free function DrawActionBindings, which
 * takes its other settings from the window, so the same drawing can be placed in another
 * rectangle. That function works in four passes: choose the codes and icon table, fill the slots,
 * compute the cells, draw. No pass keeps anything for the next call. Positions are summed in 64
 * bits and held to the 32-bit range, since ratios and rectangles may be extreme.
 */
#include "Engine/Ui/oCUIGameInputDisplay.h"

#include "Engine/Input/oCInputKeyBindingTable.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <cmath>
#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCUIGameInputDisplay, oCUIGameInputDisplay::kuClassId, oCUIWindow, oEMetaRoute::Virtual)

namespace
{
// int() of a single-precision value: toward zero, held to the 32-bit range
// (ratios come from screen files); not a number gives 0.
int32_t DisplayInt(float a_fValue)
{
    // Only not-a-number differs from itself. It has to leave here, because both range tests below
    // are false for it and the cast would then be undefined.
    if (!(a_fValue == a_fValue))
        return 0;
    // 2147483520 is the largest float below 2^31; the next one up is 2^31 itself, which int32_t
    // cannot hold.
    if (a_fValue >= 2147483520.0f)
        return INT32_MAX;
    if (a_fValue <= -2147483648.0f)
        return INT32_MIN;
    return int32_t(a_fValue);
}

// Holds a 64-bit sum to the 32-bit range. Callers widen the first operand before adding, so the
// sum itself does not wrap.
int32_t DisplayAdd(int64_t a_iValue)
{
    return a_iValue < INT32_MIN ? INT32_MIN : a_iValue > INT32_MAX ? INT32_MAX : int32_t(a_iValue);
}

// One binding position, handed from pass to pass. The defaults describe an unbound slot, which
// still gets a cell.
struct oSBindingSlot
{
    bool m_bBound = false;
    // Null when the icon table has no picture for the code; the drawing then falls back to key cap
    // and label.
    const float* m_pQuad = nullptr;
    const char* m_pLabel = "";
    // x, y, width and height in screen pixels.
    int32_t m_aiCell[4] = {};
};

oCColor Faded(const oCColor& a_rColor, float a_fAlpha)
{
    return oCColor(a_rColor.m_fR, a_rColor.m_fG, a_rColor.m_fB, a_rColor.m_fA * a_fAlpha);
}
} // namespace

oCUIGameInputDisplay::oCUIGameInputDisplay()
{
    m_aiSpacings[SideLeft] = m_aiSpacings[SideTop] = m_aiSpacings[SideRight] = m_aiSpacings[SideBottom] = 0;
}

void oCUIGameInputDisplay::SetTextColor(const oCColor& a_rColor)
{
    oCUIWindow::SetTextColor(a_rColor);
    // Overwrites any separate picture tint, so a differing m_oPictureColor has to be assigned
    // after this call.
    m_oPictureColor = a_rColor;
}

void oCUIGameInputDisplay::Draw(oIUIDrawer& a_rDrawer)
{
    if (m_sActionName.IsEmpty())
        return;
    const int32_t iLeft = a_rDrawer.m_aiOrigin[0], iTop = a_rDrawer.m_aiOrigin[1];
    // The callee takes right and bottom edges, not a size, hence the origin plus the window's
    // extent.
    DrawActionBindings(m_sActionName.GetText(), a_rDrawer, GetEffectiveAlpha(), *this, iLeft, iTop,
                       DisplayAdd(int64_t(iLeft) + m_iWidth), DisplayAdd(int64_t(iTop) + m_iHeight));
}

void DrawActionBindings(const char* a_pActionName, oIUIDrawer& a_rDrawer, float a_fAlpha,
                        const oCUIGameInputDisplay& a_rSettings, int32_t a_iLeft, int32_t a_iTop, int32_t a_iRight,
                        int32_t a_iBottom)
{
    const oCInputKeyBindingTable& rTable = oCInputKeyBindingTable::Get();
    const oCInputKeyBindingTable::oSEntry* pEntry = rTable.Find(a_pActionName);
    if (!pEntry)
        return;
    // 1. The codes and the icon table.
    const std::uint16_t* puCodes = nullptr;
    const oCInputKeyBindingTable::oSIconTable* pIcons = nullptr;
    // Codes and icon table are chosen as a pair, because the codes are looked up in that very
    // table further down.
    if (a_rSettings.m_bKeyboardOnly)
    {
        puCodes = pEntry->m_auKeyboardKeys;
        pIcons = rTable.GetKeyboardIconTable();
    }
    else if (a_rSettings.m_bPadOnly)
    {
        puCodes = pEntry->m_auPadKeys;
        pIcons = rTable.GetPadIconTable();
    }
    else
    {
        puCodes = rTable.IsKeyboardInUse() ? pEntry->m_auKeyboardKeys : pEntry->m_auPadKeys;
        pIcons = rTable.GetCurrentIconTable();
    }
    if (!pIcons)
        return;

    // 2. The slots: n is one past the last bound one.
    oSBindingSlot aSlots[oCInputKeyBindingTable::SlotCount];
    uint32_t uCount = 0;
    for (uint32_t i = 0; i < oCInputKeyBindingTable::SlotCount; ++i)
    {
        const uint32_t uCode = puCodes[i];
        if (uCode >= oCInputKeyBindingTable::NoKey)
            continue;
        aSlots[i].m_bBound = true;
        aSlots[i].m_pQuad = pIcons->FindQuad(uCode);
        aSlots[i].m_pLabel = oGetInputKeyShortName(uCode);
        // With slots 0 and 2 bound the count is 3, so the three-cell layout applies and the middle
        // cell stays without a key.
        uCount = i + 1;
    }
    if (uCount == 0)
        return;
    // May be null, in which case labels are drawn without a cap behind them.
    const float* pKeyCap = pIcons->FindQuad(oCInputKeyBindingTable::oSIconTable::KeyCap);

    // 3. The cells.
    const float fW = float(int64_t(a_iRight) - a_iLeft), fH = float(int64_t(a_iBottom) - a_iTop);
    const float* pfRatios = a_rSettings.m_afRatios;
    // The layout depends on the final count, so this pass cannot be merged with the loop that
    // finds it.
    for (uint32_t i = 0; i < uCount; ++i)
    {
        int32_t* piCell = aSlots[i].m_aiCell;
        switch (uCount)
        {
        // Against the right edge, centred vertically. In a 100 x 40 rectangle with r = 0.5 the
        // cell is 50 x 20, at 50 from the left and 10 from the top.
        case 1:
        {
            const float r = pfRatios[0];
            piCell[0] = DisplayAdd(int64_t(a_iLeft) + DisplayInt(fW * (1.0f - r)));
            piCell[2] = DisplayInt(fW * r);
            piCell[1] = DisplayAdd(int64_t(a_iTop) + DisplayInt((1.0f - r) * 0.5f * fH));
            piCell[3] = DisplayInt(fH * r);
            break;
        }
        // One cell at each side edge, half a cell height down. A 100 x 40 rectangle with r = 0.5
        // gives two 50 x 20 cells at x offsets 0 and 50, y offset 10.
        case 2:
        {
            const float r = pfRatios[1];
            piCell[2] = DisplayInt(fW * r);
            piCell[3] = DisplayInt(fH * r);
            piCell[1] = DisplayAdd(int64_t(a_iTop) + piCell[3] / 2);
            piCell[0] = i == 0 ? a_iLeft : DisplayAdd(int64_t(a_iLeft) + DisplayInt((1.0f - r) * fW));
            break;
        }
        // Here a sizes the cell and b the step to the next one. In a 100 x 100 rectangle with a =
        // 0.4 and b = 0.33 the cells are 40 x 40, at offsets (0, 13), (33, 31) and (66, 50).
        case 3:
        {
            const float a = pfRatios[2], b = pfRatios[3];
            const float fI = float(i);
            piCell[2] = DisplayInt(fW * a);
            piCell[3] = DisplayInt(fH * a);
            const int32_t iSpacing = DisplayInt(fW * b);
            piCell[0] = DisplayAdd(int64_t(a_iLeft) + int64_t(i) * iSpacing);
            const float fD = float(DisplayInt(fH * b));
            // For b below 0.5 the last term is negative, so subtracting it pushes later cells
            // further down. The terms are truncated one by one; merging them could move a cell by
            // a pixel.
            piCell[1] = DisplayAdd(int64_t(a_iTop) + DisplayInt(fD * a) + DisplayInt(fD * a * fI) -
                                   DisplayInt(fI * (b - 0.5f) * fD));
            break;
        }
        // The first cell stands in the middle column, the others in a row beneath. In a 100 x 100
        // rectangle with r = 0.33 cells are 33 x 33, the first at (33, 16), the rest at x 0, 33
        // and 66, y 49.
        default:
        {
            const float r = pfRatios[3];
            const int32_t iW = DisplayInt(fW * r), iH = DisplayInt(fH * r);
            piCell[2] = iW;
            piCell[3] = iH;
            if (i == 0)
            {
                piCell[0] = DisplayAdd(int64_t(a_iLeft) + iW);
                piCell[1] = DisplayAdd(int64_t(a_iTop) + DisplayInt(float(iH) * 0.5f));
            }
            else
            {
                piCell[0] = DisplayAdd(int64_t(a_iLeft) + int64_t(i - 1) * iW);
                piCell[1] = DisplayAdd(int64_t(a_iTop) + iH + DisplayInt(float(iH) * 0.5f));
            }
            break;
        }
        }
    }

    // 4. The drawing, slot by slot.
    const oCColor cWindow = Faded(a_rSettings.m_oTextColor, a_fAlpha);
    const oCColor cPicture = Faded(a_rSettings.m_oPictureColor, a_fAlpha);
    const void* pFont = a_rSettings.GetFont();
    const oSUILabelTextCalls& rText = oGetUILabelTextCalls();
    void* pAtlas = pIcons->m_pAtlas;
    for (uint32_t i = 0; i < uCount; ++i)
    {
        const oSBindingSlot& rSlot = aSlots[i];
        const int32_t iX = rSlot.m_aiCell[0], iY = rSlot.m_aiCell[1], iW = rSlot.m_aiCell[2], iH = rSlot.m_aiCell[3];
        // Comes before the bound test, so an empty middle slot still has its sign. For a 40 x 40
        // cell and b = 0.33 the sign's box starts 26 pixels left of the cell and 6 above it.
        if (uCount == 3 && i > 0)
        {
            const float b = pfRatios[3];
            // The scale divides by the line height, so without a positive one the sign is left
            // out.
            const float fLine = rText.m_pfnGetLineHeight ? rText.m_pfnGetLineHeight(pFont) : 0.0f;
            if (fLine > 0.0f)
                a_rDrawer.DrawTextInBox("+", DisplayAdd(int64_t(iX) + DisplayInt((b - 1.0f) * float(iW))),
                                        DisplayAdd(int64_t(iY) + DisplayInt(float(iH) * (b - 0.5f))), iW, iH, 0, 0,
                                        cWindow, pFont, float(iH) / fLine, false, nullptr);
        }
        if (!rSlot.m_bBound)
            continue;
        if (rSlot.m_pQuad)
        {
            a_rDrawer.DrawTextureCorners(pAtlas, rSlot.m_pQuad, iX, iY, iW, iH, cPicture);
            continue;
        }
        // Tested before the cap is drawn, so a code with neither picture nor label leaves no blank
        // cap.
        if (!*rSlot.m_pLabel)
            continue;
        // The cap goes first so that the label lands on top of it.
        if (pKeyCap)
            a_rDrawer.DrawTextureCorners(pAtlas, pKeyCap, iX, iY, iW, iH, cWindow);
        float fScale = a_rSettings.m_fTextScale;
        if (fScale == 0.0f)
        {
            float fLabelW = 0.0f, fLabelH = 0.0f;
            // A label that measures nothing (no font, an empty glyph run)
            // has no scale to fit.
            if (!rText.m_pfnMeasure || !rText.m_pfnMeasure(pFont, rSlot.m_pLabel, 1.0f, nullptr, fLabelW, fLabelH) ||
                !(fLabelW > 0.0f) || !(fLabelH > 0.0f))
                continue;
            // The smaller ratio fits both directions: a label of 40 x 20 in a 60 x 40 cell gives
            // min(1.5, 2) x 0.6 = 0.9.
            fScale = std::fmin(float(iW) / fLabelW, float(iH) / fLabelH) * 0.6f;
        }
        a_rDrawer.DrawTextInBox(rSlot.m_pLabel, iX, iY, iW, iH, int32_t(a_rSettings.m_eHorizontalAlign),
                                int32_t(a_rSettings.m_eVerticalAlign), cWindow, pFont, fScale, false, nullptr);
    }
}
