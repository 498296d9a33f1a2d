#pragma once

// Listeners that change the list they are told from: three listeners (A, B,
// C) of a source; A acts once, on its first call. A site's test supplies how
// listener i is added to and removed from the source, and its listener
// function hands its user pointer (a cell) to Heard. Cases lists what the
// first and the second notice must reach: a removed listener is not told,
// one added, also one removed and added again (a new entry with the same
// value, as a listener rebuilt in place is), waits for the next notice.

#include <functional>
#include <string>
#include <utility>

struct oSListenerActs
{
    enum class oEAct
    {
        RemoveNext, // A removes B
        ReaddNext,  // A removes B and adds it again
        AddNew,     // A adds D
    };
    struct oSCase
    {
        oEAct m_eAct;
        const char* m_pFirst;
        const char* m_pSecond;
    };
    static constexpr oSCase Cases[] = {
        {oEAct::RemoveNext, "AC", "AC"},
        {oEAct::ReaddNext, "AC", "ACB"},
        {oEAct::AddNew, "ABC", "ABCD"},
    };

    struct oSCell
    {
        oSListenerActs* m_pOwner = nullptr;
        char m_cName = '?';
    };

    // Adds A, B and C through a_fnAdd (listener index, its cell).
    oSListenerActs(oEAct a_eAct, std::function<void(oSCell*)> a_fnAdd, std::function<void(oSCell*)> a_fnRemove)
        : m_eAct(a_eAct), m_fnAdd(std::move(a_fnAdd)), m_fnRemove(std::move(a_fnRemove))
    {
        for (int i = 0; i < 4; ++i)
            m_aCells[i] = oSCell{this, char('A' + i)};
        for (int i = 0; i < 3; ++i)
            m_fnAdd(&m_aCells[i]);
    }
    // Removes every listener (removing one not added is harmless).
    void RemoveAll()
    {
        for (oSCell& rCell : m_aCells)
            m_fnRemove(&rCell);
    }

    // What a site's listener function calls with its user pointer.
    static void Heard(void* a_pCell)
    {
        oSCell& rCell = *static_cast<oSCell*>(a_pCell);
        oSListenerActs& r = *rCell.m_pOwner;
        r.m_oHeard += rCell.m_cName;
        if (std::exchange(r.m_bActed, true))
            return;
        switch (r.m_eAct)
        {
        case oEAct::RemoveNext: r.m_fnRemove(&r.m_aCells[1]); break;
        case oEAct::ReaddNext:
            r.m_fnRemove(&r.m_aCells[1]);
            r.m_fnAdd(&r.m_aCells[1]);
            break;
        case oEAct::AddNew: r.m_fnAdd(&r.m_aCells[3]); break;
        }
    }

    oEAct m_eAct;
    std::function<void(oSCell*)> m_fnAdd;
    std::function<void(oSCell*)> m_fnRemove;
    oSCell m_aCells[4];
    std::string m_oHeard;
    bool m_bActed = false;
};
