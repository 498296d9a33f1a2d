/*
 * Plays one sound description each time the call is invoked, choosing the 2D or the 3D voice by
 * the description. OnSignalRegister loads the sound that Invoke needs, and OnSignalUnregister
 * stops the voices and drops it.
 */
#include "Engine/Audio/Objects/oCSoundCall.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Audio/oIAudioModule.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/Scene/oCGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCSoundCall, oCSoundCall::ClassId, oIGameCall, oEMetaRoute::Virtual)

void oCSoundCall::RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetLabel(oSStringRef("Play sound")); }

oCSoundCall::oCSoundCall(const oCSoundCall& a_rOther) : oIGameCall(a_rOther), m_oSound(a_rOther.m_oSound) {}

oCSoundCall::~oCSoundCall()
{
    m_o2dInstance.LetGo();
    m_o3dInstance.LetGo();
}

bool oCSoundCall::Serialize(oISerializer& a_rSerializer)
{
    return oIGameCall::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oSound, nullptr);
}

void oCSoundCall::AppendLabel(oCString& a_rsOut) const
{
    oCString sLabel;
    m_oSound.AppendLabel(sLabel);
    if (sLabel.IsEmpty())
        oIGameCall::AppendLabel(sLabel);
    a_rsOut.Append(sLabel);
}

void oCSoundCall::Invoke()
{
    // -1 repeats without end, 0 plays the sound once.
    const std::int32_t iLoops = m_oSound.IsLooping() ? -1 : 0;
    const oSGameCallContext* pContext = GetContext();
    const oCGameScene* pScene = GetScene();
    if (pScene == nullptr && pContext != nullptr)
        pScene = pContext->m_pScene;
    const float fTime = pScene ? pScene->GetGameTime().m_fTotal : 0.0f;
    // The call's own scene wins over the context's for the time. A 3D sound fired without a
    // context starts at a default-constructed position.
    if (m_oSound.Is2d())
        m_oSound.oPlaySoundThrottled(fTime, 1.0f, iLoops, &m_o2dInstance);
    else
        m_oSound.oPlaySound3dThrottled(fTime, pContext ? pContext->m_vPosition : oCVec3(), iLoops, &m_o3dInstance);
}

void oCSoundCall::OnSignalRegister() { m_oSound.LoadSound(); }

void oCSoundCall::OnSignalUnregister()
{
    // Both voices stop before ReleaseSound, so neither is still playing the sound when it is
    // dropped.
    m_o2dInstance.StopWhenPlaying();
    m_o3dInstance.StopWhenPlaying();
    m_oSound.m_fLastStartTime = 0.0f;
    m_oSound.ReleaseSound();
}
