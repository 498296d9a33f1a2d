/*
 * Stores a track reference after the component's own data and sets the playback time back to zero
 * on registration, start and stop.
 */
#include "Engine/Render/Resources/Meshes/oCGoCptAnimTrack.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGoCptAnimTrack, oCGoCptAnimTrack::ClassId, oCGoComponent, oEMetaRoute::Virtual)

void oCGoCptAnimTrack::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCGoCptAnimTrack;
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    oAddGoTableAttribute<bool, C>(pRow, "m_bLoop", oMETA_OFFSETOF(C, m_bLoop));
}

bool oCGoCptAnimTrack::Serialize(oISerializer& a_rSerializer)
{
    return oCGoComponent::Serialize(a_rSerializer) && m_rTrack.Serialize(a_rSerializer);
}

void oCGoCptAnimTrack::GameRegister()
{
    oCGoComponent::GameRegister();
    m_fPlaybackTime = 0.0f;
}

void oCGoCptAnimTrack::GameStart()
{
    oCGoComponent::GameStart();
    m_fPlaybackTime = 0.0f;
}

// The time is cleared before the base class stops, but after it starts, so the base's stop already
// runs with the time at zero.
void oCGoCptAnimTrack::GameStop()
{
    m_fPlaybackTime = 0.0f;
    oCGoComponent::GameStop();
}
