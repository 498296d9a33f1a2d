/*
 * Two timeline blocs for scheduled effects: one starts and stops a bound effect over its duration,
 * the other sends a named event at a single moment. Both let the stored class version decide which
 * fields a file holds. Neither owns the object it drives, and each runs its base class's step
 * before reaching for it.
 */
#include "Engine/Vfx/Effects/oCVfxCineBlocs.h"

#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Vfx/oIVisualEffect.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/World/GameObjects/oIGameNamedEventReceiver.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

oMETA_CLASS_DEFINE_CONCRETE(oCVfxControlCineBloc, oCVfxControlCineBloc::ClassId, oIDurationCineBloc,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCVfxEventCineBloc, oCVfxEventCineBloc::ClassId, oICineBloc, oEMetaRoute::Virtual)

void oCVfxControlCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("VFX Schedule"));
    a_pClass->SetVersion(1, 1);
}

bool oCVfxControlCineBloc::Serialize(oISerializer& a_rSerializer)
{
    if (!oIDurationCineBloc::Serialize(a_rSerializer) || !a_rSerializer.SerializeString(&m_sVfxName, nullptr))
        return false;
    // A 1.0 file ends after the name, so reading on would take bytes that belong to the next
    // object; the flag then keeps the value it had.
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(ClassId).m_uMinor < 1)
        return true;
    return a_rSerializer.SerializeBool(&m_bFlag, nullptr);
}

void oCVfxControlCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oIDurationCineBloc::Start(a_rTime);
    if (!m_pEffect)
        return;
    oSTime oTime;
    oTime.m_fDelta = a_rTime.m_fDelta;
    // The effect's total time is the bloc's local time: a bloc entered at local time 0.5 starts
    // its effect with a total of 0.5, not 0.
    oTime.m_fTotal = a_rTime.m_fLocalTime;
    m_pEffect->Start(oTime);
}

void oCVfxControlCineBloc::Stop(const oSCineBlocTime& a_rTime)
{
    oIDurationCineBloc::Stop(a_rTime);
    if (m_pEffect)
        m_pEffect->Stop(false);
}

void oCVfxControlCineBloc::CheckData(std::uint32_t, oSCheckReport& a_rReport, oCGameObject* a_pGame)
{
    if (m_sVfxName.Length() == 0)
        a_rReport.AddEntry(1, oCString("CineBloc with empty VFX name found"), 0, a_pGame);
}

void oCVfxEventCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Game Named Event"));
    a_pClass->SetVersion(1, 1);
}

bool oCVfxEventCineBloc::Serialize(oISerializer& a_rSerializer)
{
    if (!oICineBloc::Serialize(a_rSerializer))
        return false;
    // Files of version 1.0 carry the name once more after the base's fields, and it is read over
    // the bloc's name. Writing stops here, in line with the registered version 1.1.
    if (a_rSerializer.IsWriting() || a_rSerializer.GetClassVersion(ClassId).m_uMinor >= 1)
        return true;
    return a_rSerializer.SerializeString(&m_sBlocName, nullptr);
}

void oCVfxEventCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    const oCGameNamedEvent oEvent(m_sBlocName);
    // Taken into a local because the first receiver may destroy this bloc: after that call no
    // member may be read.
    oCCinematic* pCinematic = m_pCinematic;
    if (!pCinematic)
    {
        if (m_pReceiver)
            m_pReceiver->ReceiveNamedEvent(oEvent);
        return;
    }
    oCLifeGuard oAlive(pCinematic->GetLife());
    if (m_pReceiver)
        m_pReceiver->ReceiveNamedEvent(oEvent);
    if (!oAlive.IsAlive())
        return;
    if (oIGameNamedEventReceiver* pSecond = pCinematic->GetContext().m_pNamedEventReceiver)
        pSecond->ReceiveNamedEvent(oEvent);
}
