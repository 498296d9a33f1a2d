/*
 * Three blocs that act on the game itself: one writes a bool into a reflected member of an object,
 * one feeds render settings to the main pipeline at a fading weight, one holds the stepping of the
 * physics world. The value set does its work at the start and has no stop of its own, so what it
 * wrote stays. The other two take something while they run (settings users, a hold on the world)
 * and give it back at the stop and at unregistering alike, whichever comes first. For the render
 * settings, the start only prepares users at weight 0; the updates put them on the pipeline's
 * stack and drive their weight.
 */
#include "Engine/Cinematics/Blocs/oServiceCineBlocs.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaAttribute.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaField.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Physics/oIPhysicWorld.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCRenderSettingsGo.h"
#include "Engine/Render/Pipeline/oMainRenderView.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCCineBlocObjectValueSet, oCCineBlocObjectValueSet::ClassId, oICineBloc,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCCineBlocRenderSettings, oCCineBlocRenderSettings::ClassId, oIDurationCineBloc,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCPreventPhysicWorldUpdateCineBloc, oCPreventPhysicWorldUpdateCineBloc::ClassId,
                            oIDurationCineBloc, oEMetaRoute::Virtual)

// --- value set ----------------------------------------------------------------

void oCCineBlocObjectValueSet::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCCineBlocObjectValueSet;
    a_pClass->SetLabel(oSStringRef("Object value set cinematic bloc"));
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<oCTGoPtrImpl<oCGameObject>, C>(0x2780617, oSStringRef("m_pTargetGoPtr"),
                                                        oMETA_OFFSETOF(C, m_pTargetGoPtr))
        ->SetLabel(oSStringRef("Target"));
    oCreateMetaAttribute<bool, C>(0x2781A46, oSStringRef("m_bBoolValue"), oMETA_OFFSETOF(C, m_bBoolValue))
        ->SetLabel(oSStringRef("Value to set"));
    oCreateMetaAttribute<std::uint32_t, C>(0x2781A88, oSStringRef("m_uMetaMemberId"),
                                           oMETA_OFFSETOF(C, m_uMetaMemberId))
        ->SetLabel(oSStringRef("Member Id"));
}

oCCineBlocObjectValueSet::oCCineBlocObjectValueSet() : m_pTargetGoPtr(this) {}

oCCineBlocObjectValueSet::oCCineBlocObjectValueSet(const oCCineBlocObjectValueSet& a_rOther)
    : oICineBloc(a_rOther), m_pTargetGoPtr(this), m_bBoolValue(a_rOther.m_bBoolValue),
      m_uMetaMemberId(a_rOther.m_uMetaMemberId)
{
    // Only the path is taken over. The cached target stays null until the copy's own Register or
    // Start links it.
    m_pTargetGoPtr.SetPath(oSStringRef(a_rOther.m_pTargetGoPtr.GetPath()));
}

bool oCCineBlocObjectValueSet::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // The value and the id are read into locals, so a failed read leaves both members as they
    // were; the base and the target pointer may have changed by then. When writing, the locals
    // carry the current values out.
    bool bValue = m_bBoolValue;
    std::uint32_t uId = m_uMetaMemberId;
    if (!oICineBloc::Serialize(s) || !m_pTargetGoPtr.Serialize(s) || !s.SerializeBool(&bValue, nullptr) ||
        !s.SerializeUInt32(&uId, nullptr))
        return false;
    m_bBoolValue = bValue;
    m_uMetaMemberId = uId;
    return true;
}

void oCCineBlocObjectValueSet::Register()
{
    oICineBloc::Register();
    m_pCachedTarget = m_pTargetGoPtr.Link(oEGoPtrLinkReason::Link);
}

void oCCineBlocObjectValueSet::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    // Linked anew at each start, so the write below goes to the object found now and not to the
    // one cached at registration.
    m_pCachedTarget = m_pTargetGoPtr.Link(oEGoPtrLinkReason::Link);
    oCGameObject* pTarget = m_pCachedTarget;
    oIMetaClass* pClass = pTarget != nullptr ? pTarget->GetMetaClass() : nullptr;
    if (pClass == nullptr)
        return;
    oIMetaField* pField = nullptr;
    // Attributes come first: a property with the same identifier is looked at only when no
    // attribute has it. Null entries are skipped and the first match wins.
    for (oIMetaAttribute* pAttribute : pClass->GetAttributes())
        if (pAttribute != nullptr && pAttribute->GetId() == m_uMetaMemberId)
        {
            pField = pAttribute;
            break;
        }
    if (pField == nullptr)
        for (oIMetaProperty* pProperty : pClass->GetProperties())
            if (pProperty != nullptr && pProperty->GetId() == m_uMetaMemberId)
            {
                pField = pProperty;
                break;
            }
    // Only a bool member takes the bool: another type would read its bytes.
    if (pField == nullptr || pField->GetValueType() != oGetValueMetaType<bool>() || !pField->IsWritable())
        return;
    oCVariant oValue;
    oValue.SetRefTo(m_bBoolValue);
    pField->SetValueConstrained(pTarget, oValue, -1, 0);
}

void oCCineBlocObjectValueSet::AppendLabel(oCTString<char>& a_rOut) const
{
    a_rOut.Append(m_pTargetGoPtr.GetPath());
}

// --- render settings ----------------------------------------------------------

void oCCineBlocRenderSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Render settings"));
    a_pClass->SetVersion(1, 0);
}

oCCineBlocRenderSettings::oCCineBlocRenderSettings() : oIDurationCineBloc(1.0f)
{
    m_vpSettings.SetOwner(this);
}

oCCineBlocRenderSettings::oCCineBlocRenderSettings(const oCCineBlocRenderSettings& a_rOther)
    : oIDurationCineBloc(a_rOther), m_fFadeIn(a_rOther.m_fFadeIn), m_fFadeOut(a_rOther.m_fFadeOut)
{
    // The list belongs to this bloc before it receives entries. The users stay with the source, so
    // a copy made in mid-run has none until its own start.
    m_vpSettings.SetOwner(this);
    for (std::uint32_t u = 0; u < a_rOther.m_vpSettings.Count(); ++u)
        m_vpSettings.Add(a_rOther.m_vpSettings[u]);
}

oCCineBlocRenderSettings::~oCCineBlocRenderSettings()
{
    // Each user leaves its stack as it goes.
    m_vpUsers.clear();
}

bool oCCineBlocRenderSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    float afFades[2] = {m_fFadeIn, m_fFadeOut};
    if (!oIDurationCineBloc::Serialize(s) || !s.SerializeFloat(&afFades[0], nullptr) ||
        !s.SerializeFloat(&afFades[1], nullptr))
        return false;
    // Checked on reading only, before the list is read. The base has already stored the duration
    // at this point, while the fades still hold their old values, so a NaN or infinite number
    // fails the load without reaching them.
    if (!s.IsWriting() && !(std::isfinite(afFades[0]) && std::isfinite(afFades[1]) && std::isfinite(m_fDuration)))
        return false;
    if (!s.SerializeObject(&m_vpSettings, nullptr))
        return false;
    m_fFadeIn = afFades[0];
    m_fFadeOut = afFades[1];
    if (!s.IsWriting())
        m_vpSettings.SetOwner(this);
    return true;
}

void oCCineBlocRenderSettings::Register()
{
    oICineBloc::Register();
    m_vpSettings.LinkAll();
}

void oCCineBlocRenderSettings::OnPostGameRegister()
{
    // Second pass after LinkAll in Register. Start takes the targets from this list, and an entry
    // that still has none gets a user without an owner, which the updates skip.
    m_vpSettings.ResolveAll();
}

void oCCineBlocRenderSettings::Unregister()
{
    // The users point at the settings objects, so they leave their stacks before the list lets go
    // of its targets.
    RemoveUsers();
    m_vpSettings.UnlinkAll();
    oICineBloc::Unregister();
}

void oCCineBlocRenderSettings::BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const
{
    a_rvPoints.Clear();
    a_rvPoints.Add(oCVec2(0.0f, 0.0f));
    a_rvPoints.Add(oCVec2(m_fFadeIn, 1.0f));
    a_rvPoints.Add(oCVec2(m_fDuration - m_fFadeOut, 1.0f));
    a_rvPoints.Add(oCVec2(m_fDuration, 0.0f));
}

float oCCineBlocRenderSettings::GetWeight(float a_fLocalTime) const
{
    // Full weight unless a fade applies. With a duration of 5, a fade in of 1 and a fade out of 2,
    // time 0.25 gives 0.25, time 2 gives 1 and time 4 gives (5 - 4) / 2 = 0.5. A fade of 0 is
    // passed over, which avoids the division by zero and makes a hard cut.
    float w = 1.0f;
    if (m_fFadeIn > 1e-7f && a_fLocalTime < m_fFadeIn)
        w = std::min(a_fLocalTime / m_fFadeIn, 1.0f);
    // Replaces the fade in's value instead of multiplying it: with a duration of 1 and both fades
    // 0.8, time 0.6 gives 0.75 for the fade in, then 0.4 / 0.8 = 0.5, which is kept. Past the end
    // the quotient turns negative and the clamp makes it 0.
    if (m_fFadeOut > 1e-7f && a_fLocalTime > m_fDuration - m_fFadeOut)
        w = std::min((m_fDuration - a_fLocalTime) / m_fFadeOut, 1.0f);
    // A weight outside 0 to 1 has no meaning for a blend.
    return std::isfinite(w) ? std::clamp(w, 0.0f, 1.0f) : 0.0f;
}

void oCCineBlocRenderSettings::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    const std::uint32_t uCount = m_vpSettings.Count();
    // One user per list entry, at the same index. After a start without a stop the existing users
    // are used again, with any stack they are on; only the surplus is dropped and the shortage
    // made up.
    while (m_vpUsers.size() > uCount)
        m_vpUsers.pop_back();
    while (m_vpUsers.size() < uCount)
        m_vpUsers.push_back(std::make_unique<oCRenderPipelineSettingsUser>());
    for (std::uint32_t u = 0; u < uCount; ++u)
    {
        oCRenderPipelineSettingsUser& rUser = *m_vpUsers[u];
        oCRenderSettingsGo* pSettings = m_vpSettings.GetTarget(u);
        rUser.m_pOwner = pSettings;
        // A reused user may still be on a stack: at 0 it does not carry the weight of the earlier
        // run into this one.
        rUser.SetWeight(0.0f);
    }
}

void oCCineBlocRenderSettings::Update(const oSCineBlocTime& a_rTime)
{
    oCRenderPipeline* pPipeline = oGetMainRenderPipeline();
    if (pPipeline == nullptr)
        return;
    const float w = GetWeight(a_rTime.m_fLocalTime);
    for (const std::unique_ptr<oCRenderPipelineSettingsUser>& pUser : m_vpUsers)
    {
        if (pUser->m_pOwner == nullptr)
            continue;
        // Copied at every update, and before the user is added, so AddUser already sees the
        // current priority and a later change on the settings object reaches the user too.
        pUser->m_iPriority = pUser->m_pOwner->GetPriority();
        // Added at the first update that finds it on no stack. From then on it keeps that stack
        // until RemoveUsers, even if the main pipeline becomes another one.
        if (pUser->GetStack() == nullptr)
            pPipeline->GetSettingsStack().AddUser(pUser.get());
        pUser->SetWeight(w);
    }
}

void oCCineBlocRenderSettings::RemoveUsers()
{
    // Off whatever stack each is on: the main view may have changed since.
    for (const std::unique_ptr<oCRenderPipelineSettingsUser>& pUser : m_vpUsers)
    {
        if (oCRenderPipelineSettingsStack* pStack = pUser->GetStack())
            pStack->RemoveUser(pUser.get());
        pUser->m_pOwner = nullptr;
        pUser->SetWeight(0.0f);
    }
    m_vpUsers.clear();
}

void oCCineBlocRenderSettings::Stop(const oSCineBlocTime& a_rTime)
{
    // After an unregistering the list of users is already empty, so a late stop removes nothing
    // twice.
    RemoveUsers();
    oICineBloc::Stop(a_rTime);
}

// --- physics sleep ------------------------------------------------------------

void oCPreventPhysicWorldUpdateCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Physic world sleep"));
    a_pClass->SetVersion(1, 0);
}

void oCPreventPhysicWorldUpdateCineBloc::Release()
{
    // Clearing the pointer after the release pairs each hold with exactly one release, however
    // many of Start, Stop and Unregister come through here.
    if (m_pPausedWorld != nullptr)
        m_pPausedWorld->ReleaseStepping();
    m_pPausedWorld = nullptr;
}

void oCPreventPhysicWorldUpdateCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    // A start without a stop between holds once only.
    Release();
    const oCGameScene* pScene = GetCinematicScene();
    // The world itself is remembered, so the release goes to the one that was held even if the
    // scene has another by then. Without a scene or a world the pointer is null and the later
    // release does nothing.
    m_pPausedWorld = pScene != nullptr ? pScene->m_pPhysicWorld : nullptr;
    if (m_pPausedWorld != nullptr)
        m_pPausedWorld->HoldStepping();
}

void oCPreventPhysicWorldUpdateCineBloc::Stop(const oSCineBlocTime& a_rTime)
{
    Release();
    oICineBloc::Stop(a_rTime);
}

void oCPreventPhysicWorldUpdateCineBloc::Unregister()
{
    Release();
    oICineBloc::Unregister();
}
