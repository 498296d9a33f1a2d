/*
 * Drives the text cursor, the font hit tests, the edit, its large editor and the spinner against a
 * fake shell and a fake font, so that key state, clock, clipboard and glyph widths are exact
 * numbers. The fixture installs the fakes and its own focus and capture pointers, then builds a
 * desktop, a panel and an edit. Tests set the fake state first, send key or mouse events straight
 * to a window, then compare text, selection, focus, capture and the logged commit flags. The text
 * cursor tests need none of this and run on a bare string. The fakes reach their state through one
 * global pointer, which is set only while a fixture lives.
 */
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIEdit.h"
#include "Engine/UiToolkit/oCUIEditWnd.h"
#include "Engine/UiToolkit/oCUISpinner.h"
#include "Engine/UiToolkit/oSUIKeyEvent.h"
#include "Engine/UiToolkit/oUIShellCalls.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The fake shell: a clipboard, held keys, a clock, a screen cursor, and a
// font of 10-pixel glyphs ('W' is missing) with lines 12 pixels high.
struct oSFakeShell
{
    // False makes reading the clipboard fail, which is a different case from a clipboard that
    // holds an empty text.
    bool m_bHasClipboard = false;
    std::string m_sClipboard;
    bool m_bShift = false;
    bool m_bCtrl = false;
    // In seconds. It stands still unless a test sets it, so time limits between clicks can be
    // tested exactly.
    double m_dTime = 10.0;
    int32_t m_aiCursor[2] = {500, 300};
    int m_iCursorSets = 0;
};
// The shell calls are plain function pointers without a context argument, so the fakes find their
// state here. It is null outside a fixture, where calling most of the fakes would crash.
oSFakeShell* s_pShell = nullptr;

bool FakeGetClipboard(oCString& a_rsOut)
{
    // On failure the output string is left as it was.
    if (!s_pShell->m_bHasClipboard)
        return false;
    a_rsOut.AssignCStr(s_pShell->m_sClipboard.c_str());
    return true;
}
bool FakeSetClipboard(const char* a_pText)
{
    // Setting a text also makes the clipboard readable, so what a cut stores can be pasted later.
    s_pShell->m_bHasClipboard = true;
    s_pShell->m_sClipboard = a_pText;
    return true;
}
bool FakeKeyHeld(uint32_t a_uKey)
{
    // Only Shift and Ctrl can be held; for other keys the answer is false. Key events carry no
    // modifiers in these tests, so this is where they come from.
    return (a_uKey == oUIKey_Shift && s_pShell->m_bShift) || (a_uKey == oUIKey_Ctrl && s_pShell->m_bCtrl);
}
double FakeTime()
{
    return s_pShell->m_dTime;
}
bool FakeGetCursor(int32_t* a_piX, int32_t* a_piY)
{
    *a_piX = s_pShell->m_aiCursor[0];
    *a_piY = s_pShell->m_aiCursor[1];
    return true;
}
bool FakeSetCursor(int32_t a_iX, int32_t a_iY)
{
    // The new position is what FakeGetCursor reports next, which lets a test see that a drag put
    // the cursor back.
    s_pShell->m_aiCursor[0] = a_iX;
    s_pShell->m_aiCursor[1] = a_iY;
    ++s_pShell->m_iCursorSets;
    return true;
}
float FakeAdvance(const void*, uint32_t a_uCode)
{
    // A negative advance marks a missing glyph. The font pointer is not read, so tests can pass
    // null for it.
    return a_uCode == 'W' ? -1.0f : 10.0f;
}
bool FakeMeasure(const void*, const char* a_pText, float a_fScale, const oIUICharFilter*, float& a_rfWidth,
                 float& a_rfHeight)
{
    // Counts bytes, not characters: "abcd" at scale 1 is 40 wide, and a two-byte UTF-8 character
    // counts 20 here but 10 in FakeAdvance. An empty text is 0 wide but still 12 high.
    a_rfWidth = 10.0f * a_fScale * float(std::string(a_pText).size());
    a_rfHeight = 12.0f * a_fScale;
    return true;
}
float FakeLineHeight(const void*)
{
    return 12.0f;
}

// One entry for each command raised, in order, so the size tells how often a handler ran and the
// value whether that command was a commit.
struct oSCommandLog
{
    std::vector<bool> m_vbCommitted;
};
intptr_t LogCommand(void* a_pLog, void* a_pEvent)
{
    // The casts hold only if the delegate was set with an oSCommandLog as its first argument.
    static_cast<oSCommandLog*>(a_pLog)->m_vbCommitted.push_back(static_cast<oSUICommandEvent*>(a_pEvent)->m_bCommitted);
    return 0;
}

// Sets up desktop, panel and edit for each test. The panel between desktop and edit gives the
// focus somewhere to go after a commit, and lets a test delete the edit together with its parent.
struct oSEditFixture : ::testing::Test
{
    oSEditFixture()
    {
        // Set before the fakes are installed, since building the windows may already call them.
        s_pShell = &m_oShell;
        oSUIShellCalls oCalls;
        oCalls.m_pfnGetClipboardText = &FakeGetClipboard;
        oCalls.m_pfnSetClipboardText = &FakeSetClipboard;
        oCalls.m_pfnIsKeyHeld = &FakeKeyHeld;
        oCalls.m_pfnGetUITime = &FakeTime;
        oCalls.m_pfnGetCursorPos = &FakeGetCursor;
        oCalls.m_pfnSetCursorPos = &FakeSetCursor;
        oSetUIShellCalls(&oCalls);
        oSUILabelTextCalls oText;
        oText.m_pfnMeasure = &FakeMeasure;
        oText.m_pfnGetLineHeight = &FakeLineHeight;
        oText.m_pfnGetGlyphAdvance = &FakeAdvance;
        oSetUILabelTextCalls(&oText);
        oSUIWindowInputState oState;
        // The toolkit works on the fixture's own pointers, so tests can read the focus and the
        // capture directly, or overwrite the focus.
        oState.m_ppFocus = &m_pFocus;
        oState.m_ppCapture = &m_pCapture;
        oSetUIWindowInputState(&oState);
        m_oDesktop.SetSize(800, 600);
        m_pPanel = m_oDesktop.CreateChild<oCUIWindow>();
        m_pEdit = m_pPanel->CreateChild<oCUIEdit>();
        // The width matters to the clear button test, which works out the left edge of the button
        // from 200.
        m_pEdit->SetSize(200, 20);
        m_pEdit->m_oCommandDelegate.Set(&m_oLog, &LogCommand);
    }
    ~oSEditFixture() override
    {
        // The focus is dropped before the state is detached. The desktop is a member, so its
        // windows are destroyed after this body, when the fakes are no longer installed.
        m_pFocus = nullptr;
        oSetUIWindowInputState(nullptr);
        oSetUIShellCalls(nullptr);
        oSetUILabelTextCalls(nullptr);
        s_pShell = nullptr;
    }
    // A key press as the manager routes it.
    oSUIKeyEvent Press(uint32_t a_uKey)
    {
        // The event goes to m_pEdit whether or not it has the focus, and is returned by value so
        // that the caller can check m_bStop.
        oSUIKeyEvent oEvent;
        oEvent.m_pWindow = m_pEdit;
        oEvent.m_uKey = a_uKey;
        oEvent.m_bDown = true;
        m_pEdit->OnKey(oEvent);
        return oEvent;
    }
    void Type(const char* a_pText)
    {
        for (const char* p = a_pText; *p; ++p)
        {
            oSUIKeyEvent oEvent;
            oEvent.m_pWindow = m_pEdit;
            // Each byte becomes one character event. The cast keeps bytes above 0x7F from turning
            // negative where char is signed.
            oEvent.m_uCharCode = static_cast<uint8_t>(*p);
            m_pEdit->OnKey(oEvent);
        }
    }
    // Sends one half of a click: the press or the release, never both. A test that needs only one
    // of them sends only that one.
    void Click(oCUIEdit* a_pEdit, int32_t a_iX, uint32_t a_uButton, bool a_bPress, bool a_bDouble = false)
    {
        oSUIMouseEvent oEvent;
        oEvent.m_pWindow = a_pEdit;
        oEvent.m_iX = a_iX;
        oEvent.m_iY = 5;
        oSUIMouseButton& rButton = oEvent.m_oMouse.m_aButtons[a_uButton];
        rButton.m_bDown = a_bPress;
        rButton.m_bPressed = a_bPress;
        rButton.m_bReleased = !a_bPress;
        rButton.m_bDoubleClicked = a_bDouble;
        a_pEdit->OnMouseButton(oEvent);
    }
    std::string Text() const { return m_pEdit->GetText().GetText(); }
    // Focuses whatever m_pEdit names at the moment; a test may have pointed it at another edit.
    void SetFocusTo() { oCUIWindow::SetFocus(m_pEdit); }
    static void SetFocus(oCUIWindow* a_pWindow) { oCUIWindow::SetFocus(a_pWindow); }

    oSFakeShell m_oShell;
    // Declared before the desktop, so both pointers outlive the desktop and its windows when the
    // members are destroyed in reverse order.
    oCUIWindow* m_pFocus = nullptr;
    oCUIWindow* m_pCapture = nullptr;
    oCUIDesktop m_oDesktop;
    // Panel and edit belong to the desktop's tree. A test that deletes the panel loses the edit
    // with it and has to null both pointers.
    oCUIWindow* m_pPanel = nullptr;
    oCUIEdit* m_pEdit = nullptr;
    oSCommandLog m_oLog;
};

// --- The text cursor -----------------------------------------------------

enum class oEOp
{
    Left,
    Right,
    Home,
    End,
    Backspace,
    DeleteForward,
    Insert,
    WordAt,
};
// One operation with the state before and after it. The extent is signed and runs from the caret
// to the other end of the selection: caret 4 with extent -3 selects bytes 1 to 4, and so does
// caret 1 with extent 3.
struct oSCursorCase
{
    const char* m_pName;
    const char* m_pText;
    int32_t m_iCaret, m_iExtent;
    oEOp m_eOp;
    // m_bExtend plays a part in the four moves only; m_bWord also applies to deletions and to
    // WordAt.
    bool m_bExtend, m_bWord;
    const char* m_pInsert; // Insert; WordAt: the position as text
    const char* m_pTextAfter;
    int32_t m_iCaretAfter, m_iExtentAfter;
    // For the other operations it has to be false, because the loop compares it in each case.
    bool m_bRemoved; // deletions only
};
// With Shift the anchor stays and the caret moves: from caret 2, right gives caret 3 with extent
// -1. Shift+Home and Shift+End work the other way round: the caret stays and the extent reaches
// out, so caret 4 becomes extent -4. By word, right stops at the end of a word and then after the
// spaces: 0, 3, 5 in "abc  def". A move without Shift just collapses a selection to the end on its
// side, without a further step. A deletion with a selection removes exactly that, whatever its
// direction.
const oSCursorCase s_aCursorCases[] = {
    {"right one", "abc def", 1, 0, oEOp::Right, false, false, nullptr, "abc def", 2, 0, false},
    {"right by word", "abc def", 0, 0, oEOp::Right, false, true, nullptr, "abc def", 3, 0, false},
    {"right over the spaces", "abc  def", 3, 0, oEOp::Right, false, true, nullptr, "abc  def", 5, 0, false},
    {"right at the end", "abc", 3, 0, oEOp::Right, false, false, nullptr, "abc", 3, 0, false},
    {"right ends a forward selection", "abcdef", 1, 3, oEOp::Right, false, false, nullptr, "abcdef", 4, 0, false},
    {"right ends a backward selection", "abcdef", 4, -3, oEOp::Right, false, false, nullptr, "abcdef", 4, 0, false},
    {"shift right keeps the anchor", "abcdef", 2, 0, oEOp::Right, true, false, nullptr, "abcdef", 3, -1, false},
    {"shift ctrl right", "abc def", 4, 0, oEOp::Right, true, true, nullptr, "abc def", 7, -3, false},
    {"left by word", "abc def", 7, 0, oEOp::Left, false, true, nullptr, "abc def", 4, 0, false},
    {"left by word over the spaces", "abc def", 4, 0, oEOp::Left, false, true, nullptr, "abc def", 3, 0, false},
    {"left ends a backward selection", "abcdef", 4, -3, oEOp::Left, false, false, nullptr, "abcdef", 1, 0, false},
    {"left ends a forward selection", "abcdef", 1, 3, oEOp::Left, false, false, nullptr, "abcdef", 1, 0, false},
    {"shift left grows", "abcdef", 3, 0, oEOp::Left, true, false, nullptr, "abcdef", 2, 1, false},
    {"shift left at the start", "abc", 0, 0, oEOp::Left, true, false, nullptr, "abc", 0, 0, false},
    {"shift home", "abcdef", 4, 0, oEOp::Home, true, false, nullptr, "abcdef", 4, -4, false},
    {"home", "abcdef", 4, -2, oEOp::Home, false, false, nullptr, "abcdef", 0, 0, false},
    {"shift end", "abcdef", 2, 0, oEOp::End, true, false, nullptr, "abcdef", 2, 4, false},
    {"end", "abcdef", 2, 1, oEOp::End, false, false, nullptr, "abcdef", 6, 0, false},
    {"backspace", "abc", 2, 0, oEOp::Backspace, false, false, nullptr, "ac", 1, 0, true},
    {"backspace by word", "abc def", 7, 0, oEOp::Backspace, false, true, nullptr, "abc ", 4, 0, true},
    {"backspace at the start", "abc", 0, 0, oEOp::Backspace, false, false, nullptr, "abc", 0, 0, false},
    {"delete at the end", "abc", 3, 0, oEOp::DeleteForward, false, false, nullptr, "abc", 3, 0, false},
    {"delete forward", "abc", 0, 0, oEOp::DeleteForward, false, false, nullptr, "bc", 0, 0, true},
    {"delete forward by word", "abc def", 0, 0, oEOp::DeleteForward, false, true, nullptr, " def", 0, 0, true},
    {"delete the selection", "abcdef", 4, -2, oEOp::DeleteForward, false, false, nullptr, "abef", 2, 0, true},
    {"delete all selected", "abc", 3, -3, oEOp::Backspace, false, false, nullptr, "", 0, 0, true},
    {"delete in an empty text", "", 0, 0, oEOp::Backspace, false, false, nullptr, "", 0, 0, false},
    {"insert at the caret", "ac", 1, 0, oEOp::Insert, false, false, "b", "abc", 2, 0, false},
    {"insert over a selection", "abcdef", 1, 2, oEOp::Insert, false, false, "XY", "aXYdef", 3, 0, false},
    {"insert over the whole text", "abc", 0, 3, oEOp::Insert, false, false, "z", "z", 1, 0, false},
    {"word at a byte", "abc def", 1, 0, oEOp::WordAt, false, true, "1", "abc def", 3, -3, false},
    {"word at the end", "abc def", 0, 0, oEOp::WordAt, false, true, "7", "abc def", 4, 3, false},
    {"no word: the caret only", "abc def", 0, 0, oEOp::WordAt, false, false, "5", "abc def", 5, 0, false},
};

TEST(oSUITextCursorTest, MovesDeletesAndInserts)
{
    for (const oSCursorCase& rCase : s_aCursorCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCString sText(rCase.m_pText);
        // The cursor edits sText itself through the pointer, which is why the result is read from
        // sText below.
        oSUITextCursor oCursor(&sText);
        oCursor.Set(rCase.m_iCaret, rCase.m_iExtent);
        // Delete reports whether anything went. It is false at the start of the text for a
        // backspace, and at the end for a forward deletion.
        bool bRemoved = false;
        switch (rCase.m_eOp)
        {
        case oEOp::Left: oCursor.MoveLeft(rCase.m_bExtend, rCase.m_bWord); break;
        case oEOp::Right: oCursor.MoveRight(rCase.m_bExtend, rCase.m_bWord); break;
        case oEOp::Home: oCursor.MoveHome(rCase.m_bExtend); break;
        case oEOp::End: oCursor.MoveEnd(rCase.m_bExtend); break;
        case oEOp::Backspace: bRemoved = oCursor.Delete(true, rCase.m_bWord); break;
        case oEOp::DeleteForward: bRemoved = oCursor.Delete(false, rCase.m_bWord); break;
        case oEOp::Insert: oCursor.Insert(rCase.m_pInsert); break;
        // The row holds the byte position as text, so "7" becomes position 7, the end of "abc
        // def", where the last word is selected.
        case oEOp::WordAt: oCursor.SelectWordAt(std::stoi(rCase.m_pInsert), rCase.m_bWord); break;
        }
        EXPECT_STREQ(sText.GetText(), rCase.m_pTextAfter);
        EXPECT_EQ(oCursor.GetCaret(), rCase.m_iCaretAfter);
        EXPECT_EQ(oCursor.GetExtent(), rCase.m_iExtentAfter);
        EXPECT_EQ(bRemoved, rCase.m_bRemoved);
    }
}

TEST(oSUITextCursorTest, ShiftHomeThenShiftLeftShrinksFromTheRight)
{
    oCString sText("abcdef");
    oSUITextCursor oCursor(&sText);
    oCursor.Set(4, 0);
    // The caret stays at 4 and the extent becomes -4, so bytes 0 to 4 are selected.
    oCursor.MoveHome(true);
    // The caret goes from 4 to 3 while the anchor stays at 0, which leaves "abc". Had Shift+Home
    // moved the caret to 0, this step would have had nowhere to go and the selection would still
    // be 4 long.
    oCursor.MoveLeft(true, false);
    EXPECT_EQ(oCursor.GetSelectionStart(), 0);
    EXPECT_EQ(oCursor.GetSelectionEnd(), 3);
    EXPECT_STREQ(oCursor.GetSelectedText().GetText(), "abc");
}

TEST(oSUITextCursorTest, SetClampsToTheText)
{
    oCString sText("abc");
    oSUITextCursor oCursor(&sText);
    const struct
    {
        // The caret is clamped to 0..3 first, then the extent to what is left on its side: caret 1
        // with extent 50 gives 2, because 1 + 2 = 3. In the row with caret 3 and INT32_MAX, a
        // plain sum of the two would overflow 32 bits.
        int32_t m_iCaret, m_iExtent, m_iCaretAfter, m_iExtentAfter;
    } aCases[] = {{-5, 0, 0, 0}, {9, 0, 3, 0}, {1, 50, 1, 2}, {2, -50, 2, -2}, {3, INT32_MAX, 3, 0}, {0, INT32_MIN, 0, 0}};
    for (const auto& rCase : aCases)
    {
        oCursor.Set(rCase.m_iCaret, rCase.m_iExtent);
        EXPECT_EQ(oCursor.GetCaret(), rCase.m_iCaretAfter);
        EXPECT_EQ(oCursor.GetExtent(), rCase.m_iExtentAfter);
    }
}

TEST(oSUITextCursorTest, LinesAndCrLfPositions)
{
    // Nine bytes, with line feeds at 2, 5 and 6, so the third line is empty.
    oCString sText("ab\ncd\n\nef");
    oSUITextCursor oCursor(&sText);
    const struct
    {
        // A line number outside the text, 4 or -1, gives the first line and not an empty string.
        int32_t m_iLine;
        const char* m_pLine;
    } aLines[] = {{0, "ab"}, {1, "cd"}, {2, ""}, {3, "ef"}, {4, "ab"}, {-1, "ab"}};
    for (const auto& rCase : aLines)
        EXPECT_STREQ(oCursor.GetLineText(rCase.m_iLine).GetText(), rCase.m_pLine) << rCase.m_iLine;
    const struct
    {
        // The position the index would have if each line feed took two bytes: the index plus the
        // feeds before it. Index 2 is the first feed itself and does not count it, index 7 gives 7
        // + 3 = 10, and 100 is clamped to 9, which gives 12.
        int32_t m_iIndex, m_iPosition, m_iFeeds;
    } aPositions[] = {{-1, 0, 0}, {0, 0, 0}, {2, 2, 0}, {3, 4, 1}, {7, 10, 3}, {100, 12, 3}};
    for (const auto& rCase : aPositions)
    {
        // Starts at a value no case expects, so a count that was not written shows up.
        int32_t iFeeds = -1;
        EXPECT_EQ(oCursor.GetCrLfPosition(rCase.m_iIndex, &iFeeds), rCase.m_iPosition) << rCase.m_iIndex;
        EXPECT_EQ(iFeeds, rCase.m_iFeeds) << rCase.m_iIndex;
    }
}

// --- Font text operations ------------------------------------------------

TEST_F(oSEditFixture, FontHitTestsAndLeftEllipsis)
{
    // The fixture is used only for its fake font; the font argument is null throughout.
    const struct
    {
        // The result is the glyph whose cell holds x, not the nearest gap: 29 is still glyph 2 and
        // 30 is the end. The search stops at a line feed. The missing 'W' takes no width, so in
        // "Wab" the 'b' covers 10 to 20 and x = 15 gives 2.
        float m_fX;
        const char* m_pText;
        int32_t m_iIndex;
    } aLine[] = {{0.5f, "abc", 0}, {5.0f, "abc", 0}, {15.0f, "abc", 1}, {29.0f, "abc", 2}, {30.0f, "abc", 3},
                 {99.0f, "ab\ncd", 2}, {15.0f, "Wab", 2}};
    for (const auto& rCase : aLine)
        EXPECT_EQ(oUIFontHitTestLine(nullptr, rCase.m_fX, rCase.m_pText, 1.0f), rCase.m_iIndex) << rCase.m_fX;
    const struct
    {
        // The line is y divided by the height of 12, so 13 falls on the second line, where x = 15
        // hits 'd' at index 4. Past the end of an inner line the result is its line feed, but past
        // the end of the last line, or below it, it is -1, unlike the one-line test. 1.0e30
        // divided by 12 is far beyond what an int can hold.
        float m_fX, m_fY;
        const char* m_pText;
        int32_t m_iIndex;
    } aLines[] = {{15.0f, 5.0f, "ab\ncd", 1}, {15.0f, 13.0f, "ab\ncd", 4}, {99.0f, 5.0f, "ab\ncd", 2},
                  {99.0f, 13.0f, "ab\ncd", -1}, {5.0f, 30.0f, "ab\ncd", -1}, {5.0f, 1.0e30f, "ab\ncd", -1}};
    for (const auto& rCase : aLines)
        EXPECT_EQ(oUIFontHitTestLines(nullptr, rCase.m_fX, rCase.m_fY, rCase.m_pText, 1.0f), rCase.m_iIndex)
            << rCase.m_fX << "," << rCase.m_fY;
    const struct
    {
        // An exact fit is not shortened. At 59 the dots take 30 and "ef" 20; a 'd' would make 60.
        // At 35 not one character fits beside the dots, so the result is empty rather than bare
        // dots. Width goes by characters here: five glyphs fit in 50 although the text has seven
        // bytes, and the cut never splits a character.
        const char* m_pText;
        float m_fWidth;
        const char* m_pResult;
    } aEllipsis[] = {{"", 0.0f, ""},
                     {"abcdef", 60.0f, "abcdef"},
                     {"abcdef", 59.0f, "...ef"},
                     {"abcdef", 50.0f, "...ef"},
                     {"abcdef", 35.0f, ""},
                     {"abc\xC3\xA9\xC3\xA9", 50.0f, "abc\xC3\xA9\xC3\xA9"},
                     {"abc\xC3\xA9\xC3\xA9", 49.0f, "...\xC3\xA9"}};
    for (const auto& rCase : aEllipsis)
        EXPECT_STREQ(oUIFontEllipsizeLeft(nullptr, rCase.m_pText, rCase.m_fWidth).GetText(), rCase.m_pResult)
            << rCase.m_pText << " in " << rCase.m_fWidth;
}

// --- The edit ------------------------------------------------------------

TEST_F(oSEditFixture, CtrlLeftFollowsWordNavigation)
{
    // The first press is expected to reach 4, the start of "def", so the caret has to be behind
    // that point after SetText.
    m_pEdit->SetText("abc def");
    m_oShell.m_bCtrl = true;
    Press(oUIKey_Left);
    EXPECT_EQ(m_pEdit->GetCursor().GetCaret(), 4);
    // Without word navigation, Ctrl+Left goes to the start of the text, not one character or one
    // word back.
    m_pEdit->m_bWordNavigation = false;
    // Puts the caret back at 7, so that reaching 0 takes one long move and not a short one from 4.
    m_pEdit->MoveCaretToEnd();
    Press(oUIKey_Left);
    EXPECT_EQ(m_pEdit->GetCursor().GetCaret(), 0);
}

TEST_F(oSEditFixture, TypingReplacesAWholeSelectionAndPasteKeepsPrintableBytes)
{
    m_pEdit->SetText("old");
    m_pEdit->SelectAll();
    Type("n");
    EXPECT_EQ(Text(), "n");
    m_oShell.m_bHasClipboard = true;
    // Only 'a' and 'b' survive the paste. The tab, the line feed, 0x7F and both bytes of the UTF-8
    // character are dropped, so "n" becomes "nab".
    m_oShell.m_sClipboard = "a\tb\n\x7F\xC3\xA9";
    m_oShell.m_bCtrl = true;
    Press(oUIKey_V);
    EXPECT_EQ(Text(), "nab");
    // No clipboard text: nothing changes and nothing is raised.
    m_oShell.m_bHasClipboard = false;
    // Counted rather than cleared, since the typing and the first paste may have raised commands
    // already.
    const size_t uCommands = m_oLog.m_vbCommitted.size();
    Press(oUIKey_V);
    EXPECT_EQ(Text(), "nab");
    EXPECT_EQ(m_oLog.m_vbCommitted.size(), uCommands);
    // The failed paste must not reset the mark left by the earlier changes.
    EXPECT_TRUE(m_pEdit->IsModified());
}

TEST_F(oSEditFixture, CutIsUndoableAndRaisedLikeADeletion)
{
    m_pEdit->SetText("hello world");
    // The undo history begins at the gain of focus, so this is what records "hello world" as the
    // state to return to.
    SetFocusTo();
    // Covers " world" with its leading space, six bytes.
    m_pEdit->GetCursor().SetSpan(5, 11);
    // Drops whatever came before, so that the cut alone is counted.
    m_oLog.m_vbCommitted.clear();
    m_oShell.m_bCtrl = true;
    Press(oUIKey_X);
    EXPECT_EQ(Text(), "hello");
    EXPECT_EQ(m_oShell.m_sClipboard, " world");
    EXPECT_TRUE(m_pEdit->IsModified());
    ASSERT_EQ(m_oLog.m_vbCommitted.size(), 1u);
    // A cut is a change in progress, not a commit, so the flag is false.
    EXPECT_FALSE(m_oLog.m_vbCommitted[0]);
    Press(oUIKey_Z);
    EXPECT_EQ(Text(), "hello world");
    // Shift+Delete cuts too.
    m_oShell.m_bCtrl = false;
    // Ctrl was released just above, so the cut is due to Shift alone.
    m_oShell.m_bShift = true;
    m_pEdit->GetCursor().SetSpan(0, 6);
    Press(oUIKey_Delete);
    EXPECT_EQ(Text(), "world");
    EXPECT_EQ(m_oShell.m_sClipboard, "hello ");
}

TEST_F(oSEditFixture, UndoKeepsTwentyStatesFromTheGainOfFocus)
{
    m_pEdit->SetText("start");
    SetFocusTo();
    m_pEdit->MoveCaretToEnd();
    // The state at the gain of focus plus 25 typed ones: the oldest go.
    for (int i = 0; i < 25; ++i)
        Type("x");
    // Of the 26 states, six had to go: those with 0 to 5 x. The ones with 6 to 25 x remain.
    EXPECT_EQ(m_pEdit->GetUndoCount(), oCUIEdit::kuUndoDepth);
    m_oShell.m_bCtrl = true;
    // More presses than there are states, so the later ones meet an empty history and must leave
    // the text alone.
    for (int i = 0; i < 40; ++i)
        Press(oUIKey_Z);
    // 20 states kept: the newest is the current text, the oldest has 6 x.
    EXPECT_EQ(Text(), "start" + std::string(6, 'x'));
    EXPECT_EQ(m_pEdit->GetUndoCount(), 0u);

    // A new gain of focus starts the history again from the text it finds.
    m_pEdit->SetText("abc");
    // The focus has to be lost first; focusing an edit that already has it would be no new gain.
    SetFocus(nullptr);
    SetFocusTo();
    m_pEdit->MoveCaretToEnd();
    // The fake keeps a key held until told otherwise, so Ctrl is released to let 'd' arrive as
    // plain typing.
    m_oShell.m_bCtrl = false;
    Type("d");
    m_oShell.m_bCtrl = true;
    Press(oUIKey_Z);
    // The second undo has nothing older to go to. If the earlier history had survived, a text with
    // x in it would come back here.
    Press(oUIKey_Z);
    EXPECT_EQ(Text(), "abc");
}

TEST_F(oSEditFixture, CommitsOnReturnEscapeAndFocusLoss)
{
    const struct
    {
        const char* m_pName;
        uint32_t m_uKey; // 0: the focus moves away
        // Without a parent there is no window for the focus to fall back to, yet Return still has
        // to commit.
        bool m_bParent;
        bool m_bTyped;
        bool m_bCommitted;
    } aCases[] = {
        {"escape with a parent commits through the focus loss", oUIKey_Escape, true, true, true},
        {"return with a parent", oUIKey_Return, true, true, true},
        {"return without a parent", oUIKey_Return, false, true, true},
        {"return unmodified raises nothing", oUIKey_Return, false, false, false},
        {"focus loss", 0, true, true, true},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // An edit with a parent belongs to the panel; one without belongs to this loop and is
        // deleted at its end.
        oCUIEdit* pEdit = rCase.m_bParent ? m_pPanel->CreateChild<oCUIEdit>() : new oCUIEdit;
        oSCommandLog oLog;
        pEdit->m_oCommandDelegate.Set(&oLog, &LogCommand);
        SetFocus(pEdit);
        // Type and Press send to m_pEdit, so it is pointed at the edit of this case.
        m_pEdit = pEdit;
        if (rCase.m_bTyped)
            Type("q");
        if (rCase.m_uKey != 0)
            Press(rCase.m_uKey);
        else
            SetFocus(m_pPanel);
        // Typing raises commands of its own before the commit, so only the last one counts. An
        // empty log means no commit.
        const bool bCommitted = !oLog.m_vbCommitted.empty() && oLog.m_vbCommitted.back();
        EXPECT_EQ(bCommitted, rCase.m_bCommitted);
        // A commit must also clear the modified mark. Where no commit is expected, this checks
        // nothing.
        EXPECT_FALSE(pEdit->IsModified() && rCase.m_bCommitted);
        // Done while oLog still exists, since losing the focus can raise a command, and before the
        // deletion, so that m_pFocus does not keep a freed edit.
        SetFocus(nullptr);
        if (!rCase.m_bParent)
            delete pEdit;
    }
}

TEST_F(oSEditFixture, KeysStopAtTheEditAndTabMovesOn)
{
    // The next tab stop is looked for inside the siblings that follow.
    oCUIEdit* pNext = m_pPanel->CreateChild<oCUIWindow>()->CreateChild<oCUIEdit>();
    SetFocusTo();
    // A key the edit ignores still stops.
    EXPECT_TRUE(Press(200).m_bStop);
    // An event a delegate handled is left alone.
    oSUIKeyEvent oHandled;
    // The edit must neither stop this event nor type its 'a'.
    oHandled.m_bHandled = true;
    oHandled.m_uCharCode = 'a';
    m_pEdit->OnKey(oHandled);
    EXPECT_FALSE(oHandled.m_bStop);
    EXPECT_EQ(Text(), "");
    oSUIKeyEvent oTab;
    // Tab arrives in m_uChar, while typed text arrives in m_uCharCode.
    oTab.m_uChar = 9;
    m_pEdit->OnKey(oTab);
    EXPECT_TRUE(oTab.m_bStop);
    // The sibling that follows is a plain window, so the focus has to land on the edit inside it.
    EXPECT_EQ(m_pFocus, pNext);
}

TEST_F(oSEditFixture, ClicksPlaceTheCaretAndSelect)
{
    m_pEdit->SetText("abc def");
    // The rows run in order on one edit and depend on it: the sixth selects everything only
    // because the fifth was a double click 0.19 s earlier. The other rows keep enough distance to
    // count as separate clicks. With 10-pixel glyphs, x = 25 is byte 2 and x = 55 is byte 5,
    // inside "def".
    const struct
    {
        const char* m_pName;
        double m_dTime;
        bool m_bShift, m_bCtrl, m_bDouble;
        int32_t m_iX;
        int32_t m_iStart, m_iEnd;
    } aCases[] = {
        {"plain click", 20.0, false, false, false, 25, 2, 2},
        {"past the text", 21.0, false, false, false, 190, 7, 7},
        {"shift click selects all", 22.0, true, false, false, 25, 0, 7},
        {"ctrl click selects the word", 23.0, false, true, false, 55, 4, 7},
        {"double click selects the word", 24.0, false, false, true, 15, 0, 3},
        {"within 0.2 s of it: all", 24.19, false, false, false, 15, 0, 7},
        {"after 0.2 s: the caret", 24.5, false, false, false, 15, 1, 1},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        m_oShell.m_dTime = rCase.m_dTime;
        m_oShell.m_bShift = rCase.m_bShift;
        m_oShell.m_bCtrl = rCase.m_bCtrl;
        // Only presses are sent, so caret and selection have to be in place before any release.
        Click(m_pEdit, rCase.m_iX, oSUIMouseState::Left, true, rCase.m_bDouble);
        // Start and end are compared instead of caret and extent, so the direction of the
        // selection does not matter here.
        EXPECT_EQ(m_pEdit->GetCursor().GetSelectionStart(), rCase.m_iStart);
        EXPECT_EQ(m_pEdit->GetCursor().GetSelectionEnd(), rCase.m_iEnd);
    }
}

TEST_F(oSEditFixture, TheClearButtonEmptiesAndCommits)
{
    // The clicks below are releases without a press before them; the release alone triggers the
    // button.
    m_pEdit->m_bClearButton = true;
    m_pEdit->SetText("abc");
    // Left of the picture: nothing.
    Click(m_pEdit, 100, oSUIMouseState::Left, false);
    EXPECT_EQ(Text(), "abc");
    EXPECT_TRUE(m_oLog.m_vbCommitted.empty());
    // On it (200 - 16 - 2 - 2 = 180): emptied and committed though unmodified.
    Click(m_pEdit, 190, oSUIMouseState::Left, false);
    EXPECT_EQ(Text(), "");
    ASSERT_EQ(m_oLog.m_vbCommitted.size(), 1u);
    EXPECT_TRUE(m_oLog.m_vbCommitted[0]);
    // The edit does not keep the focus after clearing; its parent gets it.
    EXPECT_EQ(m_pFocus, m_pPanel);
}

TEST_F(oSEditFixture, TheLargeEditorWritesBack)
{
    m_pEdit->SetText("one");
    // The release of the right button opens the large editor.
    Click(m_pEdit, 10, oSUIMouseState::Right, false);
    // The editor hangs on the desktop and not on the panel, so it is the desktop's newest child.
    // The cast gives null if no editor opened.
    oCUIEditWnd* pWindow = dynamic_cast<oCUIEditWnd*>(m_oDesktop.GetLastChild());
    ASSERT_NE(pWindow, nullptr);
    ASSERT_NE(pWindow->GetLargeEdit(), nullptr);
    EXPECT_TRUE(pWindow->GetLargeEdit()->IsMultiLine());
    EXPECT_STREQ(pWindow->GetLargeEdit()->GetText().GetText(), "one");
    EXPECT_EQ(m_pFocus, pWindow->GetLargeEdit());
    pWindow->GetLargeEdit()->SetText("one\ntwo");
    // Whatever opening the editor raised is dropped, so the commit below has to come from OnOk.
    m_oLog.m_vbCommitted.clear();
    // This may delete the editor, so pWindow is not used after it.
    pWindow->OnOk();
    // The line feed survives although the target was not made multi-line.
    EXPECT_EQ(Text(), "one\ntwo");
    ASSERT_FALSE(m_oLog.m_vbCommitted.empty());
    EXPECT_TRUE(m_oLog.m_vbCommitted.back());
    EXPECT_EQ(m_pFocus, m_pEdit);
}

TEST_F(oSEditFixture, ContentSizeFollowsTheText)
{
    m_pEdit->SetText("abcd");
    // The test asks for the update after each SetText before it reads the size: four glyphs of 10
    // give 40.
    m_pEdit->UpdateContentSize();
    EXPECT_EQ(m_pEdit->m_iContentWidth, 40);
    EXPECT_EQ(m_pEdit->m_iContentHeight, 12);
    m_pEdit->SetText("");
    m_pEdit->UpdateContentSize();
    EXPECT_EQ(m_pEdit->m_iContentWidth, 0);
    // An empty edit keeps the height of one line.
    EXPECT_EQ(m_pEdit->m_iContentHeight, 12);
}

// --- The spinner ---------------------------------------------------------

TEST_F(oSEditFixture, SpinnerDragStepsAndHoldsTheCursor)
{
    // Each result is the start plus the distance times the step: 1 + 10 * 0.01 = 1.1 with Shift, 1
    // + 10 * 1 = 11 with Ctrl, and 1 - 10 * 0.05 = 0.5 with neither. Whole steps win over Shift: 2
    // + 3 = 5, not 2.03.
    const struct
    {
        const char* m_pName;
        bool m_bShift, m_bCtrl, m_bWhole;
        const char* m_pStart;
        int32_t m_iDx;
        const char* m_pResult;
    } aCases[] = {
        {"shift: hundredths", true, false, false, "1", 10, "1.1"},
        {"ctrl: units", false, true, false, "1", 10, "11"},
        {"plain: twentieths", false, false, false, "1", -10, "0.5"},
        {"whole steps", true, false, true, "2", 3, "5"},
        {"unparsable text counts as 0", false, true, false, "abc", 2, "2"},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCUISpinner* pSpinner = m_pPanel->CreateChild<oCUISpinner>();
        pSpinner->SetSize(100, 20);
        pSpinner->SetWholeSteps(rCase.m_bWhole);
        pSpinner->SetText(rCase.m_pStart);
        oSCommandLog oLog;
        pSpinner->m_oCommandDelegate.Set(&oLog, &LogCommand);
        m_oShell.m_bShift = rCase.m_bShift;
        m_oShell.m_bCtrl = rCase.m_bCtrl;
        // The screen position from which the drag starts, and the one expected again after the
        // step.
        m_oShell.m_aiCursor[0] = 500;
        oSUIMouseEvent oEvent;
        oEvent.m_iX = 50;
        oEvent.m_oMouse.m_aButtons[oSUIMouseState::Left].m_bDown = true;
        oEvent.m_oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed = true;
        pSpinner->OnMouseButton(oEvent);
        EXPECT_TRUE(pSpinner->IsDragging());
        // The capture keeps mouse events coming to the spinner when the cursor leaves it.
        EXPECT_EQ(m_pCapture, pSpinner);
        // The button stays down but is no longer newly pressed, which makes the next event a move
        // within the drag and not a second start.
        oEvent.m_oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed = false;
        oEvent.m_iX = 50 + rCase.m_iDx;
        // The event holds the mouse position and the shell the screen cursor, so both are moved by
        // the same distance.
        m_oShell.m_aiCursor[0] = 500 + rCase.m_iDx;
        pSpinner->OnMouseButton(oEvent);
        EXPECT_STREQ(pSpinner->GetText().GetText(), rCase.m_pResult);
        // The press alone raises nothing; the one step raises one command, already committed while
        // the button is still down.
        ASSERT_EQ(oLog.m_vbCommitted.size(), 1u);
        EXPECT_TRUE(oLog.m_vbCommitted[0]);
        // The cursor went back to where the drag started.
        EXPECT_EQ(m_oShell.m_aiCursor[0], 500);
        oEvent.m_oMouse.m_aButtons[oSUIMouseState::Left].m_bDown = false;
        oEvent.m_oMouse.m_aButtons[oSUIMouseState::Left].m_bReleased = true;
        pSpinner->OnMouseButton(oEvent);
        EXPECT_FALSE(pSpinner->IsDragging());
        EXPECT_EQ(m_pCapture, nullptr);
    }
}

TEST_F(oSEditFixture, SpinnerStepsMeasureFromTheDragStart)
{
    oCUISpinner* pSpinner = m_pPanel->CreateChild<oCUISpinner>();
    // One unit for each pixel, so the text shows directly how many pixels were counted.
    pSpinner->SetWholeSteps(true);
    pSpinner->SetText("0");
    oSUIMouseEvent oEvent;
    oEvent.m_iX = 50;
    oEvent.m_oMouse.m_aButtons[oSUIMouseState::Left].m_bDown = true;
    oEvent.m_oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed = true;
    pSpinner->OnMouseButton(oEvent);
    oEvent.m_oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed = false;
    // The cursor is put back each step, so the mouse reports 52 twice.
    oEvent.m_iX = 52;
    pSpinner->OnMouseButton(oEvent);
    pSpinner->OnMouseButton(oEvent);
    // Each event counts 52 - 50 = 2. Measured from the previous event, the second would count 0
    // and the text would stay at "2".
    EXPECT_STREQ(pSpinner->GetText().GetText(), "4");
    SetFocus(nullptr);
}
} // namespace

// The target's command handler deletes the target (its panel rebuilt) or
// the large editor itself: neither is touched afterwards (run under
// AddressSanitizer).
TEST_F(oSEditFixture, TheLargeEditorSurvivesACommandHandlerThatDeletesTheTargetOrTheEditor)
{
    // A command handler that deletes a window while the editor's OnOk is still running. It lives
    // on the test's stack, so it survives the deletion itself.
    struct oSKiller
    {
        // Points at the caller's own pointer, so that it can be nulled after the deletion. The
        // base type lets one handler delete either the panel or the editor.
        oCUIWindow** m_ppGone = nullptr;
        oCUIWindow** m_ppFocus = nullptr;
        int m_iCalls = 0;
        static intptr_t Kill(void* a_pSelf, void*)
        {
            oSKiller& rSelf = *static_cast<oSKiller*>(a_pSelf);
            ++rSelf.m_iCalls;
            // As the window manager does for a focused window that goes.
            *rSelf.m_ppFocus = nullptr;
            // With the panel goes the edit whose command is being handled, so the caller returns
            // into code whose target is freed.
            delete *rSelf.m_ppGone;
            *rSelf.m_ppGone = nullptr;
            return 0;
        }
    };
    // The panel case comes first and leaves no panel or edit, which is why the second round has to
    // build them again.
    for (bool bEditor : {false, true})
    {
        SCOPED_TRACE(bEditor ? "the editor goes" : "the target's panel goes");
        if (!m_pPanel)
        {
            m_pPanel = m_oDesktop.CreateChild<oCUIWindow>();
            m_pEdit = m_pPanel->CreateChild<oCUIEdit>();
            m_pEdit->SetSize(200, 20);
        }
        m_pEdit->SetText("one");
        Click(m_pEdit, 10, oSUIMouseState::Right, false);
        // Kept as a base pointer because the handler takes the address of an oCUIWindow pointer.
        oCUIWindow* pWindow = dynamic_cast<oCUIEditWnd*>(m_oDesktop.GetLastChild());
        ASSERT_NE(pWindow, nullptr);
        oSKiller oKiller;
        oKiller.m_ppGone = bEditor ? &pWindow : &m_pPanel;
        oKiller.m_ppFocus = &m_pFocus;
        m_pEdit->m_oCommandDelegate.Set(&oKiller, &oSKiller::Kill);
        // Kept only to compare addresses; it is not dereferenced once the edit is gone.
        const oCUIWindow* pOldEdit = m_pEdit;
        static_cast<oCUIEditWnd*>(pWindow)->GetLargeEdit()->SetText("two");
        static_cast<oCUIEditWnd*>(pWindow)->OnOk();
        // Exactly one call: after the deletion no further command is raised.
        EXPECT_EQ(oKiller.m_iCalls, 1);
        if (bEditor)
        {
            // The text was written back before the command was raised, so it is there although the
            // editor is gone.
            EXPECT_EQ(Text(), "two");
            // The handler had set the focus to null, so it was given to the target afterwards,
            // even though the editor no longer existed.
            EXPECT_EQ(m_pFocus, m_pEdit);
        }
        else
        {
            // The freed target never takes the focus.
            m_pEdit = nullptr;
            EXPECT_NE(m_pFocus, pOldEdit);
        }
        m_pFocus = nullptr;
    }
}

// The target may go while the large editor is open (its panel rebuilt by
// anything else than the editor): the editor forgets it, and its "Ok" then
// writes nothing back, raises nothing and only closes (ASan sees any use of
// the freed target).
TEST_F(oSEditFixture, TheLargeEditorForgetsATargetDeletedWhileItIsOpen)
{
    m_pEdit->SetText("one");
    Click(m_pEdit, 10, oSUIMouseState::Right, false);
    auto* pWindow = dynamic_cast<oCUIEditWnd*>(m_oDesktop.GetLastChild());
    ASSERT_NE(pWindow, nullptr);
    ASSERT_EQ(pWindow->GetTarget(), m_pEdit);
    // Opening the editor had moved the focus. It is cleared by hand so that the last check can
    // show that closing gives it to nobody.
    m_pFocus = nullptr;
    // Deletes the edit as well, as a child of the panel, while the editor still has it as its
    // target.
    delete m_pPanel;
    m_pPanel = nullptr;
    m_pEdit = nullptr;
    EXPECT_EQ(pWindow->GetTarget(), nullptr);
    pWindow->GetLargeEdit()->SetText("two");
    m_oLog.m_vbCommitted.clear();
    // Closed (without a deletion list, deleted at once).
    pWindow->OnOk();
    // The log belongs to the fixture and outlives the edit, so a command raised by mistake would
    // still be recorded.
    EXPECT_TRUE(m_oLog.m_vbCommitted.empty());
    EXPECT_EQ(m_pFocus, nullptr);
}
