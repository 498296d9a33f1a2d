/*
 * Lets a cinematic act on the game world: two blocs invoke a delegate, one triggers a game signal
 * and one sends a named event. The delegate blocs link at registration, resolve their target in
 * the pass after it and unlink before the base unregisters. The code they call may destroy the
 * bloc, so each Start makes that call its last statement.
 */
#include "Engine/Cinematics/oCallCineBlocs.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Scene/oCGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCCineBlocDelegate, oCCineBlocDelegate::ClassId, oICineBloc, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCCineBlocDelegateDuration, oCCineBlocDelegateDuration::ClassId, oIDurationCineBloc,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCCineBlocGameCall, oCCineBlocGameCall::ClassId, oICineBloc, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGoNamedEventCineBloc, oCGoNamedEventCineBloc::ClassId, oICineBloc,
                            oEMetaRoute::Virtual)

namespace oCallCineBlocsDetail
{
// Resolves an unresolved delegate, then invokes it when it resolved.
void Invoke(oCGoDelegate& a_rDelegate)
{
    // A target that was not found after registration gets another try at each invocation. If it is
    // still missing, the call is dropped without a report.
    if (!a_rDelegate.IsValid())
        a_rDelegate.m_pTarget.Resolve();
    if (a_rDelegate.IsValid())
        a_rDelegate.Invoke(nullptr);
}

void LinkDelegate(oCGoDelegate& a_rDelegate)
{
    a_rDelegate.Link();
}

void UnlinkDelegate(oCGoDelegate& a_rDelegate)
{
    a_rDelegate.Unlink();
}

bool ReadFlagFrom(oISerializer& a_rSerializer, std::uint32_t a_uClassId, std::uint32_t a_uMinor, bool& a_rbFlag)
{
    // An older file does not hold the flag, which counts as success and leaves the value as it
    // was. With a_uMinor 2, a minor 1 file skips the read and a minor 2 file makes it; writing
    // stores the flag whatever the version.
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(a_uClassId).m_uMinor < a_uMinor)
        return true;
    return a_rSerializer.SerializeBool(&a_rbFlag, nullptr);
}
} // namespace oCallCineBlocsDetail

using namespace oCallCineBlocsDetail;

// --- Invoke GO method ---------------------------------------------------------------------

void oCCineBlocDelegate::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Invoke GO method"));
    a_pClass->SetVersion(1, 2);
}

oCCineBlocDelegate::oCCineBlocDelegate()
{
    m_oDelegate.SetOwner(this);
}

bool oCCineBlocDelegate::Serialize(oISerializer& a_rSerializer)
{
    // The chain fixes the stored order and stops at the first failure: base, delegate, then the
    // two flags in the order in which versions 1.1 and 1.2 brought them. A new flag has to go at
    // the end with a higher minor.
    return oICineBloc::Serialize(a_rSerializer) && m_oDelegate.Serialize(a_rSerializer) &&
           ReadFlagFrom(a_rSerializer, ClassId, 1, m_bIgnoreOnSkip) &&
           ReadFlagFrom(a_rSerializer, ClassId, 2, m_bInvokeOnSkip);
}

void oCCineBlocDelegate::AppendLabel(oCTString<char>& a_rOut) const
{
    m_oDelegate.AppendLabel(a_rOut);
}

void oCCineBlocDelegate::CheckData(std::uint32_t a_uFlag, oSCheckReport& a_rReport, oCGameObject* a_pGame)
{
    if (a_uFlag == 0)
        m_oDelegate.CheckData(0, a_rReport, a_pGame, oSStringRef("CineBlocDelegate"));
}

void oCCineBlocDelegate::Register()
{
    oICineBloc::Register();
    LinkDelegate(m_oDelegate);
}

void oCCineBlocDelegate::OnPostGameRegister()
{
    m_oDelegate.m_pTarget.Resolve();
}

void oCCineBlocDelegate::Unregister()
{
    // Undone in the reverse order of Register, so the delegate is unlinked while the bloc is still
    // registered.
    UnlinkDelegate(m_oDelegate);
    oICineBloc::Unregister();
}

void oCCineBlocDelegate::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    // Start and OnSkipped share the call through opposite tests. With m_bInvokeOnSkip set and
    // m_bIgnoreOnSkip clear, only OnSkipped invokes; in the other three combinations only Start
    // does, so the ignore flag wins when both are set.
    if (!m_bInvokeOnSkip || m_bIgnoreOnSkip)
        Invoke(m_oDelegate);
}

void oCCineBlocDelegate::OnSkipped()
{
    if (m_bInvokeOnSkip && !m_bIgnoreOnSkip)
        Invoke(m_oDelegate);
}

// --- Invoke GO method on duration ---------------------------------------------------------

void oCCineBlocDelegateDuration::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Invoke GO method on duration"));
    a_pClass->SetVersion(1, 1);
}

oCCineBlocDelegateDuration::oCCineBlocDelegateDuration() : oIDurationCineBloc(1.0f)
{
    m_oDelegate.SetOwner(this);
}

bool oCCineBlocDelegateDuration::Serialize(oISerializer& a_rSerializer)
{
    // m_bInvokeOnUpdate has no version test because files of minor 0 hold it too; only
    // m_bIgnoreOnSkip depends on 1.1.
    return oIDurationCineBloc::Serialize(a_rSerializer) && m_oDelegate.Serialize(a_rSerializer) &&
           a_rSerializer.SerializeBool(&m_bInvokeOnUpdate, nullptr) &&
           ReadFlagFrom(a_rSerializer, ClassId, 1, m_bIgnoreOnSkip);
}

void oCCineBlocDelegateDuration::AppendLabel(oCTString<char>& a_rOut) const
{
    m_oDelegate.AppendLabel(a_rOut);
}

void oCCineBlocDelegateDuration::CheckData(std::uint32_t a_uFlag, oSCheckReport& a_rReport, oCGameObject* a_pGame)
{
    if (a_uFlag == 0)
        m_oDelegate.CheckData(0, a_rReport, a_pGame, oSStringRef("CineBlocDelegateDuration"));
}

void oCCineBlocDelegateDuration::Register()
{
    oICineBloc::Register();
    LinkDelegate(m_oDelegate);
}

void oCCineBlocDelegateDuration::OnPostGameRegister()
{
    m_oDelegate.m_pTarget.Resolve();
}

void oCCineBlocDelegateDuration::Unregister()
{
    UnlinkDelegate(m_oDelegate);
    oICineBloc::Unregister();
}

void oCCineBlocDelegateDuration::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    // This call does not depend on m_bInvokeOnUpdate. With that flag set, a bloc started and then
    // updated three times invokes its delegate four times.
    Invoke(m_oDelegate);
}

void oCCineBlocDelegateDuration::Update(const oSCineBlocTime& /*a_rTime*/)
{
    if (m_bInvokeOnUpdate)
        Invoke(m_oDelegate);
}

// --- Game signal --------------------------------------------------------------------------

void oCCineBlocGameCall::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCCineBlocGameCall;
    a_pClass->SetLabel(oSStringRef("Game signal"));
    a_pClass->SetVersion(1, 1);
    oCreateMetaAttribute<bool, C>(0x12199D2F, "m_bIgnoreOnSkip", oMETA_OFFSETOF(C, m_bIgnoreOnSkip));
    oCreateMetaAttribute<oCGameCallSignal, C>(0x71EE2DE, "m_oGameSignal", oMETA_OFFSETOF(C, m_oGameSignal))
        ->SetLabel("Signal");
}

bool oCCineBlocGameCall::Serialize(oISerializer& a_rSerializer)
{
    return oICineBloc::Serialize(a_rSerializer) && m_oGameSignal.SerializeMember(a_rSerializer) &&
           ReadFlagFrom(a_rSerializer, ClassId, 1, m_bIgnoreOnSkip);
}

void oCCineBlocGameCall::CheckData(std::uint32_t a_uFlag, oSCheckReport& a_rReport, oCGameObject* a_pGame)
{
    // False means that this bloc is gone too, so a statement added to this method belongs after
    // the test, where it runs only while the bloc exists.
    if (!m_oGameSignal.CheckData(a_uFlag, a_rReport, a_pGame))
        return; // the signal went, and its holder with it
}

void oCCineBlocGameCall::Register()
{
    oICineBloc::Register();
    // The scene comes from the context, which the cinematic component fills before it registers
    // its blocs. A bloc without a cinematic passes null.
    if (!m_oGameSignal.Register(m_pCinematic != nullptr ? m_pCinematic->GetContext().m_pScene : nullptr))
        return; // the signal went, and its holder with it
}

void oCCineBlocGameCall::OnPostGameRegister()
{
    if (!m_oGameSignal.OnSignalPostRegister())
        return; // the signal went, and its holder with it
}

void oCCineBlocGameCall::Unregister()
{
    (void)m_oGameSignal.CancelPending(); // a teardown goes on
    oICineBloc::Unregister();
}

void oCCineBlocGameCall::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    oSGameCallContext oContext;
    // The signal carries the cinematic's placement as it is at this moment, so a moved owner
    // triggers from its new position. Without a cinematic the context keeps its defaults and the
    // signal is triggered all the same.
    if (m_pCinematic != nullptr)
    {
        const oSCinematicContext& rCine = m_pCinematic->GetContext();
        oContext.m_pScene = rCine.m_pScene;
        // The game is reached through the scene, so a null scene gives a null game.
        oContext.m_pGame = rCine.m_pScene != nullptr ? rCine.m_pScene->GetGame() : nullptr;
        oContext.m_vPosition = rCine.m_m4Placement.GetTranslation();
    }
    m_oGameSignal.Trigger(oContext);
}

// --- Game object named event --------------------------------------------------------------

void oCGoNamedEventCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCGoNamedEventCineBloc;
    a_pClass->SetLabel(oSStringRef("Game Object Named Event"));
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<oCTGoPtrImpl<oCGameObject>, C>(0x691562C, "m_pTarget", oMETA_OFFSETOF(C, m_pTarget));
    oCreateMetaAttribute<oCString, C>(0x691562B, "m_sEventName", oMETA_OFFSETOF(C, m_sEventName));
}

bool oCGoNamedEventCineBloc::Serialize(oISerializer& a_rSerializer)
{
    return oICineBloc::Serialize(a_rSerializer) && m_pTarget.Serialize(a_rSerializer) &&
           a_rSerializer.SerializeString(&m_sEventName, nullptr);
}

void oCGoNamedEventCineBloc::Unregister()
{
    // Drops the link that Start makes; this also runs when the bloc never started.
    m_pTarget.Unlink();
    oICineBloc::Unregister();
}

void oCGoNamedEventCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    // Linked at each start rather than at registration, so the target is looked up when it is
    // needed. When there is none, no event is sent.
    oCGameObject* pTarget = m_pTarget.Link(oEGoPtrLinkReason::Link);
    if (pTarget == nullptr)
        return;
    // A copy of the name: the receiver may destroy this bloc.
    const oCGameNamedEvent oEvent(m_sEventName);
    pTarget->ReceiveNamedEvent(oEvent);
}
