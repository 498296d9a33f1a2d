#pragma once

#include "Engine/Script/Objects/oCGlobalScriptDelegate.h"
#include "Engine/World/GameObjects/Calls/oIGameCall.h"

// A game call ("Invoke script function") that calls a named function of the
// script of a global script object, found by its delegate's pointer, when
// its signal fires. Nothing happens when the pointer finds no global script
// object, the function name is empty or the object has no loaded script; a
// missing function is not reported. The call owns its delegate's pointer,
// which resolves where the object holding the signal stands. Copies take
// the game call's part, the pointer's path and the function name.
//
// Stored form: the game call's part, the function name, then the pointer.
class oCGlobalScriptCall : public oIGameCall
{
    oMETA_CLASS_DECLARE(oCGlobalScriptCall);

public:
    static constexpr std::uint32_t ClassId = 8237;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGlobalScriptCall();
    oCGlobalScriptCall(const oCGlobalScriptCall& a_rOther);
    oCGlobalScriptCall& operator=(const oCGlobalScriptCall&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The pointer's path, "->" and the function name, nothing between them.
    void AppendLabel(oCString& a_rsOut) const override;
    void Invoke() override;
    // Only a game-call signal takes the call (the base's rule); the pointer
    // is then bound to the call again, unlinked, with its path kept (an
    // empty path, or one ending with a colon, becomes the default path).
    void AttachToSignal(oCSerializableCallSignal0* a_pSignal) override;
    // The pointer is cleared (no owner, the default path) before the call
    // leaves its signal.
    void DetachFromSignal(oCSerializableCallSignal0* a_pSignal) override;
    void OnSignalRegister() override;
    void OnSignalUnregister() override;
    void OnSignalPostRegister() override;

    oCGlobalScriptDelegate m_oDelegate;
};
