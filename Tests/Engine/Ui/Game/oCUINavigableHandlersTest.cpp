// Listeners and delegates of pad navigation that change what is being
// notified: a "Back" entry that closes its own menu, a listener that detaches
// another, a focus handler that deletes the move target or the zone. Run
// under AddressSanitizer: a notice that keeps a freed navigable, zone or
// listener fails there.
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableListener.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/UiToolkit/oSUIMouseState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A listener that logs "<name>:<what>" and then runs its action once.
class oCActListener : public oINavigableListener
{
public:
    oCActListener(std::string& a_rsLog, std::string a_sName) : m_rsLog(a_rsLog), m_sName(std::move(a_sName)) {}
    ~oCActListener()
    {
        if (m_pNavigableHost)
            m_pNavigableHost->DetachListener(this);
    }
    void OnNavigableEnabled(bool a_b) override { Run(a_b ? "e1" : "e0"); }
    void OnNavigableHovered(bool a_b) override { Run(a_b ? "h1" : "h0"); }
    void OnNavigableFocused(bool a_b, std::int32_t) override { Run(a_b ? "f1" : "f0"); }
    void OnNavigableValidated() override { Run("v"); }

    std::function<void()> m_fnAct;

private:
    void Run(const char* a_pWhat)
    {
        m_rsLog += m_sName + ":" + a_pWhat + " ";
        if (std::function<void()> fnAct = std::move(m_fnAct))
            fnAct();
    }
    std::string& m_rsLog;
    std::string m_sName;
};

// A zone (owned here until a handler deletes it) with navigables "0".."n-1"
// as its children, each with listeners "<i>a" and "<i>b".
struct oSMenu
{
    std::string m_sLog;
    oCUINavigableZone* m_pZone = new oCUINavigableZone;
    std::vector<oCUINavigable*> m_vpNavigables;
    std::vector<std::unique_ptr<oCActListener>> m_vpListeners;

    explicit oSMenu(int a_iCount)
    {
        for (int i = 0; i < a_iCount; ++i)
        {
            auto* pNavigable = new oCUINavigable;
            pNavigable->SetName(std::to_string(i).c_str());
            m_pZone->AddChild(pNavigable);
            m_pZone->AddNavigable(pNavigable);
            m_vpNavigables.push_back(pNavigable);
            for (const char* pSuffix : {"a", "b"})
            {
                m_vpListeners.push_back(std::make_unique<oCActListener>(m_sLog, std::to_string(i) + pSuffix));
                pNavigable->AddListener(m_vpListeners.back().get());
            }
        }
    }
    ~oSMenu() { delete m_pZone; }
    oSMenu(const oSMenu&) = delete;
    oSMenu& operator=(const oSMenu&) = delete;

    oCUINavigable* operator[](int a_i) const { return m_vpNavigables[a_i]; }
    // Listener b (1) or a (0) of navigable i.
    oCActListener& Listener(int a_i, int a_iWhich) { return *m_vpListeners[2 * a_i + a_iWhich]; }
    void DeleteZone()
    {
        delete m_pZone;
        m_pZone = nullptr;
    }
    std::string Take()
    {
        std::string s;
        s.swap(m_sLog);
        return s;
    }
};

// Validate, hover and enable notices while listener 0a acts: what is told.
TEST(oCUINavigableHandlers, NoticesTellOnlyListenersStillAttachedToANavigableStillAlive)
{
    struct oSCase
    {
        const char* m_pName;
        std::function<void(oSMenu&)> m_fnAct;
        const char* m_pLog;
    };
    const oSCase aCases[] = {
        {"nothing", [](oSMenu&) {}, "0a:* 0b:* "},
        // "Back": the entry closes its own menu.
        {"delete the zone", [](oSMenu& m) { m.DeleteZone(); }, "0a:* "},
        {"delete the navigable", [](oSMenu& m) { delete m[0]; }, "0a:* "},
        {"detach the next listener", [](oSMenu& m) { m[0]->RemoveListener(&m.Listener(0, 1)); }, "0a:* "},
        {"destroy the next listener", [](oSMenu& m) { m.m_vpListeners[1].reset(); }, "0a:* "},
        {"detach itself", [](oSMenu& m) { m[0]->RemoveListener(&m.Listener(0, 0)); }, "0a:* 0b:* "},
        // Attached meanwhile: told from the next notice on.
        {"attach another", [](oSMenu& m) { m[0]->AddListener(&m.Listener(1, 0)); }, "0a:* 0b:* "},
    };
    const std::function<void(oCUINavigable*)> afnNotices[] = {
        [](oCUINavigable* a_p) { a_p->Validate(); },
        [](oCUINavigable* a_p) { a_p->NotifyHovered(true); },
        [](oCUINavigable* a_p) { a_p->SetEnabled(false); },
    };
    const char* const apWhat[] = {"v", "h1", "e0"};
    for (int iNotice = 0; iNotice < 3; ++iNotice)
        for (const oSCase& rCase : aCases)
        {
            SCOPED_TRACE(std::string(rCase.m_pName) + " / " + apWhat[iNotice]);
            oSMenu oMenu(2);
            oMenu.Listener(0, 0).m_fnAct = [&] { rCase.m_fnAct(oMenu); };
            afnNotices[iNotice](oMenu[0]);
            std::string sExpected = rCase.m_pLog;
            for (size_t u; (u = sExpected.find('*')) != std::string::npos;)
                sExpected.replace(u, 1, apWhat[iNotice]);
            EXPECT_EQ(oMenu.Take(), sExpected);
        }
}

TEST(oCUINavigableHandlers, AListenerAttachedDuringANoticeForgetsANavigableDeletedInIt)
{
    oSMenu oMenu(2);
    std::string sLog;
    oCActListener oLate(sLog, "late");
    oMenu.Listener(0, 0).m_fnAct = [&] { oMenu[0]->AddListener(&oLate); };
    oMenu.Listener(0, 1).m_fnAct = [&] { delete oMenu[0]; };
    oMenu[0]->Validate();
    EXPECT_EQ(oMenu.Take(), "0a:v 0b:v ");
    EXPECT_EQ(sLog, "");
    EXPECT_EQ(oLate.GetNavigableHost(), nullptr);
}

TEST(oCUINavigableHandlers, MovingTheFocusToAnotherZoneSurvivesARefocusThatDeletesIt)
{
    // The focus of zone A moves to zone B: A refocuses its first remaining
    // navigable, whose listener deletes the moving navigable (or zone B).
    for (bool bDeleteZone : {false, true})
    {
        SCOPED_TRACE(bDeleteZone);
        oSMenu oA(2), oB(1);
        EXPECT_TRUE(oA.m_pZone->SetFocus(oA[1], 1));
        oCUINavigable* pMoving = oA[1];
        oA.Listener(0, 0).m_fnAct = [&]
        {
            if (bDeleteZone)
                oB.DeleteZone();
            else
                delete pMoving;
        };
        oCUINavigableZone* pZoneB = oB.m_pZone;
        pZoneB->AddNavigable(pMoving);
        EXPECT_EQ(oA.m_pZone->GetFocus(), oA[0]);
        if (!bDeleteZone)
            EXPECT_EQ(oB.m_pZone->GetNavigables().Count(), 1u);
        else
            EXPECT_EQ(pMoving->GetZone(), nullptr);
    }
}

// Links are borrowed pointers: none may outlive the navigable it leads to.
TEST(oCUINavigableHandlers, NoLinkLeadsToADeletedNavigable)
{
    {
        // Resolved by name in zone A's tree, registered in zone B.
        oSMenu oA(1), oB(1);
        auto* pM = new oCUINavigable;
        pM->SetName("m");
        oA.m_pZone->AddChild(pM);
        oB.m_pZone->AddNavigable(pM);
        oA[0]->SetRightName(oCString("m"));
        oA.m_pZone->ResolveLinks();
        ASSERT_EQ(oA[0]->GetNeighbour(oCUINavigable::Right), pM);
        delete pM;
        EXPECT_EQ(oA[0]->GetNeighbour(oCUINavigable::Right), nullptr);
    }
    {
        // Taken out of its zone, a navigable keeps none of the zone's links:
        // brought back, it cannot step to one deleted meanwhile.
        oSMenu oMenu(3);
        oMenu.m_pZone->LinkRow();
        oMenu.m_pZone->RemoveNavigable(oMenu[0]);
        EXPECT_EQ(oMenu[0]->GetNeighbour(oCUINavigable::Right), nullptr);
        delete oMenu[1];
        oMenu.m_pZone->AddNavigable(oMenu[0]);
        oMenu.m_pZone->FocusFirst(oMenu[0]);
        EXPECT_FALSE(oMenu.m_pZone->MoveRight());
    }
    {
        // A zone that goes leaves its navigables of other windows without
        // its links.
        oSMenu oMenu(2);
        auto* pOther = new oCUINavigableZone;
        auto* pOutside = new oCUINavigable;
        oMenu.m_pZone->AddChild(pOther);
        oMenu.m_pZone->AddChild(pOutside);
        pOther->AddNavigable(pOutside);
        pOther->AddNavigable(oMenu[0]);
        pOther->LinkRow();
        ASSERT_EQ(pOutside->GetNeighbour(oCUINavigable::Right), oMenu[0]);
        delete pOther;
        EXPECT_EQ(pOutside->GetNeighbour(oCUINavigable::Right), nullptr);
    }
}

TEST(oCUINavigableHandlers, FocusHandlersMayDeleteTheTargetTheOldFocusOrTheZone)
{
    {
        // The old focus's listener deletes the move target: no focus is left.
        oSMenu oMenu(3);
        oMenu.m_pZone->FocusFirst(nullptr);
        oMenu.Take();
        oMenu.Listener(0, 0).m_fnAct = [&] { delete oMenu[1]; };
        EXPECT_FALSE(oMenu.m_pZone->SetFocus(oMenu[1], 0));
        EXPECT_EQ(oMenu.Take(), "0a:f0 0b:f0 ");
        EXPECT_EQ(oMenu.m_pZone->GetFocus(), nullptr);
        EXPECT_EQ(oMenu.m_pZone->GetNavigables().Count(), 2u);
    }
    {
        // The old focus's listener deletes the old focus: the removal's own
        // change (to the first remaining) stands.
        oSMenu oMenu(3);
        EXPECT_TRUE(oMenu.m_pZone->SetFocus(oMenu[1], 1));
        oMenu.Take();
        oMenu.Listener(1, 0).m_fnAct = [&] { delete oMenu[1]; };
        EXPECT_FALSE(oMenu.m_pZone->SetFocus(oMenu[2], 0));
        EXPECT_EQ(oMenu.m_pZone->GetFocus(), oMenu[0]);
        EXPECT_EQ(oMenu.Take(), "1a:f0 0a:f1 0b:f1 ");
    }
    {
        // The old focus's listener moves the focus elsewhere: its move wins.
        oSMenu oMenu(3);
        oMenu.m_pZone->FocusFirst(nullptr);
        oMenu.Take();
        oMenu.Listener(0, 0).m_fnAct = [&] { oMenu.m_pZone->SetFocus(oMenu[2], 0); };
        EXPECT_FALSE(oMenu.m_pZone->SetFocus(oMenu[1], 0));
        EXPECT_EQ(oMenu.m_pZone->GetFocus(), oMenu[2]);
        // The old focus is told its loss once.
        EXPECT_EQ(oMenu.Take(), "0a:f0 2a:f1 2b:f1 0b:f0 ");
    }
    for (int iWhich : {0, 1})
    {
        // A listener of the old (0) or the new focus (1) deletes the zone.
        SCOPED_TRACE(iWhich);
        oSMenu oMenu(2);
        oMenu.m_pZone->FocusFirst(nullptr);
        oMenu.Take();
        int iDelegateCalls = 0;
        struct oSCounter
        {
            int* m_piCalls;
            void OnFocus(oCUINavigable*) { ++*m_piCalls; }
        } oCounter{&iDelegateCalls};
        oMenu.m_pZone->AddFocusChangedDelegate(oSCallback::Bind<&oSCounter::OnFocus>(&oCounter));
        oMenu.Listener(iWhich, 0).m_fnAct = [&] { oMenu.DeleteZone(); };
        EXPECT_FALSE(oMenu.m_pZone->SetFocus(oMenu[1], 0));
        EXPECT_EQ(oMenu.Take(), iWhich == 0 ? "0a:f0 " : "0a:f0 0b:f0 1a:f1 ");
        EXPECT_EQ(iDelegateCalls, 0);
    }
    {
        // The first focus-changed delegate deletes the zone: the second is
        // not called.
        oSMenu oMenu(2);
        struct oSDeleter
        {
            oSMenu* m_pMenu;
            int m_iCalls = 0;
            void Delete(oCUINavigable*)
            {
                ++m_iCalls;
                m_pMenu->DeleteZone();
            }
            void Count(oCUINavigable*) { ++m_iCalls; }
        } oDeleter{&oMenu};
        oMenu.m_pZone->AddFocusChangedDelegate(oSCallback::Bind<&oSDeleter::Delete>(&oDeleter));
        oMenu.m_pZone->AddFocusChangedDelegate(oSCallback::Bind<&oSDeleter::Count>(&oDeleter));
        EXPECT_FALSE(oMenu.m_pZone->SetFocus(oMenu[0], 1));
        EXPECT_EQ(oDeleter.m_iCalls, 1);
    }
}

TEST(oCUINavigableHandlers, AClickThatClosesTheMenuCallsNoDelegateOfTheFreedZone)
{
    oSUIMouseState oUp;
    oUp.m_aButtons[oSUIMouseState::Left].m_bReleased = true;
    oSMenu oMenu(2);
    oMenu.m_pZone->FocusFirst(nullptr);
    oMenu[0]->SetSize(10, 10);
    oMenu.m_pZone->SetSize(50, 50);
    // A second click delegate after the zone's: it must not run on a freed
    // navigable.
    struct oSCounter
    {
        int m_iCalls = 0;
        void OnClick(oCUINavigable*) { ++m_iCalls; }
    } oCounter;
    oMenu[0]->AddClickDelegate(oSCallback::Bind<&oSCounter::OnClick>(&oCounter));
    oMenu.Take();
    oMenu.Listener(0, 0).m_fnAct = [&] { oMenu.DeleteZone(); };
    oMenu[0]->DispatchMouse(5, 5, oUp);
    EXPECT_EQ(oMenu.Take(), "0a:v ");
    EXPECT_EQ(oCounter.m_iCalls, 0);
}

TEST(oCUINavigableHandlers, ListenerWindowDelegatesMayDeleteTheListenerWindow)
{
    oCUINavigable* pNavigable = new oCUINavigable;
    auto* pListener = new oCUINavigableListener;
    pNavigable->AddChild(pListener);
    ASSERT_EQ(pListener->GetNavigable(), pNavigable);
    struct oSDelegates
    {
        oCUINavigableListener* m_pListener;
        std::string m_sLog;
        void Delete(oSNavigableListenerEvent*)
        {
            m_sLog += "delete ";
            delete m_pListener;
        }
        void Log(oSNavigableListenerEvent* a_pEvent) { m_sLog += a_pEvent->m_pSender ? "log " : "null "; }
    } oDelegates{pListener, ""};
    pListener->AddValidatedDelegate(oSCallback::Bind<&oSDelegates::Delete>(&oDelegates));
    pListener->AddValidatedDelegate(oSCallback::Bind<&oSDelegates::Log>(&oDelegates));
    pNavigable->Validate();
    EXPECT_EQ(oDelegates.m_sLog, "delete ");
    EXPECT_EQ(pNavigable->GetListeners().Size(), 0u);
    EXPECT_EQ(pNavigable->GetChildCount(), 0u);
    delete pNavigable;
}
} // namespace
