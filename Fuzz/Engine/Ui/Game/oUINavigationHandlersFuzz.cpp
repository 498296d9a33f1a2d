// Fuzzes pad navigation with hostile listeners and delegates: the bytes
// choose a sequence of operations on zones, navigables and listeners (focus,
// moves, validation, hover, enable, mouse steps, registration and removal,
// grid links, deletion) and, for every listener notice and every delegate the
// navigation calls (focus changes, mouse enter, leave and click), what it
// does: nothing, detach itself, detach another listener, attach one, destroy
// the navigable that calls it, destroy the zone (its owner), destroy another
// navigable or listener, or re-enter (validate, focus or move again). Under
// AddressSanitizer a notice that keeps a freed navigable, zone or listener
// fails; after every operation each zone's focus is one of its navigables,
// each navigable's zone lists it and each listener's navigable lists it.
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/UiToolkit/oSUIMouseState.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
// Ends the process with abort, which the fuzzer records as a crash; unlike assert it still works
// when NDEBUG is defined.
void NavigationFuzzCheckAt(bool a_bCondition, int a_iLine)
{
    if (a_bCondition)
        return;
    std::fprintf(stderr, "oUINavigationHandlersFuzz: check on line %d failed\n", a_iLine);
    std::abort();
}
// A macro, so that __LINE__ is the line of the failed check and not one inside the function.
#define NavigationFuzzCheck(a_bCondition) NavigationFuzzCheckAt((a_bCondition), __LINE__)

class oCFuzzZone;
class oCFuzzNavigable;
class oCFuzzListener;

struct oSNavigationFuzz
{
    const uint8_t* m_pData = nullptr;
    size_t m_uSize = 0;
    // One read position serves both the operation loop and Act, so the bytes a handler uses come
    // out of the stream between two operations.
    size_t m_uAt = 0;
    oCUIWindow* m_pRoot = nullptr;
    // These three lists hold the objects now alive and own none of them: constructors add,
    // destructors remove. Pick and Live rely on that.
    std::vector<oCFuzzZone*> m_vpZones;
    std::vector<oCFuzzNavigable*> m_vpNavigables;
    std::vector<oCFuzzListener*> m_vpListeners;
    uint32_t m_uDepth = 0;
    // Act calls still allowed in this run; zero makes handlers do nothing.
    uint32_t m_uBudget = 0;
    // Counts what is made after the setup and is not lowered on deletion, so at most 96 objects
    // are added in a run.
    uint32_t m_uCreated = 0;

    // Past the end it gives 0, so a handler that runs out of input takes action 0 and does
    // nothing.
    uint8_t Byte() { return m_uAt < m_uSize ? m_pData[m_uAt++] : 0; }
    // The index wraps round: with 6 navigables, byte 200 picks number 200 % 6 = 2. The empty test
    // also prevents a modulo by zero.
    template <class T> static T* Pick(const std::vector<T*>& a_rv, uint8_t a_uIndex)
    {
        return a_rv.empty() ? nullptr : a_rv[a_uIndex % a_rv.size()];
    }
    // Compares addresses and never reads through a_p, so it can be asked about an object that may
    // already be deleted.
    template <class T> static bool Live(const std::vector<T*>& a_rv, const void* a_p)
    {
        return std::find(a_rv.begin(), a_rv.end(), a_p) != a_rv.end();
    }
    void Act(oCUINavigable* a_pCaller, oCUINavigableZone* a_pOwner, oINavigableListener* a_pSelf);
};
// The objects' constructors, destructors and handlers reach the run's state through this, so it
// must be set before the first is made and stay set until the last is gone.
oSNavigationFuzz* s_pNav = nullptr;

// The pointer must be in the list, since erasing end() is undefined. Each object is added once, in
// its constructor, and removed once, in its destructor.
template <class T> void Forget(std::vector<T*>& a_rv, T* a_p)
{
    a_rv.erase(std::find(a_rv.begin(), a_rv.end(), a_p));
}

class oCFuzzZone : public oCUINavigableZone
{
public:
    oCFuzzZone()
    {
        s_pNav->m_vpZones.push_back(this);
        AddFocusChangedDelegate(oSCallback::Bind<&oCFuzzZone::OnFocusChanged>(this));
    }
    // This body runs before the base destructor, so a notice raised while the base is torn down
    // finds the zone no longer Live and Act does not delete it again. The navigable's destructor
    // works the same way.
    ~oCFuzzZone() override { Forget(s_pNav->m_vpZones, this); }
    void OnFocusChanged(oCUINavigable* a_pFocus)
    {
        // The check comes before Act because Act may delete this zone; no member may be used after
        // that call.
        NavigationFuzzCheck(GetFocus() == a_pFocus && Contains(a_pFocus));
        s_pNav->Act(a_pFocus, this, nullptr);
    }
};

class oCFuzzNavigable : public oCUINavigable
{
public:
    oCFuzzNavigable()
    {
        s_pNav->m_vpNavigables.push_back(this);
        SetSize(10, 10);
        AddClickDelegate(oSCallback::Bind<&oCFuzzNavigable::OnDelegate>(this));
        AddMouseEnterDelegate(oSCallback::Bind<&oCFuzzNavigable::OnDelegate>(this));
    }
    ~oCFuzzNavigable() override { Forget(s_pNav->m_vpNavigables, this); }
    void OnDelegate(oCUINavigable* a_pNavigable)
    {
        NavigationFuzzCheck(a_pNavigable == this);
        s_pNav->Act(this, GetZone(), nullptr);
    }
};

class oCFuzzListener : public oINavigableListener
{
public:
    oCFuzzListener() { s_pNav->m_vpListeners.push_back(this); }
    ~oCFuzzListener()
    {
        // Leaves the navigable first, so that its list does not keep a pointer to a deleted
        // listener.
        if (m_pNavigableHost)
            m_pNavigableHost->DetachListener(this);
        Forget(s_pNav->m_vpListeners, this);
    }
    void OnNavigableEnabled(bool) override { Notice(); }
    void OnNavigableHovered(bool) override { Notice(); }
    void OnNavigableFocused(bool, std::int32_t) override { Notice(); }
    void OnNavigableValidated() override { Notice(); }

private:
    void Notice()
    {
        // Only a listener still attached is told.
        NavigationFuzzCheck(m_pNavigableHost != nullptr);
        auto* pNavigable = static_cast<oCUINavigable*>(m_pNavigableHost);
        s_pNav->Act(pNavigable, pNavigable->GetZone(), this);
    }
};

oCFuzzNavigable* NewNavigable(oCUINavigableZone* a_pZone)
{
    auto* pNavigable = new oCFuzzNavigable;
    a_pZone->AddChild(pNavigable);
    // The tree's notices may have taken either.
    if (oSNavigationFuzz::Live(s_pNav->m_vpZones, a_pZone) &&
        oSNavigationFuzz::Live(s_pNav->m_vpNavigables, pNavigable))
        a_pZone->AddNavigable(pNavigable);
    return pNavigable;
}

// What a handler does; nothing is touched afterwards (it may have destroyed
// what called it).
void oSNavigationFuzz::Act(oCUINavigable* a_pCaller, oCUINavigableZone* a_pOwner, oINavigableListener* a_pSelf)
{
    // Returns before reading any byte. The depth limit lets four Act calls nest and stops the
    // fifth, which bounds recursion when handlers re-enter; the budget bounds the total.
    if (m_uBudget == 0 || m_uDepth >= 4)
        return;
    --m_uBudget;
    ++m_uDepth;
    // Both bytes are taken even if the action ignores the second, so each Act call uses exactly
    // two.
    const uint8_t uAction = Byte(), uArg = Byte();
    switch (uAction % 9)
    {
    case 0:
        break;
    case 1: // detach itself
        // a_pSelf is null when a zone's or navigable's delegate got here, and the action then does
        // nothing.
        if (a_pSelf && a_pSelf->m_pNavigableHost)
            a_pSelf->m_pNavigableHost->DetachListener(a_pSelf);
        break;
    case 2: // detach another
        if (oCFuzzListener* pOther = Pick(m_vpListeners, uArg); pOther && pOther->m_pNavigableHost)
            pOther->m_pNavigableHost->DetachListener(pOther);
        break;
    case 3: // attach one (a new listener, or another taken from its navigable)
        if (oCFuzzNavigable* pTarget = Pick(m_vpNavigables, uArg))
        {
            // An odd argument makes a new listener and an even one reuses a listed one: 5 creates,
            // 4 picks index 2. Once 96 objects have been made, odd arguments reuse one too.
            oCFuzzListener* pListener = (uArg & 1) && m_uCreated < 96 ? (++m_uCreated, new oCFuzzListener)
                                                                      : Pick(m_vpListeners, uArg >> 1);
            if (pListener)
                pTarget->AddListener(pListener);
        }
        break;
    case 4: // destroy the caller
        // Live fails for a caller whose destructor has already begun, which prevents a second
        // delete.
        if (a_pCaller && Live(m_vpNavigables, a_pCaller))
            delete a_pCaller;
        break;
    case 5: // destroy the owner
        if (a_pOwner && Live(m_vpZones, a_pOwner))
            delete a_pOwner;
        break;
    case 6: // destroy another navigable or listener
        // The low bit selects the kind and the other bits the index: 7 picks listener 3, 6 picks
        // navigable 3. The pick may be the caller itself.
        if (uArg & 1)
        {
            if (oCFuzzListener* pOther = Pick(m_vpListeners, uArg >> 1))
                delete pOther;
        }
        else if (oCFuzzNavigable* pOther = Pick(m_vpNavigables, uArg >> 1))
            delete pOther;
        break;
    case 7: // add a navigable to a zone
        if (oCFuzzZone* pZone = Pick(m_vpZones, uArg); pZone && m_uCreated < 96)
        {
            // Counted before the call, because adding to the tree or zone may run handlers that
            // come back here and must see the new count.
            ++m_uCreated;
            NewNavigable(pZone);
        }
        break;
    default: // re-enter
        if (a_pCaller && Live(m_vpNavigables, a_pCaller))
        {
            // These calls can raise further notices, which enter Act one level deeper.
            switch (uArg % 4)
            {
            case 0:
                a_pCaller->Validate();
                break;
            case 1:
                if (oCUINavigableZone* pZone = a_pCaller->GetZone())
                    pZone->SetFocus(a_pCaller, uArg >> 7);
                break;
            case 2:
                // The low two bits chose this case, so the direction comes from the next two: 14
                // gives case 14 % 4 = 2 and direction 3.
                a_pCaller->Move(oCUINavigable::EDirection((uArg >> 2) % 4));
                break;
            default:
                a_pCaller->SetEnabled((uArg & 0x80) != 0);
                break;
            }
        }
        break;
    }
    // The depth is kept in the run's state and not in the caller, so this holds even if the caller
    // was just deleted. Cases leave by break, not return, to keep the count balanced.
    --m_uDepth;
}

// Runs between operations, when no handler is active, and follows the links in both directions.
void CheckNavigation(oSNavigationFuzz& a_rFuzz)
{
    for (oCFuzzZone* pZone : a_rFuzz.m_vpZones)
    {
        if (oCUINavigable* pFocus = pZone->GetFocus())
            NavigationFuzzCheck(pZone->Contains(pFocus) && oSNavigationFuzz::Live(a_rFuzz.m_vpNavigables, pFocus));
        for (oCUINavigable* pNavigable : pZone->GetNavigables())
        {
            // Must come first: the lines below read the navigable.
            NavigationFuzzCheck(oSNavigationFuzz::Live(a_rFuzz.m_vpNavigables, pNavigable));
            NavigationFuzzCheck(pNavigable->GetZone() == pZone);
            // A neighbour need only be alive; it is not required to be in the same zone.
            for (oCUINavigable* pNeighbour : {pNavigable->GetNeighbour(oCUINavigable::Up),
                                              pNavigable->GetNeighbour(oCUINavigable::Down),
                                              pNavigable->GetNeighbour(oCUINavigable::Left),
                                              pNavigable->GetNeighbour(oCUINavigable::Right)})
                NavigationFuzzCheck(!pNeighbour || oSNavigationFuzz::Live(a_rFuzz.m_vpNavigables, pNeighbour));
        }
    }
    // Having no zone is allowed; a zone that is named must be alive.
    for (oCFuzzNavigable* pNavigable : a_rFuzz.m_vpNavigables)
        if (oCUINavigableZone* pZone = pNavigable->GetZone())
            NavigationFuzzCheck(oSNavigationFuzz::Live(a_rFuzz.m_vpZones, pZone));
    for (oCFuzzListener* pListener : a_rFuzz.m_vpListeners)
        if (oINavigableListenerHost* pHost = pListener->m_pNavigableHost)
        {
            // The casts give the address that the list holds without reading the object, so a
            // freed host fails the Live check before GetListeners touches it.
            auto* pNavigable = static_cast<oCFuzzNavigable*>(static_cast<oCUINavigable*>(pHost));
            NavigationFuzzCheck(oSNavigationFuzz::Live(a_rFuzz.m_vpNavigables, pNavigable));
            NavigationFuzzCheck(pNavigable->GetListeners().Contains(pListener));
        }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    oSNavigationFuzz oFuzz;
    oFuzz.m_pData = a_pData;
    // The loop and Act each run at most 256 times and read two bytes a time, so a run uses no more
    // than 1024 bytes.
    oFuzz.m_uSize = a_uSize < 4096 ? a_uSize : 4096;
    oFuzz.m_uBudget = 256;
    s_pNav = &oFuzz;
    oFuzz.m_pRoot = new oCUIWindow;
    oFuzz.m_pRoot->SetSize(200, 200);
    for (int iZone = 0; iZone < 2; ++iZone)
    {
        auto* pZone = new oCFuzzZone;
        oFuzz.m_pRoot->AddChild(pZone);
        pZone->SetSize(100, 100);
        for (int i = 0; i < 3; ++i)
        {
            oCFuzzNavigable* pNavigable = NewNavigable(pZone);
            pNavigable->AddListener(new oCFuzzListener);
            pNavigable->AddListener(new oCFuzzListener);
        }
        pZone->LinkRow();
    }
    oSUIMouseState oHover, oPress, oRelease;
    oPress.m_aButtons[oSUIMouseState::Left].m_bPressed = true;
    oRelease.m_aButtons[oSUIMouseState::Left].m_bReleased = true;
    for (uint32_t uOperation = 0; uOperation < 256 && oFuzz.m_uAt < oFuzz.m_uSize; ++uOperation)
    {
        // The low four bits choose the operation and the high four the zone: 0x13 with argument 6
        // calls Move(2) on zone 1. A missing last byte reads as 0.
        const uint8_t uOp = oFuzz.Byte(), uArg = oFuzz.Byte();
        // Picked afresh for each operation, since the one before may have deleted anything.
        oCFuzzZone* pZone = oSNavigationFuzz::Pick(oFuzz.m_vpZones, uOp >> 4);
        oCFuzzNavigable* pNavigable = oSNavigationFuzz::Pick(oFuzz.m_vpNavigables, uArg);
        switch (uOp & 0x0F)
        {
        case 0:
            // The navigable is picked from all zones, so it may not belong to pZone.
            if (pZone && pNavigable)
                pZone->SetFocus(pNavigable, uArg >> 7);
            break;
        case 1:
            if (pZone && pNavigable)
                pZone->TrySetFocus(pNavigable);
            break;
        case 2:
            if (pZone)
                pZone->FocusFirst((uArg & 1) ? pNavigable : nullptr);
            break;
        case 3:
            if (pZone)
                pZone->Move(uArg % 4);
            break;
        case 4:
            if (pNavigable)
                pNavigable->Validate();
            break;
        case 5:
            if (pNavigable)
                pNavigable->NotifyHovered((uArg & 0x80) != 0);
            break;
        case 6:
            if (pNavigable)
                pNavigable->SetEnabled((uArg & 0x80) != 0);
            break;
        case 7:
            if (pNavigable)
            {
                pNavigable->m_bClickOnPress = (uArg & 0x40) != 0;
                // Release wins over press: 0xA0 sends the release, 0x20 the press, and 0 the state
                // with no button set.
                pNavigable->DispatchMouse(5, 5, (uArg & 0x80) ? oRelease : (uArg & 0x20) ? oPress : oHover);
            }
            break;
        case 8:
            if (pNavigable)
                pNavigable->OnMouseLeave();
            break;
        case 9:
            if (pZone && pNavigable)
                ((uArg & 0x80) ? pZone->RemoveNavigable(pNavigable) : pZone->AddNavigable(pNavigable));
            break;
        case 10:
            if (pZone)
            {
                pZone->LinkGrid(uArg % 4);
                if (uArg & 0x80)
                    pZone->ResolveLinks();
            }
            break;
        case 11:
            if (pZone)
                pZone->SetClickToFocus((uArg & 1) != 0);
            break;
        case 12:
            if (pNavigable && oFuzz.m_uCreated < 96)
            {
                ++oFuzz.m_uCreated;
                pNavigable->AddListener(new oCFuzzListener);
            }
            break;
        case 13:
            if (pZone && oFuzz.m_uCreated < 96)
            {
                ++oFuzz.m_uCreated;
                NewNavigable(pZone);
            }
            break;
        case 14:
            if (uArg & 1)
            {
                if (oCFuzzListener* pListener = oSNavigationFuzz::Pick(oFuzz.m_vpListeners, uArg >> 1))
                    delete pListener;
            }
            else if (pNavigable)
                delete pNavigable;
            break;
        default:
            // With no zone left, any argument goes on to the creating branch, so zones can come
            // back.
            if (pZone && (uArg & 3) == 0)
                delete pZone;
            else if (oFuzz.m_uCreated < 96)
            {
                ++oFuzz.m_uCreated;
                auto* pNew = new oCFuzzZone;
                oFuzz.m_pRoot->AddChild(pNew);
                pNew->SetSize(100, 100);
            }
            break;
        }
        CheckNavigation(oFuzz);
    }
    // Silences the handlers, so that notices raised during teardown cannot create or delete
    // anything.
    oFuzz.m_uBudget = 0;
    delete oFuzz.m_pRoot;
    while (!oFuzz.m_vpNavigables.empty())
    {
        // Whatever was outside the root's tree is deleted from its topmost parent. The front is
        // read again each time because one delete may remove several entries.
        oCUIWindow* pRoot = oFuzz.m_vpNavigables.front();
        while (pRoot->GetParent())
            pRoot = pRoot->GetParent();
        delete pRoot;
    }
    while (!oFuzz.m_vpZones.empty())
        delete oFuzz.m_vpZones.front();
    while (!oFuzz.m_vpListeners.empty())
        delete oFuzz.m_vpListeners.front();
    // oFuzz is a local, so the pointer must not outlast this call.
    s_pNav = nullptr;
    return 0;
}

#undef NavigationFuzzCheck
