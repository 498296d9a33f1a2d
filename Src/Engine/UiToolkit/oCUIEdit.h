#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/UiToolkit/oSUITextCursor.h"

#include <cstdint>

// A text field: the window's own text edited in place with the keyboard and
// the mouse (bytes; only 32 to 126 are typed or pasted). It keeps a caret and
// selection, an undo history of at most 20 texts that starts again at each
// gain of focus, and a modified flag that a commit clears. Every edit raises
// the window's command uncommitted; a commit (Return, focus loss, the clear
// button) raises it committed. Keys and characters never travel past an
// edit to its parents. A right-button release opens the large editor.
class oCUIEdit : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIEdit);

public:
    static constexpr uint32_t kuClassId = 5769;
    static constexpr uint32_t kuUndoDepth = 20;
    // A click this soon after a double click selects everything.
    static constexpr double kdTripleClickSeconds = 0.2;

    // Insets of 2; clips its children and is a tab stop.
    oCUIEdit();
    ~oCUIEdit() override;
    oMETA_CLASS_VIRTUALS()

    void OnMouseButton(const oSUIMouseEvent& a_rEvent) override;
    void OnKey(oSUIKeyEvent& a_rEvent) override;
    // The text's extent at scale 1; an empty text is 0 wide and one line
    // high.
    void UpdateContentSize() override;
    // The window's, then the caret at the end.
    void SetText(const char* a_pText) override;
    void OnFocusGained() override;
    void OnFocusLost(oCUIWindow* a_pNewFocus) override;
    void Draw(oIUIDrawer& a_rDrawer) override;
    // Everything Draw shows but the frame: the clear picture, the text, the
    // selection and the caret.
    void DrawContent(oIUIDrawer& a_rDrawer);

    // Clears modified, raises the command committed, empties the history.
    void Commit();
    // Unless committed, records the text for undo; sets modified and raises
    // the command uncommitted.
    void NotifyEdited(bool a_bCommitted);
    void Copy();
    // Copies the selection and removes it, recorded like a deletion.
    void Cut();
    // The clipboard's bytes 32 to 126 in place of the selection.
    void Paste();
    void Undo();
    void RecordUndo();

    void SetMultiLine(bool a_bMultiLine) { m_bMultiLine = a_bMultiLine; }
    bool IsMultiLine() const { return m_bMultiLine; }
    void MoveCaretToEnd() { m_oCursor.Set(m_oCursor.Length(), 0); }
    void SelectAll() { m_oCursor.SelectAll(); }
    bool IsModified() const { return m_bModified; }
    // Editable, enabled and every ancestor enabled.
    bool IsEditable() const { return m_bEditable && IsUsable(); }
    // Enabled and every ancestor enabled.
    bool IsUsable() const;

    oSUITextCursor& GetCursor() { return m_oCursor; }
    const oSUITextCursor& GetCursor() const { return m_oCursor; }
    uint32_t GetUndoCount() const { return m_vsUndo.Count(); }
    const oCString& GetUnfocusedText() const { return m_sUnfocusedText; }
    void SetUnfocusedText(const char* a_pText) { m_sUnfocusedText.AssignCStr(a_pText ? a_pText : ""); }

    // The width the clear picture takes (its texture's, 16 before it loads).
    int32_t GetClearPictureWidth() const;

    oCColor m_oDisplayTextColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool m_bSelectAllOnFocus = true;
    bool m_bWordNavigation = true;
    bool m_bClearButton = false;
    bool m_bLargeEditorOnRightClick = true;
    bool m_bEditable = true;

protected:
    oSUITextCursor m_oCursor;
    bool m_bMultiLine = false;
    bool m_bModified = false;
    // "Editor\Icon\16-clear-X.png", found by the first draw that shows it.
    void* m_pClearPicture = nullptr;
    oCString m_sUnfocusedText;
    oCTVector<oCString> m_vsUndo; // newest last
    double m_dLastDoubleClick = -1.0e9;

private:
    void RaiseEditCommand(bool a_bCommitted);
    void FocusParent();
};
