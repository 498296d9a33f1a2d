/*
 * Connects the visual effect system to sound through two pairs of classes, one for plain sounds
 * and one for FMOD events. In each pair the settings object holds the stored data and the loaded
 * resource, and CreateRuntime makes the effect that plays it. The effect reads its settings back
 * through m_pSettings at every Start, takes the node's position at that moment, and keeps one
 * voice or holder that Stop and DetachFromNode act on.
 */
#include "Engine/Audio/Objects/oCVisualEffectSounds.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCVisualEffectSoundSetting, oCVisualEffectSoundSetting::ClassId, oIVisualEffectSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCFModEventVisualEffectSetting, oCFModEventVisualEffectSetting::ClassId,
                            oIVisualEffectSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCVisualEffectSound, oCVisualEffectSound::ClassId, oIVisualEffect, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCFModEventVisualEffect, oCFModEventVisualEffect::ClassId, oIVisualEffect,
                            oEMetaRoute::Virtual)

void oCVisualEffectSoundSetting::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCVisualEffectSoundSetting;
    a_pClass->SetLabel(oSStringRef("VFX Sound"));
    oCreateMetaAttribute<oCSoundDesc, C>(0x81D4107, "m_oSoundDesc", oMETA_OFFSETOF(C, m_oSoundDesc));
}

bool oCVisualEffectSoundSetting::Serialize(oISerializer& a_rSerializer)
{
    if (!oIVisualEffectSetting::Serialize(a_rSerializer) || !a_rSerializer.SerializeObject(&m_oSoundDesc, nullptr))
        return false;
    if (!a_rSerializer.IsWriting())
        m_oSoundDesc.LoadSound();
    return true;
}

oIMetaClass* oCVisualEffectSoundSetting::GetRuntimeMetaClass() const { return oCVisualEffectSound::GetStaticMetaClass(); }

oIVisualEffect* oCVisualEffectSoundSetting::CreateRuntime()
{
    // The new effect is handed over as a raw pointer, so the caller owns it.
    oIVisualEffect* pEffect = new oCVisualEffectSound();
    pEffect->ApplySettings(this);
    return pEffect;
}

void oCFModEventVisualEffectSetting::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCFModEventVisualEffectSetting;
    a_pClass->SetLabel(oSStringRef("FMod event VFX"));
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<oCFModDataDrivenEvent, C>(0xD1AC5E5, "m_oEvent", oMETA_OFFSETOF(C, m_oEvent));
}

oCFModEventVisualEffectSetting::oCFModEventVisualEffectSetting()
{
    m_sName = "FModEvent";
    // Loads and unloads stay paired: one load here, an unload and a load around each read, and one
    // unload in the destructor.
    m_oEvent.Load();
}

oCFModEventVisualEffectSetting::~oCFModEventVisualEffectSetting() { m_oEvent.Unload(); }

bool oCFModEventVisualEffectSetting::Serialize(oISerializer& a_rSerializer)
{
    if (!oIVisualEffectSetting::Serialize(a_rSerializer))
        return false;
    const bool bReading = !a_rSerializer.IsWriting();
    if (bReading)
        m_oEvent.Unload();
    // The result is kept until the event is loaded again, so a failed read still leaves a load for
    // the destructor to undo. A failure in the base part returns before the unload and keeps the
    // earlier load.
    const bool bRead = a_rSerializer.SerializeObject(&m_oEvent, nullptr);
    if (bReading)
        m_oEvent.Load();
    return bRead;
}

oIMetaClass* oCFModEventVisualEffectSetting::GetRuntimeMetaClass() const
{
    return oCFModEventVisualEffect::GetStaticMetaClass();
}

oIVisualEffect* oCFModEventVisualEffectSetting::CreateRuntime()
{
    oIVisualEffect* pEffect = new oCFModEventVisualEffect();
    pEffect->ApplySettings(this);
    return pEffect;
}

void oCFModEventVisualEffectSetting::DrawPreview(const oCVec3& a_rPosition, oIDebugDrawer& a_rDrawer,
                                                 const oCColor& a_cColor)
{
    if (!m_oEvent.IsLoaded())
        return;
    oCMatrix4 m4At;
    m4At.SetTranslation(a_rPosition);
    m_oEvent.DrawRanges(m4At, a_rDrawer, a_cColor);
}

void oCFModEventVisualEffectSetting::ExtendBounds(oCBox3& a_rBox) const
{
    // The old extents are replaced, not merged; only the centre survives. A box centred on (10, 0,
    // 0) with a maximum distance of 5 becomes (5, -5, -5) to (15, 5, 5), even if it was larger
    // before.
    const float fHalf = m_oEvent.GetMaxDistance();
    const oCVec3 v3Centre = a_rBox.GetCenter();
    a_rBox.m_v3Min = v3Centre - oCVec3(fHalf, fHalf, fHalf);
    a_rBox.m_v3Max = v3Centre + oCVec3(fHalf, fHalf, fHalf);
}

// --- runtimes ----------------------------------------------------------------------

void oCVisualEffectSound::DetachFromNode()
{
    // The node has to be tested before the base call, which forgets it; in the other order the
    // voice would never be stopped here.
    if (GetNode() != nullptr)
        m_oInstance.Stop();
    oIVisualEffect::DetachFromNode();
}

void oCVisualEffectSound::Start(const oSTime&)
{
    // The cast is unchecked, so this effect must only be given settings of class
    // oCVisualEffectSoundSetting.
    oCVisualEffectSoundSetting* pSettings = static_cast<oCVisualEffectSoundSetting*>(m_pSettings);
    if (GetNode() == nullptr || m_pContext == nullptr || pSettings == nullptr)
        return;
    const float fTime = m_pContext->GetSceneTime();
    oCSoundDesc& rDesc = pSettings->m_oSoundDesc;
    if (rDesc.Is2d())
    {
        // The 3D voice serves 2D sounds as well. Both branches pass 0 loops, so the description's
        // loop flag is not consulted here, unlike in oCSoundCall.
        rDesc.oPlaySoundThrottled(fTime, 1.0f, 0, &m_oInstance);
        return;
    }
    const oCVec3 v3At = GetNodeWorldPosition();
    // The voice gets the new position even when the throttle then refuses the start.
    m_oInstance.SetPosition(v3At);
    rDesc.oPlaySound3dThrottled(fTime, v3At, 0, &m_oInstance);
}

// The immediate flag makes no difference to a plain sound.
void oCVisualEffectSound::Stop(bool) { m_oInstance.Stop(); }

void oCVisualEffectSound::DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor&)
{
    // The caller's colour is ignored, and the spheres are drawn whether or not the voice is
    // playing.
    const oCColor cRange(0.5f, 0.5f, 1.0f, 1.0f);
    a_rDrawer.DrawSphere(m_oInstance.m_v3Position, m_oInstance.m_fMinDistance, cRange);
    a_rDrawer.DrawSphere(m_oInstance.m_v3Position, m_oInstance.m_fMaxDistance, cRange);
}

void oCFModEventVisualEffect::DetachFromNode()
{
    oIVisualEffect::DetachFromNode();
    if (m_oHolder.m_pInstance != nullptr)
        m_oHolder.Stop(true); // not manual: stops at once and releases
}

void oCFModEventVisualEffect::Start(const oSTime&)
{
    oCFModEventVisualEffectSetting* pSettings = static_cast<oCFModEventVisualEffectSetting*>(m_pSettings);
    // This return and the next leave the holder untouched, so an instance from an earlier start
    // carries on.
    if (pSettings == nullptr || pSettings->m_oEvent.GetDescription() == nullptr)
        return;
    oCAudioEventInstance* pInstance = pSettings->m_oEvent.CreateInstance();
    if (pInstance == nullptr)
        return;
    m_oHolder.Attach(pInstance);
    // The volume and parameters go only to the instance just made, so they are skipped if the
    // holder does not hold it after Attach.
    if (m_oHolder.m_pInstance == pInstance)
        pSettings->m_oEvent.OnInstanceCreated(m_oHolder);
    // Set before Start, so the event is already at the node when it begins.
    m_oHolder.SetPosition(GetNodeWorldPosition());
    m_oHolder.Start();
}

void oCFModEventVisualEffect::Stop(bool a_bImmediate) { m_oHolder.Stop(a_bImmediate); }

void oCFModEventVisualEffect::DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor)
{
    // A 2D event has no range to show.
    if (m_oHolder.m_pInstance == nullptr || m_oHolder.m_b2d)
        return;
    oCAudioEventDescription* pDescription = m_oHolder.GetDescription();
    float fMin = 0.0f, fMax = 0.0f;
    oSAudio3dAttributes oAttributes;
    // Both queries must succeed before anything is drawn; the centre is the instance's own
    // position, not the node's current one.
    if (pDescription == nullptr || pDescription->GetMinMaxDistance(&fMin, &fMax) != oEAudioResult::Ok ||
        m_oHolder.m_pInstance->Get3dAttributes(&oAttributes) != oEAudioResult::Ok)
        return;
    const oCVec3 v3At(oAttributes.m_vPosition.x, oAttributes.m_vPosition.y, oAttributes.m_vPosition.z);
    a_rDrawer.DrawSphere(v3At, fMin, a_cColor);
    a_rDrawer.DrawSphere(v3At, fMax, a_cColor);
}
