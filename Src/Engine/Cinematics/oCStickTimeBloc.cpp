/*
 * Holds the cinematic's player at this bloc until a matching named event arrives. m_bHolding
 * records that this bloc asked for the hold, and m_bReleased remembers the event, so that one
 * arriving before Start prevents the hold.
 */
#include "Engine/Cinematics/oCStickTimeBloc.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCStickTimeBloc, oCStickTimeBloc::ClassId, oICineBloc, oEMetaRoute::Virtual)

void oCStickTimeBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Stick time bloc"));
    a_pClass->SetVersion(1, 1);
}

bool oCStickTimeBloc::Serialize(oISerializer& a_rSerializer)
{
    if (!oICineBloc::Serialize(a_rSerializer))
        return false;
    if (a_rSerializer.IsWriting() || a_rSerializer.GetClassVersion(ClassId).m_uMinor >= 1)
        return true;
    // The string must still be read, or the data behind it would be taken from the wrong place.
    oCString sDropped;
    return a_rSerializer.SerializeString(&sDropped, nullptr);
}

void oCStickTimeBloc::Register()
{
    oICineBloc::Register();
    m_bHolding = false;
    m_bReleased = false;
}

void oCStickTimeBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    if (m_bReleased || m_pCinematic == nullptr)
        return;
    m_bHolding = true;
    m_pCinematic->GetPlayer().Pause();
}

void oCStickTimeBloc::Stop(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Stop(a_rTime);
    m_bHolding = false;
    m_bReleased = false;
}

void oCStickTimeBloc::OnNamedEvent(const oCGameNamedEvent& a_rEvent)
{
    const oCString& rsName = a_rEvent.GetName();
    // Equal lengths are required before memcmp, which keeps it inside both names; "Door" matches
    // neither "Door2" nor "door".
    if (rsName.Length() != m_sBlocName.Length() ||
        std::memcmp(rsName.GetText(), m_sBlocName.GetText(), rsName.Length()) != 0)
        return;
    // The player is asked as well, since something else may have resumed it already.
    if (m_bHolding && m_pCinematic != nullptr && m_pCinematic->GetPlayer().IsHeld())
    {
        m_pCinematic->GetPlayer().Resume();
        m_bHolding = false;
    }
    m_bReleased = true;
}
