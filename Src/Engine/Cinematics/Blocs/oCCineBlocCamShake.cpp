/*
 * Runs a camera shake whose amplitude is scaled at each update by two factors: a decay over the
 * local time and an attenuation by distance. Register gives the shake its target context, and
 * Start, Update and Stop pass the bloc's local time or end on to it. The context is also the
 * source of the reference point and, when chosen, of the two distances. Unregister clears it from
 * both the shake and the bloc.
 */
#include "Engine/Cinematics/Blocs/oCCineBlocCamShake.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCCineBlocCamShake, oCCineBlocCamShake::ClassId, oICineBloc, oEMetaRoute::Virtual)

void oCCineBlocCamShake::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Camera shake"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCCineBlocCamShake::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    if (!oICineBloc::Serialize(s))
        return false;
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    // Reads go into copies that start from the current values, so a field that an older file lacks
    // keeps what the bloc had.
    oCCameraShake oShake(m_oShake);
    float fDuration = m_fDuration;
    float fDecayStart = m_fDecayStart;
    bool bAttenuate = m_bAttenuateByDistance;
    bool bSceneDistances = m_bUseSceneDistances;
    float fFull = m_fFullDistance;
    float fZero = m_fZeroDistance;
    if (!s.SerializeObject(bWriting ? &m_oShake : &oShake, nullptr) || !s.SerializeFloat(&fDuration, nullptr))
        return false;
    if ((bWriting || uVersion >= 1) && !s.SerializeFloat(&fDecayStart, nullptr))
        return false;
    // The four values came in together with minor version 2, so they are read as a group or not at
    // all.
    if ((bWriting || uVersion >= 2) &&
        !(s.SerializeBool(&bAttenuate, nullptr) && s.SerializeBool(&bSceneDistances, nullptr) &&
          s.SerializeFloat(&fFull, nullptr) && s.SerializeFloat(&fZero, nullptr)))
        return false;
    if (bWriting)
        return true;
    // Times and distances drive the camera record: non-finite ones are refused.
    for (float f : {fDuration, fDecayStart, fFull, fZero})
        if (!std::isfinite(f))
            return false;
    // Only the axes are taken from the copy; whatever else m_oShake holds, such as its target
    // context, is left alone.
    for (int i = 0; i < oCCameraShake::AxisCount; ++i)
        m_oShake.GetAxis(i) = oShake.GetAxis(i);
    m_fDuration = fDuration;
    m_fDecayStart = fDecayStart;
    m_bAttenuateByDistance = bAttenuate;
    m_bUseSceneDistances = bSceneDistances;
    m_fFullDistance = fFull;
    m_fZeroDistance = fZero;
    return true;
}

void oCCineBlocCamShake::Register()
{
    oICineBloc::Register();
    const oCGameScene* pScene = m_pCinematic != nullptr ? m_pCinematic->GetContext().m_pScene : nullptr;
    if (pScene == nullptr)
        return;
    m_pCameraContext = oCCameraSceneContext::Find(pScene);
    if (m_pCameraContext != nullptr)
        m_oShake.SetTargetContext(m_pCameraContext);
}

void oCCineBlocCamShake::Unregister()
{
    // The shake leaves while its target context is still set; only then is the context cleared.
    m_oShake.Leave();
    m_oShake.SetTargetContext(nullptr);
    m_pCameraContext = nullptr;
    oICineBloc::Unregister();
}

void oCCineBlocCamShake::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    m_oShake.Start(a_rTime.m_fLocalTime);
}

void oCCineBlocCamShake::Update(const oSCineBlocTime& a_rTime)
{
    // Set before the shake's own update so that this step uses it. The factors multiply: a decay
    // of 0.5 and an attenuation of 0.6 give 0.3.
    m_oShake.m_fAmplitudeScale = GetDecay(a_rTime.m_fLocalTime) * GetAttenuation();
    m_oShake.Update(a_rTime.m_fLocalTime);
}

void oCCineBlocCamShake::Stop(const oSCineBlocTime& a_rTime)
{
    m_oShake.Stop();
    oICineBloc::Stop(a_rTime);
}

void oCCineBlocCamShake::BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const
{
    // Previews the decay alone, since the attenuation depends on the placement and not on time.
    a_rvPoints.Add(oCVec2(0.0f, 1.0f));
    a_rvPoints.Add(oCVec2(m_fDecayStart, 1.0f));
    a_rvPoints.Add(oCVec2(m_fDuration, 0.0f));
}

float oCCineBlocCamShake::GetDecay(float a_fLocalTime) const
{
    // A decay start at or past the duration means no decay, which also keeps the divisor below
    // positive. With a duration of 4 and a start of 2, time 3 gives 1 - 1 / 2 = 0.5.
    if (m_fDecayStart > a_fLocalTime || m_fDecayStart >= m_fDuration)
        return 1.0f;
    return 1.0f - (a_fLocalTime - m_fDecayStart) / (m_fDuration - m_fDecayStart);
}

float oCCineBlocCamShake::GetAttenuation() const
{
    if (!m_bAttenuateByDistance || m_pCameraContext == nullptr || m_pCinematic == nullptr)
        return 1.0f;
    oCVec3 v3Delta = m_pCameraContext->m_v3ShakeReference - m_pCinematic->GetContext().m_m4Placement.GetTranslation();
    // In flat mode height is ignored and only the horizontal distance counts.
    if (m_pCameraContext->m_bFlatShakeDistance)
        v3Delta.m_fY = 0.0f;
    const float fDistance = v3Delta.Length();
    const float fNear = m_bUseSceneDistances ? m_pCameraContext->m_fShakeNear : m_fFullDistance;
    const float fFar = m_bUseSceneDistances ? m_pCameraContext->m_fShakeFar : m_fZeroDistance;
    // Testing the far distance first also settles equal or swapped distances: the division is
    // reached only when near < distance < far, so its divisor is never 0. With near 10 and far 20,
    // a distance of 14 gives -6 / -10 = 0.6.
    if (fDistance >= fFar)
        return 0.0f;
    if (fDistance <= fNear)
        return 1.0f;
    return (fDistance - fFar) / (fNear - fFar);
}
