#pragma once

#include "Engine/Render/Resources/Textures/oCTexture.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Resources/oIGlobalResourceRef.h"

#include <cfloat>
#include <cstdint>

class oISerializer;
class oCColor;
class oCLocGroup;
struct oSTriangleMesh;
class oITextDrawRectModifier;
struct oSTextLayoutParams;

// One glyph: its rectangle in the page, its offsets from the pen, its
// advance, its page and the texture coordinates of the rectangle.
struct oSFontGlyph
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    float m_fXOffset = 0.0f;
    float m_fYOffset = 0.0f;
    float m_fXAdvance = 0.0f;
    std::uint32_t m_uPage = 0;
    float m_fU0 = 0.0f;
    float m_fV0 = 0.0f;
    float m_fU1 = 0.0f;
    float m_fV1 = 0.0f;
};

// Stored form of a glyph: UInt32 glyph version (0, ignored when read), the
// seven floats, UInt32 page, the four coordinates.
bool oSerializeFontGlyph(oISerializer& a_rSerializer, oSFontGlyph& a_rGlyph);
oCONTAINER_RECORD(oSFontGlyph, oSerializeFontGlyph);

// A font's metrics and glyphs.
struct oSFontData
{
    // Version of the binary form written.
    static constexpr std::uint32_t Version = 3;
    // Character codes the index covers at most; text lines naming a larger
    // id are skipped, and a binary index longer than this fails the load.
    static constexpr std::uint32_t MaxCode = 0xFFFF;

    oCString m_sPageFile;
    float m_fScale = 1.0f;
    std::uint32_t m_uBase = 0;
    std::uint32_t m_uLineHeight = 0;
    std::uint32_t m_uScaleW = 0;
    std::uint32_t m_uScaleH = 0;
    std::uint32_t m_uPages = 0;
    float m_fMaxBottom = -FLT_MAX;
    float m_fMinTop = FLT_MAX;
    oCTVector<oSFontGlyph> m_vGlyphs;
    // Glyph number by character code, -1 without glyph.
    oCTVector<std::int32_t> m_vGlyphIndex;

    // The binary form (see oCFont::LoadBinary). A read fails at the first
    // failed value, and when an index entry is neither -1 nor a glyph.
    bool Serialize(oISerializer& a_rSerializer);
    // Largest (yoffset + height) and smallest yoffset over the glyphs.
    void ComputeExtents();
    // Whether the code has a glyph whose advance is not 0 (a zero-width
    // glyph counts as missing). No fallback is followed.
    bool HasGlyph(std::uint32_t a_uCode) const;
    // Extents to their defaults, glyphs and index emptied.
    void ResetGlyphs();
};

// A bitmap font: one page texture holding the glyph images and the glyph
// table. It reads BMFont text files (".fnt") or the engine's binary font
// files (".fnb"); a file in a localisation group ("Menu~Main.fnt") reads the
// variant of the group's language first ("Menu~Main.FR.fntl") and reloads
// when that language changes. A font that cannot be read takes the system
// font ("Ui" / "SystemFont.fnt") in its place.
//
// Page files are found in the font's folder of its category and must stay
// under the resource root. Main thread only.
class oCFont : public oIResource
{
    oMETA_CLASS_DECLARE(oCFont);

public:
    static constexpr std::uint32_t ClassId = 5730;
    // Load flags of the page texture: create at once, no mip levels, clamp
    // to edge, and 0x200.
    static constexpr std::uint32_t PageFlags = 0x2A1;
    // Characters a BMFont text line is read to.
    static constexpr std::uint32_t MaxLine = 1000;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCFont() = default;
    ~oCFont() override;

    static oCTLibrary<oCFont>& GetLibrary();
    // The global reference of the system font.
    static oCTGlobalResourceRef<oCFont, 0>& GetSystemFontRef();

    // Reads the font file at the path, its localised variant first.
    bool LoadCooked(const oCString& a_sPath) override;
    bool CreateApiObject() override { return true; }
    bool ReleaseApiObject() override { return true; }
    // Marks the placeholder content and loads the system font's data and page.
    void Invalidate() override;
    // Glyphs and page go (the page texture is removed when unused).
    void ResetContent() override;
    bool UsesCooking() const override { return true; }

    // Reads the data (binary or text), then the page texture; text fonts
    // then compute their texture coordinates.
    bool LoadFontData(oSStringRef a_Path, bool a_bBinary);
    bool ReadBmFontText(oSStringRef a_Path);
    bool LoadBinary(oSStringRef a_Path);
    bool SaveBinary(oSStringRef a_Path);
    // u = x / page width ... from the page texture's real size.
    void ComputeGlyphUvs();

    // --- Glyph lookup by UTF-16 code
    const oSFontGlyph* FindGlyphExact(std::uint32_t a_uCode) const;
    // The glyph, else along the kernel's character fallbacks; null at the end.
    const oSFontGlyph* FindGlyph(std::uint32_t a_uCode) const;
    // The glyph, else the glyph of code 127 when the index reaches it.
    const oSFontGlyph* FindGlyphOr127(std::uint32_t a_uCode) const;
    // No test of code or entry: the caller knows the glyph exists.
    const oSFontGlyph& GetGlyphUnchecked(std::uint32_t a_uCode) const;
    // A new zero glyph for the code (the index grows with -1 entries).
    oSFontGlyph* AddGlyph(std::uint32_t a_uCode);
    // Positions and codes of the characters (line feeds aside) that have no
    // glyph or a glyph without advance.
    void CollectMissingGlyphs(const char16_t* a_pText, oCTVector<std::uint32_t>& a_rvPositions,
                              oCTVector<std::uint32_t>& a_rvCodes) const;
    // The UTF-8 form: code points of 32 or more only, counted by position.
    void CollectMissingGlyphs(const char* a_pText, oCTVector<std::uint32_t>& a_rvPositions,
                              oCTVector<std::uint32_t>& a_rvCodes) const;

    // --- Simple measures
    // Line height x (line feeds + 1).
    float GetTextHeight(const char16_t* a_pText) const;
    float GetTextHeight(const char* a_pText) const;
    // The advances of the text's code points (FindGlyph; an incomplete
    // sequence at the end adds nothing), times the scale, truncated to whole
    // pixels: a negative, NaN or null result is 0, one beyond 32 bits the
    // largest width.
    std::uint32_t GetTextWidth(const char* a_pText, float a_fScale) const;
    bool HasGlyph(std::uint32_t a_uCode) const { return m_oData.HasGlyph(a_uCode); }
    float GetGlyphAdvance(std::uint32_t a_uCode) const;
    std::uint32_t GetGlyphAdvanceInt(std::uint32_t a_uCode) const;
    std::uint32_t GetLineHeight() const { return m_oData.m_uLineHeight; }
    std::uint32_t GetScaledLineHeight(float a_fScale) const;
    // The UTF-8 text as glyph quads in the XY plane (y up, the first line's
    // top at 0, one line height further down per line feed), in pixels at
    // scale 1: four vertices (top left, top right, bottom right, bottom
    // left, normal +Z, the colour) and the triangles (0, 1, 2), (2, 3, 0) of
    // each glyph with a rectangle. The mesh is emptied first. Answers the
    // number of quads.
    std::uint32_t WriteTextMesh(const char* a_pText, const oCColor& a_rColor, oSTriangleMesh& a_rMesh) const;

    // --- Text through the 2D text engine. These are defined with the text
    // engine (Render/Gl/oCFontText.cpp): a caller links the GL render library.
    // Where the text ends when laid out with this font: x = the last line's
    // width, y = the height of all lines, both times the scale. The UTF-16
    // form examines a_iCount units (-1: up to the terminating 0); the filter's
    // CountsChar leaves characters out.
    oCVec2 GetTextEnd(const char* a_pText, float a_fScale) const;
    oCVec2 GetTextEnd(const char16_t* a_pText, float a_fScale, int32_t a_iCount = -1,
                      oITextDrawRectModifier* a_pFilter = nullptr) const;
    // The text itself when it is not wider than the limit (at scale 1);
    // otherwise the buffer, holding the text broken into lines at the wrap
    // width. The view owns no characters.
    oSWStringRef FitTextToWidth(const char16_t* a_pText, oCWString& a_rsBuffer, float a_fLimit,
                                float a_fWrapWidth) const;
    // Lays the text out at (x, y) into the shared glyph-quad buffer and hands
    // the quads with the page texture to the 2D render module. Returns the
    // number of quads.
    std::uint32_t DrawText(const char* a_pText, float a_fX, float a_fY, const oSTextLayoutParams& a_rParams) const;
    std::uint32_t DrawText(const char16_t* a_pText, float a_fX, float a_fY, const oSTextLayoutParams& a_rParams) const;

    // The group's language changed: the library reloads the font.
    static void OnLocGroupChanged(void* a_pFont);

    oCTResourcePtr<oCTexture> m_rPage;
    oSFontData m_oData;
    oCString m_sLocGroup;

private:
    void ReleasePage();
};
