#pragma once

#include "Engine/World/GameObjects/Calls/oIGameCall.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

class oCMultiStateStoreGo;

// Moves a multi state store's switch to m_uState and, with m_bApplyNow,
// applies that state on every apply object attached to the store. A state
// index beyond an apply object's prepared states changes nothing there.
class oCMultiStateCall : public oIGameCall
{
    oMETA_CLASS_DECLARE(oCMultiStateCall);

public:
    static constexpr std::uint32_t ClassId = 0x06AECD41;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCMultiStateCall();
    // The path and the values; the pointer belongs to the copy, unlinked.
    oCMultiStateCall(const oCMultiStateCall& a_rOther);

    // The call, the store pointer, the state, the apply flag.
    bool Serialize(oISerializer& a_rSerializer) override;
    void Invoke() override;
    void OnSignalRegister() override;
    void OnSignalUnregister() override;
    void OnSignalPostRegister() override;

    oCTGoPtrImpl<oCMultiStateStoreGo> m_pStore;
    std::uint32_t m_uState = 0;
    bool m_bApplyNow = false;
};
