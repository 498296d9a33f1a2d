/*
 * Lays out, measures, wraps and aligns text in one font and hands the resulting quads to the 2D
 * render module. Drawing runs the layouter over the text, fills the shared quad array from its
 * start and submits as many quads as the layouter reports. Measuring and line breaking make no
 * quads but find glyphs through the same lookup as the layout. The origin functions measure a
 * text, fitted to the width first when wrapping matters, to find where its layout should start.
 * The shared quad array and the line scratch are process-wide, so each draw overwrites the quads
 * of the one before.
 */
#include "Engine/Render/Gl/oTextLayout.h"

#include "Kernel/Text/oSUnicode.h"
#include "Kernel/Text/oUtf8.h"
#include "Engine/Render/Gl/oI2dRenderModule.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"

#include <climits>
#include <cmath>

// These defaults accept and count every character and do nothing around the text, so a modifier
// overrides only the hooks it needs.
bool oITextDrawRectModifier::AcceptChar(const oSTextLayoutState&) { return true; }
bool oITextDrawRectModifier::CountsChar(uint32_t) { return true; }
void oITextDrawRectModifier::BeginText(const oSTextLayoutState&) {}
void oITextDrawRectModifier::EndText(const oSTextLayoutState&) {}

// Follows the chain of fallback characters until one has a glyph with a non-zero advance; a zero
// advance counts as missing. The step limit ends a chain that loops, and character 0 gives null at
// once. A negative advance is still returned, so callers test for a positive one themselves.
const oSFontGlyph* oFindTextGlyph(const oCFont& a_rFont, uint32_t a_uChar)
{
    for (uint32_t uStep = 0; a_uChar != 0 && uStep < kiMaxTextFallbackSteps; ++uStep)
    {
        const oSFontGlyph* pGlyph = a_rFont.FindGlyphExact(a_uChar);
        if (pGlyph != nullptr && pGlyph->m_fXAdvance != 0.0f)
            return pGlyph;
        a_uChar = oSUnicode::FallbackSingleChar(a_uChar);
    }
    return nullptr;
}

namespace oTextLayoutDetail
{
// One character of the line being laid out: where it is in the text, the
// quad it made (-1 none) and how far it moved the pen.
struct oSLineChar
{
    // Counted in units of the whole text, not of the line, so that BreakLine can return a position
    // to continue from.
    uint32_t m_uIndex = 0;
    int32_t m_iQuad = -1;
    float m_fAdvance = 0.0f;
    bool m_bSpace = false;
};

// The current line's characters. One array is kept process-wide (main
// thread only) so that laying out does not allocate once it has grown; a
// layout started from inside another (by a modifier) gets its own.
class oCLineScratch
{
public:
    oCLineScratch()
    {
        // Only the outermost layout claims the shared array; a nested one finds it busy and stays
        // on m_vOwn, leaving the outer line's entries intact.
        if (!s_bBusy)
        {
            s_bBusy = true;
            m_bShared = true;
            m_pvLine = &s_vShared;
        }
        // The shared array still holds the last line of the previous layout.
        m_pvLine->Clear();
    }
    ~oCLineScratch()
    {
        // Only the claimant may release the flag. If a nested layout cleared it, the next nested
        // one would take the array the outer layout is still using.
        if (m_bShared)
            s_bBusy = false;
    }
    // A copy would point at the other object's array and release the busy flag a second time.
    oCLineScratch(const oCLineScratch&) = delete;
    oCLineScratch& operator=(const oCLineScratch&) = delete;
    oCTVector<oSLineChar>& Get() { return *m_pvLine; }

private:
    static inline oCTVector<oSLineChar> s_vShared;
    static inline bool s_bBusy = false;
    oCTVector<oSLineChar> m_vOwn;
    oCTVector<oSLineChar>* m_pvLine = &m_vOwn;
    bool m_bShared = false;
};

// Walks the text once with a pen, going back only when a wrapped line overflows. The first
// m_uCount quads are the live ones; quads dropped by a break stay in the array until later glyphs
// overwrite them. It keeps references to the font, the quads and the parameters, so all three must
// outlive it.
class oCLayouter
{
public:
    oCLayouter(const oCFont& a_rFont, oCTVector<oS2dQuad>& a_rvQuads, float a_fX, float a_fY,
               const oSTextLayoutParams& a_rParams)
        : m_rFont(a_rFont), m_rvQuads(a_rvQuads), m_rParams(a_rParams), m_rvLine(m_oScratch.Get()),
          m_fOriginX(a_fX), m_fPenX(a_fX), m_fPenY(a_fY)
    {
        m_fLineAdvance = a_rParams.m_fScale * float(a_rFont.m_oData.m_uLineHeight);
    }

    // Returns the number of live quads. Meant for one call per object, as the pen and counters are
    // not reset. TUnit has to be unsigned, otherwise units above the signed range would turn into
    // huge character values.
    template <class TUnit> uint32_t Run(const TUnit* a_pText, uint32_t a_uLength)
    {
        oITextDrawRectModifier* pModifier = m_rParams.m_pModifier;
        if (pModifier != nullptr)
            pModifier->BeginText(MakeState(0));
        uint32_t i = 0;
        while (i < a_uLength)
        {
            const uint32_t uChar = uint32_t(a_pText[i]);
            // Dropped before it gets a line entry, so a carriage return and line feed pair ends
            // one line, not two.
            if (uChar == 13)
            {
                ++i;
                continue;
            }
            if (uChar == 10)
            {
                // Has to precede NewLine, which resets the pen and the first-quad index that the
                // alignment reads.
                EndLine();
                // Counts line feeds in the text only; breaks made by wrapping do not raise the
                // number a modifier sees.
                ++m_iLineFeeds;
                NewLine();
                ++i;
                continue;
            }
            oSLineChar oChar;
            oChar.m_uIndex = i;
            oChar.m_bSpace = oSUnicode::IsBreakingSpace(uChar);
            // A run of spaces counts once, so "a  b c" has two runs, which become the gaps that
            // justification stretches.
            if (oChar.m_bSpace && !m_bInSpaces)
                ++m_uSpaceRuns;
            m_bInSpaces = oChar.m_bSpace;
            ++i;
            bool bMadeQuad = false;
            // A refused character keeps its line entry with no quad and no advance, so a refused
            // space can still serve as a break point.
            if (pModifier == nullptr || pModifier->AcceptChar(MakeState(uChar)))
                bMadeQuad = PlaceGlyph(uChar, oChar);
            m_rvLine.Add(oChar);
            // Tested after the pen has moved, so the overflowing character is already in the line
            // when BreakLine looks at it. A character without a quad cannot overflow.
            if (bMadeQuad && m_rParams.m_bWrap && m_fPenX - m_fOriginX > m_rParams.m_fMaxWidth)
                i = BreakLine();
        }
        EndLine();
        if (pModifier != nullptr)
            pModifier->EndText(MakeState(0));
        return m_uCount;
    }

private:
    oSTextLayoutState MakeState(uint32_t a_uChar) const
    {
        oSTextLayoutState oState;
        oState.m_fLineHeight = float(m_rFont.m_oData.m_uLineHeight);
        oState.m_fScale = m_rParams.m_fScale;
        oState.m_iChar = int32_t(a_uChar);
        oState.m_iQuadCount = int32_t(m_uCount);
        oState.m_iLineFeeds = m_iLineFeeds;
        oState.m_cColor = m_rParams.m_cColor;
        oState.m_fOriginX = m_fOriginX;
        oState.m_fLineTop = m_fPenY;
        return oState;
    }

    // True when the character made a quad.
    bool PlaceGlyph(uint32_t a_uChar, oSLineChar& a_rChar)
    {
        const oSFontGlyph* pGlyph = oFindTextGlyph(m_rFont, a_uChar);
        if (pGlyph == nullptr || !(pGlyph->m_fXAdvance > 0.0f))
            return false;
        // Each character holds at most one live quad, so the count never
        // passes the code units; the check keeps a caller's short array safe.
        if (m_uCount >= m_rvQuads.Count())
            m_rvQuads.InsertDefault(m_rvQuads.Count(), m_uCount + 1 - m_rvQuads.Count());
        const float fScale = m_rParams.m_fScale;
        // Taken only after the array may have grown, since growing can move its elements.
        oS2dQuad& rQuad = m_rvQuads[m_uCount];
        rQuad.m_fLeft = m_fPenX + fScale * pGlyph->m_fXOffset;
        rQuad.m_fTop = m_fPenY + fScale * pGlyph->m_fYOffset;
        rQuad.m_fRight = rQuad.m_fLeft + fScale * pGlyph->m_fWidth;
        rQuad.m_fBottom = rQuad.m_fTop + fScale * pGlyph->m_fHeight;
        rQuad.SetUvRect(pGlyph->m_fU0, pGlyph->m_fV0, pGlyph->m_fU1, pGlyph->m_fV1);
        rQuad.m_cColor = m_rParams.m_cColor;
        float fWidened = 0.0f;
        if (m_rParams.m_pModifier != nullptr)
        {
            const float fBefore = rQuad.m_fRight - rQuad.m_fLeft;
            // The count is not yet raised, so the quad count in the state equals this quad's
            // index. The character passed is the one in the text, even when a fallback glyph is
            // drawn.
            m_rParams.m_pModifier->ModifyRect(MakeState(a_uChar), rQuad);
            // Only a change of width moves the pen further; shifting the quad does not. With an
            // advance of 12, widening a quad from 10 to 14 moves the pen by 16.
            fWidened = (rQuad.m_fRight - rQuad.m_fLeft) - fBefore;
        }
        a_rChar.m_iQuad = int32_t(m_uCount);
        a_rChar.m_fAdvance = fScale * pGlyph->m_fXAdvance + fWidened;
        ++m_uCount;
        m_fPenX += a_rChar.m_fAdvance;
        return true;
    }

    // Alignment of a line ended by a line feed or the end of the text.
    void EndLine()
    {
        // Wrapped text is not shifted here: its full lines are justified in BreakLine and its last
        // line stays at the left.
        if (m_rParams.m_bWrap || m_rParams.m_eHAlign == oEGfxAlign::Left)
            return;
        // With a maximum width of 200, a line of 120 moves by 80 for right alignment and by 40 for
        // centre. A line wider than the maximum gives a negative shift and extends to the left of
        // the origin.
        float fShift = m_rParams.m_fMaxWidth - (m_fPenX - m_fOriginX);
        if (m_rParams.m_eHAlign == oEGfxAlign::Center)
            fShift *= 0.5f;
        for (uint32_t q = m_uLineFirstQuad; q < m_uCount; ++q)
        {
            m_rvQuads[q].m_fLeft += fShift;
            m_rvQuads[q].m_fRight += fShift;
        }
    }

    void NewLine()
    {
        m_fPenX = m_fOriginX;
        m_fPenY += m_fLineAdvance;
        // BreakLine must have lowered m_uCount before this, or the new line would claim the
        // dropped quads.
        m_uLineFirstQuad = m_uCount;
        m_rvLine.Clear();
        m_uSpaceRuns = 0;
        m_bInSpaces = false;
    }

    // The line overflowed at its last character: back to its last space
    // (removing what follows it, laid out again on the next line), justify,
    // and start the next line. Returns the index to continue from, always
    // past the start of this line, so every break makes progress.
    uint32_t BreakLine()
    {
        // Run adds the overflowing character before calling, so the line has at least one entry.
        const uint32_t uLast = m_rvLine.Count() - 1;
        uint32_t uKeep = m_rvLine.Count();
        bool bAtSpace = false;
        for (uint32_t j = m_rvLine.Count(); j-- > 0;)
        {
            if (m_rvLine[j].m_bSpace)
            {
                bAtSpace = true;
                uKeep = j + 1;
                break;
            }
        }
        // Without a space the whole line stays, overflowing character included, and the text is
        // split in mid-word right after it.
        uint32_t uNext = m_rvLine[uLast].m_uIndex + 1;
        if (bAtSpace)
        {
            // For "ab cd" overflowing at "d", uKeep becomes 3: the advances of "c" and "d" come
            // off the pen, the count falls back to the quad of "c", and layout resumes at index 3.
            for (uint32_t j = uKeep; j < m_rvLine.Count(); ++j)
            {
                m_fPenX -= m_rvLine[j].m_fAdvance;
                // The removed characters' quads are the last ones made.
                if (m_rvLine[j].m_iQuad >= 0 && uint32_t(m_rvLine[j].m_iQuad) < m_uCount)
                    m_uCount = uint32_t(m_rvLine[j].m_iQuad);
            }
            uNext = m_rvLine[uKeep - 1].m_uIndex + 1;
        }
        // The run at the break ends the line and separates nothing, so it is not a gap. A line
        // without spaces has no runs, which leaves 0 and skips the division.
        const uint32_t uGaps = m_uSpaceRuns - (bAtSpace ? 1u : 0u);
        if (uGaps != 0)
        {
            // With a maximum of 100, a pen at 88 and two gaps, each share is 6: the first word
            // stays, the second moves by 6 and the third by 12. When the overflowing character is
            // itself the space, the share is negative and the words move closer.
            const float fShare = (m_rParams.m_fMaxWidth - (m_fPenX - m_fOriginX)) / float(uGaps);
            uint32_t uPassed = 0;
            bool bInSpaces = false;
            for (uint32_t j = 0; j < uKeep; ++j)
            {
                const oSLineChar& rChar = m_rvLine[j];
                // The gap is counted at the first character after the run, so the spaces
                // themselves move with the word before them.
                if (rChar.m_bSpace)
                    bInSpaces = true;
                else if (bInSpaces)
                {
                    bInSpaces = false;
                    ++uPassed;
                }
                if (uPassed != 0 && rChar.m_iQuad >= 0 && uint32_t(rChar.m_iQuad) < m_uCount)
                {
                    oS2dQuad& rQuad = m_rvQuads[uint32_t(rChar.m_iQuad)];
                    rQuad.m_fLeft += fShare * float(uPassed);
                    rQuad.m_fRight += fShare * float(uPassed);
                }
            }
        }
        NewLine();
        return uNext;
    }

    const oCFont& m_rFont;
    oCTVector<oS2dQuad>& m_rvQuads;
    const oSTextLayoutParams& m_rParams;
    // Must stay declared before m_rvLine, which binds to its array; members are initialised in
    // declaration order.
    oCLineScratch m_oScratch;
    oCTVector<oSLineChar>& m_rvLine;
    float m_fOriginX;
    float m_fPenX;
    float m_fPenY;
    float m_fLineAdvance = 0.0f;
    uint32_t m_uCount = 0;
    uint32_t m_uLineFirstQuad = 0;
    uint32_t m_uSpaceRuns = 0;
    bool m_bInSpaces = false;
    int32_t m_iLineFeeds = 0;
};

template <class TUnit> uint32_t UnitLength(const TUnit* a_pText)
{
    uint32_t n = 0;
    if (a_pText != nullptr)
        while (a_pText[n] != 0)
            ++n;
    return n;
}

// Only ever grows the array, so its size says nothing about how many quads a text made; use the
// returned count for that.
void EnsureQuads(oCTVector<oS2dQuad>& a_rvQuads, uint32_t a_uCount)
{
    if (a_rvQuads.Count() < a_uCount)
        a_rvQuads.InsertDefault(a_rvQuads.Count(), a_uCount - a_rvQuads.Count());
}

// Reads on to the terminator even after a non-ASCII byte, so the length is set for either answer.
// The text must not be null.
bool IsAscii(const char* a_pText, uint32_t& a_ruLength)
{
    bool bAscii = true;
    uint32_t n = 0;
    for (; a_pText[n] != 0; ++n)
        if (static_cast<unsigned char>(a_pText[n]) & 0x80u)
            bAscii = false;
    a_ruLength = n;
    return bAscii;
}

// The measuring walk over characters given one at a time.
class oCMeasurer
{
public:
    oCMeasurer(const oCFont& a_rFont, oITextDrawRectModifier* a_pModifier) : m_rFont(a_rFont), m_pModifier(a_pModifier)
    {
    }
    void Add(uint32_t a_uChar)
    {
        // Asked before anything else, so a modifier that leaves out a line feed also removes the
        // line it would have started.
        if (m_pModifier != nullptr && !m_pModifier->CountsChar(a_uChar))
            return;
        if (a_uChar == 10)
        {
            if (m_fCurrent > m_fWidest)
                m_fWidest = m_fCurrent;
            m_fCurrent = 0.0f;
            ++m_uLineFeeds;
            return;
        }
        if (a_uChar == 13)
            return;
        const oSFontGlyph* pGlyph = oFindTextGlyph(m_rFont, a_uChar);
        if (pGlyph != nullptr && pGlyph->m_fXAdvance > 0.0f)
            m_fCurrent += pGlyph->m_fXAdvance;
    }
    // Widths are summed unscaled and scaled once here. The caller supplies the line count because
    // the two measuring functions treat the end of the text differently.
    oCVec2 Result(float a_fScale, uint32_t a_uLines, float* a_pfLastLineWidth) const
    {
        if (a_pfLastLineWidth != nullptr)
            *a_pfLastLineWidth = a_fScale * m_fCurrent;
        // The last line has no line feed to fold it into the widest, so it is compared here.
        const float fWidest = m_fCurrent > m_fWidest ? m_fCurrent : m_fWidest;
        return oCVec2(a_fScale * fWidest, a_fScale * float(m_rFont.m_oData.m_uLineHeight) * float(a_uLines));
    }
    uint32_t GetLineFeeds() const { return m_uLineFeeds; }

private:
    const oCFont& m_rFont;
    oITextDrawRectModifier* m_pModifier;
    float m_fWidest = 0.0f;
    float m_fCurrent = 0.0f;
    uint32_t m_uLineFeeds = 0;
};

// A missing glyph or a non-positive advance gives 0, matching what the layouter and the measurer
// do.
float Advance(const oCFont& a_rFont, uint32_t a_uChar, float a_fScale)
{
    const oSFontGlyph* pGlyph = oFindTextGlyph(a_rFont, a_uChar);
    return (pGlyph != nullptr && pGlyph->m_fXAdvance > 0.0f) ? a_fScale * pGlyph->m_fXAdvance : 0.0f;
}

// Greedy breaking: the current word is held back in sWord until a space, a line feed or the end
// settles which line it belongs to. fLine is the width already written to the current line and
// fWord that of the held word. Output is appended, so callers wanting only this text must pass an
// empty string.
template <class TChar>
void BreakLines(const TChar* a_pText, const oCFont& a_rFont, oCTString<TChar>& a_rsOut, float a_fMaxWidth,
                float a_fScale)
{
    oCTString<TChar> sWord;
    float fLine = 0.0f;
    float fWord = 0.0f;
    for (uint32_t i = 0; a_pText != nullptr && a_pText[i] != 0; ++i)
    {
        const TChar c = a_pText[i];
        // The cast avoids sign extension where char is signed; byte 0xE9 would otherwise become
        // 0xFFFFFFE9.
        const uint32_t uChar = sizeof(TChar) == 1 ? uint32_t(static_cast<unsigned char>(c)) : uint32_t(c);
        const float fAdvance = Advance(a_rFont, uChar, a_fScale);
        if (uChar == 10)
        {
            a_rsOut.Append(sWord);
            a_rsOut.AppendChar(TChar(10));
            sWord.Reset();
            fLine = 0.0f;
            fWord = 0.0f;
        }
        else if (oSUnicode::IsBreakingSpace(uChar))
        {
            // A space is written without a width test, so it may hang past the limit; the next
            // character then triggers the break.
            a_rsOut.Append(sWord);
            a_rsOut.AppendChar(c);
            fLine += fWord + fAdvance;
            sWord.Reset();
            fWord = 0.0f;
        }
        else if (fLine + fWord + fAdvance <= a_fMaxWidth)
        {
            sWord.AppendChar(c);
            fWord += fAdvance;
        }
        else if (fLine == 0.0f)
        {
            // The word has the line to itself and is cut: with a limit of 30 and characters 10
            // wide, "abcdefg" becomes "abc", "def" and "g".
            a_rsOut.Append(sWord);
            a_rsOut.AppendChar(TChar(10));
            sWord.Reset();
            sWord.AppendChar(c);
            fWord = fAdvance;
        }
        else
        {
            // The held word moves to the next line whole, and the line feed replaces the space
            // before it. With a limit of 40 and characters 10 wide, "ab cd" overflows at "d" and
            // becomes "ab" and "cd". Only one space of a run is removed.
            const uint32_t uLength = a_rsOut.Length();
            const uint32_t uLastChar =
                uLength == 0 ? 0u
                             : (sizeof(TChar) == 1 ? uint32_t(static_cast<unsigned char>(a_rsOut.GetText()[uLength - 1]))
                                                   : uint32_t(a_rsOut.GetText()[uLength - 1]));
            if (uLength != 0 && oSUnicode::IsBreakingSpace(uLastChar))
                a_rsOut.Truncate(uLength - 1);
            a_rsOut.AppendChar(TChar(10));
            fLine = 0.0f;
            sWord.AppendChar(c);
            fWord += fAdvance;
        }
    }
    // The last word has no space or line feed after it to write it out.
    a_rsOut.Append(sWord);
}

// A measured width as the integer the fit compares, without undefined
// conversions for huge or invalid values.
int64_t TruncatedWidth(float a_fWidth)
{
    // Written as a negated range test so that NaN fails it too and gives 0, while positive
    // infinity gives INT64_MAX.
    if (!(a_fWidth > -9.0e18f && a_fWidth < 9.0e18f))
        return a_fWidth > 0.0f ? INT64_MAX : 0;
    return int64_t(a_fWidth);
}

template <class TChar> uint32_t CountLineFeeds(const TChar* a_pText)
{
    uint32_t n = 0;
    for (uint32_t i = 0; a_pText != nullptr && a_pText[i] != 0; ++i)
        if (a_pText[i] == TChar(10))
            ++n;
    return n;
}

// Height of a text for the vertical alignment (as measuring gives it).
template <class TChar>
float VerticalHeight(const TChar* a_pText, const oCFont& a_rFont, const oSTextLayoutParams& a_rParams, float a_fLeft,
                     float a_fRight)
{
    // Wrapping adds line feeds, so the text has to be broken before its lines can be counted.
    // sFitted must live until the measuring is done, as pFitted may point into it.
    if (a_rParams.m_bWrap)
    {
        if constexpr (sizeof(TChar) == 1)
        {
            oCString sFitted;
            const char* pFitted = oFitTextToWidth(a_rFont, a_pText, a_fRight - a_fLeft, a_rParams.m_fScale, sFitted);
            return oMeasureText(a_rFont, a_rParams.m_fScale, pFitted, -1, nullptr, nullptr).m_fY;
        }
        else
        {
            oCWString sFitted;
            const char16_t* pFitted =
                oFitTextToWidthW(a_rFont, a_pText, a_fRight - a_fLeft, a_rParams.m_fScale, sFitted);
            return oMeasureTextW(a_rFont, a_rParams.m_fScale, pFitted, -1, nullptr, nullptr).m_fY;
        }
    }
    // Without wrapping the height depends on line feeds alone, so no glyph is looked up. An empty
    // or null text still counts as one line.
    return a_rParams.m_fScale * float(a_rFont.m_oData.m_uLineHeight) * float(CountLineFeeds(a_pText) + 1);
}

// Serves the vertical axis, where Left means top and Right means bottom. From top 0 to bottom 100
// with a height of 40, Center gives 30 and Right gives 60 minus the descent.
float AlignedY(oEGfxAlign a_eAlign, float a_fTop, float a_fBottom, float a_fHeight, float a_fDescent)
{
    switch (a_eAlign)
    {
    case oEGfxAlign::Center: return a_fTop + (a_fBottom - a_fTop - a_fHeight) * 0.5f;
    case oEGfxAlign::Right: return a_fBottom - a_fHeight - a_fDescent;
    default: return a_fTop;
    }
}

float Descent(const oCFont& a_rFont, float a_fScale)
{
    // Negative when the base is smaller than the line height: base 24 and line height 30 give -6
    // at scale 1, which places bottom-aligned text 6 lower.
    return a_fScale * (float(a_rFont.m_oData.m_uBase) - float(a_rFont.m_oData.m_uLineHeight));
}

template <class TChar>
oCVec2 OriginV(const TChar* a_pText, const oCFont& a_rFont, const oSTextLayoutParams& a_rParams, float a_fLeft,
               float a_fTop, float a_fRight, float a_fBottom)
{
    // Top alignment needs no height, so the measuring and any fitting are skipped.
    if (a_rParams.m_eVAlign == oEGfxAlign::Left)
        return oCVec2(a_fLeft, a_fTop);
    float fHeight = VerticalHeight(a_pText, a_rFont, a_rParams, a_fLeft, a_fRight);
    float fDescent = Descent(a_rFont, a_rParams.m_fScale);
    // In a rectangle whose y decreases from top to bottom the height has to count the other way.
    // Top 100, bottom 0 and height 40 give a centred start of 100 + (-100 + 40) * 0.5 = 70.
    if (a_fBottom <= a_fTop)
    {
        fHeight = -fHeight;
        fDescent = -fDescent;
    }
    return oCVec2(a_fLeft, AlignedY(a_rParams.m_eVAlign, a_fTop, a_fBottom, fHeight, fDescent));
}
} // namespace oTextLayoutDetail

void oLayoutTextW(const oCFont& a_rFont, oCTVector<oS2dQuad>& a_rvQuads, uint32_t& a_ruCount, const char16_t* a_pText,
                  float a_fX, float a_fY, const oSTextLayoutParams& a_rParams)
{
    const uint32_t uLength = oTextLayoutDetail::UnitLength(a_pText);
    // A unit makes at most one live quad, so growing up front spares the layouter from growing the
    // array glyph by glyph.
    oTextLayoutDetail::EnsureQuads(a_rvQuads, uLength);
    oTextLayoutDetail::oCLayouter oLayouter(a_rFont, a_rvQuads, a_fX, a_fY, a_rParams);
    a_ruCount = oLayouter.Run(a_pText, uLength);
}

void oLayoutText(const oCFont& a_rFont, oCTVector<oS2dQuad>& a_rvQuads, uint32_t& a_ruCount, const char* a_pText,
                 float a_fX, float a_fY, const oSTextLayoutParams& a_rParams)
{
    uint32_t uLength = 0;
    // ASCII bytes equal their character codes, so such text is laid out without a converted copy.
    // For a null text uLength stays 0 and Run reads nothing.
    if (a_pText == nullptr || oTextLayoutDetail::IsAscii(a_pText, uLength))
    {
        oTextLayoutDetail::EnsureQuads(a_rvQuads, uLength);
        oTextLayoutDetail::oCLayouter oLayouter(a_rFont, a_rvQuads, a_fX, a_fY, a_rParams);
        a_ruCount = oLayouter.Run(reinterpret_cast<const unsigned char*>(a_pText), uLength);
        return;
    }
    oCWString sWide;
    oDecodeUtf8Skipping(a_pText, sWide);
    oLayoutTextW(a_rFont, a_rvQuads, a_ruCount, sWide.GetText(), a_fX, a_fY, a_rParams);
}

// One array for all text drawing, created on first use. Its contents hold only until the next draw
// lays out into it.
oCTVector<oS2dQuad>& oGetSharedGlyphQuads()
{
    static oCTVector<oS2dQuad> s_vQuads;
    return s_vQuads;
}

namespace oTextLayoutDetail
{
// Expects the quads at the front of the shared array, so nothing else may be laid out there
// between the layout and this call. The count is returned even when there is no module or font
// page to take the quads.
uint32_t Submit(const oCFont& a_rFont, uint32_t a_uCount)
{
    oI2dRenderModule* pModule = oI2dRenderModule::GetInstance();
    if (a_uCount != 0 && pModule != nullptr && a_rFont.m_rPage)
        pModule->AddQuads(a_rFont.m_rPage.Get(), oGetSharedGlyphQuads().Data(), a_uCount);
    return a_uCount;
}
} // namespace oTextLayoutDetail

uint32_t oDrawText(const oCFont& a_rFont, const char* a_pText, float a_fX, float a_fY,
                   const oSTextLayoutParams& a_rParams)
{
    uint32_t uCount = 0;
    oLayoutText(a_rFont, oGetSharedGlyphQuads(), uCount, a_pText, a_fX, a_fY, a_rParams);
    const uint32_t uDrawn = oTextLayoutDetail::Submit(a_rFont, uCount);
    // Runs once the quads have been handed over, and also when the text made none.
    if (a_rParams.m_pPostDrawer != nullptr)
        a_rParams.m_pPostDrawer->PostDraw(a_rParams);
    return uDrawn;
}

uint32_t oDrawTextW(const oCFont& a_rFont, const char16_t* a_pText, float a_fX, float a_fY,
                    const oSTextLayoutParams& a_rParams)
{
    uint32_t uCount = 0;
    oLayoutTextW(a_rFont, oGetSharedGlyphQuads(), uCount, a_pText, a_fX, a_fY, a_rParams);
    const uint32_t uDrawn = oTextLayoutDetail::Submit(a_rFont, uCount);
    if (a_rParams.m_pPostDrawer != nullptr)
        a_rParams.m_pPostDrawer->PostDraw(a_rParams);
    return uDrawn;
}

oCVec2 oMeasureText(const oCFont& a_rFont, float a_fScale, const char* a_pText, int32_t a_iMaxChars,
                    float* a_pfLastLineWidth, oITextDrawRectModifier* a_pModifier)
{
    oTextLayoutDetail::oCMeasurer oMeasurer(a_rFont, a_pModifier);
    uint32_t uState = oSUnicode::kAccept;
    uint32_t uCodePoint = 0;
    // The limit counts decoded characters, not bytes; a negative one means no limit.
    int64_t iLeft = a_iMaxChars < 0 ? INT64_MAX : a_iMaxChars;
    for (const char* p = a_pText; p != nullptr && *p != 0 && iLeft > 0; ++p)
    {
        const uint32_t uNext = oSUnicode::DecodeStep(static_cast<uint8_t>(*p), uState, uCodePoint);
        // An invalid sequence ends the measuring, and the result covers what came before it.
        if (uNext == oSUnicode::kReject)
            break;
        if (uNext != oSUnicode::kAccept)
            continue;
        --iLeft;
        oMeasurer.Add(uCodePoint);
    }
    // The line after the last line feed always counts, so an empty or null text is one line high
    // and has no width.
    return oMeasurer.Result(a_fScale, oMeasurer.GetLineFeeds() + 1, a_pfLastLineWidth);
}

oCVec2 oMeasureTextW(const oCFont& a_rFont, float a_fScale, const char16_t* a_pText, int32_t a_iMaxChars,
                     float* a_pfLastLineWidth, oITextDrawRectModifier* a_pModifier)
{
    oTextLayoutDetail::oCMeasurer oMeasurer(a_rFont, a_pModifier);
    int64_t iLeft = a_iMaxChars < 0 ? INT64_MAX : a_iMaxChars;
    // A null text is the empty text: its terminating 0 is examined.
    uint32_t uEnd = a_pText == nullptr && iLeft > 0 ? 1u : 0u;
    // The last line counts only if the terminator is reached within the limit. "ab", a line feed
    // and "cd" measure two lines without a limit but one with a limit of 3, where oMeasureText
    // gives two.
    for (uint32_t i = 0; a_pText != nullptr && iLeft > 0; ++i, --iLeft)
    {
        const uint32_t uChar = a_pText[i];
        if (uChar == 0)
        {
            uEnd = 1;
            break;
        }
        oMeasurer.Add(uChar);
    }
    return oMeasurer.Result(a_fScale, oMeasurer.GetLineFeeds() + uEnd, a_pfLastLineWidth);
}

// Returns either a_pText itself or the text of a_rsStorage, so both must stay alive and unchanged
// while the result is in use.
const char* oFitTextToWidth(const oCFont& a_rFont, const char* a_pText, float a_fMaxWidth, float a_fScale,
                            oCString& a_rsStorage)
{
    const oCVec2 v2Size = oMeasureText(a_rFont, a_fScale, a_pText, -1, nullptr, nullptr);
    // The width is truncated first, so a text 100.7 wide still fits into 100 and is not broken.
    if (!(float(oTextLayoutDetail::TruncatedWidth(v2Size.m_fX)) > a_fMaxWidth))
        return a_pText;
    oCWString sWide;
    oDecodeUtf8Skipping(a_pText, sWide);
    oCWString sBroken;
    oBreakTextLines(sWide.GetText(), a_rFont, sBroken, a_fMaxWidth, a_fScale);
    a_rsStorage.Reset();
    oWideToUtf8(a_rsStorage, oSWStringRef(sBroken.GetText(), sBroken.Length(), false, true));
    return a_rsStorage.GetText();
}

const char16_t* oFitTextToWidthW(const oCFont& a_rFont, const char16_t* a_pText, float a_fMaxWidth, float a_fScale,
                                 oCWString& a_rsStorage)
{
    const oCVec2 v2Size = oMeasureTextW(a_rFont, a_fScale, a_pText, -1, nullptr, nullptr);
    if (!(float(oTextLayoutDetail::TruncatedWidth(v2Size.m_fX)) > a_fMaxWidth))
        return a_pText;
    // Breaking appends, so old contents must go first. For the same reason a_pText must not point
    // into a_rsStorage, which is emptied before the text is read.
    a_rsStorage.Reset();
    oBreakTextLines(a_pText, a_rFont, a_rsStorage, a_fMaxWidth, a_fScale);
    return a_rsStorage.GetText();
}

void oBreakTextLines(const char16_t* a_pText, const oCFont& a_rFont, oCWString& a_rsOut, float a_fMaxWidth,
                     float a_fScale)
{
    oTextLayoutDetail::BreakLines(a_pText, a_rFont, a_rsOut, a_fMaxWidth, a_fScale);
}

// Measures each byte as a character of its own, which suits single-byte text; oFitTextToWidth
// breaks the decoded wide form instead.
void oBreakTextLines(const char* a_pText, const oCFont& a_rFont, oCString& a_rsOut, float a_fMaxWidth, float a_fScale)
{
    oTextLayoutDetail::BreakLines(a_pText, a_rFont, a_rsOut, a_fMaxWidth, a_fScale);
}

oCVec2 oGetTextOriginInRect(const char* a_pText, const oCFont& a_rFont, const oSTextLayoutParams& a_rParams,
                            float a_fLeft, float a_fTop, float a_fRight, float a_fBottom)
{
    const float fScale = a_rParams.m_fScale;
    // Left unmeasured when no alignment needs it; the code below then uses only the left and top
    // edges.
    oCVec2 v2Size;
    bool bHorizontal = true;
    // Wrapped lines start at the left edge, so with top alignment nothing is measured and
    // horizontal alignment is ignored. With another vertical alignment the fitted block is also
    // placed horizontally, by its widest line.
    if (a_rParams.m_bWrap)
    {
        if (a_rParams.m_eVAlign != oEGfxAlign::Left)
        {
            oCString sFitted;
            const char* pFitted = oFitTextToWidth(a_rFont, a_pText, a_fRight - a_fLeft, fScale, sFitted);
            v2Size = oMeasureText(a_rFont, fScale, pFitted, -1, nullptr, nullptr);
        }
        else
            bHorizontal = false;
    }
    else if (a_rParams.m_eHAlign != oEGfxAlign::Left)
        v2Size = oMeasureText(a_rFont, fScale, a_pText, -1, nullptr, nullptr);
    else if (a_rParams.m_eVAlign != oEGfxAlign::Left)
        v2Size.m_fY = fScale * float(a_rFont.m_oData.m_uLineHeight) *
                      float(oTextLayoutDetail::CountLineFeeds(a_pText) + 1);

    // In a rectangle from 0 to 200, a text 120 wide starts at 40 when centred and at 80 when
    // right-aligned.
    float fX = a_fLeft;
    if (bHorizontal && a_rParams.m_eHAlign == oEGfxAlign::Center)
        fX = a_fLeft + (a_fRight - a_fLeft - v2Size.m_fX) * 0.5f;
    else if (bHorizontal && a_rParams.m_eHAlign == oEGfxAlign::Right)
        fX = a_fRight - v2Size.m_fX;
    // The height is taken as running towards larger y, whereas oGetTextOriginInRectV also adapts
    // to a rectangle whose bottom is not greater than its top.
    const float fY = oTextLayoutDetail::AlignedY(a_rParams.m_eVAlign, a_fTop, a_fBottom, v2Size.m_fY,
                                                 oTextLayoutDetail::Descent(a_rFont, fScale));
    return oCVec2(fX, fY);
}

// Aligns vertically only and returns the left edge as x, leaving the horizontal alignment of each
// line to the layouter.
oCVec2 oGetTextOriginInRectV(const char* a_pText, const oCFont& a_rFont, const oSTextLayoutParams& a_rParams,
                             float a_fLeft, float a_fTop, float a_fRight, float a_fBottom)
{
    return oTextLayoutDetail::OriginV(a_pText, a_rFont, a_rParams, a_fLeft, a_fTop, a_fRight, a_fBottom);
}

oCVec2 oGetTextOriginInRectVW(const char16_t* a_pText, const oCFont& a_rFont, const oSTextLayoutParams& a_rParams,
                              float a_fLeft, float a_fTop, float a_fRight, float a_fBottom)
{
    return oTextLayoutDetail::OriginV(a_pText, a_rFont, a_rParams, a_fLeft, a_fTop, a_fRight, a_fBottom);
}
