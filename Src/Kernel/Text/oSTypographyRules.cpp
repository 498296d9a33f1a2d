/*
 * Rewrites 16-bit texts in place by the typographic rules of a language, which are kept in a
 * static table and reached through oGetTypographyRules. Apply runs the enabled passes one after
 * another, each working on the result of the one before. The spacing, dot and duplicate passes
 * scan from the end to the front, so an insertion or removal shifts only units already visited.
 * oPairQuotes has to alternate from the front, so it corrects its index after each edit instead;
 * Apply does not call it.
 */
#include "Kernel/Text/oSTypographyRules.h"

#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oLanguage.h"
#include "Kernel/Text/oSUnicode.h"

#include <cstring>

namespace
{
constexpr char16_t kEllipsis = 0x2026;

oSTypographyRules s_aRules[kLanguageCount];

void ReplaceUnit(oCTString<char16_t>& a_rsText, uint32_t a_uIndex, char16_t a_cUnit)
{
    // Writable data is requested only when the unit really changes.
    if (a_rsText[a_uIndex] != a_cUnit)
        a_rsText.GetWritableData()[a_uIndex] = a_cUnit;
}

void InsertUnit(oCTString<char16_t>& a_rsText, uint32_t a_uIndex, char16_t a_cUnit)
{
    // The old length is read before the append, which only makes room for one more unit. The
    // pointer is taken after it, because growing can move the text. For "ab!" and index 2, one
    // unit moves from 2 to 3 and the new one lands at 2.
    const uint32_t uLength = a_rsText.Length();
    a_rsText.AppendChar(a_cUnit);
    char16_t* pText = a_rsText.GetWritableData();
    std::memmove(pText + a_uIndex + 1, pText + a_uIndex, (uLength - a_uIndex) * sizeof(char16_t));
    pText[a_uIndex] = a_cUnit;
}

void RemoveUnit(oCTString<char16_t>& a_rsText, uint32_t a_uIndex)
{
    a_rsText.RemoveRange(a_uIndex, 1);
}

// Replaces every run of exactly a_uRun full stops by one ellipsis.
void ReplaceDotRuns(oCTString<char16_t>& a_rsText, uint32_t a_uRun)
{
    uint32_t uEnd = a_rsText.Length();
    if (uEnd < a_uRun)
        return;
    while (uEnd > 0)
    {
        if (a_rsText[uEnd - 1] != u'.')
        {
            --uEnd;
            continue;
        }
        // The whole run is measured before deciding, and uEnd then jumps to its start, so part of
        // a longer run never matches. With a_uRun 3, "Hi..." has uStart 2 and uEnd 5: unit 2
        // becomes the ellipsis and units 3-4 go, while "Hi...." stays.
        uint32_t uStart = uEnd - 1;
        while (uStart > 0 && a_rsText[uStart - 1] == u'.')
            --uStart;
        if (uEnd - uStart == a_uRun)
        {
            ReplaceUnit(a_rsText, uStart, kEllipsis);
            a_rsText.RemoveRange(uStart + 1, a_uRun - 1);
        }
        uEnd = uStart;
    }
}

// Adjusts the unit at a_uIndex next to a quotation mark: a space there is
// replaced (or removed with spacing 0), any other unit gets the spacing unit
// inserted at a_uInsertAt, the place between it and the mark. Returns the
// change in length (+1 inserted, -1 removed, 0).
int AdjustSpaceAt(oCTString<char16_t>& a_rsText, uint32_t a_uIndex, uint32_t a_uInsertAt, int32_t a_iSpacing)
{
    const bool bSpace = oSUnicode::IsSpace(a_rsText[a_uIndex]);
    if (a_iSpacing != 0)
    {
        if (bSpace)
        {
            ReplaceUnit(a_rsText, a_uIndex, char16_t(a_iSpacing));
            return 0;
        }
        InsertUnit(a_rsText, a_uInsertAt, char16_t(a_iSpacing));
        return 1;
    }
    if (bSpace)
    {
        RemoveUnit(a_rsText, a_uIndex);
        return -1;
    }
    return 0;
}
} // namespace

oSTypographyRules& oGetTypographyRules(uint32_t a_uLanguage)
{
    // An index outside the table gets the rules of language 0, as the same writable object and not
    // a copy.
    return s_aRules[a_uLanguage < kLanguageCount ? a_uLanguage : 0];
}

void oApplySpacingBefore(oCTString<char16_t>& a_rsText, char16_t a_cMark, int32_t a_iSpacing)
{
    for (uint32_t i = a_rsText.Length(); i-- > 1;)
    {
        if (a_rsText[i] != a_cMark)
            continue;
        const char16_t cBefore = a_rsText[i - 1];
        const bool bSpace = oSUnicode::IsSpace(cBefore);
        if (a_iSpacing != 0)
        {
            // An inserted unit takes place i and pushes the mark to i + 1, behind the scan, so the
            // mark is not handled twice.
            if (bSpace)
                ReplaceUnit(a_rsText, i - 1, char16_t(a_iSpacing));
            else if (!oSUnicode::IsSentencePunctuation(cBefore))
                InsertUnit(a_rsText, i, char16_t(a_iSpacing));
        }
        else if (bSpace)
        {
            // The mark moves down one place: the next step meets it again.
            RemoveUnit(a_rsText, i - 1);
        }
    }
}

void oReplaceTwoDotsByEllipsis(oCTString<char16_t>& a_rsText)
{
    ReplaceDotRuns(a_rsText, 2);
}

void oReplaceThreeDotsByEllipsis(oCTString<char16_t>& a_rsText)
{
    ReplaceDotRuns(a_rsText, 3);
}

void oTrimTrailingSpaces(oCTString<char16_t>& a_rsText)
{
    uint32_t uLength = a_rsText.Length();
    while (uLength > 0 && oSUnicode::IsSpace(a_rsText[uLength - 1]))
        --uLength;
    a_rsText.Truncate(uLength);
}

void oRemoveDuplicateSpaces(oCTString<char16_t>& a_rsText)
{
    for (uint32_t i = a_rsText.Length(); i-- > 1;)
    {
        // Removing the later unit of each pair lets the first of the run survive.
        if (oSUnicode::IsSpace(a_rsText[i]) && oSUnicode::IsSpace(a_rsText[i - 1]))
            RemoveUnit(a_rsText, i);
    }
}

void oPairQuotes(oCTString<char16_t>& a_rsText, char16_t a_cOpening, char16_t a_cClosing, int32_t a_iSpacing)
{
    bool bOpening = true;
    for (uint32_t i = 0; i < a_rsText.Length(); ++i)
    {
        const char16_t c = a_rsText[i];
        // Apostrophes must not flip bOpening, or the one in "don't" would turn the next closing
        // mark into an opening one.
        if (c == 0x27 || c == 0x2018 || c == 0x2019 || !oSUnicode::IsQuote(c))
            continue;
        if (bOpening)
        {
            ReplaceUnit(a_rsText, i, a_cOpening);
            if (a_iSpacing != -1 && i + 1 < a_rsText.Length() && AdjustSpaceAt(a_rsText, i + 1, i + 1, a_iSpacing) > 0)
                ++i; // step over the inserted space
        }
        else
        {
            ReplaceUnit(a_rsText, i, a_cClosing);
            // With a spacing unit, the closing mark of "a" in quotes is met at 3 after the first
            // insertion; the second insertion moves it to 4, and i follows. A removal moves both
            // back by one.
            if (a_iSpacing != -1 && i > 0)
                i = uint32_t(int64_t(i) + AdjustSpaceAt(a_rsText, i - 1, i, a_iSpacing)); // stay on the mark
        }
        bOpening = !bOpening;
    }
}

void oSTypographyRules::Apply(oCTString<char16_t>& a_rsText) const
{
    if (a_rsText.Length() == 0)
        return;
    const struct
    {
        char16_t m_cMark;
        int32_t m_iSpacing;
    } aMarks[] = {
        {u'!', m_iExclamationSpacing},
        {u'?', m_iQuestionSpacing},
        {u':', m_iColonSpacing},
        {u';', m_iSemicolonSpacing},
    };
    for (const auto& rMark : aMarks)
    {
        if (rMark.m_iSpacing != -1)
            oApplySpacingBefore(a_rsText, rMark.m_cMark, rMark.m_iSpacing);
    }
    if (m_bTwoDotEllipsis)
        oReplaceTwoDotsByEllipsis(a_rsText);
    if (m_bThreeDotEllipsis)
        oReplaceThreeDotsByEllipsis(a_rsText);
    // This runs after the dot passes so that ellipses they have just made are spaced too: with
    // spacing 0, "Wait ..." first gets its ellipsis and then loses the space.
    if (m_iEllipsisSpacing != -1)
        oApplySpacingBefore(a_rsText, kEllipsis, m_iEllipsisSpacing);
    if (m_bTrimTrailingSpaces)
        oTrimTrailingSpaces(a_rsText);
    if (m_bRemoveDuplicateSpaces)
        oRemoveDuplicateSpaces(a_rsText);
}
