/*
 * Two blocs that change shadows for their span: one clears the render switches' shadow flag, the
 * other activates a spot light mask. The first kind shares one count of holding blocs, and the
 * flag comes back when the last of them lets go. The second keeps no count: it links its mask at
 * registration, tries again after the game's registration if none was found, and calls the mask at
 * start and stop.
 */
#include "Engine/Cinematics/Blocs/oShadowCineBlocs.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTGoPtrMetaClass.h"
#include "Engine/Render/Pipeline/oCSpotLightShadowMaskGo.h"
#include "Engine/Render/Pipeline/oSRenderSwitches.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCDisableShadowCineBloc, oCDisableShadowCineBloc::ClassId, oIDurationCineBloc,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCSpotLightShadowMaskCineBloc, oCSpotLightShadowMaskCineBloc::ClassId,
                            oIDurationCineBloc, oEMetaRoute::Virtual)

template class oCTGoPtrImpl<oCSpotLightShadowMaskGo>;
oMETA_GOPTR_DEFINE(oCTGoPtrImpl<oCSpotLightShadowMaskGo>)

namespace
{
// A plain integer without a lock, which is why starts, stops and destructions must stay on one
// thread.
std::uint32_t& HoldCount()
{
    static std::uint32_t s_uCount = 0;
    return s_uCount;
}
} // namespace

// --- disable shadows --------------------------------------------------------------

void oCDisableShadowCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Disable shadows"));
    a_pClass->SetVersion(1, 0);
}

oCDisableShadowCineBloc::~oCDisableShadowCineBloc() { Let(); }

std::uint32_t oCDisableShadowCineBloc::GetHoldCount() { return HoldCount(); }

void oCDisableShadowCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oIDurationCineBloc::Start(a_rTime);
    // A repeated start counts once. Let lowers the count by one only, so a second increment would
    // never be taken back and shadows would stay off.
    if (!m_bHolding)
    {
        m_bHolding = true;
        ++HoldCount();
    }
    // Outside the test, so a repeated start clears the flag again if something else had set it
    // meanwhile.
    oGetRenderSwitches().m_bShadows = false;
}

void oCDisableShadowCineBloc::Stop(const oSCineBlocTime& a_rTime)
{
    Let();
    oIDurationCineBloc::Stop(a_rTime);
}

void oCDisableShadowCineBloc::Let()
{
    // Both the stop and the destructor come here. Without this test the second call would take
    // away another bloc's hold, or wrap the unsigned count below 0.
    if (!m_bHolding)
        return;
    m_bHolding = false;
    // Bloc A starts (1), B starts (2), A stops (1, shadows stay off), B stops (0, shadows return).
    if (--HoldCount() == 0)
        oGetRenderSwitches().m_bShadows = true;
}

// --- spot shadow mask ---------------------------------------------------------------

void oCSpotLightShadowMaskCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCSpotLightShadowMaskCineBloc;
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    const oSGoMemberRow* pMember = pRow ? oGetGoMemberRowOf(pRow, "m_pShadowMask") : nullptr;
    // Without a member row the attribute is still created, under the fixed identifier and without
    // the row's settings.
    auto* pAttribute = AddGoPtrAttribute<oCSpotLightShadowMaskGo, C>(
        pMember ? pMember->m_uId : 0x07FB009Au, oSStringRef("m_pShadowMask"), oMETA_OFFSETOF(C, m_pShadowMask));
    if (pMember)
        oApplyGoMemberSettings(pAttribute, *pMember);
}

oCSpotLightShadowMaskCineBloc::oCSpotLightShadowMaskCineBloc() : oIDurationCineBloc(1.0f), m_pShadowMask(this) {}

oCSpotLightShadowMaskCineBloc::oCSpotLightShadowMaskCineBloc(const oCSpotLightShadowMaskCineBloc& a_rOther)
    : oIDurationCineBloc(a_rOther), m_pShadowMask(this)
{
    m_pShadowMask.SetPath(oSStringRef(a_rOther.m_pShadowMask.GetPath()));
}

bool oCSpotLightShadowMaskCineBloc::Serialize(oISerializer& a_rSerializer)
{
    return oIDurationCineBloc::Serialize(a_rSerializer) && m_pShadowMask.Serialize(a_rSerializer);
}

void oCSpotLightShadowMaskCineBloc::Register()
{
    oICineBloc::Register();
    m_pShadowMask.Link(oEGoPtrLinkReason::Link);
}

void oCSpotLightShadowMaskCineBloc::OnPostGameRegister()
{
    // Only for a pointer that is set but found no mask when Register linked it.
    if (m_pShadowMask.IsSet() && m_pShadowMask.Get() == nullptr)
        m_pShadowMask.Resolve();
}

void oCSpotLightShadowMaskCineBloc::Unregister()
{
    oICineBloc::Unregister();
    m_pShadowMask.Unlink();
}

void oCSpotLightShadowMaskCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oIDurationCineBloc::Start(a_rTime);
    if (oCSpotLightShadowMaskGo* pMask = m_pShadowMask.Get())
        pMask->CineActivate();
}

void oCSpotLightShadowMaskCineBloc::Stop(const oSCineBlocTime& a_rTime)
{
    // Asked for again rather than kept from the start: a mask that no longer resolves is skipped.
    if (oCSpotLightShadowMaskGo* pMask = m_pShadowMask.Get())
        pMask->CineDeactivate();
    oIDurationCineBloc::Stop(a_rTime);
}
