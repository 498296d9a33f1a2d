#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Render/Module/oS2dQuad.h"
#include "Engine/Ui/oEGfxAlign.h"

#include <cstdint>

class oCFont;
struct oSFontGlyph;

// The text engine of the 2D layer: bitmap-font text (UTF-8 or UTF-16) turned
// into one glyph quad per visible character, measured, broken into lines to
// fit a width and placed in a rectangle. Positions and sizes are in the
// output's units (window pixels); font metrics are font pixels times the
// layout's scale. Main thread only: oDrawText shares one quad buffer.
//
// Characters: a carriage return is ignored; a line feed starts a new line; a
// space is U+0020 or U+2002..U+200B. A character whose glyph is missing or
// has no advance is replaced along the kernel's single-character fallbacks
// (U+2019 by the apostrophe, U+00A0 by a space, ...), at most
// kiMaxFallbackSteps times; without a usable glyph it is dropped. A glyph
// with a negative advance draws nothing and does not move the pen.

struct oSTextLayoutParams;
struct oSTextLayoutState;

// Optional observer of one layout (inline icons reserve room through it).
class oITextDrawRectModifier
{
public:
    virtual ~oITextDrawRectModifier() = default;
    // Asked before each character is laid out; false skips it.
    virtual bool AcceptChar(const oSTextLayoutState& a_rState);
    // Asked by measuring; false: the character is not counted at all.
    virtual bool CountsChar(uint32_t a_uChar);
    // Called with each glyph quad as it is made; may move or resize it. A
    // quad made wider pushes the pen by the extra width.
    virtual void ModifyRect(const oSTextLayoutState& a_rState, oS2dQuad& a_rQuad) = 0;
    virtual void BeginText(const oSTextLayoutState& a_rState);
    virtual void EndText(const oSTextLayoutState& a_rState);
};

// Optional drawing after a text's glyphs were handed to the 2D module
// (inline icons draw over the room their glyphs kept).
class oITextPostDrawer
{
public:
    virtual ~oITextPostDrawer() = default;
    // Called once per drawn text, after its glyphs, with its params.
    virtual void PostDraw(const oSTextLayoutParams& a_rParams) = 0;
};

// What one layout is asked to do.
struct oSTextLayoutParams
{
    oCColor m_cColor;
    // Multiplies every font metric.
    float m_fScale = 1.0f;
    // The line width of alignment and wrapping. With 0 and no wrap, Center
    // centres each line on the start x and Right ends it there.
    float m_fMaxWidth = 0.0f;
    oEGfxAlign m_eHAlign = oEGfxAlign::Left;
    // Used only by the origin computations (oGetTextOriginInRect).
    oEGfxAlign m_eVAlign = oEGfxAlign::Left;
    // Lines longer than the maximum width break at their last space (or
    // after the overflowing character when the line has none) and are
    // justified to the width; without wrap, lines are aligned instead.
    bool m_bWrap = false;
    oITextDrawRectModifier* m_pModifier = nullptr;
    // Called by oDrawText and oDrawTextW once the glyphs are drawn.
    oITextPostDrawer* m_pPostDrawer = nullptr;
};

// What the modifier is shown.
struct oSTextLayoutState
{
    float m_fLineHeight = 0.0f; // unscaled font pixels
    float m_fScale = 1.0f;
    int32_t m_iChar = 0;
    int32_t m_iQuadCount = 0;
    int32_t m_iLineFeeds = 0;
    oCColor m_cColor;
    float m_fOriginX = 0.0f;
    float m_fLineTop = 0.0f;
};

// Steps of the fallback chain followed for one character.
constexpr uint32_t kiMaxTextFallbackSteps = 16;

// The glyph a character is drawn with: its own when it has a non-zero
// advance, else the first such glyph along its fallbacks; null without one.
const oSFontGlyph* oFindTextGlyph(const oCFont& a_rFont, uint32_t a_uChar);

// Lays the text out with (x, y) the top-left corner of its first line:
// glyph quads written from element 0 of a_rvQuads, their number in
// a_ruCount. The array grows when it is shorter than the text's code units
// (it never shrinks; elements past the count are left as they were). A
// UTF-8 text with no byte above 127 is laid out byte by byte without any
// allocation; any other is decoded to UTF-16 first (malformed input ends
// the text where the kernel's decoder stops).
void oLayoutText(const oCFont& a_rFont, oCTVector<oS2dQuad>& a_rvQuads, uint32_t& a_ruCount, const char* a_pText,
                 float a_fX, float a_fY, const oSTextLayoutParams& a_rParams);
void oLayoutTextW(const oCFont& a_rFont, oCTVector<oS2dQuad>& a_rvQuads, uint32_t& a_ruCount, const char16_t* a_pText,
                  float a_fX, float a_fY, const oSTextLayoutParams& a_rParams);

// Lays the text out into the process-wide glyph-quad buffer and, when it
// made quads, hands them with the font's page texture to the 2D render
// module (one batch), then calls the params' post-drawer (also when
// nothing was drawn). Returns the number of quads.
uint32_t oDrawText(const oCFont& a_rFont, const char* a_pText, float a_fX, float a_fY,
                   const oSTextLayoutParams& a_rParams);
uint32_t oDrawTextW(const oCFont& a_rFont, const char16_t* a_pText, float a_fX, float a_fY,
                    const oSTextLayoutParams& a_rParams);
// The shared buffer of oDrawText (for tests and the 2D module's text path).
oCTVector<oS2dQuad>& oGetSharedGlyphQuads();

// Width and height of a text at a scale. Characters are code points
// (UTF-8) or code units (UTF-16); a_iMaxChars -1 measures all of them. A line
// feed closes a line; a carriage return adds nothing; any other character
// adds its glyph's advance (0 without a usable glyph or with a negative
// advance). width = scale x widest line, last-line width = scale x the last
// line, height = scale x line height x lines. UTF-8 counts line feeds + 1
// lines; UTF-16 counts a line at each line feed and at the terminating 0
// among the examined units (so a count that stops short of the end does
// not count the last line). An empty text is 0 wide and one line high.
oCVec2 oMeasureText(const oCFont& a_rFont, float a_fScale, const char* a_pText, int32_t a_iMaxChars,
                    float* a_pfLastLineWidth, oITextDrawRectModifier* a_pModifier);
oCVec2 oMeasureTextW(const oCFont& a_rFont, float a_fScale, const char16_t* a_pText, int32_t a_iMaxChars,
                     float* a_pfLastLineWidth, oITextDrawRectModifier* a_pModifier);

// The text itself when its measured width (truncated to an integer) is not
// above a_fMaxWidth; otherwise a_rsStorage holding the text with line feeds
// inserted by oBreakTextLines, which is returned.
const char* oFitTextToWidth(const oCFont& a_rFont, const char* a_pText, float a_fMaxWidth, float a_fScale,
                            oCString& a_rsStorage);
const char16_t* oFitTextToWidthW(const oCFont& a_rFont, const char16_t* a_pText, float a_fMaxWidth, float a_fScale,
                                 oCWString& a_rsStorage);

// Appends the text with line feeds inserted, greedily by words: a word that
// does not fit the rest of a line moves to the next one (the space before it
// becomes the line feed); a word that fits no line is cut where it overflows.
void oBreakTextLines(const char16_t* a_pText, const oCFont& a_rFont, oCWString& a_rsOut, float a_fMaxWidth,
                     float a_fScale);
// The same over bytes (each byte one character).
void oBreakTextLines(const char* a_pText, const oCFont& a_rFont, oCString& a_rsOut, float a_fMaxWidth, float a_fScale);

// Where to lay the text out so that it sits in the rectangle by both
// alignments of the params. Bottom puts the baseline of the last line on
// the bottom edge. With wrap and a vertical alignment the text is first
// fitted to the rectangle's width; with wrap alone no alignment applies.
oCVec2 oGetTextOriginInRect(const char* a_pText, const oCFont& a_rFont, const oSTextLayoutParams& a_rParams,
                            float a_fLeft, float a_fTop, float a_fRight, float a_fBottom);
// Vertical alignment only: (left, y). A rectangle whose bottom is above its
// top (y growing upwards) is accepted: the height and descent turn over.
oCVec2 oGetTextOriginInRectV(const char* a_pText, const oCFont& a_rFont, const oSTextLayoutParams& a_rParams,
                             float a_fLeft, float a_fTop, float a_fRight, float a_fBottom);
oCVec2 oGetTextOriginInRectVW(const char16_t* a_pText, const oCFont& a_rFont, const oSTextLayoutParams& a_rParams,
                              float a_fLeft, float a_fTop, float a_fRight, float a_fBottom);
