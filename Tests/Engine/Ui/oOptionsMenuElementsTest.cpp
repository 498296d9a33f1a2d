/*
 * Drives the option menu's line elements through a hand-built window tree and checks what they
 * show, what they store and whom they notify. A shared rig builds the named child windows,
 * attaches them to the element and counts change and edit calls. The value tests point the element
 * at a local variable, fill in its texts or lists, and then press the arrows through their
 * buttons. The element's settings are plain fields, so a test that changes one directly calls
 * Refresh before it compares labels and arrows. The last test does without the rig, because its
 * listener deletes the element itself.
 */
#include "Engine/Ui/oCOptionsMenuDisplayResolutionElementGameUi.h"
#include "Engine/Ui/oCOptionsMenuDisplayScreenElementGameUi.h"
#include "Engine/Ui/oCOptionsMenuMultiChoiceElementGameUi.h"
#include "Engine/Ui/oCOptionsMenuRatioElementGameUi.h"
#include "Engine/Ui/oCOptionsMenuToggleElementGameUi.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIScrollBar.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace
{
// A line's window tree as the line levels build it, attached to the
// element, with its change and edit listeners counted.
template <class T>
struct oSLine
{
    T m_oElement;
    oCUIWindow* m_pRoot = new oCUIWindow;
    int m_iChanges = 0;
    int m_iEdits = 0;
    void OnChange(void*) { ++m_iChanges; }
    void OnEdit(void*) { ++m_iEdits; }

    // With a_bArrows false the tree has neither arrow, so the element's arrow pointers must not be
    // used. Arrows, ClickLeft and ClickRight dereference them without a check and are for lines
    // built with arrows.
    explicit oSLine(bool a_bArrows = true)
    {
        m_pRoot->SetName("LINE");
        m_pRoot->CreateChild<oCUIGameButton>()->SetName("MAIN_BUTTON");
        m_pRoot->CreateChild<oCUILabel>()->SetName("TITLE_LABEL");
        m_pRoot->CreateChild<oCUILabel>()->SetName("VALUE_LABEL");
        m_pRoot->CreateChild<oCUIScrollBar>()->SetName("VALUE_SCROLLBAR");
        if (a_bArrows)
        {
            m_pRoot->CreateChild<oCUIGameButton>()->SetName("LEFT_BUTTON");
            m_pRoot->CreateChild<oCUIGameButton>()->SetName("RIGHT_BUTTON");
        }
        // The children have to be named before this call, since the element finds its windows
        // while attaching. EXPECT is used because a fatal ASSERT cannot be used in a constructor.
        EXPECT_TRUE(m_oElement.AttachWindow(nullptr, m_pRoot));
        // The listeners are added after the attach, so both counters start from a line that is
        // already set up.
        m_oElement.AddChangeListener(oSCallback::Bind<&oSLine::OnChange>(this));
        m_oElement.AddEditListener(oSCallback::Bind<&oSLine::OnEdit>(this));
    }
    // Unloading in the destructor body runs while the counters the listeners write to still exist;
    // members are destroyed after the body.
    ~oSLine() { m_oElement.UnloadWindowDesc(); }
    // The listeners hold this object's address, so a copy would leave them counting on the
    // original.
    oSLine(const oSLine&) = delete;
    oSLine& operator=(const oSLine&) = delete;

    // Returns a std::string so that EXPECT_EQ compares characters and not pointers.
    std::string Value() const { return m_oElement.m_pValueLabel->GetText().GetText(); }
    // "LR" with each arrow shown in capitals when enabled.
    std::string Arrows() const
    {
        // The left letter is made a std::string first, because two plain character pointers cannot
        // be joined with +. A line at its lowest value with room above reads "lR".
        return std::string(m_oElement.m_pLeftButton->GetState() == oCUIGameButton::Disabled ? "l" : "L") +
               (m_oElement.m_pRightButton->GetState() == oCUIGameButton::Disabled ? "r" : "R");
    }
    void ClickLeft() { m_oElement.m_pLeftButton->Validate(); }
    void ClickRight() { m_oElement.m_pRightButton->Validate(); }
};

TEST(oOptionsMenuElements, TheLineFindsItsWindowsAndRefusesMainPressesWithArrows)
{
    oSLine<oCOptionsMenuToggleElementGameUi> oLine;
    ASSERT_NE(oLine.m_oElement.m_pMainButton, nullptr);
    ASSERT_NE(oLine.m_oElement.m_pLeftButton, nullptr);
    EXPECT_TRUE(oLine.m_oElement.m_pMainButton->m_bArrowsOnly);
    oLine.m_oElement.SetTitle("Subtitles");
    EXPECT_STREQ(oLine.m_oElement.m_pTitleLabel->GetText().GetText(), "Subtitles");
    // Without both arrows the main button stays usable.
    oSLine<oCOptionsMenuToggleElementGameUi> oBare(false);
    EXPECT_FALSE(oBare.m_oElement.m_pMainButton->m_bArrowsOnly);
}

TEST(oOptionsMenuElements, RatioShowsWholePercentAndClampsItsSteps)
{
    struct oSCase
    {
        float m_fValue;
        const char* m_pcText;
    };
    // 0.125 is 12.5 percent and shows 12, while 12.6 shows 13: the text is rounded, and this exact
    // half does not go up.
    for (const oSCase& rCase : {oSCase{0.5f, "50%"}, oSCase{0.125f, "12%"}, oSCase{0.126f, "13%"},
                                oSCase{0.0f, "0%"}, oSCase{1.0f, "100%"}})
    {
        oSLine<oCOptionsMenuRatioElementGameUi> oLine;
        float fValue = 0.0f;
        oLine.m_oElement.m_pfValue = &fValue;
        oLine.m_oElement.SetValue(rCase.m_fValue);
        EXPECT_EQ(oLine.Value(), rCase.m_pcText) << rCase.m_fValue;
        // SetValue calls the change listener but not the edit listener. The 0.0 case starts from a
        // stored 0.0, so the call comes even when the value stays the same.
        EXPECT_EQ(oLine.m_iChanges, 1);
        EXPECT_EQ(oLine.m_iEdits, 0);
    }
    oSLine<oCOptionsMenuRatioElementGameUi> oLine;
    float fValue = 0.97f;
    oLine.m_oElement.m_pfValue = &fValue;
    oLine.m_oElement.Refresh();
    EXPECT_EQ(oLine.Arrows(), "LR");
    oLine.ClickRight();
    // The exact comparison holds because the step is clamped: 0.97 plus a step would pass the
    // upper end, so exactly 1.0 is stored. At that end the right arrow is disabled.
    EXPECT_EQ(fValue, 1.0f);
    EXPECT_EQ(oLine.Value(), "100%");
    EXPECT_EQ(oLine.Arrows(), "Lr");
    EXPECT_EQ(oLine.m_iEdits, 1);
    EXPECT_FLOAT_EQ(oLine.m_oElement.m_pScrollBar->m_fPosition, 1.0f);
    // The scroll bar sets the value from its position.
    oLine.m_oElement.m_fMinimum = 0.5f;
    // Writing the position alone tells the element nothing; the command raised below does. With
    // the range now 0.5 to 1, position 0.5 gives 0.5 + 0.5 x 0.5 = 0.75, and it counts as an edit
    // like an arrow press.
    oLine.m_oElement.m_pScrollBar->m_fPosition = 0.5f;
    oSUICommandEvent oEvent{oLine.m_oElement.m_pScrollBar, true};
    oLine.m_oElement.m_pScrollBar->RaiseCommand(oEvent);
    EXPECT_FLOAT_EQ(fValue, 0.75f);
    EXPECT_EQ(oLine.m_iEdits, 2);
}

TEST(oOptionsMenuElements, ToggleWithoutWrapEnablesOnlyTheArrowThatChangesIt)
{
    oSLine<oCOptionsMenuToggleElementGameUi> oLine;
    bool bValue = false;
    oLine.m_oElement.m_pbValue = &bValue;
    oLine.m_oElement.m_sOnText = oCString("On");
    oLine.m_oElement.m_sOffText = oCString("Off");
    oLine.m_oElement.m_bWrap = false;
    oLine.m_oElement.Refresh();
    EXPECT_EQ(oLine.Value(), "Off");
    // Without wrap the left arrow stands for off and the right one for on, so the arrow of the
    // current state is disabled.
    EXPECT_EQ(oLine.Arrows(), "lR");
    oLine.ClickRight();
    EXPECT_TRUE(bValue);
    EXPECT_EQ(oLine.Value(), "On");
    EXPECT_EQ(oLine.Arrows(), "Lr");
    // Still one after a Refresh and a click: Refresh redraws the line without notifying anyone.
    EXPECT_EQ(oLine.m_iChanges, 1);
    EXPECT_EQ(oLine.m_iEdits, 1);
    // With wrap both stay enabled.
    oLine.m_oElement.m_bWrap = true;
    // Setting m_bWrap does not touch the buttons; Refresh works out their states again.
    oLine.m_oElement.Refresh();
    EXPECT_EQ(oLine.Arrows(), "LR");
}

TEST(oOptionsMenuElements, MultiChoiceCustomFlagAndStoredIndicesOutsideTheList)
{
    oSLine<oCOptionsMenuMultiChoiceElementGameUi> oLine;
    std::uint32_t uIndex = 1;
    bool bCustom = true;
    oCTVector<oCString> vsChoices;
    for (const char* pc : {"Low", "Mid", "High"})
        vsChoices.Add(oCString(pc));
    // The element works on the caller's index and flag through these addresses, so the checks
    // below read the locals directly.
    oLine.m_oElement.Setup("Quality", &uIndex, vsChoices, &bCustom, oCString("Custom"));
    EXPECT_EQ(oLine.Value(), "Custom");
    EXPECT_EQ(oLine.Arrows(), "LR");
    // Either arrow first clears the flag and keeps the index.
    oLine.ClickLeft();
    EXPECT_FALSE(bCustom);
    EXPECT_EQ(uIndex, 1u);
    EXPECT_EQ(oLine.Value(), "Mid");
    oLine.ClickLeft();
    EXPECT_EQ(uIndex, 0u);
    EXPECT_EQ(oLine.Arrows(), "lR");
    // A stored index past the list is brought back to its last choice.
    uIndex = 7;
    oLine.m_oElement.Refresh();
    // Three choices make 2 the last index. The correction is written to the stored variable and
    // not just applied to the label.
    EXPECT_EQ(uIndex, 2u);
    EXPECT_EQ(oLine.Value(), "High");
    EXPECT_EQ(oLine.Arrows(), "Lr");
}

TEST(oOptionsMenuElements, DisplayScreenAndResolutionWalkTheirListsAndFallBackToTheDefault)
{
    oSLine<oCOptionsMenuDisplayScreenElementGameUi> oScreen;
    oCString sDevice("DISPLAY2");
    oScreen.m_oElement.m_psValue = &sDevice;
    oScreen.m_oElement.m_sDefaultText = oCString("Default");
    oScreen.m_oElement.m_vDisplays.Add(oSOptionsDisplay{oCString("DISPLAY1"), oCString("Main")});
    oScreen.m_oElement.m_vDisplays.Add(oSOptionsDisplay{oCString("DISPLAY2"), oCString("Side")});
    // The list must be filled before this call, which looks the stored device up in it. DISPLAY2
    // is found at index 1, and the label counts from one: "2:Side".
    oScreen.m_oElement.SelectStored();
    EXPECT_EQ(oScreen.Value(), "2:Side");
    EXPECT_EQ(oScreen.Arrows(), "Lr");
    // Two presses walk from index 1 to 0 and then to -1, the place of the default, which has no
    // entry in the list.
    oScreen.ClickLeft();
    oScreen.ClickLeft();
    EXPECT_EQ(oScreen.m_oElement.m_iIndex, -1);
    EXPECT_STREQ(sDevice.GetText(), "");
    EXPECT_EQ(oScreen.Value(), "Default");
    // An index past the displays shows the default.
    oScreen.m_oElement.m_iIndex = 5;
    oScreen.m_oElement.Refresh();
    EXPECT_EQ(oScreen.Value(), "Default");

    oSLine<oCOptionsMenuDisplayResolutionElementGameUi> oMode;
    oSOptionsDisplayMode oValue{1920, 1080};
    oMode.m_oElement.m_pValue = &oValue;
    oMode.m_oElement.m_sDefaultText = oCString("Desktop");
    oMode.m_oElement.m_vModes.Add(oSOptionsDisplayMode{1920, 1080});
    oMode.m_oElement.m_vModes.Add(oSOptionsDisplayMode{1280, 720});
    oMode.m_oElement.SelectStored();
    EXPECT_EQ(oMode.Value(), "1920x1080");
    // Right from index 0 stores {0, 0} and shows the default text.
    oMode.ClickRight();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(oValue, (oSOptionsDisplayMode{0, 0}));
    EXPECT_EQ(oMode.Value(), "Desktop");
    EXPECT_EQ(oMode.Arrows(), "Lr");
    // This list runs the other way from the screens: left raises the index. From the default at
    // the right end, two presses go to index 0 and then to index 1, the last mode, where the left
    // arrow is disabled.
    oMode.ClickLeft();
    oMode.ClickLeft();
    EXPECT_EQ(oValue, (oSOptionsDisplayMode{1280, 720}));
    EXPECT_EQ(oMode.Arrows(), "lR");
}

} // namespace

// A change listener that destroys its element (the menu closes): the element
// refreshes nothing afterwards.
TEST(oOptionsMenuElements, AChangeListenerMayDestroyTheElement)
{
    // Made on the heap because the listener deletes it. No window is attached, so SetValue also
    // has to work without labels or buttons.
    auto* pElement = new oCOptionsMenuToggleElementGameUi;
    bool bValue = false;
    pElement->m_pbValue = &bValue;
    struct oSListener
    {
        oCOptionsMenuToggleElementGameUi* m_pElement;
        int m_iLater = 0;
        // The pointer is cleared before the delete runs, so a second call would delete null, which
        // does nothing.
        void Delete(void*) { delete std::exchange(m_pElement, nullptr); }
        void Later(void*) { ++m_iLater; }
    } oListener{pElement};
    pElement->AddChangeListener(oSCallback::Bind<&oSListener::Delete>(&oListener));
    // Added after Delete, so a count of zero shows that the notification stopped once the element
    // was gone.
    pElement->AddChangeListener(oSCallback::Bind<&oSListener::Later>(&oListener));
    pElement->SetValue(true);
    // The value is written before the listeners are called, so it is in place although the element
    // was deleted on the way.
    EXPECT_TRUE(bValue);
    EXPECT_EQ(oListener.m_pElement, nullptr);
    EXPECT_EQ(oListener.m_iLater, 0);
}
