#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Threads/oSCallback.h"
#include "Kernel/Threads/oSCallbackVector.h"

#include <cstdint>

// Passes the events of one source on to listeners of its own, as the
// serialisable call signals use it: connected to a source (a callback
// vector, oSCallbackVector.h), the relay adds its own entry there; when the
// source fires with an argument, the relay calls each of its listeners in
// order with its user data and that argument, then raises OnRelayed.
//
// The relay remembers its source and leaves it when it is disconnected or
// destroyed, so the source must outlive the connection. Not locked: it
// belongs to the thread of its source. The relay is address-bound (its
// address is in the source's entry): it is neither copied nor moved.
//
// A listener may remove listeners, add listeners (called in the same event,
// after the others, as oCallAllReentrant calls them), or destroy the relay:
// the event then ends at once and OnRelayed is not raised.
class oCEventRelay
{
public:
    oCEventRelay() = default;
    oCEventRelay(const oCEventRelay&) = delete;
    oCEventRelay& operator=(const oCEventRelay&) = delete;
    // Disconnects.
    virtual ~oCEventRelay();

    // Appends {this relay, its relay function} to the source's listeners and
    // remembers the source; a relay already connected leaves its old source
    // first.
    void Connect(oSCallbackVector& a_rvSource);
    // Removes the relay's entry from its source; nothing when not connected.
    void Disconnect();
    bool IsConnected() const { return m_pvSource != nullptr; }

    // The relay's own listeners, called as a_pfnFunction(a_pUserData,
    // argument) in the order they were added (no duplicate check). Also
    // from a listener's call.
    void AddListener(void* a_pUserData, oFnCallback a_pfnFunction);
    // Removes the first equal listener; false when there is none.
    bool RemoveListener(void* a_pUserData, oFnCallback a_pfnFunction);
    const oCTVector<oSCallback>& GetListeners() const { return m_vListeners.m_aEntries; }

    // The relay function the source calls: a_pRelay is the relay. Calls the
    // listeners, then OnRelayed; returns 0, or 1 when a listener (or
    // OnRelayed) destroyed the relay (its source must then not touch it).
    [[nodiscard]] static intptr_t Relay(void* a_pRelay, void* a_pArgument);

protected:
    // Raised after the listeners of one event were called; does nothing here.
    virtual void OnRelayed(void* /*a_pArgument*/) {}

private:
    oSCallbackVector* m_pvSource = nullptr;
    oSCallbackVector m_vListeners;
    oCLifeAnchor m_oLife; // tells a running event that a listener destroyed the relay
};
