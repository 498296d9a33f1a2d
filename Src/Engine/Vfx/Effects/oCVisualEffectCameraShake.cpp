/*
 * Shakes the camera by hanging the effect's own noise modifier in the camera context of its scene.
 * The setting holds the noise values; a start copies them into the runtime's modifier and gives
 * the context its address. Because the context then points into this object, the runtime remembers
 * which context it used and takes the modifier out when the context changes or the effect is
 * destroyed. A stop only changes the modifier's state and leaves the removal to the tree.
 */
#include "Engine/Vfx/Effects/oCVisualEffectCameraShake.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/World/Scene/oCGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCVisualEffectCameraShakeSetting, oCVisualEffectCameraShakeSetting::ClassId,
                            oIVisualEffectSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCVisualEffectCameraShake, oCVisualEffectCameraShake::ClassId, oIVisualEffect,
                            oEMetaRoute::Virtual)

void oCVisualEffectCameraShakeSetting::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("VFX Camera Shake"));
    a_pClass->SetVersion(1, 1);
}

bool oCVisualEffectCameraShakeSetting::Serialize(oISerializer& a_rSerializer)
{
    // The base may already have read a new name when the noise fails, so the old one is kept to
    // put back.
    const oCString sName = m_sName;
    if (oIVisualEffectSetting::Serialize(a_rSerializer) && m_oNoise.Serialize(a_rSerializer))
        return true;
    if (!a_rSerializer.IsWriting())
        m_sName = sName;
    return false;
}

oIMetaClass* oCVisualEffectCameraShakeSetting::GetRuntimeMetaClass() const
{
    return oCVisualEffectCameraShake::GetStaticMetaClass();
}

oIVisualEffect* oCVisualEffectCameraShakeSetting::CreateRuntime()
{
    oIRsRuntime* pRuntime = oCreateRsRuntime(GetRuntimeMetaClass());
    if (pRuntime)
        pRuntime->ApplySettings(this);
    return static_cast<oIVisualEffect*>(pRuntime);
}

void oCVisualEffectCameraShake::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Visual effect camera shake"));
}

oCVisualEffectCameraShake::oCVisualEffectCameraShake(const oCVisualEffectCameraShake& a_rOther)
    : oIVisualEffect(a_rOther), m_pScene(a_rOther.m_pScene), m_oNoise(a_rOther.m_oNoise)
{
    // A dead context comes back as null here, so the copy never takes over a stale pointer.
    Remember(a_rOther.GetCameraContext());
}

oCVisualEffectCameraShake::~oCVisualEffectCameraShake()
{
    // This has to happen while m_oNoise still exists, because the context holds its address.
    if (oCCameraSceneContext* pContext = GetCameraContext())
        pContext->RemoveModifier(&m_oNoise);
    // The noise's own destructor takes it out of any other tree.
}

oCCameraSceneContext* oCVisualEffectCameraShake::GetCameraContext() const
{
    // The pointer may outlive its context, so the guard is asked before it is handed out.
    return m_oContextAlive && m_oContextAlive->IsAlive() ? m_pContext : nullptr;
}

void oCVisualEffectCameraShake::Remember(oCCameraSceneContext* a_pContext)
{
    // The old guard goes first, so that it can never vouch for the new pointer.
    m_oContextAlive.reset();
    m_pContext = a_pContext;
    if (a_pContext)
        m_oContextAlive.emplace(a_pContext->GetLifeAnchor());
}

void oCVisualEffectCameraShake::Start(const oSTime&)
{
    if (!GetNode() || !m_pScene)
        return;
    if (const auto* pSetting = static_cast<const oCVisualEffectCameraShakeSetting*>(m_pSettings))
    {
        // Copied field by field, which leaves the modifier's running state to the lines below.
        // Without a setting the noise keeps the values it last had.
        const oCNoiseCameraModifier& rFrom = pSetting->m_oNoise;
        m_oNoise.m_v3MoveAmount = rFrom.m_v3MoveAmount;
        m_oNoise.m_v3MoveFrequency = rFrom.m_v3MoveFrequency;
        m_oNoise.m_v3RollAmount = rFrom.m_v3RollAmount;
        m_oNoise.m_v3RollFrequency = rFrom.m_v3RollFrequency;
        m_oNoise.m_eBlend = rFrom.m_eBlend;
        m_oNoise.m_fBlendTime = rFrom.m_fBlendTime;
    }
    // Fully in at once: the fade, when there is one, is only for the stop.
    m_oNoise.m_bActive = true;
    // Undoes what an earlier stop set; otherwise the restarted noise would still be marked for
    // removal.
    m_oNoise.m_bRemoveWhenFaded = false;
    m_oNoise.m_fWeight = 1.0f;
    // With a blend time of 0.5 the elapsed time starts at 0.5, so the fade-in counts as already
    // finished.
    m_oNoise.m_fBlendElapsed = m_oNoise.m_fBlendTime;
    oCCameraSceneContext* pContext = oCCameraSceneContext::Find(m_pScene);
    if (!pContext)
        return;
    oCCameraSceneContext* pPrevious = GetCameraContext();
    // The modifier leaves its former context before it joins another, so two contexts never hold
    // it at once.
    if (pPrevious && pPrevious != pContext)
        pPrevious->RemoveModifier(&m_oNoise);
    Remember(pContext);
    pContext->AppendModifier(&m_oNoise);
}

void oCVisualEffectCameraShake::Stop(bool a_bImmediate)
{
    if (!m_pScene)
        return;
    m_oNoise.m_bActive = false;
    m_oNoise.m_bRemoveWhenFaded = true;
    // Without a blend kind the tree never fades the weight: such a shake,
    // like one of no blend time, ends at once.
    const bool bFades = m_oNoise.m_eBlend != oCCameraModifier::BlendNone &&
                        m_oNoise.m_fBlendTime > oCCameraModifier::CutTime;
    if (a_bImmediate || !bFades)
    {
        // The reverse of the state a start sets: elapsed time and weight both at 0 describe a fade
        // that has already run out.
        m_oNoise.m_fBlendElapsed = 0.0f;
        m_oNoise.m_fWeight = 0.0f;
    }
}
