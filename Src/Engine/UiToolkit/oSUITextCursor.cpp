#include "Engine/UiToolkit/oSUITextCursor.h"

#include "Kernel/Text/oSUnicode.h"

#include <cstring>
#include <string>

bool oSUITextCursor::IsWordByte(int32_t a_iAt) const
{
    return oSUnicode::IsAlphaNumeric(static_cast<uint8_t>(m_pText->GetText()[a_iAt]));
}

int32_t oSUITextCursor::RunEnd(int32_t a_iAt) const
{
    const int32_t iLength = Length();
    if (a_iAt >= iLength)
        return iLength;
    const bool bWord = IsWordByte(a_iAt);
    int32_t i = a_iAt + 1;
    while (i < iLength && IsWordByte(i) == bWord)
        ++i;
    return i;
}

int32_t oSUITextCursor::RunStart(int32_t a_iAt) const
{
    if (a_iAt <= 0)
        return 0;
    const bool bWord = IsWordByte(a_iAt - 1);
    int32_t i = a_iAt - 1;
    while (i > 0 && IsWordByte(i - 1) == bWord)
        --i;
    return i;
}

void oSUITextCursor::Set(int32_t a_iCaret, int32_t a_iExtent)
{
    const int32_t iLength = Length();
    m_iCaret = a_iCaret < 0 ? 0 : a_iCaret > iLength ? iLength : a_iCaret;
    // In 64 bits: the sum of two int32 may not fit.
    int64_t iAnchor = int64_t(m_iCaret) + a_iExtent;
    iAnchor = iAnchor < 0 ? 0 : iAnchor > iLength ? iLength : iAnchor;
    m_iExtent = static_cast<int32_t>(iAnchor - m_iCaret);
}

void oSUITextCursor::MoveRight(bool a_bExtend, bool a_bByWord)
{
    const int32_t iLength = Length();
    if (a_bExtend)
    {
        if (m_iCaret < iLength)
        {
            const int32_t iTo = a_bByWord ? RunEnd(m_iCaret) : m_iCaret + 1;
            m_iExtent -= iTo - m_iCaret;
            m_iCaret = iTo;
        }
        return;
    }
    if (m_iExtent != 0)
    {
        if (m_iExtent > 0)
            m_iCaret += m_iExtent;
        m_iExtent = 0;
        return;
    }
    if (m_iCaret < iLength)
        m_iCaret = a_bByWord ? RunEnd(m_iCaret) : m_iCaret + 1;
}

void oSUITextCursor::MoveLeft(bool a_bExtend, bool a_bByWord)
{
    if (a_bExtend)
    {
        if (m_iCaret > 0)
        {
            const int32_t iTo = a_bByWord ? RunStart(m_iCaret) : m_iCaret - 1;
            m_iExtent += m_iCaret - iTo;
            m_iCaret = iTo;
        }
        return;
    }
    if (m_iExtent != 0)
    {
        if (m_iExtent < 0)
            m_iCaret += m_iExtent;
        m_iExtent = 0;
        return;
    }
    if (m_iCaret > 0)
        m_iCaret = a_bByWord ? RunStart(m_iCaret) : m_iCaret - 1;
}

void oSUITextCursor::MoveHome(bool a_bExtend)
{
    if (a_bExtend)
        m_iExtent = -m_iCaret;
    else
        m_iCaret = m_iExtent = 0;
}

void oSUITextCursor::MoveEnd(bool a_bExtend)
{
    if (a_bExtend)
        m_iExtent = Length() - m_iCaret;
    else
    {
        m_iCaret = Length();
        m_iExtent = 0;
    }
}

void oSUITextCursor::Replace(int32_t a_iStart, int32_t a_iEnd, const char* a_pInsert, int32_t a_iInsertLength)
{
    std::string sNew(m_pText->GetText(), static_cast<size_t>(a_iStart));
    sNew.append(a_pInsert, static_cast<size_t>(a_iInsertLength));
    sNew.append(m_pText->GetText() + a_iEnd, static_cast<size_t>(Length() - a_iEnd));
    m_pText->AssignCStr(sNew.c_str());
}

bool oSUITextCursor::Delete(bool a_bBackward, bool a_bByWord)
{
    const int32_t iLength = Length();
    if (iLength == 0)
        return false;
    int32_t iStart = 0, iEnd = 0;
    if (m_iExtent != 0)
    {
        iStart = GetSelectionStart();
        iEnd = GetSelectionEnd();
    }
    else if (a_bBackward)
    {
        if (m_iCaret == 0)
            return false;
        iStart = a_bByWord ? RunStart(m_iCaret) : m_iCaret - 1;
        iEnd = m_iCaret;
    }
    else
    {
        if (m_iCaret >= iLength)
            return false;
        iStart = m_iCaret;
        iEnd = a_bByWord ? RunEnd(m_iCaret) : m_iCaret + 1;
    }
    Replace(iStart, iEnd, "", 0);
    m_iCaret = iStart;
    m_iExtent = 0;
    return true;
}

void oSUITextCursor::Insert(const char* a_pText)
{
    if (!m_pText)
        return;
    const char* pText = a_pText ? a_pText : "";
    const int32_t iInsert = static_cast<int32_t>(std::strlen(pText));
    // An edit's text stays far below 2^31 bytes; refuse what would pass it.
    if (int64_t(Length()) + iInsert > INT32_MAX)
        return;
    const int32_t iStart = GetSelectionStart();
    Replace(iStart, GetSelectionEnd(), pText, iInsert);
    m_iCaret = iStart + iInsert;
    m_iExtent = 0;
}

void oSUITextCursor::InsertChar(char a_cChar)
{
    if (a_cChar == 0)
        return;
    const char aText[2] = {a_cChar, 0};
    Insert(aText);
}

oCString oSUITextCursor::GetSelectedText() const
{
    oCString sText;
    if (m_iExtent != 0 && m_pText)
        sText.AssignMid(*m_pText, static_cast<uint32_t>(GetSelectionStart()),
                        static_cast<uint32_t>(GetSelectionLength()));
    return sText;
}

void oSUITextCursor::SelectWordAt(int32_t a_iPosition, bool a_bWord)
{
    Set(a_iPosition, 0);
    const int32_t iLength = Length();
    if (!a_bWord)
        return;
    if (m_iCaret < iLength)
    {
        const int32_t iStart = RunStart(m_iCaret + 1);
        const int32_t iEnd = RunEnd(m_iCaret);
        m_iCaret = iEnd;
        m_iExtent = iStart - iEnd;
    }
    else if (iLength > 0)
    {
        const int32_t iStart = RunStart(iLength);
        m_iCaret = iStart;
        m_iExtent = iLength - iStart;
    }
}

oCString oSUITextCursor::GetLineText(int32_t a_iLine) const
{
    oCString sLine;
    if (!m_pText)
        return sLine;
    const char* pText = m_pText->GetText();
    const int32_t iLength = Length();
    int32_t iStart = 0;
    for (int32_t iSkipped = 0; iSkipped < a_iLine; ++iSkipped)
    {
        const void* pFeed = std::memchr(pText + iStart, '\n', static_cast<size_t>(iLength - iStart));
        if (!pFeed)
        {
            iStart = 0;
            break;
        }
        iStart = static_cast<int32_t>(static_cast<const char*>(pFeed) - pText) + 1;
    }
    int32_t iEnd = iStart;
    while (iEnd < iLength && pText[iEnd] != '\n')
        ++iEnd;
    sLine.AssignMid(*m_pText, static_cast<uint32_t>(iStart), static_cast<uint32_t>(iEnd - iStart));
    return sLine;
}

int32_t oSUITextCursor::GetCrLfPosition(int32_t a_iIndex, int32_t* a_piLineFeeds) const
{
    const int32_t iLength = Length();
    const int32_t iCount = a_iIndex <= 0 ? 0 : a_iIndex > iLength ? iLength : a_iIndex;
    int32_t iFeeds = 0;
    for (int32_t i = 0; i < iCount; ++i)
        iFeeds += m_pText->GetText()[i] == '\n' ? 1 : 0;
    if (a_piLineFeeds)
        *a_piLineFeeds = iFeeds;
    return iCount + iFeeds;
}
