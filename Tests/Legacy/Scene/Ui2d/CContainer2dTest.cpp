/*
 * Checks a menu container that works on two lists, one for buttons and one for other nodes, and
 * keeps a selection among the buttons. The fixture owns the lists and the container, enables and
 * shows them, and creates the buttons through the legacy factory. The tests follow the selection
 * as buttons are added, walked, hidden and removed, then check the calls that act on both lists
 * and the container's record. The last test uses nodes that delete the container in the middle of
 * a call, after which the call must not go on to the other list.
 */
#include "KUi2dTestHelpers.h"
#include "KUi2dPartTestHelpers.h"

#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Scene/Ui2d/IKButton2d.h"
#include "Tools/LegacyRecords/oLegacyUi2dPartRecords.h"

#include <string>
#include <vector>

namespace
{
// A container with its two lists and picture buttons made by the factory.
class CContainer2dTest : public KUi2dTest
{
protected:
    void SetUp() override
    {
        KUi2dTest::SetUp();
        m_oButtons.Enable();
        m_oOthers.Enable();
        m_oMenu.SetLists(&m_oButtons, &m_oOthers);
        m_oMenu.Show();
    }
    void TearDown() override
    {
        // The lists and the container are fixture members, so they are still alive while the
        // buttons in them are destroyed.
        for (IKBaseClass* p : m_vMade)
            oGetLegacyFactory()->Destroy(p);
        KUi2dTest::TearDown();
    }
    CBillboardButton2d* Button(bool a_bVisible = true)
    {
        auto* p = dynamic_cast<CBillboardButton2d*>(oGetLegacyFactory()->Create(13, CBillboardButton2d::ClassId));
        m_vMade.push_back(p);
        // The kind makes AddNode choose the button list. A button made without Show is added but
        // does not take the selection.
        p->SetKind(IKNode2d::KindButton);
        if (a_bVisible)
            p->Show();
        p->ResetBrush();
        return p;
    }
    // The index of the selected button of the menu, or -1 ("-" for more
    // than one).
    std::string Selected() const
    {
        // Several selected buttons have their indexes run together, so 0 and 2 give "02", which
        // matches no expected answer and fails the check.
        std::string s;
        for (std::uint32_t i = 0; i < m_oButtons.GetCount(); ++i)
            if (m_oButtons.GetNode2dAt(i)->GetFlags() & IKNode2d::FlagSelected)
                s += std::to_string(i);
        return s.empty() ? "-1" : s;
    }

    CScene2d m_oButtons, m_oOthers;
    CContainer2d m_oMenu;
    std::vector<IKBaseClass*> m_vMade;
};
} // namespace

TEST_F(CContainer2dTest, TheSelectionWalksForwardsAndBackwardsWithWrapPastHiddenButtons)
{
    struct SCase
    {
        const char* m_pName;
        bool m_bMiddleHidden;
        bool m_bWrap;
        bool m_bForwards;
        int m_iFrom;
        std::vector<std::pair<bool, std::string>> m_vSteps; // answer, selected after
    };
    const SCase aCases[] = {
        {"next, no wrap", false, false, true, 0, {{true, "1"}, {true, "2"}, {false, "2"}}},
        {"next, wrap", false, true, true, 0, {{true, "1"}, {true, "2"}, {true, "0"}}},
        {"next past a hidden one", true, false, true, 0, {{true, "2"}, {false, "2"}}},
        {"previous, wrap, from the first", false, true, false, 0, {{true, "2"}, {true, "1"}}},
        {"previous, wrap, past a hidden one", true, true, false, 0, {{true, "2"}, {true, "0"}}},
        {"previous, no wrap, from the first", false, false, false, 0, {{false, "0"}}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        // This only empties the list; the buttons of earlier cases stay in m_vMade until TearDown.
        m_oButtons.Clear();
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(i, m_oMenu.AddNode(Button(!(c.m_bMiddleHidden && i == 1))));
        c.m_bWrap ? m_oMenu.EnableWrap() : m_oMenu.DisableWrap();
        // Each visible button takes the selection as it is added, so the starting point has to be
        // set after all three are in.
        ASSERT_TRUE(m_oMenu.SelectAt(std::uint32_t(c.m_iFrom)));
        EXPECT_EQ(std::to_string(c.m_iFrom), Selected());
        // Going backwards from 0 with wrap and a hidden middle gives 2, then passes over 1 and
        // gives 0. A step that answers false leaves the selection where it was.
        for (const auto& [bAnswer, sAfter] : c.m_vSteps)
        {
            EXPECT_EQ(bAnswer, c.m_bForwards ? m_oMenu.SelectNext() : m_oMenu.SelectPrevious());
            EXPECT_EQ(sAfter, Selected());
        }
    }
}

TEST_F(CContainer2dTest, AddingSelectsVisibleButtonsAndHidingDeselects)
{
    CBillboardButton2d* pFirst = Button();
    CBillboardButton2d* pHidden = Button(false);
    ASSERT_EQ(0, m_oMenu.AddNode(pFirst));
    EXPECT_TRUE(pFirst->IsSelected());
    ASSERT_EQ(1, m_oMenu.AddNode(pHidden));
    EXPECT_FALSE(pHidden->IsSelected());
    EXPECT_TRUE(pFirst->IsSelected());
    // A single visible button: the walk leaves it and answers false.
    m_oMenu.EnableWrap();
    EXPECT_FALSE(m_oMenu.SelectNext());
    EXPECT_TRUE(pFirst->IsSelected());
    EXPECT_FALSE(m_oMenu.SelectAt(2));
    // Index 2 is past the end and is refused, while index 1 exists and answers true although the
    // hidden button does not become selected. The answer is therefore no proof that the button is
    // now selected.
    EXPECT_TRUE(m_oMenu.SelectAt(1));
    EXPECT_FALSE(pHidden->IsSelected());
    pFirst->Hide();
    EXPECT_FALSE(pFirst->IsSelected());
    EXPECT_FALSE(m_oMenu.SelectNext());
    // Other nodes join the other list; a node already in a list is refused.
    CBillboard2d oTitle;
    // The returned index counts within the list the node went to, so the title gets 0 although two
    // buttons were added earlier.
    EXPECT_EQ(0, m_oMenu.AddNode(&oTitle));
    EXPECT_EQ(&oTitle, m_oOthers.GetFirst());
    EXPECT_EQ(-1, m_oMenu.AddNode(&oTitle));
    EXPECT_EQ(pFirst, m_oMenu.GetFirstNode());
    EXPECT_EQ(&oTitle, m_oMenu.RemoveNode(&oTitle));
    EXPECT_EQ(pHidden, m_oMenu.RemoveButtonAt(1));
}

TEST_F(CContainer2dTest, APictureButtonShowsItsSelectedColourOnlyWhileSelected)
{
    CBillboardButton2d* pButton = Button();
    CBillboardButton2d* pOther = Button();
    const GfxRGBA oPlain{10, 20, 30, 255}, oLit{250, 200, 0, 255}, oLater{1, 2, 3, 4};
    pButton->SetColour(oPlain);
    pButton->SetSelectedColour(oLit);
    EXPECT_TRUE(KUi2dSameColour(oPlain, KUi2dCornerColour(pButton->GetBrush())));
    // Being added selects the button, and that puts the selected colour into its brush.
    ASSERT_EQ(0, m_oMenu.AddNode(pButton));
    EXPECT_TRUE(KUi2dSameColour(oLit, KUi2dCornerColour(pButton->GetBrush())));
    // The colour changes while selected, the brush only once deselected.
    pButton->SetColour(oLater);
    EXPECT_TRUE(KUi2dSameColour(oLit, KUi2dCornerColour(pButton->GetBrush())));
    EXPECT_TRUE(KUi2dSameColour(oLater, pButton->GetColour()));
    // The second visible button takes the selection, and the first then gets its stored colour, by
    // now oLater, back into its brush.
    ASSERT_EQ(1, m_oMenu.AddNode(pOther));
    EXPECT_FALSE(pButton->IsSelected());
    EXPECT_TRUE(KUi2dSameColour(oLater, KUi2dCornerColour(pButton->GetBrush())));
}

TEST_F(CContainer2dTest, ListsAreShownHiddenScaledAndBoundedTogether)
{
    CBillboardButton2d* pButton = Button();
    pButton->SetSize(0.2f, 0.1f);
    pButton->SetWidthFollowsScreen(true);
    const float afAt[2] = {0.3f, 0.4f};
    pButton->SetPosition(afAt);
    pButton->SetAlign(1, 1);
    ASSERT_EQ(0, m_oMenu.AddNode(pButton));
    KRect2d oRect;
    // A size of 0.2 by 0.1 centred on (0.3, 0.4) gives 0.2 to 0.4 across and 0.35 to 0.45 upwards.
    // The other list is still empty and must not stretch the result.
    m_oMenu.GetRect(&oRect);
    EXPECT_FLOAT_EQ(0.2f, oRect.m_fLeft);
    EXPECT_FLOAT_EQ(0.35f, oRect.m_fBottom);
    EXPECT_FLOAT_EQ(0.4f, oRect.m_fRight);
    EXPECT_FLOAT_EQ(0.45f, oRect.m_fTop);
    const float afTwice[2] = {2.0f, 2.0f};
    m_oMenu.Scale(afTwice);
    EXPECT_FLOAT_EQ(0.4f, pButton->GetWidth());

    CBillboard2d oLocked, oLoose;
    oLocked.Show();
    // A locked node keeps its visibility through HideAll, while the loose node and the button lose
    // theirs.
    oLocked.Lock();
    oLoose.Show();
    ASSERT_EQ(0, m_oMenu.AddNode(&oLocked));
    ASSERT_EQ(1, m_oMenu.AddNode(&oLoose));
    EXPECT_TRUE(m_oMenu.Render(nullptr));
    EXPECT_TRUE(m_oMenu.HideAll());
    EXPECT_TRUE(oLocked.IsVisible());
    EXPECT_FALSE(oLoose.IsVisible());
    EXPECT_FALSE(pButton->IsVisible());
    EXPECT_FALSE(pButton->IsSelected());
    EXPECT_TRUE(m_oMenu.ShowOthers());
    EXPECT_TRUE(oLoose.IsVisible());
    m_oMenu.Hide();
    EXPECT_FALSE(m_oMenu.Render(nullptr));
    m_oMenu.Show();
    // One disabled list is enough for Render to answer false, even with the container shown and
    // the other list enabled.
    m_oButtons.Disable();
    EXPECT_FALSE(m_oMenu.Render(nullptr));
}

TEST_F(CContainer2dTest, ItsRecordKeepsTheNameAndTheListsAndItsNameFindsIt)
{
    oSLegacyContainerPart oPart;
    oPart.m_sName = "MAIN";
    oPart.m_uWrap = 1;
    std::vector<std::uint8_t> vBytes(28, 0);
    const std::vector<std::uint8_t> vPart = oLegacyContainerPart(oPart);
    vBytes.insert(vBytes.end(), vPart.begin(), vPart.end());
    CContainer2d oLoaded;
    {
        // The buffer is gone before the name is checked, so the container needs its own copy of
        // it.
        KMemBytes oBytes(vBytes);
        ASSERT_EQ(1, oLoaded.Load(&oBytes.m_oFile, 0));
    }
    ASSERT_NE(nullptr, oLoaded.GetName());
    EXPECT_STREQ("MAIN", oLoaded.GetName());
    EXPECT_EQ(oLoaded.GetName(), oLoaded.GetMenuKey());
    EXPECT_TRUE(oLoaded.IsWrapEnabled());
    KUi2dMemFile oOut;
    ASSERT_EQ(1, oLoaded.Save(&oOut.m_oFile, 0));
    // The saved bytes are compared with the container part alone, without the 28 bytes placed
    // ahead of it for loading.
    EXPECT_EQ(vPart, oOut.Bytes());
    oLoaded.SetName("OTHER");
    EXPECT_STREQ("OTHER", oLoaded.GetName());
    // A null name is ignored here, but loading a record without a name, as below, does clear the
    // old one.
    oLoaded.SetName(nullptr);
    EXPECT_STREQ("OTHER", oLoaded.GetName());
    // No name, and names past the record.
    oPart.m_bName = false;
    std::vector<std::uint8_t> vNone(28, 0);
    const std::vector<std::uint8_t> vNonePart = oLegacyContainerPart(oPart);
    vNone.insert(vNone.end(), vNonePart.begin(), vNonePart.end());
    {
        KMemBytes oBytes(vNone);
        ASSERT_EQ(1, oLoaded.Load(&oBytes.m_oFile, 0));
        EXPECT_EQ(nullptr, oLoaded.GetName());
    }
    // The first two bytes of the container part become 32767 when read low byte first, far more
    // than the record holds, so the load must fail.
    vBytes[28] = 0xFF;
    vBytes[29] = 0x7F;
    KMemBytes oLong(vBytes);
    EXPECT_EQ(0, oLoaded.Load(&oLong.m_oFile, 0));
}

namespace
{
// A node that, called by its container in any way, destroys the container
// (once) and notes that it was reached.
class KContainerKillerNode2d : public KNode2dProbe
{
public:
    // Takes the address of the owner's pointer, so that both nodes and the test see it turn null
    // after the first kill.
    KContainerKillerNode2d(CContainer2d** a_ppOwner, std::string* a_pReached, char a_cName)
        : m_ppOwner(a_ppOwner), m_pReached(a_pReached), m_cName(a_cName)
    {
    }
    void Notify(int, void*) override { Kill(); }
    void GetRect(KRect2d* a_pOut) override
    {
        *a_pOut = KRect2d{0.5f, 0.5f, 0.5f, 0.5f};
        Kill();
    }
    void Scale(const float*) override { Kill(); }
    bool Render(IKTime*) override
    {
        Kill();
        return true;
    }
    void Show() override
    {
        // The base call comes first, so the node's own state is already changed when the container
        // goes away.
        IKNode2d::Show();
        Kill();
    }
    void Hide() override
    {
        IKNode2d::Hide();
        Kill();
    }

private:
    // The letter is added on each call, but the container is deleted only once, because deleting
    // null does nothing. A walk that reached the second node would thus show up as a second
    // letter.
    void Kill()
    {
        *m_pReached += m_cName;
        delete *m_ppOwner;
        *m_ppOwner = nullptr;
    }

    CContainer2d** m_ppOwner;
    std::string* m_pReached;
    char m_cName;
};
} // namespace

TEST_F(CContainer2dTest, ANodeThatDestroysItsContainerEndsEveryWalkOfBothLists)
{
    // Each call walks one list, then the other: the node of the first list
    // reached destroys the container, so the other list is not walked.
    const struct
    {
        const char* m_pszName;
        const char* m_pszFirst; // the name of the list walked first
        int m_iAnswer;          // -1: the call answers nothing
        bool (*m_fnCall)(CContainer2d&);
    } aCalls[] = {
        {"render", "o", 0, [](CContainer2d& a_r) { return a_r.Render(nullptr); }},
        {"hide all", "b", 0, [](CContainer2d& a_r) { return a_r.HideAll(); }},
        {"show all", "b", 0, [](CContainer2d& a_r) { return a_r.ShowAll(); }},
        {"bounds", "b", -1,
         [](CContainer2d& a_r) {
             KRect2d oRect;
             a_r.GetRect(&oRect);
             // The call itself returns nothing, so this true is a filler, which the -1 in
             // m_iAnswer keeps from being checked.
             return true;
         }},
        {"scale", "b", -1,
         [](CContainer2d& a_r) {
             const float afTwice[2] = {2.0f, 2.0f};
             a_r.Scale(afTwice);
             return true;
         }},
        {"notice", "b", -1,
         [](CContainer2d& a_r) {
             a_r.Notify(0, nullptr);
             return true;
         }},
    };
    for (const auto& rCall : aCalls)
    {
        SCOPED_TRACE(rCall.m_pszName);
        CScene2d oButtons, oOthers;
        oButtons.Enable();
        oOthers.Enable();
        // Made with new because a node deletes it during the call.
        auto* pMenu = new CContainer2d;
        pMenu->SetLists(&oButtons, &oOthers);
        pMenu->Show();
        std::string sReached;
        KContainerKillerNode2d oButton(&pMenu, &sReached, 'b'), oOther(&pMenu, &sReached, 'o');
        // Appending straight to the lists fixes which node sits in which list, whatever its kind.
        ASSERT_EQ(0, oButtons.AppendNode2d(&oButton));
        ASSERT_EQ(0, oOthers.AppendNode2d(&oOther));
        const bool bAnswer = rCall.m_fnCall(*pMenu);
        // A single letter shows both which list was walked first and that the other was not
        // reached.
        EXPECT_EQ(std::string(rCall.m_pszFirst), sReached);
        EXPECT_EQ(nullptr, pMenu);
        if (rCall.m_iAnswer >= 0)
            EXPECT_EQ(rCall.m_iAnswer != 0, bAnswer);
        oButtons.RemoveNode2d(&oButton);
        oOthers.RemoveNode2d(&oOther);
        // Null by now if a node was reached; otherwise this frees the container.
        delete pMenu;
    }
}
