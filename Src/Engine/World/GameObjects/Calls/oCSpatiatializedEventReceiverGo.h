#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/oCGameObject.h"

// A game object that fires its signal when a spatialised event reaches it
// (oCSpatiatializedEventGameCall): the event's point within the event's
// radius of the receiver, and a message that the filter accepts (an empty
// message or an empty filter accepts; otherwise they must be equal, case
// counting). The calls then see the receiver as sender and the event's
// point as position. Only a registered receiver reacts: its signal needs
// the scene's call queue.
//
// The receiver keeps its own position (no rotation). m_fRadius only sizes the sphere
// drawn for it (DebugDraw); the event's radius alone decides reception.
class oCSpatiatializedEventReceiverGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCSpatiatializedEventReceiverGo);

public:
    static constexpr std::uint32_t ClassId = 202310629;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The signal's calls resolve pointers where the receiver stands.
    oCSpatiatializedEventReceiverGo() : m_oSignal(this) {}
    oCSpatiatializedEventReceiverGo(const oCSpatiatializedEventReceiverGo&) = delete;

    // The game object's part, the filter, the signal (calls attached after
    // a read), the position, the radius.
    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameUnregister() override;
    // The game object's drawing, then a sphere of m_fRadius at the
    // receiver's position in the request's colour.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    // The game object's checks, then each call of the signal.
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;

    // An event of a_fRadius around a_rv3Point carrying a_rsMessage; true when
    // it reached the receiver (and the signal fired).
    bool Receive(float a_fRadius, const oCVec3& a_rv3Point, const oCString& a_rsMessage);

    // The receiver has no parent: its position is its world position.
    const oCVec3& GetPosition() const override { return m_v3Position; }
    void SetPosition(const oCVec3& a_rv3Position) override { m_v3Position = a_rv3Position; }
    void SetWorldPosition(const oCVec3& a_rv3Position) override { m_v3Position = a_rv3Position; }

    oCString m_sMessageFilter;
    oCGameCallSignal m_oSignal;
    float m_fRadius = 1.0f;

private:
    oCVec3 m_v3Position;
};
