#pragma once

#include <cstdint>

template<typename T>
class oCTString;

// The typographic rules of one language, applied to its localised texts in
// place: the space before ! ? : ; and the ellipsis, dots turned into the
// ellipsis character, trailing blanks trimmed and runs of blanks collapsed.
//
// A spacing is -1 when the rule is off, 0 to remove any space before the
// mark, otherwise the code unit of the space to put there (U+00A0, U+202F).
// Space-like units are those of oSUnicode::IsSpace.
struct oSTypographyRules
{
    int32_t m_iOpeningQuote = -1;
    int32_t m_iClosingQuote = -1; // set and cleared with the opening one
    int32_t m_iFirstExtraSpacing = -1;
    int32_t m_iSecondExtraSpacing = -1;
    int32_t m_iExclamationSpacing = -1;
    int32_t m_iQuestionSpacing = -1;
    int32_t m_iColonSpacing = -1;
    int32_t m_iSemicolonSpacing = -1;
    int32_t m_iEllipsisSpacing = -1;
    bool m_bTwoDotEllipsis = false;
    bool m_bThreeDotEllipsis = false;
    bool m_bTrimTrailingSpaces = false;
    bool m_bRemoveDuplicateSpaces = false;

    void SetExclamationSpacing(int32_t a_iSpacing) { m_iExclamationSpacing = a_iSpacing; }
    void ClearExclamationSpacing() { m_iExclamationSpacing = -1; }
    void SetQuestionSpacing(int32_t a_iSpacing) { m_iQuestionSpacing = a_iSpacing; }
    void ClearQuestionSpacing() { m_iQuestionSpacing = -1; }
    void SetColonSpacing(int32_t a_iSpacing) { m_iColonSpacing = a_iSpacing; }
    void ClearColonSpacing() { m_iColonSpacing = -1; }
    void SetSemicolonSpacing(int32_t a_iSpacing) { m_iSemicolonSpacing = a_iSpacing; }
    void ClearSemicolonSpacing() { m_iSemicolonSpacing = -1; }
    void SetEllipsisSpacing(int32_t a_iSpacing) { m_iEllipsisSpacing = a_iSpacing; }
    void ClearEllipsisSpacing() { m_iEllipsisSpacing = -1; }
    void EnableTwoDotEllipsis() { m_bTwoDotEllipsis = true; }
    void EnableThreeDotEllipsis() { m_bThreeDotEllipsis = true; }
    void EnableTrimTrailingSpaces() { m_bTrimTrailingSpaces = true; }
    void SetRemoveDuplicateSpaces(bool a_bOn) { m_bRemoveDuplicateSpaces = a_bOn; }
    // Both marks, or -1 for both.
    void SetQuotes(int32_t a_iOpening, int32_t a_iClosing)
    {
        m_iOpeningQuote = a_iOpening;
        m_iClosingQuote = a_iOpening < 0 ? -1 : a_iClosing;
        if (a_iClosing < 0)
            m_iOpeningQuote = -1;
    }
    void SetFirstExtraSpacing(int32_t a_iSpacing) { m_iFirstExtraSpacing = a_iSpacing; }
    void SetSecondExtraSpacing(int32_t a_iSpacing) { m_iSecondExtraSpacing = a_iSpacing; }

    // Applies, in order: the spacing before ! ? : ;, two dots and then three
    // dots to an ellipsis, the spacing before the ellipsis, trimming, and
    // collapsing of space runs. The quotation marks and the extra settings
    // are not used here (see oPairQuotes). An empty text is left alone.
    void Apply(oCTString<char16_t>& a_rsText) const;
};

// The rules of a language slot (0-28); default rules (all off) until the game
// writes its languages' rules at set-up.
oSTypographyRules& oGetTypographyRules(uint32_t a_uLanguage);

// At every a_cMark after the first unit: with a spacing, a space-like unit
// before it becomes the spacing unit and any other unit gets the spacing
// unit inserted, unless that unit is itself sentence punctuation (so "?!"
// stays together); with spacing 0 every space-like unit before it goes.
void oApplySpacingBefore(oCTString<char16_t>& a_rsText, char16_t a_cMark, int32_t a_iSpacing);
// Runs of exactly two (three) full stops become one U+2026; longer runs stay.
void oReplaceTwoDotsByEllipsis(oCTString<char16_t>& a_rsText);
void oReplaceThreeDotsByEllipsis(oCTString<char16_t>& a_rsText);
// Removes space-like units from the end.
void oTrimTrailingSpaces(oCTString<char16_t>& a_rsText);
// Every run of space-like units keeps only its first unit.
void oRemoveDuplicateSpaces(oCTString<char16_t>& a_rsText);
// Quotation marks (apostrophes excepted) become, alternately, a_cOpening and
// a_cClosing. With a spacing other than -1 the unit inside each mark is
// adjusted: with a spacing unit a space there is replaced by it, any other
// unit gets it inserted; with 0 a space there is removed.
void oPairQuotes(oCTString<char16_t>& a_rsText, char16_t a_cOpening, char16_t a_cClosing, int32_t a_iSpacing);
