/*
 * Holds a text of the 2D layer, places its words in a box and draws them with a toolkit font and
 * brush. The text setters copy the characters, cut them into words in place and call Layout, which
 * stores a position and a line for each word; TextRender only reads these, so a change of box,
 * font or alignment has to be followed by a layout. Without a font nothing is laid out or drawn.
 * The word pointers point into the object's own character buffer, and the brush belongs to the
 * object. TextSave and TextLoad must keep the same field order.
 */
#include "Legacy/Scene/Ui2d/IKText2d.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFont.h"
#include "Legacy/Scene/KSceneRecords.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Ui2d/KUi2dRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace
{
const CKTClassRegistration<CText2d> s_oText2dRegistration(13, 23);

// Without a 2D manager the aspect is 0: Layout then gets a width of 0 and marks each word as not
// placed.
float Text2dAspect()
{
    const CManager2d* pManager = KGetManager2d();
    return pManager ? pManager->GetAspect() : 0.0f;
}

// A float truncated to an unsigned count: 0 for a negative, NaN or empty
// value, the largest count for one past it.
std::uint32_t Text2dCount(double a_dValue)
{
    // The negated comparison also catches NaN, such as 0 / 0 from a line step of 0 in Layout.
    if (!(a_dValue > 0.0))
        return 0;
    // Converting a double that is out of range to an integer is undefined, so it is clamped before
    // the cast; infinity ends here too.
    if (a_dValue >= double(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return std::uint32_t(a_dValue);
}

// Counts up to the terminating 0 but never past a_uLimit, so a buffer without a terminator can be
// measured; null has length 0.
std::size_t Text2dLength(const char16_t* a_pText, std::size_t a_uLimit)
{
    std::size_t n = 0;
    while (a_pText && n < a_uLimit && a_pText[n])
        ++n;
    return n;
}

// All four brush colours get the same value, which gives an even fill. The four bytes are copied
// in memory order.
void Text2dBrushColour(Gfx2dBrush* a_pBrush, std::uint32_t a_uRgba)
{
    if (!a_pBrush)
        return;
    GfxRGBA oColour;
    std::memcpy(&oColour, &a_uRgba, 4);
    Gfx2dBrushSetColors(a_pBrush, &oColour, &oColour, &oColour, &oColour);
}

// A null time, or one that is not a CKTime, counts as 0 seconds passed, so the scroll timer stands
// still.
float Text2dDelta(IKTime* a_pTime)
{
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    return pTime ? pTime->GetDelta() : 0.0f;
}
} // namespace

IKText2d::IKText2d() = default;

IKText2d::~IKText2d()
{
    SetBrush(nullptr);
}

// Takes over a_pBrush and destroys the one held before. Setting the brush already held keeps it;
// null just releases.
void IKText2d::SetBrush(Gfx2dBrush* a_pBrush)
{
    // Brushes live in the toolkit's pool; once it is closed they are gone
    // with it.
    if (m_pBrush && m_pBrush != a_pBrush && KUi2dToolkitOpen())
        Gfx2dBrushDestroy(m_pBrush);
    m_pBrush = a_pBrush;
}

// The font scale becomes 0, so a font set after this has line height 0 until SetFontScale is
// called. Vertical alignment 3 has no case in Layout: the lines stay at the top of the box.
void IKText2d::TextReset()
{
    SetBrush(nullptr);
    m_pLink = nullptr;
    m_fBoxWidth = m_fBoxHeight = 0.0f;
    m_uVisibleLines = 0;
    m_iTextId = -1;
    m_acText[0] = 0;
    m_uWordCount = 0;
    m_iFontIndex = -1;
    m_pFont = nullptr;
    m_fLineHeight = m_fCellWidth = 0.0f;
    m_uColour = m_uHighlightColour = 0;
    m_uHighlightCount = 0;
    m_fFontScale = m_fLineSpacing = 0.0f;
    m_uTextHorizontalAlign = 0;
    m_uTextVerticalAlign = 3;
    m_uFitToText = 0;
    m_uFirstLine = 0;
    m_fScrollPeriod = m_fScrollTimer = 0.0f;
}

// ---------------------------------------------------------------- characters

void IKText2d::TakeCharacters(const char16_t* a_pText, std::size_t a_uLength)
{
    // Longer texts are cut at MaxCharacters. The move allows a_pText to lie inside m_acText
    // itself, as when a text is set from one of its own words.
    const std::size_t n = std::min<std::size_t>(a_uLength, MaxCharacters);
    std::memmove(m_acText, a_pText, n * sizeof(char16_t));
    m_acText[n] = 0;
    SplitWords();
}

void IKText2d::SetText(const char* a_pText)
{
    // This also resets the text id to -1, so a caller that wants an id has to set it after the
    // text.
    ClearText();
    char16_t acWide[MaxCharacters + 1];
    const std::size_t n = Widen(acWide, MaxCharacters + 1, a_pText);
    TakeCharacters(acWide, n);
    Layout();
}

void IKText2d::SetWideText(const char16_t* a_pText)
{
    ClearText();
    TakeCharacters(a_pText ? a_pText : u"", Text2dLength(a_pText, MaxCharacters));
    Layout();
}

// Turns each space into a terminator and notes where the next word starts. "ab c" gives words at 0
// and 3. Two spaces in a row give an empty word between them, which still takes a cell in Layout,
// and an empty text counts as one empty word.
void IKText2d::SplitWords()
{
    // At most 50 words: the text ends where a 51st would begin.
    m_acText[MaxCharacters] = 0;
    m_uWordCount = 1;
    m_apWords[0] = m_acText;
    for (std::uint32_t i = 0; i < MaxCharacters && m_acText[i]; ++i)
    {
        if (m_acText[i] != u' ')
            continue;
        // Written before the limit is tested, so that the 50th word is terminated as well.
        m_acText[i] = 0;
        if (m_uWordCount == MaxWords)
            break;
        m_apWords[m_uWordCount++] = m_acText + i + 1;
    }
}

// The characters stay in the buffer; a word count of 0 is what stops them being drawn or counted.
// The highlights go too, because they point at words.
void IKText2d::ClearText()
{
    m_uWordCount = 0;
    m_uFitToText = 0;
    m_uHighlightCount = 0;
    m_iTextId = -1;
}

// Counts the characters of the words without the spaces between them: "ab cd" gives 4. Each word's
// limit is what remains of the buffer after its start.
std::uint32_t IKText2d::GetTotalLength() const
{
    std::size_t uTotal = 0;
    for (std::uint32_t i = 0; i < m_uWordCount; ++i)
        uTotal += Text2dLength(m_apWords[i], std::size_t(m_acText + MaxCharacters - m_apWords[i]));
    return std::uint32_t(uTotal);
}

// ---------------------------------------------------------------- fonts and style

void IKText2d::ForgetFont()
{
    m_iFontIndex = -1;
    m_pFont = nullptr;
}

bool IKText2d::SetFont(int a_iIndex)
{
    // The old font goes first, so a failed call leaves the text without a font and with line
    // height and cell width 0.
    ForgetFont();
    m_fLineHeight = m_fCellWidth = 0.0f;
    const CManager2d* pManager = KGetManager2d();
    Gfx2dFont* pFont = pManager && a_iIndex >= 0 ? pManager->GetFont(std::uint32_t(a_iIndex)) : nullptr;
    if (!pFont)
        return false;
    m_iFontIndex = a_iIndex;
    m_pFont = pFont;
    // Font heights are in 512ths: height 256 at scale 0.1 gives a line height of 0.05.
    m_fLineHeight = m_fFontScale * pFont->m_fHeight / 512.0f;
    Layout();
    return true;
}

// Without a font only the scale is kept, and SetFont applies it later. A box fitted to its text is
// measured anew.
void IKText2d::SetFontScale(float a_fScale)
{
    m_fFontScale = a_fScale;
    if (m_pFont)
    {
        m_fCellWidth = 10.0f;
        m_fLineHeight = m_pFont->m_fHeight / 512.0f * a_fScale;
    }
    Refit();
}

// Line height per unit of font scale. With no font it is 1/16, the factor of a font of height 32.
float IKText2d::GetLineHeightFactor(const Gfx2dFont* a_pFont)
{
    return a_pFont ? a_pFont->m_fHeight / 512.0f : 1.0f / 16.0f;
}

// The brush has to change at once: TextRender sets colours only around highlighted words and
// otherwise draws with the brush as it is.
void IKText2d::SetColour(std::uint32_t a_uRgba)
{
    m_uColour = a_uRgba;
    Text2dBrushColour(m_pBrush, a_uRgba);
}

void IKText2d::SetBox(float a_fWidth, float a_fHeight)
{
    // A box given by hand ends the fitted mode; otherwise the next Refit would overwrite it.
    m_uFitToText = 0;
    m_fBoxWidth = a_fWidth;
    m_fBoxHeight = a_fHeight;
    Layout();
}

void IKText2d::CentreHorizontally()
{
    m_uTextHorizontalAlign = 1;
    Layout();
    m_uFitToText = 0;
}

void IKText2d::CentreVertically()
{
    m_uTextVerticalAlign = 1;
    Layout();
    m_uFitToText = 0;
}

void IKText2d::TextScale(const float* a_pfFactors)
{
    m_fBoxWidth *= a_pfFactors[0];
    m_fBoxHeight *= a_pfFactors[1];
    m_uFitToText = 0;
    Layout();
}

// ---------------------------------------------------------------- layout

void IKText2d::Measure(float* a_pfWidth, float* a_pfHeight) const
{
    // The width depends on the number of words, not on their letters: with cells of 10, three
    // words need 10 + 3 * 20 = 70. The height is one line with a gap above and below it.
    if (!m_pFont)
    {
        *a_pfWidth = *a_pfHeight = 0.0f;
        return;
    }
    *a_pfWidth = m_fCellWidth + float(m_uWordCount) * (m_fCellWidth + 10.0f);
    *a_pfHeight = m_fLineHeight * (2.0f * m_fLineSpacing + 1.0f);
}

// Room in characters, at one cell each, over the visible lines. With no gap, width 105, cell 10
// and 3 lines it is 10 * 3 = 30.
std::uint32_t IKText2d::GetCapacity() const
{
    if (std::fabs(m_fLineHeight) < 0.000001f || m_fCellWidth == 0.0f)
        return 0;
    const double dPerLine = (double(m_fBoxWidth) - 2.0 * double(m_fLineSpacing) * double(m_fLineHeight)) / double(m_fCellWidth);
    // The product is formed in 64 bits, since both factors can reach the largest 32-bit count.
    const std::uint64_t uCapacity = std::uint64_t(Text2dCount(dPerLine)) * m_uVisibleLines;
    return std::uint32_t(std::min<std::uint64_t>(uCapacity, std::numeric_limits<std::uint32_t>::max()));
}

// Keeps a tenth of GetCapacity's room in reserve: of 30 characters 27 may be used. Without a line
// height or cell width only an empty text fits.
bool IKText2d::Fits() const
{
    if (std::fabs(m_fLineHeight) < 0.000001f || m_fCellWidth == 0.0f)
        return GetTotalLength() == 0;
    const double dPerLine = (double(m_fBoxWidth) - 2.0 * double(m_fLineSpacing) * double(m_fLineHeight)) / double(m_fCellWidth);
    const double dRoom = 0.9 * double(Text2dCount(dPerLine)) * double(m_uVisibleLines);
    return double(GetTotalLength()) <= std::floor(dRoom);
}

bool IKText2d::Layout()
{
    if (!m_pFont)
    {
        m_uVisibleLines = 0;
        return false;
    }
    const float fAspect = Text2dAspect();
    // Horizontal factor from cells to device units; TextRender scales the glyphs by the same 0.75
    // * aspect, so the two must change together.
    const float m = 0.75f * fAspect;
    const float fWidth = m_fBoxWidth * fAspect;
    m_fCellWidth = 10.0f;
    const float fGap = m_fLineSpacing * m_fLineHeight;
    const float fInner = m_fBoxHeight - 2.0f * fGap;
    const float fStep = m_fLineHeight + fGap;
    // n lines need n heights and n - 1 gaps, hence the gap added to the inner height. Box height
    // 1, line height 0.125 and gap 0.0625 give 0.9375 / 0.1875 = 5 lines.
    m_uVisibleLines = Text2dCount(double(fInner + fGap) / double(fStep));

    // Lines are filled word by word; each word takes one cell. A word that
    // finds no room on a fresh line is not placed but uses up the line.
    std::uint32_t w = 0, uLine = 0;
    while (w < m_uWordCount)
    {
        // The top of the box is at 1 and y falls by one step per line; TextRender takes the 1 off
        // again.
        const float y = 1.0f - float(uLine + 1) * fStep;
        float o = m_fCellWidth * m;
        float fRoom = 0.0f;
        const std::uint32_t uFirst = w;
        while (w < m_uWordCount && fWidth > o)
        {
            // The end of the word's cell. At aspect 1 and box width 40, starts are 7.5 and 22.5;
            // the second word ends at 37.5 and a third would end at 52.5, so the line holds two
            // and leaves 2.5 of room. The glyphs themselves are not measured.
            const float t = o + 10.0f * m + m_fCellWidth * m;
            if (!(fWidth > t))
                break;
            m_auNotPlaced[w] = 0;
            m_afWordPositions[w][0] = o;
            m_afWordPositions[w][1] = y;
            m_auWordLines[w] = std::uint16_t(uLine);
            fRoom = fWidth - t;
            o = t;
            ++w;
        }
        const std::uint32_t n = w - uFirst;
        if (n == 0)
        {
            // The word must be stepped over here, or the loop would try it on new lines without
            // end. TextRender skips words with this mark.
            m_auNotPlaced[w] = 1;
            m_afWordPositions[w][0] = m_afWordPositions[w][1] = 0.0f;
            m_auWordLines[w] = std::uint16_t(uLine);
            ++w;
        }
        else
            for (std::uint32_t k = 0; k < n; ++k)
            {
                float& rX = m_afWordPositions[uFirst + k][0];
                switch (m_uTextHorizontalAlign)
                {
                case 1: rX += fRoom / 2.0f; break;
                case 2: rX += fRoom; break;
                // Spreads the words: the first stays, the last moves by the whole room and those
                // between by their share. A single word stays put, which also avoids dividing by
                // 0.
                case 5:
                    if (n > 1)
                        rX += float(k) * fRoom / float(n - 1);
                    break;
                default: break;
                }
            }
        ++uLine;
    }

    const float fVisible = float(m_uVisibleLines);
    // Height left over by the visible lines. Inner height 1, five lines of 0.125 and four gaps of
    // 0.0625 leave 0.125: alignment 1 lowers the text by half of it, 4 by all of it.
    const float fExtra = fInner - (fVisible - 1.0f) * fGap - fVisible * m_fLineHeight;
    for (std::uint32_t i = 0; i < m_uWordCount; ++i)
    {
        float& rY = m_afWordPositions[i][1];
        switch (m_uTextVerticalAlign)
        {
        case 1: rY -= fExtra / 2.0f; break;
        case 4: rY -= fExtra; break;
        case 5:
            // uLine is now the number of lines used, including those beyond the visible ones; with
            // one line there is nothing to spread and the divisor would be 0.
            if (uLine > 1)
                rY -= float(m_auWordLines[i]) * fExtra / float(uLine - 1);
            break;
        default: break;
        }
    }
    // Each layout starts scrolling again from the first line with a full period.
    m_fScrollTimer = m_fScrollPeriod;
    m_uFirstLine = 0;
    return true;
}

void IKText2d::Refit()
{
    if (m_uFitToText)
        FitToText();
    else
        Layout();
}

// Sizes the box by Measure and centres the text both ways, replacing the alignments set before.
// The flag is set last, so that a later Refit measures again instead of keeping this box. Without
// a font the box becomes 0 by 0.
void IKText2d::FitToText()
{
    float fWidth = 0.0f, fHeight = 0.0f;
    Measure(&fWidth, &fHeight);
    m_fBoxWidth = fWidth;
    m_fBoxHeight = fHeight;
    m_uFitToText = 0;
    Layout();
    m_uTextHorizontalAlign = 1;
    Layout();
    m_uTextVerticalAlign = 1;
    m_uFitToText = 0;
    Layout();
    m_uFitToText = 1;
}

void IKText2d::TextGetRect(KRect2d* a_pOut, const float* a_pfPosition, std::uint8_t a_uHorizontal,
                           std::uint8_t a_uVertical) const
{
    *a_pOut = KAlignedRect2d(a_pfPosition, m_fBoxWidth, m_fBoxHeight, a_uHorizontal, a_uVertical);
}

// ---------------------------------------------------------------- drawing

bool IKText2d::TextRender(const float* a_pfPosition, float a_fAngle, std::uint8_t a_uHorizontal, std::uint8_t a_uVertical,
                          IKTime* a_pTime)
{
    if (!m_pFont)
        return false;
    const float fAspect = Text2dAspect();
    // Layout counts y down from 1 at the top of the box, so 1 is taken off to bring that top to
    // the position.
    float x0 = a_pfPosition[0], y0 = a_pfPosition[1] - 1.0f;
    if (a_uHorizontal == 1)
        x0 -= m_fBoxWidth / 2.0f;
    else if (a_uHorizontal == 2)
        x0 -= m_fBoxWidth;
    if (a_uVertical == 1)
        y0 += m_fBoxHeight / 2.0f;
    else if (a_uVertical == 2)
        y0 += m_fBoxHeight;
    Gfx2dPush();
    Gfx2dTranslate(fAspect * x0, y0);
    const bool bWide = (m_pFont->m_uFlags & Gfx2dFontWideStrings) != 0;
    std::uint32_t uLast = 0, uHighlight = 0;
    // In 64 bits, because the visible line count can be the largest 32-bit value and the sum would
    // wrap.
    const std::uint64_t uEnd = std::uint64_t(m_uFirstLine) + m_uVisibleLines;
    for (std::uint32_t i = 0; i < m_uWordCount; ++i)
    {
        const std::uint32_t uLine = m_auWordLines[i];
        // Taken before hidden words are skipped: the scrolling below needs the last line of the
        // whole text.
        uLast = std::max(uLast, uLine);
        if (m_auNotPlaced[i] || uLine < m_uFirstLine || uLine >= uEnd)
            continue;
        // Highlights are matched by pointer and only the next one is compared, so m_apHighlights
        // has to be in word order. With equal colours no brush change is needed.
        const bool bHighlighted = m_uColour != m_uHighlightColour && uHighlight < m_uHighlightCount
                                  && m_apHighlights[uHighlight] == m_apWords[i];
        if (bHighlighted)
        {
            ++uHighlight;
            Text2dBrushColour(m_pBrush, m_uHighlightColour);
        }
        Gfx2dPush();
        Gfx2dTranslate(m_afWordPositions[i][0],
                       float(m_uFirstLine) * (m_fLineSpacing + 1.0f) * m_fLineHeight + m_afWordPositions[i][1]);
        // Rotating after the move turns each word about its own start, not the text as a whole.
        Gfx2dRotate(a_fAngle);
        Gfx2dScale(0.75f * fAspect, 1.0f);
        float afPen[2] = {0.0f, 0.0f};
        if (bWide)
            Gfx2dFontDraw(m_pFont, m_apWords[i], m_fLineHeight, afPen, m_pBrush);
        else
        {
            char acNarrow[MaxCharacters + 1];
            Narrow(acNarrow, sizeof(acNarrow), m_apWords[i]);
            Gfx2dFontDraw(m_pFont, acNarrow, m_fLineHeight, afPen, m_pBrush);
        }
        Gfx2dPop();
        // Later words, and the next call, draw with the same brush, so the normal colour has to be
        // put back.
        if (bHighlighted)
            Text2dBrushColour(m_pBrush, m_uColour);
    }
    Gfx2dPop();

    // Scrolling: one line further each time the timer runs out, until the
    // last line is shown.
    m_fScrollTimer -= Text2dDelta(a_pTime);
    if (m_fScrollTimer < 0.0f)
    {
        m_fScrollTimer = m_fScrollPeriod;
        if (std::int64_t(uLast) - std::int64_t(m_uVisibleLines) - std::int64_t(m_uFirstLine) >= 0)
            ++m_uFirstLine;
    }
    return true;
}

// ---------------------------------------------------------------- notifications

void IKText2d::TextNotify(bool a_bVisible, int a_iCode, void* a_pParameter)
{
    const auto* puWords = static_cast<std::uint32_t*>(a_pParameter);
    switch (a_iCode)
    {
    case IKNode2d::NotifyLayout:
        if (a_bVisible)
            Layout();
        break;
    case IKNode2d::NotifyFontRemoved:
        if (puWords && m_iFontIndex == std::int32_t(puWords[0]))
            ForgetFont();
        break;
    case IKNode2d::NotifyTextRemoved:
        if (puWords && m_iTextId == std::int32_t(puWords[0]))
            ClearText();
        break;
    case IKNode2d::NotifyFontQuery:
        // Without the test for -1, a text that has no font would answer a query for index -1. The
        // answer is or-ed in, so several nodes can share one parameter.
        if (puWords && m_iFontIndex != -1 && m_iFontIndex == std::int32_t(puWords[1]))
            static_cast<std::uint32_t*>(a_pParameter)[0] |= 1u;
        break;
    case IKNode2d::NotifyOverflowQuery:
        if (puWords && m_iTextId != -1 && m_iTextId == std::int32_t(puWords[1]) && !Fits())
            static_cast<std::uint32_t*>(a_pParameter)[0] |= 1u;
        break;
    case IKNode2d::NotifyFontsReloaded:
        // The old pointer is dropped first and looked up again by index. The line height is kept
        // and the scale derived from it: height 0.05 with a new font of height 256 gives 0.05 /
        // 0.5 = 0.1, so the word positions stay valid.
        m_pFont = nullptr;
        if (m_iFontIndex != -1)
        {
            const CManager2d* pManager = KGetManager2d();
            m_pFont = pManager && m_iFontIndex >= 0 ? pManager->GetFont(std::uint32_t(m_iFontIndex)) : nullptr;
            // A font of size 0 leaves the scale as it is (the line height
            // cannot tell it).
            if (const float fFactor = GetLineHeightFactor(m_pFont); fFactor != 0.0f)
                m_fFontScale = m_fLineHeight / fFactor;
        }
        break;
    default: break;
    }
}

// ---------------------------------------------------------------- records

int IKText2d::TextLoad(IKFile* a_pFile, int)
{
    // Returns 0 at the first field that cannot be read; fields read before that keep their new
    // values. A count of -1 is accepted as an empty text.
    std::int32_t iCount = 0;
    if (!KSceneReadRef(a_pFile, m_pLink) || !KSceneReadValue(a_pFile, m_fBoxWidth) || !KSceneReadValue(a_pFile, m_fBoxHeight)
        || !KSceneReadValue(a_pFile, m_uVisibleLines) || !KSceneReadValue(a_pFile, m_iTextId)
        || !KSceneReadValue(a_pFile, iCount))
        return 0;
    // A text holds at most 299 characters: a longer one is refused.
    if (iCount < -1 || iCount > std::int32_t(MaxCharacters))
        return 0;
    // Word and highlight pointers refer to the old characters, so both lists are emptied before
    // the buffer is overwritten.
    m_uWordCount = 0;
    m_uHighlightCount = 0;
    m_acText[0] = 0;
    if (iCount > 0)
    {
        if (a_pFile->ReadValues(m_acText, 2, iCount) != 2 * iCount)
        {
            m_acText[0] = 0;
            return 0;
        }
        m_acText[iCount] = 0;
    }
    // The record holds the font index twice, before and after the brush, and the second one
    // counts. The font pointer is not stored: NotifyFontsReloaded finds it by this index.
    if (!KSceneReadValue(a_pFile, m_iFontIndex))
        return 0;
    // The brush lives in the toolkit's pool: none is read while it is
    // closed.
    Gfx2dBrush* pBrush = nullptr;
    if (!KUi2dToolkitOpen() || KUi2dReadBrush(a_pFile, &pBrush) != EKUi2dBrushRead::Read)
        return 0;
    // From here the text owns the brush, even if a later field fails to read.
    SetBrush(pBrush);
    if (!KSceneReadValue(a_pFile, m_iFontIndex) || !KSceneReadValue(a_pFile, m_fLineHeight)
        || !KSceneReadValue(a_pFile, m_fCellWidth) || !KSceneReadValue(a_pFile, m_uColour)
        || !KSceneReadValue(a_pFile, m_uHighlightColour) || !KSceneReadValue(a_pFile, m_fFontScale)
        || !KSceneReadValue(a_pFile, m_fLineSpacing) || !KSceneReadValue(a_pFile, m_uTextHorizontalAlign)
        || !KSceneReadValue(a_pFile, m_uTextVerticalAlign) || !KSceneReadValue(a_pFile, m_uFitToText)
        || !KSceneReadValue(a_pFile, m_fScrollPeriod))
        return 0;
    // The scroll state is not part of the record, so a loaded text starts at its first line.
    m_uFirstLine = 0;
    m_fScrollTimer = 0.0f;
    return 1;
}

// The result tells only whether the brush was written; the fields after it are written either way.
int IKText2d::TextSave(IKFile* a_pFile, int)
{
    KSceneWriteRef(a_pFile, m_pLink);
    KSceneWriteValue(a_pFile, m_fBoxWidth);
    KSceneWriteValue(a_pFile, m_fBoxHeight);
    KSceneWriteValue(a_pFile, m_uVisibleLines);
    KSceneWriteValue(a_pFile, m_iTextId);
    // Up to the first 0: after a word split, the first word.
    const std::int32_t iCount = std::int32_t(Text2dLength(m_acText, MaxCharacters));
    KSceneWriteValue(a_pFile, iCount);
    if (iCount > 0)
        a_pFile->WriteValues(m_acText, 2, iCount);
    KSceneWriteValue(a_pFile, m_iFontIndex);
    // The brush chunk (a text without a brush stores a fresh one, so that
    // the record reads back).
    const int iResult = KUi2dToolkitOpen() && KUi2dWriteBrush(a_pFile, m_pBrush) ? 1 : 0;
    KSceneWriteValue(a_pFile, m_iFontIndex);
    KSceneWriteValue(a_pFile, m_fLineHeight);
    KSceneWriteValue(a_pFile, m_fCellWidth);
    KSceneWriteValue(a_pFile, m_uColour);
    KSceneWriteValue(a_pFile, m_uHighlightColour);
    KSceneWriteValue(a_pFile, m_fFontScale);
    KSceneWriteValue(a_pFile, m_fLineSpacing);
    KSceneWriteValue(a_pFile, m_uTextHorizontalAlign);
    KSceneWriteValue(a_pFile, m_uTextVerticalAlign);
    KSceneWriteValue(a_pFile, m_uFitToText);
    KSceneWriteValue(a_pFile, m_fScrollPeriod);
    return iResult;
}

// ---------------------------------------------------------------- conversions

int IKText2d::Format(char16_t* a_pOut, std::size_t a_uCapacity, const char* a_pFormat, ...)
{
    va_list oArgs;
    va_start(oArgs, a_pFormat);
    const int iWritten = FormatV(a_pOut, a_uCapacity, a_pFormat, oArgs);
    va_end(oArgs);
    return iWritten;
}

// Returns the number of characters written, without the terminator. a_Args is used up by the call:
// a caller must not read from it again. A null format gives an empty text.
int IKText2d::FormatV(char16_t* a_pOut, std::size_t a_uCapacity, const char* a_pFormat, va_list a_Args)
{
    // The result is cut at the 256-byte buffer (and at the output's room).
    char acBuffer[FormatBytes];
    acBuffer[0] = 0;
    if (a_pFormat)
        std::vsnprintf(acBuffer, sizeof(acBuffer), a_pFormat, a_Args);
    return int(Widen(a_pOut, a_uCapacity, acBuffer));
}

// Cuts the text to the capacity less one and terminates it; the move allows both buffers to
// overlap. Null text gives an empty result, and with no output or no capacity nothing is written.
std::size_t IKText2d::CopyWide(char16_t* a_pOut, std::size_t a_uCapacity, const char16_t* a_pText)
{
    if (!a_pOut || a_uCapacity == 0)
        return 0;
    const std::size_t n = Text2dLength(a_pText, a_uCapacity - 1);
    std::memmove(a_pOut, a_pText ? a_pText : u"", n * sizeof(char16_t));
    a_pOut[n] = 0;
    return n;
}

std::size_t IKText2d::Narrow(char* a_pOut, std::size_t a_uCapacity, const char16_t* a_pText)
{
    if (!a_pOut || a_uCapacity == 0)
        return 0;
    const std::size_t n = Text2dLength(a_pText, a_uCapacity - 1);
    // Only the low byte is kept, so characters above 0xFF change: 0x20AC becomes 0xAC.
    for (std::size_t i = 0; i < n; ++i)
        a_pOut[i] = char(a_pText[i] & 0xFF);
    a_pOut[n] = 0;
    return n;
}

std::size_t IKText2d::Widen(char16_t* a_pOut, std::size_t a_uCapacity, const char* a_pText)
{
    if (!a_pOut || a_uCapacity == 0)
        return 0;
    std::size_t n = 0;
    while (a_pText && n + 1 < a_uCapacity && a_pText[n])
    {
        // Goes through unsigned char so that bytes from 0x80 up are not sign-extended: 0xE9
        // becomes 0x00E9, not 0xFFE9.
        a_pOut[n] = char16_t(static_cast<unsigned char>(a_pText[n]));
        ++n;
    }
    a_pOut[n] = 0;
    return n;
}

// ---------------------------------------------------------------- text node

void CText2d::Clear()
{
    IKNode2d::Clear();
    TextReset();
}

int CText2d::Load(IKFile* a_pFile, int a_iKind)
{
    // The node part comes first in the record; the text part is read only if that succeeded.
    return IKNode2d::Load(a_pFile, a_iKind) == 1 && TextLoad(a_pFile, a_iKind) == 1 ? 1 : 0;
}

// The rectangle is that of the unrotated box; the node's angle does not enter into it.
void CText2d::GetRect(KRect2d* a_pOut)
{
    const float afPosition[2] = {m_fX, m_fY};
    TextGetRect(a_pOut, afPosition, m_uHorizontalAlign, m_uVerticalAlign);
}

bool CText2d::Render(IKTime* a_pTime)
{
    // A hidden text also stops scrolling, since the timer runs only in TextRender.
    if (!IsVisible())
        return false;
    const float afPosition[2] = {m_fX, m_fY};
    return TextRender(afPosition, m_fAngle, m_uHorizontalAlign, m_uVerticalAlign, a_pTime);
}
