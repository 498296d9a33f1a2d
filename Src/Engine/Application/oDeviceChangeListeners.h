#pragma once

#include "Kernel/Threads/oSCallback.h"

#include <cstdint>

// The device-change listeners: the render windows pass the system's
// device-change notice (the event code and its data) to every listener, so
// that code far from the window layer (the pad driver) learns that devices
// came or went. One process-wide list, empty before the entry point. Main
// thread only; nothing is locked.
//
// A listener's function receives its object and a pointer to the
// oSDeviceChange of the broadcast.
struct oSDeviceChange
{
    uintptr_t m_uEvent;
    intptr_t m_iData;
};

// Appends {a_pObject + a_iOffset, a_pfnFunction}; a_iOffset is the offset of
// the base part whose member is registered (0 for a plain object).
void oRegisterDeviceChangeListener(void* a_pObject, oFnCallback a_pfnFunction, intptr_t a_iOffset = 0);
// A plain function of the event and data, kept through a forwarding entry.
typedef void (*oFnDeviceChange)(uintptr_t a_uEvent, intptr_t a_iData);
void oRegisterDeviceChangeFunction(oFnDeviceChange a_pfnFunction);
// Removes the first live entry equal to the pair; the others keep their order.
// False when it is not registered.
bool oUnregisterDeviceChangeListener(const oSCallback& a_rEntry);
bool oUnregisterDeviceChangeFunction(oFnDeviceChange a_pfnFunction);
// Calls every entry present when the broadcast begins, in registration
// order, while the listeners may unregister or register listeners: one
// unregistered before its turn is not called, none other misses its call,
// and entries added meanwhile (one unregistered and registered again too)
// wait for the next broadcast; a Clear ends the broadcast.
void oBroadcastDeviceChange(uintptr_t a_uEvent, intptr_t a_iData);
// Frees the list.
void oClearDeviceChangeListeners();
uint32_t oGetDeviceChangeListenerCount();
