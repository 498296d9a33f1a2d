/*
 * Prints text under one lock, in the colours on top of two fixed-size stacks. Pushes, pops and
 * sets merely change the stacks; the next oConsolePrint compares the tops with the pair last
 * applied and, if they differ and escapes are in use, writes an escape sequence before the text.
 * oConsolePrintColored wraps a print in a push and a pop. The stream and colour mode set by
 * oConsoleSetStreams are looked up as they are needed, so a change shows at the next print.
 */
#include "Kernel/Diagnostics/oConsole.h"

#include "Kernel/Threads/oCCriticalSection.h"
#include "Kernel/Threads/oCScopedLock.h"

#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace
{
constexpr uint32_t kStackSize = 20;
constexpr oCColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
constexpr oCColor kZero(0.0f, 0.0f, 0.0f, 0.0f);

// m_uCount stays between 1 and 20, which Top and SetTop rely on to index m_uCount - 1. A push on a
// full stack is dropped, so pushes must not nest deeper than that for the pops to match.
struct oSColorStack
{
    uint32_t m_uCount;
    oCColor m_aColors[kStackSize];

    void Push(const oCColor& a_rColor)
    {
        if (m_uCount < kStackSize)
            m_aColors[m_uCount++] = a_rColor;
    }
    void Pop()
    {
        // The bottom entry always stays: the console needs a colour to apply.
        if (m_uCount > 1)
            m_aColors[--m_uCount] = kWhite;
    }
    const oCColor& Top() const { return m_aColors[m_uCount - 1]; }
    void SetTop(const oCColor& a_rColor) { m_aColors[m_uCount - 1] = a_rColor; }
};

oSColorStack s_oForeground = {1, {kWhite}};
oSColorStack s_oBackground = {1, {kZero}};
// The pair last applied: the zero colour on both, so the first print sets
// bright white on black.
oCColor s_oLastForeground = kZero;
oCColor s_oLastBackground = kZero;

FILE* s_pOutput = nullptr;
FILE* s_pInput = nullptr;
oEConsoleColors s_eColors = oEConsoleColors::Automatic;
bool s_bEscapesWritten = false;

FILE* Output()
{
    return s_pOutput ? s_pOutput : stdout;
}

FILE* Input()
{
    return s_pInput ? s_pInput : stdin;
}

bool UsesEscapes()
{
    switch (s_eColors)
    {
    case oEConsoleColors::Always: return true;
    case oEConsoleColors::Never: return false;
    default: return isatty(fileno(Output())) != 0;
    }
}

// Must be re-entrant for one thread: oConsolePrintColored holds it while oConsolePrint takes it
// again.
oCCriticalSection& ConsoleLock()
{
    static oCCriticalSection s_oLock;
    return s_oLock;
}

bool Channel(float a_f)
{
    return a_f > 0.5f;
}

// Writes the attribute as ANSI: colour index = red + 2 green + 4 blue, bright
// for intensity.
void WriteAttribute(uint16_t a_uAttribute)
{
    // The attribute keeps blue in bit 0 and red in bit 2, ANSI the reverse, so the outer bits are
    // swapped. Red 0x4 gives 1 and code 31, or 91 with the intensity bit; blue 0x1 gives 4 and
    // code 34.
    auto Index = [](uint32_t a_uBits) { return ((a_uBits & 4) ? 1 : 0) | (a_uBits & 2) | ((a_uBits & 1) ? 4 : 0); };
    const uint32_t uFore = a_uAttribute & 0xF;
    const uint32_t uBack = (a_uAttribute >> 4) & 0xF;
    std::fprintf(Output(), "\033[0;%d;%dm", ((uFore & 8) ? 90 : 30) + Index(uFore),
                 ((uBack & 8) ? 100 : 40) + Index(uBack));
}
} // namespace

void oConsolePushColors(const oCColor& a_rForeground, const oCColor& a_rBackground)
{
    s_oForeground.Push(a_rForeground);
    s_oBackground.Push(a_rBackground);
}

void oConsolePopColors()
{
    s_oForeground.Pop();
    s_oBackground.Pop();
}

void oConsolePushForeground(const oCColor& a_rColor)
{
    s_oForeground.Push(a_rColor);
}

void oConsolePopForeground()
{
    s_oForeground.Pop();
}

void oConsolePushBackground(const oCColor& a_rColor)
{
    s_oBackground.Push(a_rColor);
}

void oConsolePopBackground()
{
    s_oBackground.Pop();
}

void oConsoleSetForeground(const oCColor& a_rColor)
{
    s_oForeground.SetTop(a_rColor);
}

void oConsoleSetBackground(const oCColor& a_rColor)
{
    s_oBackground.SetTop(a_rColor);
}

uint16_t oConsoleColorsToAttribute(const oCColor& a_rForeground, const oCColor& a_rBackground)
{
    // Each channel adds one bit, and exactly 0.5 counts as off. Opaque red on the zero colour
    // gives 0x04 | 0x08 = 0x0C.
    uint16_t uAttribute = 0;
    uAttribute |= Channel(a_rForeground.m_fB) ? 0x01 : 0;
    uAttribute |= Channel(a_rForeground.m_fG) ? 0x02 : 0;
    uAttribute |= Channel(a_rForeground.m_fR) ? 0x04 : 0;
    uAttribute |= Channel(a_rForeground.m_fA) ? 0x08 : 0;
    uAttribute |= Channel(a_rBackground.m_fB) ? 0x10 : 0;
    uAttribute |= Channel(a_rBackground.m_fG) ? 0x20 : 0;
    uAttribute |= Channel(a_rBackground.m_fR) ? 0x40 : 0;
    uAttribute |= Channel(a_rBackground.m_fA) ? 0x80 : 0;
    return uAttribute;
}

namespace
{
// Leaves the terminal in its default colours when the process ends, since the
// last coloured print leaves its colour applied.
void ResetTerminalAtExit()
{
    if (s_bEscapesWritten && isatty(fileno(Output())))
        std::fprintf(Output(), "\033[0m");
    std::fflush(Output());
}
} // namespace

void oConsoleApplyColors()
{
    const oCColor& rFore = s_oForeground.Top();
    const oCColor& rBack = s_oBackground.Top();
    if (rFore == s_oLastForeground && rBack == s_oLastBackground)
        return;
    if (UsesEscapes())
    {
        if (!s_bEscapesWritten)
        {
            s_bEscapesWritten = true;
            std::atexit(ResetTerminalAtExit);
        }
        WriteAttribute(oConsoleColorsToAttribute(rFore, rBack));
    }
    s_oLastForeground = rFore;
    s_oLastBackground = rBack;
}

int oConsolePrint(const char* a_pcText)
{
    oCScopedLock oLock(ConsoleLock());
    oConsoleApplyColors();
    std::fprintf(Output(), "%s", a_pcText ? a_pcText : "");
    // Flushed at once, so the text is handed over even if the process then ends through _exit, as
    // after a failed assertion.
    std::fflush(Output());
    return 0;
}

int oConsolePrintColored(const oCColor& a_rForeground, const char* a_pcText)
{
    oCScopedLock oLock(ConsoleLock());
    // Push, print and pop share one hold of the lock, so threads using this function do not print
    // in each other's colour.
    oConsolePushForeground(a_rForeground);
    oConsolePrint(a_pcText);
    oConsolePopForeground();
    return 0;
}

oSStringRef oAnsiColorCode(const oCColor& a_rColor)
{
    // These are the normal codes 30 to 37: opaque red gives 31 here, but 91 through
    // WriteAttribute, where alpha selects the bright variant.
    static const struct
    {
        oCColor m_oColor;
        oSStringRef m_sCode;
    } s_aCodes[] = {
        {{0, 0, 0, 1}, "\033[30m"}, {{1, 0, 0, 1}, "\033[31m"}, {{0, 1, 0, 1}, "\033[32m"},
        {{1, 1, 0, 1}, "\033[33m"}, {{0, 0, 1, 1}, "\033[34m"}, {{1, 0, 1, 1}, "\033[35m"},
        {{0, 1, 1, 1}, "\033[36m"}, {{1, 1, 1, 1}, "\033[37m"},
    };
    for (const auto& rEntry : s_aCodes)
    {
        if (rEntry.m_oColor == a_rColor)
            return rEntry.m_sCode;
    }
    return oSStringRef();
}

bool oConsoleSetIcon(const char* a_pcPath)
{
    if (!a_pcPath)
        return false;
    const size_t uLength = std::strlen(a_pcPath);
    if (uLength < 4)
        return false;
    const char* pcExtension = a_pcPath + uLength - 4;
    if (strcasecmp(pcExtension, ".ico") != 0 && strcasecmp(pcExtension, ".bmp") != 0)
        return false;
    // A terminal has no window whose icon could be set.
    return false;
}

void oConsoleSetBufferSize(uint32_t, uint32_t)
{
}

bool oConsolePause()
{
    {
        // The lock covers just the prompt; holding it while waiting for input would stop other
        // threads from printing.
        oCScopedLock oLock(ConsoleLock());
        std::fprintf(Output(), "Press Enter to continue . . .");
        std::fflush(Output());
    }
    int iChar;
    // Reads the rest of the line too, so that extra characters do not answer the next pause.
    do
        iChar = std::fgetc(Input());
    while (iChar != EOF && iChar != '\n');
    return iChar != EOF;
}

void oConsoleSetStreams(FILE* a_pOutput, FILE* a_pInput, oEConsoleColors a_eColors)
{
    oCScopedLock oLock(ConsoleLock());
    // The streams are not closed here. The exit function still uses the output, so it must stay
    // open until the process ends or another call replaces it.
    s_pOutput = a_pOutput;
    s_pInput = a_pInput;
    s_eColors = a_eColors;
    s_oLastForeground = kZero;
    s_oLastBackground = kZero;
}
