#pragma once

#include "Kernel/Text/oCTString.h"
#include "Engine/World/GameObjects/Calls/oIGameCall.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

// Sends a message to a point of the world: every spatialised-event receiver
// (oCSpatiatializedEventReceiverGo, that exact class) of the call's scene
// within m_fRadius of the point whose filter accepts m_sMessage fires its
// signal. The point is the firing's position, or the world position of the
// m_pForcePosition object when that pointer resolves.
class oCSpatiatializedEventGameCall : public oIGameCall
{
    oMETA_CLASS_DECLARE(oCSpatiatializedEventGameCall);

public:
    static constexpr std::uint32_t ClassId = 202310188;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCSpatiatializedEventGameCall() : m_pForcePosition(this) {}
    oCSpatiatializedEventGameCall(const oCSpatiatializedEventGameCall& a_rOther);

    // The base, the message, the radius, the forced-position pointer.
    bool Serialize(oISerializer& a_rSerializer) override;
    void Invoke() override;
    // The message.
    void AppendLabel(oCString& a_rsOut) const override { a_rsOut.Append(m_sMessage); }
    void OnSignalRegister() override { m_pForcePosition.Link(oEGoPtrLinkReason::Link); }
    void OnSignalUnregister() override { m_pForcePosition.Unlink(); }
    void OnSignalPostRegister() override;

    oCString m_sMessage;
    float m_fRadius = 1.0f;
    oCTGoPtrImpl<oCGameObject> m_pForcePosition;
};
