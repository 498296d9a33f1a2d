/*
 * Tests pad navigation: focus changes, directional links, mouse modes and the notices sent to
 * listeners. Most tests build an oSZone, a real zone with navigables "0", "1" and so on, whose
 * listeners and focus delegate write into one shared string, so an expectation checks the order of
 * notices as well as their content. A test acts on the zone or on a navigable and compares Take()
 * with the expected text. Take() also empties the log, so calling it and dropping the result
 * discards the notices of the setup. The last two tests cover windows that attach themselves to a
 * navigable above them: listener windows and game buttons.
 */
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableListener.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oSUIMouseState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
typedef oCUINavigable N;

// Writes every notification as "<name>:<what>" with e(nabled) h(overed)
// f(ocused) v(alidated), each with its value and reason.
class oCLogListener : public oINavigableListener
{
public:
    oCLogListener(std::string& a_rsLog, const char* a_pcName) : m_rsLog(a_rsLog), m_pcName(a_pcName) {}
    void OnNavigableEnabled(bool a_b) override { Add(std::string("e") + (a_b ? "1" : "0")); }
    void OnNavigableHovered(bool a_b) override { Add(std::string("h") + (a_b ? "1" : "0")); }
    void OnNavigableFocused(bool a_b, std::int32_t a_iReason) override
    {
        // The gain or loss comes first, then the reason: "1:f10 " is navigable 1 gaining the focus
        // with reason 0, "0:f11 " is navigable 0 gaining it with reason 1.
        Add(std::string("f") + (a_b ? "1" : "0") + std::to_string(a_iReason));
    }
    void OnNavigableValidated() override { Add("v"); }

private:
    void Add(const std::string& a_s) { m_rsLog += std::string(m_pcName) + ":" + a_s + " "; }
    std::string& m_rsLog;
    // Borrowed, not copied: the text must stay valid and in place as long as notices can arrive.
    // For the listeners of oSZone it lives in m_vsNames.
    const char* m_pcName;
};

// A zone with n navigables named "0".."n-1", children of the zone, each with
// a logging listener; the zone's focus changes are logged as "Z<name>".
struct oSZone
{
    oCUINavigableZone* m_pZone = new oCUINavigableZone;
    std::vector<oCUINavigable*> m_vpNavigables;
    std::vector<std::unique_ptr<oCLogListener>> m_vpListeners;
    std::vector<std::string> m_vsNames;
    std::string m_sLog;

    void OnFocusChanged(oCUINavigable* a_pNavigable)
    {
        m_sLog += "Z" + std::string(a_pNavigable->GetName().GetText()) + " ";
    }

    explicit oSZone(int a_iCount)
    {
        // The listeners keep c_str() pointers into these strings. Without the reserve, a growing
        // vector would move the strings and leave the earlier pointers dangling.
        m_vsNames.reserve(a_iCount);
        for (int i = 0; i < a_iCount; ++i)
        {
            m_vsNames.push_back(std::to_string(i));
            auto* pNavigable = new oCUINavigable;
            pNavigable->SetName(m_vsNames.back().c_str());
            m_pZone->AddChild(pNavigable);
            m_pZone->AddNavigable(pNavigable);
            // Attached after AddNavigable, so nothing told while the navigable joins the zone
            // reaches the log.
            m_vpListeners.push_back(std::make_unique<oCLogListener>(m_sLog, m_vsNames.back().c_str()));
            pNavigable->AddListener(m_vpListeners.back().get());
            m_vpNavigables.push_back(pNavigable);
        }
        m_pZone->AddFocusChangedDelegate(oSCallback::Bind<&oSZone::OnFocusChanged>(this));
    }
    // The zone goes in the destructor body, before the members, so the log, the names and the
    // listeners still exist while it is torn down.
    ~oSZone() { delete m_pZone; }
    // The focus delegate is bound to this object and the zone is a raw owned pointer: a copy would
    // share the zone and delete it twice.
    oSZone(const oSZone&) = delete;
    oSZone& operator=(const oSZone&) = delete;

    oCUINavigable* operator[](int a_i) const { return m_vpNavigables[a_i]; }
    std::string Focus() const { return m_pZone->GetFocus() ? m_pZone->GetFocus()->GetName().GetText() : "-"; }
    // Hands out the notices since the last call and leaves the log empty, so each expectation
    // covers only the steps just before it.
    std::string Take()
    {
        std::string s;
        s.swap(m_sLog);
        return s;
    }
    static std::string Name(const oCUINavigable* a_p) { return a_p ? a_p->GetName().GetText() : "-"; }
};

TEST(oCUINavigable, AnEmptyZoneMovesNothing)
{
    oCUINavigableZone oZone;
    for (std::uint32_t i = 0; i < N::DirectionCount; ++i)
    {
        EXPECT_FALSE(oZone.CanMove(i));
        EXPECT_FALSE(oZone.Move(i));
    }
    oZone.FocusFirst(nullptr);
    EXPECT_EQ(oZone.GetFocus(), nullptr);
}

TEST(oCUINavigable, FocusChangesTellTheOldTheNewAndTheZoneInThatOrder)
{
    oSZone z(2);
    // There is no old focus to tell here, so the log opens with the gain, given reason 1. The
    // SetFocus below passes reason 0, and both the loser and the winner are told that value:
    // "0:f00 1:f10 ".
    z.m_pZone->FocusFirst(nullptr);
    EXPECT_EQ(z.Take(), "0:f11 Z0 ");
    EXPECT_TRUE(z.m_pZone->SetFocus(z[1], 0));
    EXPECT_EQ(z.Take(), "0:f00 1:f10 Z1 ");
    // The focus itself, or a disabled navigable: refused, nothing told.
    EXPECT_FALSE(z.m_pZone->SetFocus(z[1], 0));
    z[0]->SetEnabled(false);
    EXPECT_EQ(z.Take(), "0:e0 ");
    EXPECT_FALSE(z.m_pZone->SetFocus(z[0], 0));
    EXPECT_EQ(z.Take(), "");
    // Enabling twice tells once.
    z[0]->SetEnabled(true);
    z[0]->SetEnabled(true);
    EXPECT_EQ(z.Take(), "0:e1 ");
}

// Each case steps right once from 0 in the row 0-1-2-3. With 1 disabled or hidden, the step
// follows the links onward and lands on 2. In the ring 0-1-2-3-0 with 1 to 3 disabled, it comes
// back to its start and has to stop there instead of circling; without the ring it runs out of
// links at 3. Both leave the focus on 0.
TEST(oCUINavigable, DirectionalStepsSkipUnusableNavigablesAndEndOnRings)
{
    struct oSCase
    {
        const char* m_pcName;
        int m_iDisabled;       // -1: none
        int m_iHidden;         // -1: none
        bool m_bRing;          // 3 links back to 0
        bool m_bAllButStartOff;
        const char* m_pcFocus; // after MoveRight from 0
    };
    const oSCase aCases[] = {
        {"plain", -1, -1, false, false, "1"},
        {"disabled neighbour", 1, -1, false, false, "2"},
        {"hidden neighbour", -1, 1, false, false, "2"},
        {"ring of unusable", -1, -1, true, true, "0"},
        {"end of links", -1, -1, false, true, "0"},
    };
    for (const oSCase& rCase : aCases)
    {
        oSZone z(4);
        z.m_pZone->LinkRow();
        if (rCase.m_bRing)
            z[3]->SetNeighbour(N::Right, z[0]);
        if (rCase.m_iDisabled >= 0)
            z[rCase.m_iDisabled]->SetEnabled(false);
        if (rCase.m_iHidden >= 0)
            z[rCase.m_iHidden]->SetVisible(false, true);
        if (rCase.m_bAllButStartOff)
            for (int i = 1; i < 4; ++i)
                z[i]->SetEnabled(false);
        z.m_pZone->FocusFirst(nullptr);
        // Asked before the move, since a successful move changes the focus and the query would
        // then answer for the new position.
        const bool bCan = z.m_pZone->CanMoveRight();
        const bool bMoved = z.m_pZone->MoveRight();
        EXPECT_EQ(z.Focus(), rCase.m_pcFocus) << rCase.m_pcName;
        EXPECT_EQ(bMoved, std::string(rCase.m_pcFocus) != "0") << rCase.m_pcName;
        // A hidden candidate is found by the query and refused by the move
        // only when it is not shown; a skipped hidden one is not a candidate.
        EXPECT_EQ(bCan, bMoved) << rCase.m_pcName;
    }
}

TEST(oCUINavigable, GridOfThreeColumnsOnSevenNavigables)
{
    oSZone z(7);
    // The rows are 0 1 2, 3 4 5 and 6. So 2 has 5 below and 1 to its left but no right link, as
    // rows do not wrap, and 6 in the short last row has only 3 above it.
    z.m_pZone->LinkGrid(3);
    auto Links = [&](int i)
    {
        return z.Name(z[i]->GetNeighbour(N::Up)) + z.Name(z[i]->GetNeighbour(N::Down)) +
               z.Name(z[i]->GetNeighbour(N::Left)) + z.Name(z[i]->GetNeighbour(N::Right));
    };
    // up down left right
    EXPECT_EQ(Links(0), "-3-1");
    EXPECT_EQ(Links(2), "-51-");
    EXPECT_EQ(Links(3), "06-4");
    EXPECT_EQ(Links(6), "3---");
    // 0 columns make one row; a column links up and down only.
    z.m_pZone->LinkGrid(0);
    // Linking again replaces the earlier links: 6 loses its up link to 3 and keeps only 5 on its
    // left.
    EXPECT_EQ(Links(6), "--5-");
    z.m_pZone->LinkColumn();
    EXPECT_EQ(Links(3), "24--");
}

TEST(oCUINavigable, LinksResolveByNameAmongTheZonesDescendants)
{
    oSZone z(3);
    // The names come in the order up, down, left, right. "nobody" matches no navigable, so the
    // left link stays null after resolving.
    z[0]->SetNeighbourNames(oCString("2"), oCString(""), oCString("nobody"), oCString("1"));
    // Not resolved until asked.
    EXPECT_EQ(z[0]->GetNeighbour(N::Right), nullptr);
    z.m_pZone->ResolveLinks();
    EXPECT_EQ(z[0]->GetNeighbour(N::Up), z[2]);
    EXPECT_EQ(z[0]->GetNeighbour(N::Down), nullptr);
    EXPECT_EQ(z[0]->GetNeighbour(N::Left), nullptr);
    EXPECT_EQ(z[0]->GetNeighbour(N::Right), z[1]);
    // Outside a zone nothing resolves.
    oCUINavigable oLoose;
    oLoose.SetRightName(oCString("1"));
    oLoose.ResolveLinks();
    EXPECT_EQ(oLoose.GetNeighbour(N::Right), nullptr);
}

TEST(oCUINavigable, RemovingTheFocusMovesItToTheFirstOrLeavesNone)
{
    {
        oSZone z(3);
        z.m_pZone->LinkRow();
        z.m_pZone->SetFocus(z[2], 0);
        z.Take();
        // The focus falls back to 0 with reason 1, as for a first focus. The log holds no "2:f0"
        // entry: the listener of the removed navigable is not told of the loss.
        z.m_pZone->RemoveNavigable(z[2]);
        EXPECT_EQ(z.Focus(), "0");
        EXPECT_EQ(z.Take(), "0:f11 Z0 ");
        // The link to the navigable that left is gone.
        EXPECT_EQ(z[1]->GetNeighbour(N::Right), nullptr);
    }
    {
        // The first remaining navigable cannot take the focus: none.
        oSZone z(2);
        // Disabled before 1 is removed, so the only navigable left refuses the focus. With no
        // focus there is no starting point, and CanMoveRight is false as well.
        z[0]->SetEnabled(false);
        z.m_pZone->SetFocus(z[1], 0);
        z.m_pZone->RemoveNavigable(z[1]);
        EXPECT_EQ(z.m_pZone->GetFocus(), nullptr);
        EXPECT_FALSE(z.m_pZone->CanMoveRight());
    }
}

TEST(oCUINavigable, DestroyedNavigablesAndListenersLeaveTheirZoneLinksAndLists)
{
    oSZone z(3);
    z.m_pZone->LinkRow();
    z.m_pZone->SetFocus(z[1], 0);
    // A second listener on the navigable about to be deleted. It belongs to the test, not to the
    // navigable, so it survives the deletion and can be asked whether it still points at a host.
    oCLogListener oExtra(z.m_sLog, "x");
    z[1]->AddListener(&oExtra);
    z.Take();
    delete z[1];
    // Cleared so that no later use of z[1] reaches the deleted navigable.
    z.m_vpNavigables[1] = nullptr;
    EXPECT_EQ(z.m_pZone->GetNavigables().Count(), 2u);
    EXPECT_EQ(z[0]->GetNeighbour(N::Right), nullptr);
    EXPECT_EQ(z[2]->GetNeighbour(N::Left), nullptr);
    EXPECT_EQ(z.Focus(), "0");
    EXPECT_EQ(oExtra.GetNavigableHost(), nullptr);
    // A game button under a navigable goes: the navigable forgets it.
    auto* pButton = new oCUIGameButton;
    z[0]->AddChild(pButton);
    // From here the button listens to the navigable above it: the count of 2 is the log listener
    // plus the button.
    pButton->SetNavigable(true);
    EXPECT_EQ(z[0]->GetListeners().Size(), 2u);
    delete pButton;
    EXPECT_EQ(z[0]->GetListeners().Size(), 1u);
    z[0]->Validate();
    // Nothing was taken since before the deletion, so the log still begins with the focus passing
    // from the deleted 1 to 0. Neither "1:" nor "x:" appears in it.
    EXPECT_EQ(z.Take(), "0:f11 Z0 0:v ");
}

TEST(oCUINavigable, BlockedZonesIgnoreTheMouseAndAnswerNoMove)
{
    oSZone z(2);
    z.m_pZone->LinkRow();
    z.m_pZone->FocusFirst(nullptr);
    ASSERT_TRUE(z.m_pZone->CanMoveRight());
    // Set only after the same query answered true, so the refusals below come from the block and
    // not from a missing link.
    z.m_pZone->m_bBlocked = true;
    EXPECT_FALSE(z.m_pZone->CanMoveRight());
    EXPECT_FALSE(z.m_pZone->MoveRight());
    z.Take();
    oSUIMouseState oHover;
    // Gives the navigable an area that contains the point 5,5; without it the empty log could
    // merely mean that the mouse missed.
    z[1]->SetSize(10, 10);
    z[1]->DispatchMouse(5, 5, oHover);
    EXPECT_EQ(z.Take(), "");
    EXPECT_EQ(z.Focus(), "0");
}

TEST(oCUINavigable, MouseModesHoverToFocusOrClickToFocus)
{
    oSUIMouseState oHover, oUp;
    oUp.m_aButtons[oSUIMouseState::Left].m_bReleased = true;
    for (bool bClickToFocus : {false, true})
    {
        oSZone z(2);
        z.m_pZone->SetClickToFocus(bClickToFocus);
        z.m_pZone->FocusFirst(nullptr);
        z.Take();
        z[1]->SetSize(10, 10);
        z[1]->DispatchMouse(5, 5, oHover);
        // Without click-to-focus, hovering moves the focus at once and no "h1" is told; with it,
        // hovering only tells "h1" and the focus stays on 0.
        EXPECT_EQ(z.Take(), bClickToFocus ? "1:h1 " : "0:f00 1:f10 Z1 ") << bClickToFocus;
        // The same release means two things: it validates the navigable that hovering has already
        // focused, or, with click-to-focus, it moves the focus and validates nothing.
        z[1]->DispatchMouse(5, 5, oUp);
        EXPECT_EQ(z.Take(), bClickToFocus ? "0:f00 1:f10 Z1 " : "1:v ") << bClickToFocus;
        // Leaving tells "h0" in both modes, even where hovering gave the focus and told no "h1".
        // The focus itself stays.
        z[1]->OnMouseLeave();
        EXPECT_EQ(z.Take(), "1:h0 ") << bClickToFocus;
    }
}

TEST(oCUINavigable, ListenerWindowsAttachToTheNearestNavigableAndRepublish)
{
    struct oSDelegates
    {
        std::string m_sLog;
        void OnEnabled(oSNavigableListenerEvent* a_p) { m_sLog += a_p->m_bValue ? "E" : "e"; }
        void OnFocused(oSNavigableListenerEvent* a_p) { m_sLog += a_p->m_bValue ? "F" : "f"; }
        void OnValidated(oSNavigableListenerEvent* a_p) { m_sLog += a_p->m_pSender ? "V" : "?"; }
    };
    oSZone z(2);
    oSDelegates oDelegates;
    auto* pListener = new oCUINavigableListener;
    // Added before the listener is placed in the tree, so that the state it reports on attaching
    // is heard.
    pListener->AddEnabledDelegate(oSCallback::Bind<&oSDelegates::OnEnabled>(&oDelegates));
    pListener->AddFocusedDelegate(oSCallback::Bind<&oSDelegates::OnFocused>(&oDelegates));
    pListener->AddValidatedDelegate(oSCallback::Bind<&oSDelegates::OnValidated>(&oDelegates));
    // A plain window in between: the listener must look past its parent to find the navigable.
    auto* pHolder = new oCUIWindow;
    pHolder->AddChild(pListener);
    z[0]->AddChild(pHolder);
    EXPECT_EQ(pListener->GetNavigable(), z[0]);
    // Only the last letter is compared, so the test fixes the final enabled state but not how many
    // notices lead up to it.
    EXPECT_EQ(oDelegates.m_sLog.substr(oDelegates.m_sLog.size() - 1), "E");
    oDelegates.m_sLog.clear();
    // Moved under another navigable: told of the new one only.
    z[1]->SetEnabled(false);
    z[1]->AddChild(pHolder);
    EXPECT_EQ(pListener->GetNavigable(), z[1]);
    // The one left is the log listener of the zone: the move detached the listener window from its
    // former navigable.
    EXPECT_EQ(z[0]->GetListeners().Size(), 1u);
    EXPECT_EQ(oDelegates.m_sLog.substr(oDelegates.m_sLog.size() - 1), "e");
    oDelegates.m_sLog.clear();
    z[0]->Validate();
    EXPECT_EQ(oDelegates.m_sLog, "");
    // Navigable 1 is still disabled here, yet Validate() reaches its listeners: disabling refuses
    // the focus, not a direct validation.
    z[1]->Validate();
    EXPECT_EQ(oDelegates.m_sLog, "V");
    delete pHolder;
    EXPECT_EQ(z[1]->GetListeners().Size(), 1u);
}

TEST(oCUINavigable, GameButtonsFollowTheirNavigable)
{
    oSZone z(2);
    auto* pButton = new oCUIGameButton;
    z[0]->AddChild(pButton);
    pButton->SetNavigable(true);
    std::string sLog;
    struct oSClicks
    {
        int m_iClicks = 0;
        void On(oCUIGameButton*) { ++m_iClicks; }
    } oClicks;
    pButton->AddClickDelegate(oSCallback::Bind<&oSClicks::On>(&oClicks));
    // The program's first focus hovers it quietly; the user's move away
    // returns it to Standard.
    z.m_pZone->LinkRow();
    z.m_pZone->FocusFirst(nullptr);
    EXPECT_EQ(pButton->GetState(), oCUIGameButton::Hovered);
    z[0]->Validate();
    // Validating the navigable acts as a click on the button, and the button stays hovered since
    // the focus has not moved.
    EXPECT_EQ(oClicks.m_iClicks, 1);
    EXPECT_EQ(pButton->GetState(), oCUIGameButton::Hovered);
    z.m_pZone->MoveRight();
    EXPECT_EQ(pButton->GetState(), oCUIGameButton::Standard);
    // A disabled navigable disables its button.
    z[0]->SetEnabled(false);
    EXPECT_EQ(pButton->GetState(), oCUIGameButton::Disabled);
    z[0]->SetEnabled(true);
    // Standard and not Hovered, because the focus has been on 1 since the move.
    EXPECT_EQ(pButton->GetState(), oCUIGameButton::Standard);
}

} // namespace
