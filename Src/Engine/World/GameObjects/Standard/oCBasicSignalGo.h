#pragma once

#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

// The basic signal game object: fires its signal at GameStart, on the first
// update after it, on every update, or when a script asks while it is
// enabled. Calls queue in the scene's call queue and run from its call step,
// never inside the firing operation.
//
// The per-update firing lives in the scene's array step 8100 (priority 0,
// serial): the object joins it at GameStart when either update trigger is
// set and leaves it at GameStop, after its one first-update firing, or when a
// restored state disables it. The enabled flag gates Sc_Trigger only: the
// start and update triggers do not consult it, and the enabling methods
// neither join nor leave the step.
class oCBasicSignalGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCBasicSignalGo);

public:
    static constexpr std::uint32_t ClassId = 8100;
    static constexpr std::int32_t UpdatePriority = 0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The signal's calls resolve pointers where the signal object stands.
    oCBasicSignalGo() : m_oSignal(this) {}
    oCBasicSignalGo(const oCBasicSignalGo&) = delete;

    // The game object's part, the enabled value at start, the start trigger,
    // the signal, then the every-update trigger (read from minor version 1)
    // and the first-update trigger (read from minor version 2); an older
    // file leaves the missing triggers false.
    bool Serialize(oISerializer& a_rSerializer) override;

    // The base, then the signal with the scene.
    void GameRegister() override;
    void OnPostGameRegister() override;
    // The signal's queued calls cancelled, then the base.
    void GameUnregister() override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;
    // The base; enabled := m_bActiveOnStart; fires when asked at start; joins
    // the update step for either update trigger.
    void GameStart() override;
    // The base, then out of the update step.
    void GameStop() override;

    // oCGoStateBasicSignalGo.
    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    // Sets the enabled flag; a disabled state also leaves the update step (a
    // later enabling does not bring it back). Fires nothing.
    void LoadState(oIGoState* a_pState) override;

    // The update step's member: fires, then leaves the step unless the
    // every-update trigger is set.
    void GameUpdateSignal(const oSTime& a_rTime);
    bool IsUpdating() const { return m_bUpdating; }

    // --- Script methods (oStandardGoScript.cpp) ------------------------------------
    void Sc_SetEnabled(bool a_bEnabled) { m_bActive = a_bEnabled; }
    void Sc_Enable() { m_bActive = true; }
    void Sc_Disable() { m_bActive = false; }
    // Fires the signal while enabled; nothing otherwise.
    void Sc_Trigger();
    // Publishes the methods above (from RegisterMembers).
    static void RegisterMethods(oCMetaClass* a_pClass);

    // Stored options (reflected).
    bool m_bActiveOnStart = true;
    bool m_bTriggerSignalOnStart = false;
    bool m_bTriggerOnFirstUpdate = false;
    bool m_bTriggerEveryFrame = false;
    oCGameCallSignal m_oSignal;

    // The enabled flag (run time; false until GameStart).
    bool m_bActive = false;

private:
    // Fires m_oSignal from the object and its world position.
    void Fire();
    void JoinUpdateStep();
    void LeaveUpdateStep();

    bool m_bUpdating = false;
};
