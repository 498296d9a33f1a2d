/*
 * Checks that a check box is built from a picture and a label, that its state picks the picture's
 * texture cell, and that a left press toggles it. The fixture installs global resource calls that
 * return two recognisable textures, and clears them at its end. Mouse steps go through the desktop
 * to a point over the box picture, and two delegates count the changes and commands that come out.
 * Setting the state from code changes the picture but raises no event.
 */
#include "Engine/UiToolkit/oCUICheckBox.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oUILayouters.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Two addresses that serve as texture handles; their values are not read.
int s_iSkin = 0, s_iPlain = 0;
void* CheckBoxSkin()
{
    return &s_iSkin;
}
void* CheckBoxPlain()
{
    return &s_iPlain;
}
// Gives a size for the skin alone. The cell corners are fractions of these 200 by 400 pixels, so
// changing them changes the expected corners.
bool CheckBoxTextureSize(const void* a_pTexture, int32_t& a_riWidth, int32_t& a_riHeight)
{
    if (a_pTexture != &s_iSkin)
        return false;
    a_riWidth = 200;
    a_riHeight = 400;
    return true;
}

struct oSCheckBoxCounts
{
    int m_iChanges = 0;
    int m_iCommands = 0;
    // -1 is no state a test sets, so it shows that no change event has arrived.
    int32_t m_iStateSeen = -1;
};
// Reads the state back from the window named in the event while the event is being handled. That
// is how a test learns whether the toggle came before or after it.
intptr_t CountChange(void* a_pCounts, void* a_pEvent)
{
    oSCheckBoxCounts& rCounts = *static_cast<oSCheckBoxCounts*>(a_pCounts);
    ++rCounts.m_iChanges;
    rCounts.m_iStateSeen =
        static_cast<oCUICheckBox*>(static_cast<oSUIMouseEvent*>(a_pEvent)->m_pWindow)->GetState();
    return 0;
}
intptr_t CountBoxCommand(void* a_pCounts, void*)
{
    ++static_cast<oSCheckBoxCounts*>(a_pCounts)->m_iCommands;
    return 0;
}

// A check box at 100, 100 in a panel that covers the desktop, with both delegates writing to
// m_oCounts.
struct oSCheckBoxFixture
{
    oSCheckBoxFixture()
    {
        oSUIWindowResourceCalls oCalls;
        oCalls.m_pfnGetTextureSize = &CheckBoxTextureSize;
        oCalls.m_pfnGetSkinTexture = &CheckBoxSkin;
        oCalls.m_pfnGetPlainTexture = &CheckBoxPlain;
        oSetUIWindowResourceCalls(&oCalls);
        m_oDesktop.SetSize(400, 300);
        m_pPanel = m_oDesktop.CreateChild<oCUIWindow>();
        m_pPanel->SetInsets(0, 0);
        m_pPanel->SetPosition(0, 0);
        m_pPanel->SetSize(400, 300);
        m_pBox = m_pPanel->CreateChild<oCUICheckBox>();
        m_pBox->SetPosition(100, 100);
        m_pBox->m_oChangeDelegate.Set(&m_oCounts, &CountChange);
        m_pBox->m_oCommandDelegate.Set(&m_oCounts, &CountBoxCommand);
    }
    ~oSCheckBoxFixture() { oSetUIWindowResourceCalls(nullptr); }
    // A mouse step over the box picture with the button: 'd' down (pressed
    // now), 'h' held, 'u' up; right: the right button instead.
    void Step(char a_cButton, bool a_bRight = false)
    {
        oSUIMouseState oMouse;
        // The other button keeps its default state, so a step concerns a single button.
        oSUIMouseButton& rButton = oMouse.m_aButtons[a_bRight ? oSUIMouseState::Right : oSUIMouseState::Left];
        rButton.m_bDown = a_cButton == 'd' || a_cButton == 'h';
        rButton.m_bPressed = a_cButton == 'd';
        rButton.m_bReleased = a_cButton == 'u';
        // The point is 5 pixels into the 15 by 15 picture. As picture and label take no mouse, the
        // check box itself has to answer.
        m_oDesktop.DispatchMouse(105, 105, oMouse);
    }
    oCUIDesktop m_oDesktop;
    oCUIWindow* m_pPanel = nullptr;
    oCUICheckBox* m_pBox = nullptr;
    oSCheckBoxCounts m_oCounts;
};

// Copies the four corners, eight floats, so they can be compared one by one.
std::vector<float> Corners(const oCUIPicture& a_rPicture)
{
    return std::vector<float>(a_rPicture.m_afCorners, a_rPicture.m_afCorners + 8);
}
} // namespace

// Looks at the parts first, then runs through the states, and last passes text and colour on to
// the label.
TEST(oCUICheckBox, IsABoxPictureOfTheSkinAndALabelThatTakeNoMouse)
{
    oSCheckBoxFixture oFixture;
    oCUICheckBox& rBox = *oFixture.m_pBox;
    // The flag is off for the check box as well as for its parts, yet presses over it still toggle
    // it in the next test.
    EXPECT_FALSE(rBox.TakesMouse());
    ASSERT_NE(rBox.GetBox(), nullptr);
    ASSERT_NE(rBox.GetLabel(), nullptr);
    EXPECT_EQ(rBox.GetBox()->GetParent(), &rBox);
    EXPECT_EQ(rBox.GetLabel()->GetParent(), &rBox);
    EXPECT_FALSE(rBox.GetBox()->TakesMouse());
    EXPECT_FALSE(rBox.GetLabel()->TakesMouse());
    EXPECT_EQ(rBox.GetBox()->m_iWidth, 15);
    EXPECT_EQ(rBox.GetBox()->m_iHeight, 15);
    EXPECT_EQ(rBox.GetLabel()->GetVertAlignment(), 1);
    // Compares addresses: the check box uses the shared layouter and has no copy of its own.
    EXPECT_EQ(rBox.GetLayouter(), &oGetUILayouters().m_oHorzMini);

    // The skin cells at y 301 over the skin's 200 by 400 pixels.
    struct oSCase
    {
        int32_t m_iState;
        const void* m_pTexture;
        std::vector<float> m_vCorners;
    };
    // A cell is 25 pixels square: 25 / 200 = 0.125 wide, and from 301 / 400 = 0.7525 to 326 / 400
    // = 0.815 high. State 0 takes the cell at x 0, state 1 the one at x 25. The rows run on one
    // box and their order matters: state 2 expects the corners that state 1 left behind, and the
    // last row shows that they are set anew afterwards.
    const oSCase aCases[] = {
        {0, &s_iSkin, {0.0f, 0.7525f, 0.125f, 0.7525f, 0.125f, 0.815f, 0.0f, 0.815f}},
        {1, &s_iSkin, {0.125f, 0.7525f, 0.25f, 0.7525f, 0.25f, 0.815f, 0.125f, 0.815f}},
        // Any other state: the plain texture, the coordinates left as they were.
        {2, &s_iPlain, {0.125f, 0.7525f, 0.25f, 0.7525f, 0.25f, 0.815f, 0.125f, 0.815f}},
        {0, &s_iSkin, {0.0f, 0.7525f, 0.125f, 0.7525f, 0.125f, 0.815f, 0.0f, 0.815f}},
    };
    for (const oSCase& rCase : aCases)
    {
        rBox.SetState(rCase.m_iState);
        EXPECT_EQ(rBox.GetBox()->GetTexture(), rCase.m_pTexture) << rCase.m_iState;
        const std::vector<float> vCorners = Corners(*rBox.GetBox());
        for (size_t i = 0; i < 8; ++i)
            EXPECT_FLOAT_EQ(vCorners[i], rCase.m_vCorners[i]) << rCase.m_iState << " " << i;
        // Checked means exactly 1, so state 2 does not count as checked.
        EXPECT_EQ(rBox.IsChecked(), rCase.m_iState == 1);
    }
    EXPECT_EQ(oFixture.m_oCounts.m_iChanges, 0) << "setting the state invokes nothing";

    rBox.SetText("Fog");
    EXPECT_STREQ(rBox.GetLabel()->GetText().GetText(), "Fog");
    rBox.SetTextColor(oCColor(0.5f, 0.25f, 0.125f, 1.0f));
    // The colour is kept twice, in the check box and in its label, and both must follow a change.
    EXPECT_EQ(rBox.m_oTextColor.m_fG, 0.25f);
    EXPECT_EQ(rBox.GetLabel()->m_oTextColor.m_fG, 0.25f);
}

// Sends a sequence of steps per case and compares the state, the number of events and the state
// seen inside the event.
TEST(oCUICheckBox, TogglesOnTheLeftPressWhenItAndItsParentsAreEnabled)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bEnabled;
        bool m_bParentEnabled;
        bool m_bToggle;
        bool m_bRight;
        const char* m_pSteps;
        int32_t m_iState;
        int m_iChanges;
    };
    // In "dud" the first press takes the state from 0 to 1 and the second back to 0, so two
    // changes end where they began. With toggling off a press still raises both events while the
    // state stays 0, which leaves the choice of state to the handler.
    static const oSCase s_aCases[] = {
        {"a press", true, true, true, false, "d", 1, 1},
        {"press, hold and release: the press alone", true, true, true, false, "dhu", 1, 1},
        {"a release alone", true, true, true, false, "u", 0, 0},
        {"two presses", true, true, true, false, "dud", 0, 2},
        {"the right button", true, true, true, true, "d", 0, 0},
        {"not toggling on the press: the events only", true, true, false, false, "d", 0, 1},
        {"disabled", false, true, true, false, "d", 0, 0},
        {"a disabled parent", true, false, true, false, "d", 0, 0},
    };
    for (const oSCase& rCase : s_aCases)
    {
        // A new fixture puts the state and the counters back to their starting values.
        oSCheckBoxFixture oFixture;
        oFixture.m_pBox->SetEnabled(rCase.m_bEnabled);
        oFixture.m_pPanel->SetEnabled(rCase.m_bParentEnabled);
        oFixture.m_pBox->m_bToggleOnPress = rCase.m_bToggle;
        for (const char* p = rCase.m_pSteps; *p; ++p)
            oFixture.Step(*p, rCase.m_bRight);
        EXPECT_EQ(oFixture.m_pBox->GetState(), rCase.m_iState) << rCase.m_pName;
        EXPECT_EQ(oFixture.m_oCounts.m_iChanges, rCase.m_iChanges) << rCase.m_pName;
        // Change and command events come in pairs, so one expected number serves for both.
        EXPECT_EQ(oFixture.m_oCounts.m_iCommands, rCase.m_iChanges) << rCase.m_pName;
        // Skipped without an event, where the value seen is still -1, and for two presses, where
        // just the last one would be visible.
        if (rCase.m_iChanges == 1)
            EXPECT_EQ(oFixture.m_oCounts.m_iStateSeen, rCase.m_iState)
                << rCase.m_pName << ": toggled before the event";
    }
}
