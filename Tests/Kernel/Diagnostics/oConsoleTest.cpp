/*
 * Checks the console's colours, escape sequences and pause prompt by sending its streams to
 * temporary files. The streams are shared by the process, so only one oCConsoleCapture should live
 * at a time; each test creates its own, prints, and then compares the complete output returned by
 * Text.
 */
#include "Kernel/Diagnostics/oConsole.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
const oCColor kRed(1, 0, 0, 1);
const oCColor kGreen(0, 1, 0, 1);
const oCColor kWhite(1, 1, 1, 1);
// Alpha stands for brightness here: 0 leaves the bright bit clear, so white on this black is 0x0F.
const oCColor kBlack(0, 0, 0, 0);

// Sends the console to a temporary file for the test's lifetime.
class oCConsoleCapture
{
public:
    explicit oCConsoleCapture(oEConsoleColors a_eColors, const char* a_pcInput = nullptr)
    {
        m_pOutput = std::tmpfile();
        if (a_pcInput)
        {
            m_pInput = std::tmpfile();
            std::fputs(a_pcInput, m_pInput);
            // Back to the start, or the console would begin reading at the end of the input.
            std::rewind(m_pInput);
        }
        oConsoleSetStreams(m_pOutput, m_pInput, a_eColors);
    }
    ~oCConsoleCapture()
    {
        // The console must let go of the files before they are closed.
        oConsoleSetStreams(nullptr, nullptr);
        std::fclose(m_pOutput);
        if (m_pInput)
            std::fclose(m_pInput);
    }
    std::string Text()
    {
        std::fflush(m_pOutput);
        std::string sText;
        std::rewind(m_pOutput);
        for (int c; (c = std::fgetc(m_pOutput)) != EOF;)
            sText += char(c);
        return sText;
    }

private:
    FILE* m_pOutput = nullptr;
    FILE* m_pInput = nullptr;
};

size_t CountEscapes(const std::string& a_sText)
{
    size_t uCount = 0;
    for (char c : a_sText)
        uCount += c == '\033' ? 1 : 0;
    return uCount;
}

TEST(oConsole, SameColoursAreAppliedOnce)
{
    oCConsoleCapture oCapture(oEConsoleColors::Always);
    oConsolePrint("a");
    oConsolePrint("b");
    const std::string sText = oCapture.Text();
    EXPECT_EQ(CountEscapes(sText), 1u);
    // The first print sets bright white on black.
    EXPECT_EQ(sText, "\033[0;97;40mab");
}

TEST(oConsole, ColouredPrintLeavesColourUntilNextPrint)
{
    oCConsoleCapture oCapture(oEConsoleColors::Always);
    oConsolePrint("a");
    // The colour is not reset after the text; the next plain print sends its own sequence, so
    // three prints give three.
    oConsolePrintColored(kRed, "R");
    oConsolePrint("b");
    EXPECT_EQ(oCapture.Text(), "\033[0;97;40ma\033[0;91;40mR\033[0;97;40mb");
}

TEST(oConsole, PlainOutputWhenColoursAreOff)
{
    oCConsoleCapture oCapture(oEConsoleColors::Never);
    oConsolePrintColored(kGreen, "green ");
    oConsolePrint("plain");
    EXPECT_EQ(oCapture.Text(), "green plain");
}

TEST(oConsole, StacksDecideTheAttribute)
{
    EXPECT_EQ(oConsoleColorsToAttribute(kWhite, kBlack), 0x0F);
    // Foreground fills the low four bits and background the high four. Red at alpha 0.5 stays
    // dark, 0x04; blue at alpha 1 is 0x10 plus the bright bit 0x80.
    EXPECT_EQ(oConsoleColorsToAttribute(oCColor(1, 0, 0, 0.5f), oCColor(0, 0, 1, 1)), 0x04 | 0x90);
    oCConsoleCapture oCapture(oEConsoleColors::Always);
    oConsolePushColors(kGreen, oCColor(0, 0, 1, 0));
    oConsolePrint("x");
    // Changes the foreground of the pushed pair only, so "y" keeps the blue background 44; the pop
    // brings back white on black.
    oConsoleSetForeground(kRed);
    oConsolePrint("y");
    oConsolePopColors();
    oConsolePrint("z");
    EXPECT_EQ(oCapture.Text(), "\033[0;92;44mx\033[0;91;44my\033[0;97;40mz");
}

TEST(oConsole, AnsiCodesOfPureColours)
{
    auto Text = [](oSStringRef a_s) { return std::string(a_s.GetText(), a_s.Length()); };
    EXPECT_EQ(Text(oAnsiColorCode(kRed)), "\033[31m");
    EXPECT_EQ(Text(oAnsiColorCode(oCColor(0, 0, 0, 1))), "\033[30m");
    EXPECT_EQ(Text(oAnsiColorCode(kWhite)), "\033[37m");
    // Only channels of exactly 0 or 1 with full alpha have a code; anything between gives an empty
    // text.
    EXPECT_EQ(Text(oAnsiColorCode(oCColor(1, 0, 0, 0.5f))), "");
    EXPECT_EQ(Text(oAnsiColorCode(oCColor(0.9f, 0, 0, 1))), "");
}

TEST(oConsole, IconNeedsIcoOrBmpAndATerminalHasNone)
{
    EXPECT_FALSE(oConsoleSetIcon("icon.png"));
    EXPECT_FALSE(oConsoleSetIcon("ico"));
    EXPECT_FALSE(oConsoleSetIcon(nullptr));
    EXPECT_FALSE(oConsoleSetIcon("Icons/App.ICO"));
}

TEST(oConsole, PauseReadsOneLineFromInput)
{
    oCConsoleCapture oCapture(oEConsoleColors::Never, "first line\nsecond\n");
    EXPECT_TRUE(oConsolePause());
    EXPECT_TRUE(oConsolePause());
    // The prompt is printed before the read, so it appears a third time although no line is left.
    EXPECT_FALSE(oConsolePause()); // input closed
    EXPECT_EQ(oCapture.Text(), "Press Enter to continue . . .Press Enter to continue . . .Press Enter to continue . . .");
}
} // namespace
