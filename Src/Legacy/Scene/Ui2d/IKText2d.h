#pragma once

#include "Legacy/Scene/Ui2d/IKNode2d.h"

#include <cstddef>
#include <cstdarg>
#include <cstdint>

class IKBaseClass;
class IKFile;
class IKTime;
struct Gfx2dBrush;
struct Gfx2dFont;

// The text engine of the 2D layer: up to 299 16-bit characters split into
// up to 50 words, laid out on fixed cells inside a box (every word takes the
// same width whatever its length), aligned, drawn a word at a time with one
// of the 2D manager's fonts, scrolled when the box shows fewer lines than
// the text has, and answering the manager's notifications. All storage is
// inside the object: setting and laying out a text allocate nothing.
//
// It is a base of its own (not a legacy object): CText2d and the text
// buttons carry one beside their node part.
class IKText2d
{
public:
    static constexpr std::uint32_t MaxCharacters = 299;
    static constexpr std::uint32_t MaxWords = 50;
    static constexpr std::uint32_t MaxHighlights = 10;
    static constexpr std::uint32_t FormatBytes = 256;
    // The toolkit's brush chunk type.
    static constexpr std::uint32_t BrushChunk = 418;

    IKText2d();
    virtual ~IKText2d();
    IKText2d(const IKText2d&) = delete;
    IKText2d& operator=(const IKText2d&) = delete;

    // Measures, takes the measured box, centres both ways and lays out.
    virtual void FitToText();
    // The text record (the load kind is not used); 0 when the file ends
    // inside it, a character count above 299 or below -1, a missing or
    // unreadable brush chunk.
    virtual int TextLoad(IKFile* a_pFile, int a_iKind);
    virtual int TextSave(IKFile* a_pFile, int a_iKind);
    // Answers a notification of the 2D manager (codes of IKNode2d).
    virtual void TextNotify(bool a_bVisible, int a_iCode, void* a_pParameter);
    // Narrow text (each byte a character), cut at 299 characters; splits
    // and lays out.
    virtual void SetText(const char* a_pText);
    // False for an index of 10 or more or an empty slot (the text is then
    // without a font).
    virtual bool SetFont(int a_iIndex);
    virtual void SetColour(std::uint32_t a_uRgba);
    virtual void TextGetRect(KRect2d* a_pOut, const float* a_pfPosition, std::uint8_t a_uHorizontal,
                             std::uint8_t a_uVertical) const;
    virtual void TextScale(const float* a_pfFactors);
    // Draws the visible lines at the position; false without a font.
    virtual bool TextRender(const float* a_pfPosition, float a_fAngle, std::uint8_t a_uHorizontal,
                            std::uint8_t a_uVertical, IKTime* a_pTime);

    // Back to the constructed state, the brush released.
    void TextReset();
    // 16-bit text, cut at 299 characters (SetText's wide form).
    void SetWideText(const char16_t* a_pText);
    void SetFontScale(float a_fScale);
    void SetHighlightColour(std::uint32_t a_uRgba) { m_uHighlightColour = a_uRgba; }
    std::uint32_t GetColour() const { return m_uColour; }
    std::uint32_t GetHighlightColour() const { return m_uHighlightColour; }
    void SetBox(float a_fWidth, float a_fHeight);
    void CentreHorizontally();
    void CentreVertically();
    void ClearText();
    void Measure(float* a_pfWidth, float* a_pfHeight) const;
    // The total length is at most 0.9 x the capacity.
    bool Fits() const;
    std::uint32_t GetCapacity() const;
    std::uint32_t GetTotalLength() const;
    // False without a font (visible lines 0).
    bool Layout();
    void SplitWords();

    // printf-style narrow formatting into a 256-byte buffer (a longer result
    // is cut), widened into a_pOut (at most a_uCapacity - 1 characters and a
    // terminator); answers the characters written.
    static int Format(char16_t* a_pOut, std::size_t a_uCapacity, const char* a_pFormat, ...)
        __attribute__((format(printf, 3, 4)));
    static int FormatV(char16_t* a_pOut, std::size_t a_uCapacity, const char* a_pFormat, va_list a_Args)
        __attribute__((format(printf, 3, 0)));
    // Character conversions into buffers of a_uCapacity characters (cut and
    // terminated); each answers the characters written.
    static std::size_t CopyWide(char16_t* a_pOut, std::size_t a_uCapacity, const char16_t* a_pText);
    static std::size_t Narrow(char* a_pOut, std::size_t a_uCapacity, const char16_t* a_pText);
    static std::size_t Widen(char16_t* a_pOut, std::size_t a_uCapacity, const char* a_pText);
    // Font size / 512, or 1/16 without a font.
    static float GetLineHeightFactor(const Gfx2dFont* a_pFont);

    // The localisation manager's variables (the link names the manager):
    // every "%name%" of the text becomes the decimal value of the variable of
    // that name (a name no variable has goes with its two "%"), and the first
    // character of each value written (the first 10) starts a highlight word.
    // The text is split and laid out again and keeps its id. False for an
    // empty text, a text without a closed name (no highlight then) or a link
    // that is no localisation manager. The rebuilt text is cut at 299
    // characters.
    bool ResolveTextVariables();

    IKBaseClass* GetLink() const { return m_pLink; }
    void SetLink(IKBaseClass* a_pLink) { m_pLink = a_pLink; }
    float GetBoxWidth() const { return m_fBoxWidth; }
    float GetBoxHeight() const { return m_fBoxHeight; }
    std::uint32_t GetVisibleLines() const { return m_uVisibleLines; }
    std::int32_t GetTextId() const { return m_iTextId; }
    void SetTextId(std::int32_t a_iId) { m_iTextId = a_iId; }
    const char16_t* GetCharacters() const { return m_acText; }
    std::uint32_t GetWordCount() const { return m_uWordCount; }
    const char16_t* GetWord(std::uint32_t a_uIndex) const { return a_uIndex < m_uWordCount ? m_apWords[a_uIndex] : nullptr; }
    // The word's start relative to the text's origin, its line and whether
    // it found no place.
    float GetWordX(std::uint32_t a_uIndex) const { return m_afWordPositions[a_uIndex][0]; }
    float GetWordY(std::uint32_t a_uIndex) const { return m_afWordPositions[a_uIndex][1]; }
    std::uint16_t GetWordLine(std::uint32_t a_uIndex) const { return m_auWordLines[a_uIndex]; }
    bool IsWordPlaced(std::uint32_t a_uIndex) const { return m_auNotPlaced[a_uIndex] == 0; }
    std::int32_t GetFontIndex() const { return m_iFontIndex; }
    Gfx2dFont* GetFont() const { return m_pFont; }
    float GetLineHeight() const { return m_fLineHeight; }
    float GetCellWidth() const { return m_fCellWidth; }
    Gfx2dBrush* GetBrush() const { return m_pBrush; }
    // Gives the text a brush it then owns (one reference).
    void SetBrush(Gfx2dBrush* a_pBrush);
    std::uint32_t GetHighlightCount() const { return m_uHighlightCount; }
    const char16_t* GetHighlight(std::uint32_t a_uIndex) const
    {
        return a_uIndex < m_uHighlightCount ? m_apHighlights[a_uIndex] : nullptr;
    }
    float GetFontScale() const { return m_fFontScale; }
    float GetLineSpacing() const { return m_fLineSpacing; }
    void SetLineSpacing(float a_fSpacing) { m_fLineSpacing = a_fSpacing; }
    // 0 left, 1 centred, 2 right, 5 justified.
    std::uint8_t GetTextHorizontalAlign() const { return m_uTextHorizontalAlign; }
    // 1 centred, 4 bottom, 5 spread; others the top.
    std::uint8_t GetTextVerticalAlign() const { return m_uTextVerticalAlign; }
    void SetTextAlign(std::uint8_t a_uHorizontal, std::uint8_t a_uVertical)
    {
        m_uTextHorizontalAlign = a_uHorizontal;
        m_uTextVerticalAlign = a_uVertical;
    }
    bool IsFitToText() const { return m_uFitToText != 0; }
    std::uint32_t GetFirstLine() const { return m_uFirstLine; }
    float GetScrollPeriod() const { return m_fScrollPeriod; }
    void SetScrollPeriod(float a_fSeconds) { m_fScrollPeriod = a_fSeconds; }
    float GetScrollTimer() const { return m_fScrollTimer; }
    // The text shows again from its first line, its scroll time restarted.
    void RestartScroll()
    {
        m_uFirstLine = 0;
        m_fScrollTimer = 0.0f;
    }

protected:
    // Lays out, or fits when fit to text is set.
    void Refit();
    void ForgetFont();
    // The characters are replaced (16-bit, cut at 299) and split.
    void TakeCharacters(const char16_t* a_pText, std::size_t a_uLength);

    IKBaseClass* m_pLink = nullptr;
    float m_fBoxWidth = 0.0f;
    float m_fBoxHeight = 0.0f;
    std::uint32_t m_uVisibleLines = 0;
    std::int32_t m_iTextId = -1;
    char16_t m_acText[MaxCharacters + 1] = {};
    std::uint32_t m_uWordCount = 0;
    char16_t* m_apWords[MaxWords] = {};
    float m_afWordPositions[MaxWords][2] = {};
    std::uint16_t m_auWordLines[MaxWords] = {};
    std::uint8_t m_auNotPlaced[MaxWords] = {};
    std::int32_t m_iFontIndex = -1;
    Gfx2dFont* m_pFont = nullptr;
    float m_fLineHeight = 0.0f;
    float m_fCellWidth = 0.0f;
    Gfx2dBrush* m_pBrush = nullptr;
    std::uint32_t m_uColour = 0;
    std::uint32_t m_uHighlightColour = 0;
    std::uint32_t m_uHighlightCount = 0;
    const char16_t* m_apHighlights[MaxHighlights] = {};
    float m_fFontScale = 0.0f;
    float m_fLineSpacing = 0.0f;
    std::uint8_t m_uTextHorizontalAlign = 0;
    std::uint8_t m_uTextVerticalAlign = 3;
    std::uint8_t m_uFitToText = 0;
    std::uint32_t m_uFirstLine = 0;
    float m_fScrollPeriod = 0.0f;
    float m_fScrollTimer = 0.0f;
};

// A 2D node that shows one text (13, 23).
class CText2d : public IKNode2d, public IKText2d
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(13, 23);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKNode2d::IsKindOf(a_uClassWord);
    }
    // The node fields cleared, out of its list, the text reset.
    void Clear() override;
    int GetClassCategory() const override { return 13; }
    int GetClassId() const override { return 23; }
    // The text part only.
    int Save(IKFile* a_pFile, int a_iKind) override { return TextSave(a_pFile, a_iKind); }
    // The node part, then the text part.
    int Load(IKFile* a_pFile, int a_iKind) override;
    void Notify(int a_iCode, void* a_pParameter) override { TextNotify(IsVisible(), a_iCode, a_pParameter); }
    void GetRect(KRect2d* a_pOut) override;
    // Multiplies the box, clears fit to text and lays out.
    void Scale(const float* a_pfFactors) override { TextScale(a_pfFactors); }
    // False for a hidden node.
    bool Render(IKTime* a_pTime) override;
};
