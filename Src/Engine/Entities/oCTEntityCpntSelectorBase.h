#pragma once

#include "Kernel/Threads/oCMessageRelay.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCHeldMessageList.h"

#include <cstdint>

// What the component selector and the switch selector share: their runtime
// entries, the chosen one, and the relay through which a change is chosen
// again later.
//
// tEntry is a runtime entry: `Bind(settings, entity)`, `Unbind()`, the
// component its picker found (`m_pCpnt`, null for none) and its settings'
// interruptible flag (`m_pSettings->m_bInterruptible`). tDerived answers
// `_FindEntry()`, the entry its rules choose now.
//
// The chosen entry's component is watched: when it deactivates, the choice
// is cleared at once and a message is posted, so that the next delivery
// chooses anew. Messages go to the relay in the scene context's deferred
// queue; the queue's per-run bound on each receiver's calls keeps a
// component that deactivates as it activates from being retried without
// end. Without a scene context nothing is posted.
template <class tDerived, class tEntry>
class oCTEntityCpntSelectorBase : public oIEntityCpnt
{
public:
    explicit oCTEntityCpntSelectorBase(const oIEntityCpntSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
    ~oCTEntityCpntSelectorBase() override { ForgetQueue(); }

    // Chooses a_pEntry (null for none). The old component is unwatched and
    // deactivated before the new one is watched and activated. False when
    // one of the two switches destroyed the selector (its entity despawned):
    // the caller returns at once.
    [[nodiscard]] bool _Select(tEntry* a_pEntry)
    {
        if (a_pEntry == m_pSelected)
            return true;
        const oCLifeGuard oAlive(this->GetLife());
        if (m_pSelected != nullptr && m_pSelected->m_pCpnt != nullptr)
        {
            Unwatch(*m_pSelected);
            oRequestEntityCpntDeactivate(m_pSelected->m_pCpnt);
            if (!oAlive.IsAlive())
                return false;
        }
        m_pSelected = a_pEntry;
        if (a_pEntry == nullptr || a_pEntry->m_pCpnt == nullptr)
            return true;
        a_pEntry->m_pCpnt->m_oDeactivatedCallbacks.Connect(this, &OnSelectedDeactivatedThunk);
        oRequestEntityCpntActivate(a_pEntry->m_pCpnt);
        return oAlive.IsAlive();
    }

    void OnRelayMessage() { (void)_Select(static_cast<tDerived*>(this)->_FindEntry()); } // nothing follows

    void OnSelectedDeactivated(oIEntityCpnt&)
    {
        if (_Select(nullptr))
            Post();
    }

    const tEntry* GetSelected() const { return m_pSelected; }
    const oCTVector<tEntry>& GetEntries() const { return m_vEntries; }

protected:
    // The chosen entry when it may not be replaced while chosen, else null.
    tEntry* HeldEntry() const
    {
        return m_pSelected != nullptr && !m_pSelected->m_pSettings->m_bInterruptible ? m_pSelected : nullptr;
    }

    // One runtime entry per stored entry, bound to it, and the scene
    // context's queue. The entries are sized once before binding: the
    // listeners' addresses are what their sources call.
    template <class tSettingsVector>
    void BindEntries(const tSettingsVector& a_rvSettings)
    {
        m_vEntries.Clear();
        m_vEntries.InsertDefault(0, a_rvSettings.Count());
        for (std::uint32_t i = 0; i < m_vEntries.Count(); ++i)
            m_vEntries[i].Bind(&a_rvSettings[i], m_pEntity);
        m_oQueue.Hold(m_pEntity != nullptr && m_pEntity->m_pSceneContext != nullptr
                          ? &m_pEntity->m_pSceneContext->GetDeferredCalls()
                          : nullptr);
    }

    // Unresolved while active, the deactivation that follows finds no
    // entry: the chosen component is no longer watched.
    void UnbindEntries()
    {
        if (m_pSelected != nullptr && m_pSelected->m_pCpnt != nullptr)
            Unwatch(*m_pSelected);
        m_pSelected = nullptr;
        for (tEntry& r : m_vEntries)
            r.Unbind();
        m_vEntries.Clear();
        ForgetQueue();
    }

    void StartRelay() { m_oRelay.SetCallback(this, &OnRelayThunk); }
    void StopRelay() { m_oRelay.SetCallback(nullptr, nullptr); }

    // Clears the choice at deactivation: the chosen component is unwatched
    // and, when a_bDeactivateSelected, deactivated; else it keeps running.
    void DropSelected(bool a_bDeactivateSelected)
    {
        if (m_pSelected == nullptr)
            return;
        tEntry* pSelected = m_pSelected;
        m_pSelected = nullptr;
        if (pSelected->m_pCpnt == nullptr)
            return;
        Unwatch(*pSelected);
        if (a_bDeactivateSelected)
            oRequestEntityCpntDeactivate(pSelected->m_pCpnt);
    }

    void Post()
    {
        if (oCMessageRelay::oCMessageList* pQueue = m_oQueue.Get())
            m_oRelay.Send(*pQueue);
    }

    oCTVector<tEntry> m_vEntries;
    tEntry* m_pSelected = nullptr;

private:
    void Unwatch(tEntry& a_rEntry)
    {
        a_rEntry.m_pCpnt->m_oDeactivatedCallbacks.Disconnect(this, &OnSelectedDeactivatedThunk);
    }

    void ForgetQueue()
    {
        m_oRelay.SetCallback(nullptr, nullptr);
        m_oQueue.Forget(&m_oRelay);
    }

    static void OnSelectedDeactivatedThunk(void* a_pThis, oIEntityCpnt& a_rCpnt)
    {
        static_cast<oCTEntityCpntSelectorBase*>(a_pThis)->OnSelectedDeactivated(a_rCpnt);
    }

    static intptr_t OnRelayThunk(void* a_pThis, void*)
    {
        static_cast<oCTEntityCpntSelectorBase*>(a_pThis)->OnRelayMessage();
        return 0;
    }

    oCMessageRelay m_oRelay;
    // The entity's scene context's deferred calls, none once they went.
    oCHeldMessageList m_oQueue;
};
