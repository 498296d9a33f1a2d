#pragma once

#include "Kernel/Text/oCTString.h"

#include <cstdint>

// The caret and selection of an edit over its text (bytes; not owned). The
// selection spans caret to caret + extent (extent 0: none); caret + extent
// is the anchor that shifted moves keep. 0 <= caret <= length and
// 0 <= caret + extent <= length. A word is a run of bytes of one class,
// alphanumeric or not.
struct oSUITextCursor
{
    explicit oSUITextCursor(oCString* a_pText = nullptr) : m_pText(a_pText) {}

    void MoveRight(bool a_bExtend, bool a_bByWord);
    void MoveLeft(bool a_bExtend, bool a_bByWord);
    void MoveHome(bool a_bExtend);
    void MoveEnd(bool a_bExtend);
    // The selection, else the byte (run, by word) before the caret
    // (backward) or at it; false when nothing was removed.
    bool Delete(bool a_bBackward, bool a_bByWord);
    // Replaces the selection (all of the text when it spans it) or inserts
    // at the caret; the caret follows the inserted text.
    void Insert(const char* a_pText);
    void InsertChar(char a_cChar);
    oCString GetSelectedText() const;
    // The caret at the position; by word, the run there is selected (caret at
    // its end), or at the end of the text the run before it (caret at its
    // start).
    void SelectWordAt(int32_t a_iPosition, bool a_bWord);

    int32_t GetCaret() const { return m_iCaret; }
    int32_t GetExtent() const { return m_iExtent; }
    int32_t GetSelectionLength() const { return m_iExtent < 0 ? -m_iExtent : m_iExtent; }
    int32_t GetSelectionStart() const { return m_iExtent > 0 ? m_iCaret : m_iCaret + m_iExtent; }
    int32_t GetSelectionEnd() const { return m_iExtent > 0 ? m_iCaret + m_iExtent : m_iCaret; }
    // Clamped to the text: the caret into 0..length, then the anchor.
    void Set(int32_t a_iCaret, int32_t a_iExtent);
    void SetSpan(int32_t a_iStart, int32_t a_iEnd) { Set(a_iStart, a_iEnd - a_iStart); }
    void Clear() { Set(0, 0); }
    void SelectAll() { Set(Length(), -Length()); }

    // Line n (0 first) without its line feed; a line past the last gives
    // line 0.
    oCString GetLineText(int32_t a_iLine) const;
    // Over the first a_iIndex bytes (none for 0 or less, all past the end):
    // the byte count with line feeds counted twice, and the line feeds.
    int32_t GetCrLfPosition(int32_t a_iIndex, int32_t* a_piLineFeeds = nullptr) const;

    int32_t Length() const { return m_pText ? static_cast<int32_t>(m_pText->Length()) : 0; }

    int32_t m_iCaret = 0;
    int32_t m_iExtent = 0;
    oCString* m_pText = nullptr;

private:
    // End of the run starting at a_iAt; start of the run ending at a_iAt.
    int32_t RunEnd(int32_t a_iAt) const;
    int32_t RunStart(int32_t a_iAt) const;
    bool IsWordByte(int32_t a_iAt) const;
    // The text less [start, end) plus the insertion at start.
    void Replace(int32_t a_iStart, int32_t a_iEnd, const char* a_pInsert, int32_t a_iInsertLength);
};
