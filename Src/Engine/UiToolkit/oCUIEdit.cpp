/*
 * Turns key, mouse and focus events into changes of the window's own text, which the cursor object
 * edits directly. The editing keys change the text through the cursor first and then call
 * NotifyEdited, which records the result for undo, marks the edit modified and raises the command.
 * Gaining focus starts a new undo history; losing it commits when something changed, and Return in
 * a single-line edit with a parent relies on that by handing the focus to the parent. Drawing
 * measures the same text again for caret and selection, so it keeps no layout between frames.
 */
#include "Engine/UiToolkit/oCUIEdit.h"

#include "Engine/UiToolkit/oCUIEditWnd.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oSUIKeyEvent.h"
#include "Engine/UiToolkit/oUIShellCalls.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <cmath>
#include <string>

namespace
{
const char* const s_pClearPicturePath = "Editor\\Icon\\16-clear-X.png";

// The text drawn in a box: wrapped at its spaces when wider than the box.
oCString FitText(const oCUIWindow& a_rWindow, const oCString& a_rsText, int32_t a_iWidth)
{
    // The text calls are a table of function pointers that may be unset. A missing call, a failed
    // measurement, an empty text or one that already fits yields the text unchanged.
    const oSUILabelTextCalls& rText = oGetUILabelTextCalls();
    float fWidth = 0.0f, fHeight = 0.0f;
    if (a_rsText.Length() != 0 && rText.m_pfnMeasure && rText.m_pfnWrap &&
        rText.m_pfnMeasure(a_rWindow.GetFont(), a_rsText.GetText(), 1.0f, nullptr, fWidth, fHeight) &&
        fWidth > static_cast<float>(a_iWidth))
    {
        oCString sWrapped;
        rText.m_pfnWrap(a_rWindow.GetFont(), a_rsText.GetText(), static_cast<float>(a_iWidth), 1.0f, sWrapped);
        return sWrapped;
    }
    return a_rsText;
}

// The text must not be null, as its first byte is read before the measuring call is tested. An
// empty text or a failed measurement counts as 0 wide, so a caret at the start of a line needs no
// special case.
float MeasureWidth(const void* a_pFont, const char* a_pText)
{
    const oSUILabelTextCalls& rText = oGetUILabelTextCalls();
    float fWidth = 0.0f, fHeight = 0.0f;
    if (a_pText[0] == 0 || !rText.m_pfnMeasure || !rText.m_pfnMeasure(a_pFont, a_pText, 1.0f, nullptr, fWidth, fHeight))
        return 0.0f;
    return fWidth;
}
} // namespace

// The cursor keeps the address of the window's text, a base class member that exists before the
// cursor is built. Inserting or deleting through the cursor therefore changes the text that is
// drawn and committed.
oCUIEdit::oCUIEdit() : m_oCursor(&m_sText)
{
    for (int32_t& riInset : m_aiSpacings)
        riInset = 2;
    m_uFlags |= FlagClipChildren | FlagTabStop;
}

oCUIEdit::~oCUIEdit() = default;

bool oCUIEdit::IsUsable() const
{
    // An edit without a parent depends on its own enabled state alone. Copying, selecting and
    // moving the caret do not ask for this; the keys that change the text do.
    return IsEnabled() && (!m_pParent || m_pParent->IsEnabledInTree());
}

void oCUIEdit::RaiseEditCommand(bool a_bCommitted)
{
    oSUICommandEvent oEvent{this, a_bCommitted};
    RaiseCommand(oEvent);
}

void oCUIEdit::FocusParent()
{
    if (m_pParent)
        SetFocus(m_pParent);
}

void oCUIEdit::SetText(const char* a_pText)
{
    oCUIWindow::SetText(a_pText);
    // The old caret and selection may lie beyond the end of a shorter new text, so both are
    // replaced: caret at the end, extent 0. Nothing is recorded for undo here; a caller that wants
    // that does it itself.
    m_oCursor.Set(m_oCursor.Length(), 0);
}

void oCUIEdit::Commit()
{
    // Cleared before the command is raised, so that a handler which moves the focus away does not
    // make OnFocusLost commit a second time.
    m_bModified = false;
    RaiseEditCommand(true);
    m_vsUndo.Clear();
}

// Call this after the text has changed: the history stores results, not the states before them.
// Passing true only skips the recording; the edit still becomes modified and the command still
// goes out uncommitted.
void oCUIEdit::NotifyEdited(bool a_bCommitted)
{
    if (!a_bCommitted)
        RecordUndo();
    m_bModified = true;
    RaiseEditCommand(false);
}

void oCUIEdit::RecordUndo()
{
    // A text equal to the newest entry is not stored again, so an edit that leaves the text as it
    // was takes no place in the history.
    if (m_vsUndo.Count() != 0 && m_vsUndo[m_vsUndo.Count() - 1].Equals(m_sText))
        return;
    m_vsUndo.Add(m_sText);
    // At most one entry is added per call, so dropping a single one restores the limit: the 21st
    // text pushes out the oldest.
    if (m_vsUndo.Count() > kuUndoDepth)
        m_vsUndo.RemoveAt(0);
}

// The newest entry is normally the current text, since edits are recorded after they happen. Such
// entries are dropped until one differs, and that one is restored. With the history "", "a", "ab"
// and the text "ab", the call drops "ab", restores "a" and removes it too, leaving "". An empty
// history leaves the text alone.
void oCUIEdit::Undo()
{
    while (m_vsUndo.Count() != 0)
    {
        const uint32_t uNewest = m_vsUndo.Count() - 1;
        if (m_vsUndo[uNewest].Equals(m_sText))
        {
            m_vsUndo.RemoveAt(uNewest);
            continue;
        }
        const oCString sText = m_vsUndo[uNewest];
        // SetText raises the edit command, whose handler may delete the edit.
        oCLifeGuard oAlive(GetLifeAnchor());
        SetText(sText.GetText());
        if (!oAlive.IsAlive())
            return;
        m_bModified = true;
        m_vsUndo.RemoveAt(uNewest);
        RaiseEditCommand(false);
        return;
    }
}

void oCUIEdit::Copy()
{
    const oSUIShellCalls& rCalls = oGetUIShellCalls();
    if (rCalls.m_pfnSetClipboardText)
        rCalls.m_pfnSetClipboardText(m_oCursor.GetSelectedText().GetText());
}

void oCUIEdit::Cut()
{
    Copy();
    // A cut is an edit like a deletion: undoable, modifying, announced.
    if (m_oCursor.GetExtent() == 0)
        return;
    // Inserting an empty text replaces the selection with nothing, which is how the selection gets
    // removed.
    m_oCursor.Insert("");
    NotifyEdited(false);
}

void oCUIEdit::Paste()
{
    const oSUIShellCalls& rCalls = oGetUIShellCalls();
    oCString sClipboard;
    if (!rCalls.m_pfnGetClipboardText || !rCalls.m_pfnGetClipboardText(sClipboard))
        return;
    std::string sKept;
    sKept.reserve(sClipboard.Length());
    for (uint32_t i = 0; i < sClipboard.Length(); ++i)
    {
        // The byte is made unsigned before the range test, so that values above 127 compare as
        // large numbers whether or not char is signed. Tabs and line breaks fall outside the range
        // even in a multi-line edit: "a", tab, "b", line feed, "c" arrives as "abc".
        const uint8_t u = static_cast<uint8_t>(sClipboard.GetText()[i]);
        if (u >= 32 && u <= 126)
            sKept.push_back(static_cast<char>(u));
    }
    m_oCursor.Insert(sKept.c_str());
    NotifyEdited(false);
}

void oCUIEdit::OnKey(oSUIKeyEvent& a_rEvent)
{
    // An event handled elsewhere is left wholly alone; it is not marked as stopped here either.
    if (a_rEvent.m_bHandled)
        return;
    const bool bShift = oUIIsKeyHeld(oUIKey_Shift);
    const bool bCtrl = oUIIsKeyHeld(oUIKey_Ctrl);
    // Taken once, before any key acts, so the character branch below uses the state from the start
    // of the event even if a command handler disables the edit meanwhile.
    const bool bUsable = IsUsable();
    // Presses that carry no character are commands; events with a character skip the switch and
    // are dealt with below it. A command event has both character fields at 0, so it cannot also
    // type something.
    if (a_rEvent.m_uChar == 0 && a_rEvent.m_uCharCode == 0 && a_rEvent.m_bDown)
    {
        switch (a_rEvent.m_uKey)
        {
        case oUIKey_A:
            if (bCtrl)
                SelectAll();
            break;
        case oUIKey_C:
            if (bCtrl)
                Copy();
            break;
        case oUIKey_X:
            if (bCtrl && bUsable)
                Cut();
            break;
        case oUIKey_V:
            if (bCtrl && bUsable)
                Paste();
            break;
        case oUIKey_Insert:
            if (bShift && bUsable)
                Paste();
            break;
        case oUIKey_Z:
            if (bCtrl && bUsable)
                Undo();
            break;
        case oUIKey_Left:
            // Without word navigation, Ctrl with an arrow goes to the end that Home or End would
            // reach. With it, Ctrl is passed on as the cursor's word step. Shift extends the
            // selection in both cases.
            if (bCtrl && !m_bWordNavigation)
                m_oCursor.MoveHome(bShift);
            else
                m_oCursor.MoveLeft(bShift, bCtrl);
            break;
        case oUIKey_Right:
            if (bCtrl && !m_bWordNavigation)
                m_oCursor.MoveEnd(bShift);
            else
                m_oCursor.MoveRight(bShift, bCtrl);
            break;
        case oUIKey_Home:
            m_oCursor.MoveHome(bShift);
            break;
        case oUIKey_End:
            m_oCursor.MoveEnd(bShift);
            break;
        case oUIKey_Delete:
            if (!bUsable)
                break;
            // Shift+Delete cuts. Otherwise the edit is announced only when the cursor reports that
            // it removed something, so Delete at the end of the text neither marks the edit
            // modified nor raises the command.
            if (bShift)
                Cut();
            else if (m_oCursor.Delete(false, bCtrl))
                NotifyEdited(false);
            break;
        case oUIKey_Backspace:
            if (bUsable && m_oCursor.Delete(true, bCtrl))
                NotifyEdited(false);
            break;
        case oUIKey_Escape:
            FocusParent();
            break;
        case oUIKey_Return:
            if (!bUsable)
                break;
            if (m_bMultiLine)
            {
                m_oCursor.Insert("\n");
                NotifyEdited(false);
            }
            else if (m_pParent)
                FocusParent();
            else if (m_bModified)
                Commit();
            break;
        default:
            break;
        }
    }
    if (!a_rEvent.m_bHandled)
    {
        // Character 9 is the tab: it moves the focus among the parent's children, backwards with
        // Shift, and is not inserted. Without a parent it does nothing, being below the typed
        // range.
        if (a_rEvent.m_uChar == 9 && bUsable && m_pParent)
            FocusNext(m_pParent, this, bShift);
        else if (a_rEvent.m_uCharCode >= 32 && a_rEvent.m_uCharCode <= 126 && bUsable)
        {
            m_oCursor.InsertChar(static_cast<char>(a_rEvent.m_uCharCode));
            NotifyEdited(false);
        }
    }
    // Set for keys the edit has no use for as well, so a shortcut of a parent window does not fire
    // while the user types.
    a_rEvent.m_bStop = true;
}

void oCUIEdit::OnFocusGained()
{
    oCUIWindow::OnFocusGained();
    if (m_bSelectAllOnFocus)
        SelectAll();
    // The text at the moment of focus becomes the first entry, giving the first edit something to
    // go back to. The order matters: recording before clearing would lose it.
    m_vsUndo.Clear();
    RecordUndo();
    m_bModified = false;
}

void oCUIEdit::OnFocusLost(oCUIWindow* a_pNewFocus)
{
    oCUIWindow::OnFocusLost(a_pNewFocus);
    if (IsUsable() && m_bModified)
        Commit();
}

int32_t oCUIEdit::GetClearPictureWidth() const
{
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    int32_t iWidth = 0, iHeight = 0;
    if (m_pClearPicture && rCalls.m_pfnGetTextureSize && rCalls.m_pfnGetTextureSize(m_pClearPicture, iWidth, iHeight))
        return iWidth;
    // Also used when the texture exists but its size cannot be had, so the clickable area of the
    // clear button does not shrink to nothing.
    return 16;
}

void oCUIEdit::OnMouseButton(const oSUIMouseEvent& a_rEvent)
{
    // The base class may run handlers that remove this window, so the hold is asked before any
    // member is used again.
    oCUIWindowHold oHold(*this);
    oCUIWindow::OnMouseButton(a_rEvent);
    if (!oHold.Stands())
        return;
    const oSUIMouseButton& rLeft = a_rEvent.m_oMouse.m_aButtons[oSUIMouseState::Left];
    const oSUIMouseButton& rRight = a_rEvent.m_oMouse.m_aButtons[oSUIMouseState::Right];
    if (rLeft.m_bPressed)
    {
        const float fX = static_cast<float>(a_rEvent.m_iX), fY = static_cast<float>(a_rEvent.m_iY);
        int32_t iIndex = m_bMultiLine ? oUIFontHitTestLines(GetFont(), fX, fY, m_sText.GetText(), 1.0f)
                                      : oUIFontHitTestLine(GetFont(), fX, m_sText.GetText(), 1.0f);
        const int32_t iLength = m_oCursor.Length();
        // A hit test result outside the text, such as a negative one, is taken as the end, so the
        // caret stays within 0 to the length.
        if (iIndex < 0 || iIndex > iLength)
            iIndex = iLength;
        const bool bCtrl = oUIIsKeyHeld(oUIKey_Ctrl);
        if (oUIIsKeyHeld(oUIKey_Shift))
            SelectAll();
        else if (bCtrl || rLeft.m_bDoubleClicked)
        {
            if (rLeft.m_bDoubleClicked)
                m_dLastDoubleClick = oGetUITime();
            if (m_bWordNavigation)
                m_oCursor.SelectWordAt(iIndex, true);
            else
                SelectAll();
        }
        else if (oGetUITime() - m_dLastDoubleClick < kdTripleClickSeconds)
            SelectAll();
        else
            m_oCursor.Set(iIndex, 0);
        return;
    }
    if (rLeft.m_bReleased)
    {
        // Tests the strip at the right end where the picture is drawn. With a width of 200, insets
        // of 2 and a picture 16 wide, a release at x above 180 clears the text.
        if (IsUsable() && m_bClearButton && m_sText.Length() != 0 &&
            a_rEvent.m_iX > m_iWidth - GetClearPictureWidth() - m_aiSpacings[SideRight] - m_aiSpacings[SideLeft])
        {
            SetText("");
            // Committing before the focus moves leaves the modified flag clear, so the focus loss
            // that follows does not commit again.
            Commit();
            FocusParent();
        }
        return;
    }
    if (rRight.m_bReleased && IsUsable() && m_bLargeEditorOnRightClick)
    {
        // The window is not deleted here; it is handed to the desktop when it opens and queues its
        // own deletion on Ok.
        oCUIEditWnd* pWindow = new oCUIEditWnd;
        pWindow->SetFont(GetFont());
        pWindow->Open(this);
    }
}

void oCUIEdit::UpdateContentSize()
{
    const oSUILabelTextCalls& rText = oGetUILabelTextCalls();
    float fWidth = 0.0f, fHeight = 0.0f;
    if (m_sText.Length() != 0)
    {
        if (!rText.m_pfnMeasure || !rText.m_pfnMeasure(GetFont(), m_sText.GetText(), 1.0f, nullptr, fWidth, fHeight))
            fWidth = fHeight = 0.0f;
    }
    else if (rText.m_pfnGetLineHeight)
        fHeight = rText.m_pfnGetLineHeight(GetFont());
    // Converting a float that is not finite or too large to an integer is undefined, so those are
    // caught first: not finite, zero or negative gives 0, and 1e9 or more gives 1000000000. Other
    // values lose their fraction, 57.8 becoming 57.
    const auto ToPixels = [](float a_f) {
        return std::isfinite(a_f) && a_f > 0.0f ? a_f < 1.0e9f ? static_cast<int32_t>(a_f) : 1000000000 : 0;
    };
    const int32_t iWidth = ToPixels(fWidth), iHeight = ToPixels(fHeight);
    if (iWidth != m_iContentWidth || iHeight != m_iContentHeight)
    {
        m_iContentWidth = iWidth;
        m_iContentHeight = iHeight;
        ApplyContentSize();
    }
}

void oCUIEdit::Draw(oIUIDrawer& a_rDrawer)
{
    const oSUIWindowResourceCalls& rResources = oGetUIWindowResourceCalls();
    // Looked up again at each draw until a texture is found, so one that becomes available late
    // still appears.
    if (m_bClearButton && !m_pClearPicture && rResources.m_pfnFindTexture)
        m_pClearPicture = rResources.m_pfnFindTexture(s_pClearPicturePath);
    DrawFrame(*this, GetEffectiveAlpha(), a_rDrawer, HasFocus() ? 5 : 6);
    DrawContent(a_rDrawer);
}

void oCUIEdit::DrawContent(oIUIDrawer& a_rDrawer)
{
    const oSUIWindowResourceCalls& rResources = oGetUIWindowResourceCalls();
    const bool bFocus = HasFocus();
    const float fAlpha = GetEffectiveAlpha();
    int32_t iLeft = m_aiSpacings[SideLeft], iTop = m_aiSpacings[SideTop];
    int32_t iWidth = m_iWidth - m_aiSpacings[SideLeft] - m_aiSpacings[SideRight];
    const int32_t iHeight = m_iHeight - m_aiSpacings[SideTop] - m_aiSpacings[SideBottom];
    if (m_bClearButton && m_sText.Length() != 0 && m_pClearPicture)
    {
        int32_t iPicWidth = 0, iPicHeight = 0;
        if (rResources.m_pfnGetTextureSize && rResources.m_pfnGetTextureSize(m_pClearPicture, iPicWidth, iPicHeight))
        {
            a_rDrawer.DrawTexture(m_pClearPicture, iLeft + iWidth - iPicWidth, iTop + (iHeight - iPicHeight) / 2,
                                  iPicWidth, iPicHeight, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
            // The text box gives up the picture's width, so the wrapping below already takes the
            // button into account.
            iWidth -= iPicWidth;
        }
    }
    // The substitute text stands in for the real one only while the edit lacks focus; the caret
    // and selection code is then skipped.
    if (!bFocus && m_sUnfocusedText.Length() != 0)
    {
        const oCColor oColor(m_oDisplayTextColor.m_fR, m_oDisplayTextColor.m_fG, m_oDisplayTextColor.m_fB, fAlpha);
        a_rDrawer.DrawTextInBox(m_sUnfocusedText.GetText(), iLeft, iTop, iWidth, iHeight, 0, 0, oColor, GetFont(),
                                1.0f, false, nullptr);
        return;
    }
    const oCString sFitted = FitText(*this, m_sText, iWidth);
    if (bFocus)
    {
        const oSUILabelTextCalls& rText = oGetUILabelTextCalls();
        float fCaretHeight = rText.m_pfnGetLineHeight ? rText.m_pfnGetLineHeight(GetFont()) : 0.0f;
        if (!m_bMultiLine)
        {
            // Keeps the caret inside a low single-line box. A height of 20 with insets of 2 gives
            // 20 - 2 - 4 - 1 = 13, so a line height of 16 is cut to 13.
            const float fLimit =
                static_cast<float>(m_iHeight - m_aiSpacings[SideBottom] - 2 * m_aiSpacings[SideTop] - 1);
            fCaretHeight = fCaretHeight < fLimit ? fCaretHeight : fLimit;
        }
        const int32_t iCaretHeight = std::isfinite(fCaretHeight) && fCaretHeight > 0.0f ? int32_t(fCaretHeight) : 0;
        // The caret's line and its x within it (the fitted text holds the
        // same bytes up to the wrap points).
        const int32_t iCaret = m_oCursor.GetCaret();
        // For "ab", a line feed and "cd" with the caret at 4, this holds the bytes up to "c". The
        // line then starts at 3, the line number is 1, and x is the width of "c" alone.
        const std::string sBefore(m_sText.GetText(), static_cast<size_t>(iCaret));
        const size_t uLineStart = sBefore.rfind('\n') == std::string::npos ? 0 : sBefore.rfind('\n') + 1;
        int32_t iLine = 0;
        for (char c : sBefore)
            iLine += c == '\n' ? 1 : 0;
        const float fCaretX = MeasureWidth(GetFont(), sBefore.c_str() + uLineStart);
        if (m_oCursor.GetExtent() != 0)
        {
            const std::string sStart(m_sText.GetText(), static_cast<size_t>(m_oCursor.GetSelectionStart()));
            const int32_t iSelX = static_cast<int32_t>(MeasureWidth(GetFont(), sStart.c_str())) - 1;
            const oCString sSelected = m_oCursor.GetSelectedText();
            const int32_t iSelWidth = static_cast<int32_t>(MeasureWidth(GetFont(), sSelected.GetText()));
            a_rDrawer.FillRectangle(iLeft + iSelX, iTop, iSelWidth, iCaretHeight, oCColor(0.7f, 0.7f, 1.0f, 1.0f));
            const oCColor oWhite(1.0f, 1.0f, 1.0f, 1.0f);
            a_rDrawer.DrawLineSegment(iLeft + iSelX, iTop, iLeft + iSelX + iSelWidth, iTop, 1.0f, oWhite);
            a_rDrawer.DrawLineSegment(iLeft + iSelX, iTop + iCaretHeight, iLeft + iSelX + iSelWidth,
                                      iTop + iCaretHeight, 1.0f, oWhite);
            a_rDrawer.DrawLineSegment(iLeft + iSelX, iTop, iLeft + iSelX, iTop + iCaretHeight, 1.0f, oWhite);
            a_rDrawer.DrawLineSegment(iLeft + iSelX + iSelWidth, iTop, iLeft + iSelX + iSelWidth, iTop + iCaretHeight,
                                      1.0f, oWhite);
        }
        const double dTime = oGetUITime();
        // Shows the caret in the last 0.6 of each second and hides it in the first 0.4.
        if (dTime - std::floor(dTime) > 0.4)
        {
            const int32_t iX = iLeft + static_cast<int32_t>(fCaretX);
            const int32_t iBottom = iTop + (iLine + 1) * iCaretHeight;
            a_rDrawer.DrawLineSegment(iX, iBottom, iX, iBottom - iCaretHeight, 1.0f, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
        }
    }
    // The text is drawn last, so it stays readable on top of the selection's filled rectangle.
    const oCColor oColor(m_oTextColor.m_fR, m_oTextColor.m_fG, m_oTextColor.m_fB, fAlpha);
    a_rDrawer.DrawTextInBox(sFitted.GetText(), iLeft, iTop, iWidth, iHeight, 0, 0, oColor, GetFont(), 1.0f,
                            false, nullptr);
}
