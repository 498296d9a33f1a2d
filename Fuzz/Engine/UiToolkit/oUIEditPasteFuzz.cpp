// Fuzzes the edit with clipboard texts and editing sequences: each group of
// input bytes is one step on an edit and a spinner inside a panel:
// clipboard bytes pasted (Ctrl+V, Shift+Insert), keys pressed with Shift
// and Ctrl held or not, characters typed, clicks and double clicks at any
// point, spinner drags, the caret set anywhere, undo, focus changes,
// multi-line on and off, the clear button, drawing, and the font
// operations over the edit's text. After every step: the text holds only
// the bytes 32 to 126 (and line feeds, typed with Return in a multi-line
// edit), the caret and anchor lie within it, the undo history holds at most
// 20 texts, and every key the edit was given stopped there.
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIEdit.h"
#include "Engine/UiToolkit/oCUISpinner.h"
#include "oUIFuzzNullDrawer.h"
#include "Engine/UiToolkit/oSUIKeyEvent.h"
#include "Engine/UiToolkit/oUIShellCalls.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
void EditFuzzCheckAt(bool a_bCondition, int a_iLine)
{
    if (!a_bCondition)
    {
        std::fprintf(stderr, "oUIEditPasteFuzz: check at line %d failed\n", a_iLine);
        std::abort();
    }
}
#define EditFuzzCheck(a_bCondition) EditFuzzCheckAt((a_bCondition), __LINE__)

std::string s_sClipboard;
bool s_bClipboard = false;
bool s_bShift = false;
bool s_bCtrl = false;
double s_dTime = 0.0;

bool EditFuzzGetClipboard(oCString& a_rsOut)
{
    if (!s_bClipboard)
        return false;
    // The shell's text stops at a zero byte as the platform's does.
    a_rsOut.AssignCStr(s_sClipboard.c_str());
    return true;
}
bool EditFuzzSetClipboard(const char* a_pText)
{
    s_sClipboard = a_pText;
    s_bClipboard = true;
    return true;
}
bool EditFuzzKeyHeld(uint32_t a_uKey)
{
    return (a_uKey == oUIKey_Shift && s_bShift) || (a_uKey == oUIKey_Ctrl && s_bCtrl);
}
double EditFuzzTime()
{
    return s_dTime;
}
bool EditFuzzGetCursor(int32_t* a_piX, int32_t* a_piY)
{
    *a_piX = 100;
    *a_piY = 100;
    return true;
}
bool EditFuzzSetCursor(int32_t, int32_t)
{
    return true;
}
float EditFuzzAdvance(const void*, uint32_t a_uCode)
{
    return a_uCode % 7 == 0 ? -1.0f : float(a_uCode % 13);
}
bool EditFuzzMeasure(const void*, const char* a_pText, float a_fScale, const oIUICharFilter*, float& a_rfWidth,
                     float& a_rfHeight)
{
    a_rfWidth = 7.0f * a_fScale * float(std::strlen(a_pText));
    a_rfHeight = 12.0f * a_fScale;
    return true;
}
float EditFuzzLineHeight(const void*)
{
    return 12.0f;
}
void EditFuzzWrap(const void*, const char* a_pText, float, float, oCString& a_rsOut)
{
    a_rsOut.AssignCStr(a_pText);
}

int32_t EditFuzzInt(const uint8_t* a_pBytes)
{
    int32_t iValue = 0;
    std::memcpy(&iValue, a_pBytes, sizeof(iValue));
    return iValue;
}

void EditFuzzCheckEdit(const oCUIEdit& a_rEdit)
{
    const oCString& rsText = a_rEdit.GetText();
    for (uint32_t i = 0; i < rsText.Length(); ++i)
    {
        const uint8_t u = static_cast<uint8_t>(rsText.GetText()[i]);
        EditFuzzCheck((u >= 32 && u <= 126) || u == '\n');
    }
    const oSUITextCursor& rCursor = a_rEdit.GetCursor();
    const int64_t iLength = rsText.Length();
    EditFuzzCheck(rCursor.GetCaret() >= 0 && rCursor.GetCaret() <= iLength);
    const int64_t iAnchor = int64_t(rCursor.GetCaret()) + rCursor.GetExtent();
    EditFuzzCheck(iAnchor >= 0 && iAnchor <= iLength);
    EditFuzzCheck(a_rEdit.GetUndoCount() <= oCUIEdit::kuUndoDepth);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize > 8192)
        return 0;
    s_sClipboard.clear();
    s_bClipboard = false;
    s_bShift = s_bCtrl = false;
    s_dTime = 0.0;
    oCUIWindow* pFocus = nullptr;
    oCUIWindow* pCapture = nullptr;
    oSUIWindowInputState oState;
    oState.m_ppFocus = &pFocus;
    oState.m_ppCapture = &pCapture;
    oSetUIWindowInputState(&oState);
    oSUIShellCalls oCalls;
    oCalls.m_pfnGetClipboardText = &EditFuzzGetClipboard;
    oCalls.m_pfnSetClipboardText = &EditFuzzSetClipboard;
    oCalls.m_pfnIsKeyHeld = &EditFuzzKeyHeld;
    oCalls.m_pfnGetUITime = &EditFuzzTime;
    oCalls.m_pfnGetCursorPos = &EditFuzzGetCursor;
    oCalls.m_pfnSetCursorPos = &EditFuzzSetCursor;
    oSetUIShellCalls(&oCalls);
    oSUILabelTextCalls oText;
    oText.m_pfnMeasure = &EditFuzzMeasure;
    oText.m_pfnGetLineHeight = &EditFuzzLineHeight;
    oText.m_pfnWrap = &EditFuzzWrap;
    oText.m_pfnGetGlyphAdvance = &EditFuzzAdvance;
    oSetUILabelTextCalls(&oText);
    {
        oCUIDesktop oDesktop;
        oDesktop.SetSize(640, 480);
        oCUIWindow* pPanel = oDesktop.CreateChild<oCUIWindow>();
        pPanel->SetSize(400, 300);
        oCUIEdit* pEdit = pPanel->CreateChild<oCUIEdit>();
        pEdit->SetSize(200, 20);
        // The large editor is not opened: it needs the modal stack.
        pEdit->m_bLargeEditorOnRightClick = false;
        oCUISpinner* pSpinner = pPanel->CreateChild<oCUISpinner>();
        pSpinner->SetSize(80, 20);
        pSpinner->m_bLargeEditorOnRightClick = false;
        oCUIFuzzNullDrawer oDrawer;
        size_t uAt = 0;
        while (uAt < a_uSize)
        {
            const uint8_t uOp = a_pData[uAt++];
            const size_t uLeft = a_uSize - uAt;
            oCUIEdit* pTarget = (uOp & 0x80) ? pSpinner : pEdit;
            switch (uOp & 0x0F)
            {
            case 0: // clipboard text of the next n bytes (any bytes), pasted
            {
                const size_t uCount = uLeft == 0 ? 0 : a_pData[uAt] < uLeft ? a_pData[uAt] : uLeft - 1;
                if (uLeft != 0)
                    ++uAt;
                s_sClipboard.assign(reinterpret_cast<const char*>(a_pData + uAt), uCount);
                s_bClipboard = true;
                uAt += uCount;
                pTarget->Paste();
                break;
            }
            case 1: // a key press or release
            {
                if (uLeft < 1)
                    break;
                oSUIKeyEvent oEvent;
                oEvent.m_pWindow = pTarget;
                oEvent.m_uKey = a_pData[uAt++];
                oEvent.m_bDown = (uOp & 0x10) == 0;
                pTarget->OnKey(oEvent);
                EditFuzzCheck(oEvent.m_bStop);
                break;
            }
            case 2: // a character, as either pass gives it
            {
                if (uLeft < 1)
                    break;
                oSUIKeyEvent oEvent;
                oEvent.m_pWindow = pTarget;
                if (uOp & 0x10)
                    oEvent.m_uChar = a_pData[uAt++];
                else
                    oEvent.m_uCharCode = a_pData[uAt++];
                pTarget->OnKey(oEvent);
                EditFuzzCheck(oEvent.m_bStop);
                break;
            }
            case 3:
                s_bShift = !s_bShift;
                break;
            case 4:
                s_bCtrl = !s_bCtrl;
                break;
            case 5: // a mouse step at any point with the buttons of a byte
            {
                if (uLeft < 9)
                    break;
                oSUIMouseEvent oEvent;
                oEvent.m_pWindow = pTarget;
                oEvent.m_iX = EditFuzzInt(a_pData + uAt);
                oEvent.m_iY = EditFuzzInt(a_pData + uAt + 4);
                const uint8_t uButtons = a_pData[uAt + 8];
                uAt += 9;
                for (uint32_t b = 0; b < 2; ++b)
                {
                    oSUIMouseButton& rButton = oEvent.m_oMouse.m_aButtons[b];
                    rButton.m_bDown = (uButtons >> (4 * b)) & 1;
                    rButton.m_bPressed = (uButtons >> (4 * b + 1)) & 1;
                    rButton.m_bReleased = (uButtons >> (4 * b + 2)) & 1;
                    rButton.m_bDoubleClicked = (uButtons >> (4 * b + 3)) & 1;
                }
                pTarget->OnMouseButton(oEvent);
                break;
            }
            case 6: // the caret and extent anywhere
                if (uLeft < 8)
                    break;
                pTarget->GetCursor().Set(EditFuzzInt(a_pData + uAt), EditFuzzInt(a_pData + uAt + 4));
                uAt += 8;
                break;
            case 7:
                pTarget->Undo();
                break;
            case 8:
                oCUIWindow::SetFocus(pFocus == pTarget ? pPanel : pTarget);
                break;
            case 9:
                pTarget->SetMultiLine(!pTarget->IsMultiLine());
                break;
            case 10:
                pTarget->m_bClearButton = !pTarget->m_bClearButton;
                pTarget->m_bWordNavigation = (uOp & 0x10) == 0;
                break;
            case 11:
                pTarget->UpdateContentSize();
                pTarget->Draw(oDrawer);
                break;
            case 12: // the font operations over the text at a point and width
            {
                if (uLeft < 8)
                    break;
                float afValues[2];
                std::memcpy(afValues, a_pData + uAt, sizeof(afValues));
                uAt += 8;
                const char* pText = pTarget->GetText().GetText();
                const int32_t iLength = static_cast<int32_t>(pTarget->GetText().Length());
                const int32_t iLine = oUIFontHitTestLine(nullptr, afValues[0], pText, 1.0f);
                EditFuzzCheck(iLine >= 0 && iLine <= iLength);
                const int32_t iLines = oUIFontHitTestLines(nullptr, afValues[0], afValues[1], pText, 1.0f);
                EditFuzzCheck(iLines >= -1 && iLines <= iLength);
                const oCString sTail = oUIFontEllipsizeLeft(nullptr, pText, afValues[1]);
                EditFuzzCheck(sTail.Length() <= uint32_t(iLength) + 3);
                oCString sLine = pTarget->GetCursor().GetLineText(EditFuzzInt(a_pData + uAt - 8));
                EditFuzzCheck(sLine.Length() <= uint32_t(iLength));
                break;
            }
            case 13:
                s_dTime += (uOp >> 4) * 0.05;
                break;
            case 14:
                pTarget->Commit();
                break;
            default:
                pTarget->SelectAll();
                pTarget->Cut();
                break;
            }
            EditFuzzCheckEdit(*pEdit);
            EditFuzzCheckEdit(*pSpinner);
        }
        oCUIWindow::SetFocus(nullptr);
    }
    oSetUILabelTextCalls(nullptr);
    oSetUIShellCalls(nullptr);
    oSetUIWindowInputState(nullptr);
    return 0;
}

#undef EditFuzzCheck
