#pragma once

#include "Engine/World/GameObjects/Calls/oIGameCall.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

// Moves a game object to another one's world position (and, with
// m_bApplyRotation, gives it the other's world rotation), telling the moved
// object's move listeners. Nothing happens unless both pointers resolve.
class oCBasicTeleportCall : public oIGameCall
{
    oMETA_CLASS_DECLARE(oCBasicTeleportCall);

public:
    static constexpr std::uint32_t ClassId = 116064127;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCBasicTeleportCall() : m_pObject(this), m_pDestination(this) {}
    // The paths and the flag; the pointers belong to the copy, unlinked.
    oCBasicTeleportCall(const oCBasicTeleportCall& a_rOther);

    // The base, the object, the destination, the rotation flag.
    bool Serialize(oISerializer& a_rSerializer) override;
    void Invoke() override;
    // "Teleport <object path> to <destination path>".
    void AppendLabel(oCString& a_rsOut) const override;
    // Level 0: "Teleport Call object ptr" (empty or not found) and
    // "Teleport Call dest ptr" (not found).
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject) override;
    void OnSignalRegister() override;
    void OnSignalUnregister() override;
    void OnSignalPostRegister() override;

    oCTGoPtrImpl<oCGameObject> m_pObject;
    oCTGoPtrImpl<oCGameObject> m_pDestination;
    bool m_bApplyRotation = true;
};
