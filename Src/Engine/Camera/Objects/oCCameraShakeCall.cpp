/*
 * Hangs the call's noise modifier under the root modifier of the scene's camera context when the
 * call is invoked, and takes it out when the signal unregisters. The remembered context serves
 * here as a mark that there may be something to undo; its members are reached only through a fresh
 * lookup. Loading goes through a scratch noise, so a failed read leaves the live one alone.
 */
#include "Engine/Camera/Objects/oCCameraShakeCall.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/World/Scene/oCGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCCameraShakeCall, oCCameraShakeCall::ClassId, oIGameCall, oEMetaRoute::Static)

    void oCCameraShakeCall::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, VersionMinor);
    a_pClass->SetLabel(oSStringRef("Camera shake"));
}

oCCameraShakeCall::oCCameraShakeCall(const oCCameraShakeCall& a_rOther)
    : oIGameCall(a_rOther), m_oNoise(a_rOther.m_oNoise), m_fStoredFloat(a_rOther.m_fStoredFloat),
      m_pCameraContext(a_rOther.m_pCameraContext)
{
}

oCCameraShakeCall::~oCCameraShakeCall()
{
    // The noise's own destructor takes it out of every list that holds it.
    m_pCameraContext = nullptr;
}

bool oCCameraShakeCall::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const bool bEnable = m_bEnable;
    const float fDelay = m_fDelay;
    float fStored = m_fStoredFloat;
    // The scratch noise carries just the four vectors that are stored. The live modifier's place
    // in a tree and its blend members are therefore untouched by loading.
    oCNoiseCameraModifier oNoise;
    oNoise.m_v3MoveAmount = m_oNoise.m_v3MoveAmount;
    oNoise.m_v3MoveFrequency = m_oNoise.m_v3MoveFrequency;
    oNoise.m_v3RollAmount = m_oNoise.m_v3RollAmount;
    oNoise.m_v3RollFrequency = m_oNoise.m_v3RollFrequency;
    bool bRead = oIGameCall::Serialize(a_rSerializer) && a_rSerializer.SerializeFloat(&fStored, nullptr);
    // Minor versions 0 and 1 hold one more float before the noise. It has to be consumed, or the
    // noise would start reading one value too early.
    if (bRead && !bWriting && a_rSerializer.GetClassVersion(ClassId).m_uMinor < 2)
    {
        float fDropped = 0.0f;
        bRead = a_rSerializer.SerializeFloat(&fDropped, nullptr);
    }
    bRead = bRead && oNoise.Serialize(a_rSerializer);
    if (bWriting)
        return bRead;
    if (!bRead)
    {
        // The base reads straight into these two members, so they are put back by hand; everything
        // else was still in locals.
        m_bEnable = bEnable;
        m_fDelay = fDelay;
        return false;
    }
    m_fStoredFloat = fStored;
    m_oNoise.m_v3MoveAmount = oNoise.m_v3MoveAmount;
    m_oNoise.m_v3MoveFrequency = oNoise.m_v3MoveFrequency;
    m_oNoise.m_v3RollAmount = oNoise.m_v3RollAmount;
    m_oNoise.m_v3RollFrequency = oNoise.m_v3RollFrequency;
    return true;
}

void oCCameraShakeCall::OnSignalRegister()
{
    if (oCCameraSceneContext* pContext = oCCameraSceneContext::Find(GetScene()))
        m_pCameraContext = pContext;
}

void oCCameraShakeCall::OnSignalUnregister()
{
    if (!m_pCameraContext)
        return;
    m_oNoise.LeaveParents();
    m_pCameraContext = nullptr;
}

void oCCameraShakeCall::Invoke()
{
    // The scene's context now: the one remembered may have left the scene.
    oCCameraSceneContext* pContext = oCCameraSceneContext::Find(GetScene());
    if (!pContext)
        return;
    m_pCameraContext = pContext;
    oCCameraModifier& rRoot = pContext->GetRootModifier();
    if (!rRoot.HasChild(&m_oNoise))
        rRoot.AddChild(&m_oNoise);
}
