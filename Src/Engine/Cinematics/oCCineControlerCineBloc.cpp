/*
 * Turns the bloc's local time into a play time for another object's cinematic and sets it on that
 * cinematic's player at each Update. The pointer to that object is linked in Register, resolved in
 * OnPostGameRegister and unlinked in Unregister; Update and Stop do nothing while it yields null.
 * DrivenTime holds the time arithmetic and touches no state.
 */
#include "Engine/Cinematics/oCCineControlerCineBloc.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Cinematics/oCCinematicGo.h"
#include "Common/Reflection/oCTGoPtrMetaClass.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <algorithm>
#include <cmath>

// The pointer type of cinematic game objects.
template class oCTGoPtrImpl<oCCinematicGo>;
template class oCTGoPtr<oCCinematicGo>;
oMETA_GOPTR_DEFINE(oCTGoPtrImpl<oCCinematicGo>)

oMETA_CLASS_DEFINE_CONCRETE(oCCineControlerCineBloc, oCCineControlerCineBloc::ClassId, oIDurationCineBloc,
                            oEMetaRoute::Virtual)

void oCCineControlerCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCCineControlerCineBloc;
    a_pClass->SetLabel(oSStringRef("Cine controller"));
    a_pClass->SetVersion(1, 4);
    oCreateMetaAttribute<oCTGoPtrImpl<oCCinematicGo>, C>(0x79D2C47, "m_pCineGo", oMETA_OFFSETOF(C, m_pCineGo));
    oCreateMetaAttribute<bool, C>(0xD930D47, "m_bLoop", oMETA_OFFSETOF(C, m_bLoop));
    oCreateMetaAttribute<bool, C>(0x79D298B, "m_bStretch", oMETA_OFFSETOF(C, m_bStretch));
}

oCCineControlerCineBloc::oCCineControlerCineBloc() : oIDurationCineBloc(1.0f), m_pCineGo(this) {}

bool oCCineControlerCineBloc::Serialize(oISerializer& a_rSerializer)
{
    // The order is the stored form, and the first failure ends the chain with the later members
    // untouched.
    return oIDurationCineBloc::Serialize(a_rSerializer) && m_pCineGo.Serialize(a_rSerializer) &&
           a_rSerializer.SerializeBool(&m_bLoop, nullptr) && a_rSerializer.SerializeBool(&m_bStretch, nullptr);
}

void oCCineControlerCineBloc::AppendLabel(oCTString<char>& a_rOut) const
{
    a_rOut.Append(m_pCineGo.GetPath());
}

void oCCineControlerCineBloc::CheckData(std::uint32_t a_uFlag, oSCheckReport& a_rReport, oCGameObject* a_pGame)
{
    // Checks run for flag 0 only; other flags report nothing.
    if (a_uFlag != 0)
        return;
    m_pCineGo.ReportSceneScope(a_rReport, a_pGame);
    if (m_pCineGo.LookUp() == nullptr)
        m_pCineGo.ReportNotFound(a_rReport, oSStringRef("Cine controller"), a_pGame);
}

void oCCineControlerCineBloc::Register()
{
    oICineBloc::Register();
    m_pCineGo.Link(oEGoPtrLinkReason::Link);
}

void oCCineControlerCineBloc::OnPostGameRegister()
{
    m_pCineGo.Resolve();
}

void oCCineControlerCineBloc::Unregister()
{
    // Unlinked before the base unregisters, the reverse of Register.
    m_pCineGo.Unlink();
    oICineBloc::Unregister();
}

float oCCineControlerCineBloc::DrivenTime(float a_fLocal, float a_fOwnDuration, float a_fDrivenDuration,
                                          bool a_bStretch, bool a_bLoop)
{
    float fTime = a_fLocal;
    // Stretch with a local time of 1, an own duration of 2 and a driven duration of 10 gives 5;
    // the clamp holds the result at 10 once the local time passes 2. Loop with a local time of 7
    // over a driven duration of 3 gives 1.
    if (a_bStretch)
        fTime = a_fOwnDuration > 0.0f ? std::clamp(a_fLocal / a_fOwnDuration, 0.0f, 1.0f) * a_fDrivenDuration : 0.0f;
    else if (a_bLoop)
        fTime = a_fDrivenDuration > 0.0f ? std::fmod(a_fLocal, a_fDrivenDuration) : 0.0f;
    // The clamp and fmod let a NaN through, so it is caught here, as is an infinite time.
    return std::isfinite(fTime) ? fTime : 0.0f;
}

void oCCineControlerCineBloc::Update(const oSCineBlocTime& a_rTime)
{
    oCCinematicGo* pGo = m_pCineGo.Get();
    if (pGo == nullptr)
        return;
    oCCinematic& rDriven = pGo->m_oCinematic.m_oCinematic;
    // The driven duration is read at each update, so a change to it takes effect at once.
    const float fTime = DrivenTime(a_rTime.m_fLocalTime, m_fDuration, rDriven.GetDuration(), m_bStretch, m_bLoop);
    const oCGameScene* pScene = rDriven.GetContext().m_pScene;
    // Without a scene the player still gets its time, with a delta of 0.
    rDriven.GetPlayer().SetTime(fTime, pScene != nullptr ? pScene->GetGameTime().m_fDelta : 0.0f);
}

void oCCineControlerCineBloc::Stop(const oSCineBlocTime& a_rTime)
{
    // The base's stop needs this bloc alive, so it cannot move below the driven stop.
    oICineBloc::Stop(a_rTime);
    // Last: the driven blocs' stops may reach this bloc's cinematic (and
    // destroy this bloc): nothing is touched after it.
    if (oCCinematicGo* pGo = m_pCineGo.Get())
        (void)pGo->m_oCinematic.Stop();
}
