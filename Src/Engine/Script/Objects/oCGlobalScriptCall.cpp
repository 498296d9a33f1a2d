/*
 * Calls a named function of a global script object when the call's signal fires, and keeps the
 * delegate's pointer in step with that signal. Attaching binds the pointer to the call afresh,
 * registering links it, post-registering resolves it, and unregistering and detaching undo this.
 * Firing only reads the pointer, so a target that is not found makes the call do nothing.
 */
#include "Engine/Script/Objects/oCGlobalScriptCall.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Script/Objects/oCGlobalScriptGo.h"
#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGlobalScriptCall, oCGlobalScriptCall::ClassId, oIGameCall, oEMetaRoute::Virtual)

void oCGlobalScriptCall::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCGlobalScriptCall;
    a_pClass->SetLabel(oSStringRef("Invoke script function"));
    // Exposes the delegate as one attribute; its pointer and function name are registered by the
    // delegate's own class.
    oCreateMetaAttribute<oCGlobalScriptDelegate, C>(0, oSStringRef("m_oDelegate"), oMETA_OFFSETOF(C, m_oDelegate));
}

oCGlobalScriptCall::oCGlobalScriptCall()
{
    m_oDelegate.m_pGo.SetOwner(this);
}

oCGlobalScriptCall::oCGlobalScriptCall(const oCGlobalScriptCall& a_rOther) : oIGameCall(a_rOther)
{
    // The delegate cannot be copied whole, so its parts are carried over one by one. The owner is
    // this copy, never the source's call, and no link is taken over.
    m_oDelegate.m_pGo.SetOwner(this);
    m_oDelegate.m_pGo.SetPath(oSStringRef(a_rOther.m_oDelegate.m_pGo.GetPath().GetText()));
    m_oDelegate.m_sFunction = a_rOther.m_oDelegate.m_sFunction;
}

bool oCGlobalScriptCall::Serialize(oISerializer& a_rSerializer)
{
    // The order is the stored form; the first part that fails skips the rest.
    return oIGameCall::Serialize(a_rSerializer) &&
           a_rSerializer.SerializeString(&m_oDelegate.m_sFunction, nullptr) &&
           m_oDelegate.m_pGo.Serialize(a_rSerializer);
}

void oCGlobalScriptCall::AppendLabel(oCString& a_rsOut) const
{
    a_rsOut.Append(m_oDelegate.m_pGo.GetPath());
    a_rsOut.Append(oSStringRef("->"));
    a_rsOut.Append(m_oDelegate.m_sFunction);
}

void oCGlobalScriptCall::Invoke()
{
    oCGlobalScriptGo* pTarget = m_oDelegate.m_pGo.Get();
    if (!pTarget || m_oDelegate.m_sFunction.IsEmpty())
        return;
    // The script may end this call (its signal's holder may go): nothing of
    // the call is touched after it.
    pTarget->GetComponent().CallScriptFunction(m_oDelegate.m_sFunction.GetText());
}

void oCGlobalScriptCall::AttachToSignal(oCSerializableCallSignal0* a_pSignal)
{
    oIGameCall::AttachToSignal(a_pSignal);
    // The base may have refused the signal; the pointer is then left as it was.
    if (GetSignal() == nullptr || static_cast<oCSerializableCallSignal0*>(GetSignal()) != a_pSignal)
        return;
    // Both are read before the rebind below, which puts the pointer back to its default path.
    const oCString sPath = m_oDelegate.m_pGo.GetPath();
    const bool bKeep = m_oDelegate.m_pGo.IsSet();
    m_oDelegate.m_pGo.Unlink();
    oCTGoPtrImpl<oCGlobalScriptGo>::Rebind(&m_oDelegate.m_pGo, this);
    if (bKeep)
        m_oDelegate.m_pGo.SetPath(oSStringRef(sPath.GetText()));
}

void oCGlobalScriptCall::DetachFromSignal(oCSerializableCallSignal0* a_pSignal)
{
    // Unlinked first, while the pointer still has its owner.
    m_oDelegate.m_pGo.Unlink();
    oCTGoPtrImpl<oCGlobalScriptGo>::Rebind(&m_oDelegate.m_pGo, nullptr);
    oIGameCall::DetachFromSignal(a_pSignal);
}

void oCGlobalScriptCall::OnSignalRegister()
{
    m_oDelegate.m_pGo.Link(oEGoPtrLinkReason::Link);
}

void oCGlobalScriptCall::OnSignalUnregister()
{
    m_oDelegate.m_pGo.Unlink();
}

void oCGlobalScriptCall::OnSignalPostRegister()
{
    m_oDelegate.m_pGo.Resolve();
}
