#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Threads/oCMessageRelay.h"

#include <optional>

// A message list that a component sends to but does not own (its entity's
// scene context's deferred calls), held by a guard on the list's life: once
// the list went (its context destroyed first) the component finds none, and
// neither sends to it nor takes its messages out of it.
class oCHeldMessageList
{
public:
    oCHeldMessageList() = default;
    oCHeldMessageList(const oCHeldMessageList&) = delete;
    oCHeldMessageList& operator=(const oCHeldMessageList&) = delete;

    // Holds a_pList (none when null) instead of the list held before.
    void Hold(oCMessageRelay::oCMessageList* a_pList)
    {
        m_oLife.reset();
        m_pList = a_pList;
        if (a_pList != nullptr)
            m_oLife.emplace(a_pList->GetLife());
    }
    // The list held, null when none is or it went.
    oCMessageRelay::oCMessageList* Get() const { return m_oLife && m_oLife->IsAlive() ? m_pList : nullptr; }
    // Takes a_pReceiver's messages out of the list when it still stands,
    // then holds none.
    void Forget(const void* a_pReceiver)
    {
        if (oCMessageRelay::oCMessageList* pList = Get())
            oCMessageRelay::RemoveReceiver(*pList, a_pReceiver);
        Hold(nullptr);
    }

private:
    oCMessageRelay::oCMessageList* m_pList = nullptr;
    std::optional<oCLifeGuard> m_oLife;
};
