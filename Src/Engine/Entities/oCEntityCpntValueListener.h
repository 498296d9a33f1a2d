#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

// The run-time side of a value picker: bound at link time to the picked
// output of a component of the same entity, it keeps a copy of the last
// value that output sent, starting from the picker's default, and calls
// its holder's handler once per change. Holders bind in their
// _ResolveLinks and unbind in their _UnresolveLinks; a listener is never
// saved.
//
// A copy copies everything, the subscription included, without adding an
// entry to the output; the destructor does not unsubscribe (holders
// unbind first).
//
// The handler may unbind or destroy the listener (and its holder): the
// notification then ends without touching it.
//
// Notifications nest when a handler publishes what another listener
// follows; components wired in a loop would notify without end, so a
// notification nested deeper than MaxNotificationDepth is dropped (its
// value not taken) and logged once per outermost notification.
class oCEntityCpntValueListener
{
public:
    using oFnHandler = void (*)(void* a_pObject, const oCEntityValueUnion& a_rValue);
    struct oSHandler
    {
        void* m_pObject = nullptr;
        oFnHandler m_pfn = nullptr;
        bool IsSet() const { return m_pfn != nullptr; }
    };
    static constexpr std::uint32_t MaxNotificationDepth = 64;

    oCEntityCpntValueListener() = default;
    oCEntityCpntValueListener(const oCEntityCpntValueListener&) = default;
    oCEntityCpntValueListener& operator=(const oCEntityCpntValueListener&) = default;
    virtual ~oCEntityCpntValueListener() = default;

    // Leaves the output it followed, if any, and takes the picker's default
    // value (tag included); then, when the picker
    // names a component of the entity (active or not) and that component
    // has the output, subscribes to it. The source's current value is not
    // read: the default stays until the source next sends.
    void Bind(const oCEntity* a_pEntity, const oCEntityCpntValuePicker& a_rPicker);
    // Bind, then the handler.
    void BindWithHandler(const oCEntity* a_pEntity, void* a_pObject, oFnHandler a_pfnHandler,
                         const oCEntityCpntValuePicker& a_rPicker)
    {
        Bind(a_pEntity, a_rPicker);
        SetHandler(a_pObject, a_pfnHandler);
    }
    // Leaves the output (its first entry for this listener); the value
    // stays the last one received.
    void Unbind();
    void SetHandler(void* a_pObject, oFnHandler a_pfnHandler) { m_oHandler = oSHandler{a_pObject, a_pfnHandler}; }
    void ClearHandler() { m_oHandler = oSHandler{}; }

    // The output's receiver: takes the slot of the listener's own type from
    // the value; when it changed, the handler hears the listener's value.
    static void OnValueChanged(void* a_pListener, const oCEntityValueUnion& a_rValue);

    bool IsBound() const { return m_bBound; }
    bool IsNotifying() const { return m_bNotifying; }
    const oCEntityValueUnion& GetValue() const { return m_oValue; }
    float GetFloat() const { return m_oValue.AsFloat(); }
    std::int32_t GetInt() const { return m_oValue.AsInt(); }
    bool GetBool() const { return m_oValue.AsBool(); }
    oCEntityCpntOutput* GetSourceOutput() const { return m_pOutput; }
    // Notifications dropped for their depth since the program started.
    static std::uint32_t GetDroppedNotificationCount();

    bool m_bBound = false;
    oCEntityCpntOutput* m_pOutput = nullptr;
    bool m_bNotifying = false;
    oCEntityValueUnion m_oValue;
    oSHandler m_oHandler;
    // A copy gets its own; a listener's handler may destroy the listener.
    oCLifeAnchor m_oLife;
};

// Vectors of listeners are sized by their holders (never saved).
