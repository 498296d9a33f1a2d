// The input-mode listeners told while one of them removes itself, removes
// and destroys another, adds a new one, or takes another out and adds it
// again (the same pair: another entry, which waits).
#include "Engine/Input/oInputMode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
enum class oEAct
{
    None,
    RemoveSelf,
    DestroyNext, // removes the next listener and frees it
    AddNew,      // adds listener D: told from the next telling on
    ReAddNext,   // removes the next listener and adds it again: last now
};

struct oSModeListenerCell
{
    char m_cName = '?';
    std::string* m_pHeard = nullptr;
    oEAct m_eAct = oEAct::None;
    std::unique_ptr<oSModeListenerCell>* m_ppNext = nullptr;
    oSModeListenerCell* m_pNew = nullptr;

    oSInputModeListener Listener() { return oSInputModeListener{this, &Told}; }
    static void Told(void* a_p, bool)
    {
        oSModeListenerCell& r = *static_cast<oSModeListenerCell*>(a_p);
        *r.m_pHeard += r.m_cName; // freed memory under ASan for a destroyed listener
        const oEAct eAct = r.m_eAct;
        r.m_eAct = oEAct::None;
        switch (eAct)
        {
        case oEAct::None: break;
        case oEAct::RemoveSelf: oRemoveInputModeListener(r.Listener()); break;
        case oEAct::DestroyNext:
            oRemoveInputModeListener((*r.m_ppNext)->Listener());
            r.m_ppNext->reset();
            break;
        case oEAct::AddNew: oAddInputModeListener(r.m_pNew->Listener()); break;
        case oEAct::ReAddNext:
            oRemoveInputModeListener((*r.m_ppNext)->Listener());
            oAddInputModeListener((*r.m_ppNext)->Listener());
            break;
        }
    }
};
} // namespace

TEST(oInputMode, ListenersThatRemoveDestroyOrAddListenersWhileTold)
{
    struct oSCase
    {
        const char* m_pName;
        oEAct m_eAct; // A's, at the first telling
        const char* m_pHeard; // two tellings
    };
    const oSCase aCases[] = {
        {"nothing", oEAct::None, "ABCABC"},
        {"A removes itself", oEAct::RemoveSelf, "ABCBC"},
        {"A removes and destroys B", oEAct::DestroyNext, "ACAC"},
        {"A adds D", oEAct::AddNew, "ABCABCD"},
        {"A takes B out and adds it again", oEAct::ReAddNext, "ACACB"},
    };
    for (const oSCase& r : aCases)
    {
        std::string sHeard;
        std::unique_ptr<oSModeListenerCell> apCells[4];
        for (int i = 0; i < 4; ++i)
        {
            apCells[i] = std::make_unique<oSModeListenerCell>();
            apCells[i]->m_cName = char('A' + i);
            apCells[i]->m_pHeard = &sHeard;
        }
        apCells[0]->m_eAct = r.m_eAct;
        apCells[0]->m_ppNext = &apCells[1];
        apCells[0]->m_pNew = apCells[3].get();
        for (int i = 0; i < 3; ++i)
            oAddInputModeListener(apCells[i]->Listener());
        oTellInputModeListeners();
        oTellInputModeListeners();
        EXPECT_EQ(sHeard, r.m_pHeard) << r.m_pName;
        for (std::unique_ptr<oSModeListenerCell>& rp : apCells)
            if (rp)
                oRemoveInputModeListener(rp->Listener());
    }
}
