#pragma once

#include <cstdint>
#include <new>

#include "Kernel/Text/oCTString.h"
#include "Kernel/Containers/oCTVector.h"

// Engine strings kept in growable arrays, and growable character arrays used
// as zero-terminated texts and text lists.
//
// A text list is texts packed one after another, each ended by a zero, the
// list ended by a second zero ("a\0bc\0\0").

// Clears a_rOut, then adds one string per run of a_Text between a_cSeparator
// characters, in order. With a_bKeepEmpty an empty run (between two
// separators, before a leading or after a trailing separator) adds an empty
// string; without it empty runs are skipped. An empty text gives no string
// at all without a_bKeepEmpty and one empty string with it.
template<typename T, class TAllocator, int N>
void oSplitString(const oSTStringRef<T>& a_Text, T a_cSeparator, oCTVector<oCTString<T>, TAllocator, N>& a_rOut,
                  bool a_bKeepEmpty)
{
    a_rOut.Clear();
    const std::uint32_t uLen = a_Text.Length();
    std::uint32_t uStart = 0;
    for (std::uint32_t i = 0; i <= uLen; ++i)
    {
        if (i < uLen && a_Text.m_pText[i] != a_cSeparator)
            continue;
        if (i > uStart || a_bKeepEmpty)
        {
            oCTString<T>* pPiece = new (a_rOut.InsertOne(a_rOut.Count())) oCTString<T>();
            pPiece->AppendRange(a_Text, uStart, i - uStart);
        }
        uStart = i + 1;
    }
}

// Joins the strings of an array with one separator character between
// neighbours (see oCTString::AssignJoinSeparated).
template<typename T, class TAllocator, int N>
void oJoinStrings(oCTString<T>& a_rOut, T a_cSeparator, const oCTVector<oCTString<T>, TAllocator, N>& a_rStrings)
{
    a_rOut.AssignJoinSeparated(a_cSeparator, a_rStrings.Data(), a_rStrings.Count());
}

// Appends a_uCount characters to a character buffer kept zero-terminated:
// the first character replaces the buffer's final zero (or is stored when the
// buffer is empty), the rest follow, then a zero.
template<typename T, class TAllocator, int N>
void oAppendTextBytes(oCTVector<T, TAllocator, N>& a_rBuffer, const T* a_pChars, std::uint32_t a_uCount)
{
    if (!a_uCount)
        return;
    std::uint32_t uAt = a_rBuffer.Count();
    if (uAt)
        --uAt; // over the final zero
    T* pDest = a_rBuffer.InsertSpace(uAt, a_uCount + 1 - (a_rBuffer.Count() - uAt));
    (void)pDest;
    T* pData = a_rBuffer.Data();
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        pData[uAt + i] = a_pChars[i];
    pData[uAt + a_uCount] = T(0);
}

// Characters of a text list including both closing zeros (2 for an empty
// list "\0\0").
template<typename T>
std::uint32_t oTextListSize(const T* a_pList)
{
    const T* p = a_pList;
    do
    {
        while (*p)
            ++p;
        ++p;
    } while (*p);
    return static_cast<std::uint32_t>(p - a_pList) + 1;
}

// Appends a whole text list (with its closing zeros) to a buffer the same way
// as oAppendTextBytes.
template<typename T, class TAllocator, int N>
void oAppendTextList(oCTVector<T, TAllocator, N>& a_rBuffer, const T* a_pList)
{
    const std::uint32_t uSize = oTextListSize(a_pList);
    // The list's last zero is re-added by oAppendTextBytes.
    oAppendTextBytes(a_rBuffer, a_pList, uSize - 1);
}
