#pragma once

#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

// The basic signal game object, in the least form saves need: its active
// value and the registered mark, which puts it in its scene's signal list.
// Stores nothing of its own yet.
class oCBasicSignalGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCBasicSignalGo);

public:
    static constexpr std::uint32_t ClassId = 8100;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The signal's calls resolve pointers where the signal object stands.
    oCBasicSignalGo() : m_oSignal(this) {}
    oCBasicSignalGo(const oCBasicSignalGo&) = delete;

    // The designer's options (reflected; not stored by the least form, which
    // neither fires nor updates): the enabled value at start, firing at
    // start, on the first update only, on every update; and the signal.
    bool m_bActiveOnStart = true;
    bool m_bTriggerSignalOnStart = false;
    bool m_bTriggerOnFirstUpdate = false;
    bool m_bTriggerEveryFrame = false;
    oCGameCallSignal m_oSignal;

    // Leaves the signal list.
    void GameUnregister() override;

    // oCGoStateBasicSignalGo.
    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    // Sets the active value; an inactive signal that is registered leaves
    // the list.
    void LoadState(oIGoState* a_pState) override;

    // Marks the signal and enters it in the list, or the reverse.
    void SetListed(bool a_bListed);
    bool IsListed() const { return m_bListed; }

    // --- Script methods (oStandardGoScript.cpp) ------------------------------------
    // The enabled value gates Sc_Trigger only: none of these joins or leaves
    // the update list.
    void Sc_SetEnabled(bool a_bEnabled) { m_bActive = a_bEnabled; }
    void Sc_Enable() { m_bActive = true; }
    void Sc_Disable() { m_bActive = false; }
    // Fires the signal while enabled, from the object and its world
    // position. A signal not registered with a scene queues nothing.
    void Sc_Trigger();
    // Publishes the methods above (from RegisterMembers).
    static void RegisterMethods(oCMetaClass* a_pClass);

    bool m_bActive = false;

private:
    bool m_bListed = false;
};
