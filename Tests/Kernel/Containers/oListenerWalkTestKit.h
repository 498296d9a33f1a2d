#pragma once

// The handler cases of a list of listeners whose walk calls them, for the
// lists kept as oCTReentrantList: three listeners A, B and C are added, and
// at the first walk A removes B, removes and frees it, adds D, takes B out
// and adds it again (the same pair: another entry, which waits), or does
// what the test asks (destroy the list's owner, say). Each test says how a
// cell's listener is added and removed and how the list is walked; its
// listener function hands the turn to oSListenerCell::Heard.

#include <functional>
#include <memory>
#include <string>

enum class oEListenerAct
{
    None,
    RemoveNext,
    DestroyNext, // removes the next listener and frees its cell
    AddNew,      // adds listener D
    ReAddNext,   // removes the next listener and adds it again
    Custom,      // the test's own act
};

struct oSListenerCell
{
    char m_cName = '?';
    std::string* m_pHeard = nullptr;
    oEListenerAct m_eAct = oEListenerAct::None;
    std::unique_ptr<oSListenerCell>* m_ppNext = nullptr;
    oSListenerCell* m_pNew = nullptr;
    const std::function<void(oSListenerCell&)>* m_pfnAdd = nullptr;
    const std::function<void(oSListenerCell&)>* m_pfnRemove = nullptr;
    const std::function<void()>* m_pfnCustom = nullptr;

    // Notes the name (freed memory under ASan for a freed cell), then acts
    // once.
    void Heard()
    {
        *m_pHeard += m_cName;
        const oEListenerAct eAct = m_eAct;
        m_eAct = oEListenerAct::None;
        switch (eAct)
        {
        case oEListenerAct::None: break;
        case oEListenerAct::RemoveNext: (*m_pfnRemove)(**m_ppNext); break;
        case oEListenerAct::DestroyNext:
            (*m_pfnRemove)(**m_ppNext);
            m_ppNext->reset();
            break;
        case oEListenerAct::AddNew: (*m_pfnAdd)(*m_pNew); break;
        case oEListenerAct::ReAddNext:
            (*m_pfnRemove)(**m_ppNext);
            (*m_pfnAdd)(**m_ppNext);
            break;
        case oEListenerAct::Custom: (*m_pfnCustom)(); break;
        }
    }
};

struct oSListenerWalkCase
{
    const char* m_pName;
    oEListenerAct m_eAct; // A's, at the first walk
    const char* m_pHeard; // two walks
};

// What every such list must do.
inline constexpr oSListenerWalkCase g_aListenerWalkCases[] = {
    {"nothing", oEListenerAct::None, "ABCABC"},
    {"A removes B", oEListenerAct::RemoveNext, "ACAC"},
    {"A removes and frees B", oEListenerAct::DestroyNext, "ACAC"},
    {"A adds D", oEListenerAct::AddNew, "ABCABCD"},
    {"A takes B out and adds it again", oEListenerAct::ReAddNext, "ACACB"},
};

// One case: four cells, A to C added, two walks (a_fnWalk answers false
// when the list's owner is gone: no walk follows, and no cell is taken out
// of the list at the end). Answers what was heard.
inline std::string oRunListenerWalkCase(oEListenerAct a_eAct, const std::function<void(oSListenerCell&)>& a_fnAdd,
                                        const std::function<void(oSListenerCell&)>& a_fnRemove,
                                        const std::function<bool()>& a_fnWalk,
                                        const std::function<void()>& a_fnCustom = nullptr)
{
    std::string sHeard;
    std::unique_ptr<oSListenerCell> apCells[4];
    for (int i = 0; i < 4; ++i)
    {
        apCells[i] = std::make_unique<oSListenerCell>();
        apCells[i]->m_cName = char('A' + i);
        apCells[i]->m_pHeard = &sHeard;
        apCells[i]->m_pfnAdd = &a_fnAdd;
        apCells[i]->m_pfnRemove = &a_fnRemove;
        apCells[i]->m_pfnCustom = &a_fnCustom;
    }
    apCells[0]->m_eAct = a_eAct;
    apCells[0]->m_ppNext = &apCells[1];
    apCells[0]->m_pNew = apCells[3].get();
    for (int i = 0; i < 3; ++i)
        a_fnAdd(*apCells[i]);
    bool bOwner = a_fnWalk();
    if (bOwner)
        bOwner = a_fnWalk();
    if (bOwner)
        for (std::unique_ptr<oSListenerCell>& rp : apCells)
            if (rp)
                a_fnRemove(*rp);
    return sHeard;
}
