/*
 * Shakes the scene's camera with a noise modifier whose weight follows an ease-in, hold and
 * ease-out envelope. Register finds the camera context, Start and Stop put the modifier in and out
 * of the tree under its root, and Update sets only the weight, taken from GetIntensity. The noise
 * amounts and frequencies live in the modifier itself, so reflection and serialization reach into
 * it directly. Register has to run before Start for the noise to be attached.
 */
#include "Engine/Cinematics/Blocs/oCCineBlocCamNoise.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Math/oScalar.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCCineBlocCamNoise, oCCineBlocCamNoise::ClassId, oICineBloc, oEMetaRoute::Virtual)

void oCCineBlocCamNoise::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCCineBlocCamNoise;
    a_pClass->SetLabel(oSStringRef("Camera noise"));
    a_pClass->SetVersion(1, 0);
    oSetMetaFieldUnit(
        oCreateMetaAttribute<float, C>(0x069C2330, oSStringRef("m_fMaxIntensity"), oMETA_OFFSETOF(C, m_fMaxIntensity)),
        oSUnit::Find(oSStringRef("Ratio"), oSStringRef("x")));
    oIMetaField* pField =
        oCreateMetaAttribute<float, C>(0x069C0661, oSStringRef("m_fEaseInOut"), oMETA_OFFSETOF(C, m_fEaseInOut));
    pField->SetLabel(oSStringRef("Ease time"));
    oSetMetaFieldUnit(pField, oSUnit::Find(oSStringRef("Duration"), oSStringRef("s")));
    // The four vector fields differ only in id, name, label, offset and unit, so one table and one
    // loop register them. A null unit, as on both frequencies, leaves the field without one.
    struct oSRow
    {
        std::uint32_t m_uId;
        const char* m_pszName;
        const char* m_pszLabel;
        std::uint32_t m_uOffset;
        const oSUnit* m_pUnit;
    };
    const oSRow aRows[] = {
        {0x069C0662, "m_oCamModifier.m_v3MoveAmount", "Move magnitude", oMETA_OFFSETOF(C, m_oCamModifier.m_v3MoveAmount),
         oSUnit::Find(oSStringRef("Distance"), oSStringRef("m"))},
        {0x069C0663, "m_oCamModifier.m_v3MoveFrequency", "Move frequency",
         oMETA_OFFSETOF(C, m_oCamModifier.m_v3MoveFrequency), nullptr},
        {0x069C0664, "m_oCamModifier.m_v3RollAmount", "Roll magnitude", oMETA_OFFSETOF(C, m_oCamModifier.m_v3RollAmount),
         oSUnit::Find(oSStringRef("Angle"), oSStringRef("rad"))},
        {0x069C0665, "m_oCamModifier.m_v3RollFrequency", "Roll frequency",
         oMETA_OFFSETOF(C, m_oCamModifier.m_v3RollFrequency), nullptr},
    };
    for (const oSRow& rRow : aRows)
    {
        pField = oCreateMetaAttribute<oCVec3, C>(rRow.m_uId, oSStringRef(rRow.m_pszName), rRow.m_uOffset);
        pField->SetLabel(oSStringRef(rRow.m_pszLabel));
        if (rRow.m_pUnit != nullptr)
            oSetMetaFieldUnit(pField, rRow.m_pUnit);
    }
}

bool oCCineBlocCamNoise::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!oICineBloc::Serialize(s))
        return false;
    const bool bWriting = s.IsWriting();
    // Flat image of the stored form: slot 0 is the duration, 1 to 12 the four vectors, 13 the ease
    // time and 14 the maximum intensity. Changing the slot order changes the file format.
    float afValues[15] = {m_fDuration};
    const oCVec3* apv3[4] = {&m_oCamModifier.m_v3MoveAmount, &m_oCamModifier.m_v3MoveFrequency,
                             &m_oCamModifier.m_v3RollAmount, &m_oCamModifier.m_v3RollFrequency};
    for (int i = 0; i < 4; ++i)
    {
        // Vector i takes three slots from 1 + 3 * i, so the roll amount (i = 2) sits in slots 7, 8
        // and 9.
        afValues[1 + 3 * i] = apv3[i]->m_fX;
        afValues[2 + 3 * i] = apv3[i]->m_fY;
        afValues[3 + 3 * i] = apv3[i]->m_fZ;
    }
    afValues[13] = m_fEaseInOut;
    afValues[14] = m_fMaxIntensity;
    // One loop serves both directions. When reading, a failed or non-finite value returns before
    // the duration, the noise or the envelope is touched; when writing, values are not checked.
    for (float& rf : afValues)
        if (!s.SerializeFloat(&rf, nullptr) || (!bWriting && !std::isfinite(rf)))
            return false;
    if (bWriting)
        return true;
    m_fDuration = afValues[0];
    // Must list the vectors in the same order as apv3 above, or values would land in the wrong
    // field.
    oCVec3* apv3Out[4] = {&m_oCamModifier.m_v3MoveAmount, &m_oCamModifier.m_v3MoveFrequency,
                          &m_oCamModifier.m_v3RollAmount, &m_oCamModifier.m_v3RollFrequency};
    for (int i = 0; i < 4; ++i)
        *apv3Out[i] = oCVec3(afValues[1 + 3 * i], afValues[2 + 3 * i], afValues[3 + 3 * i]);
    m_fEaseInOut = afValues[13];
    m_fMaxIntensity = afValues[14];
    return true;
}

void oCCineBlocCamNoise::Register()
{
    oICineBloc::Register();
    const oCGameScene* pScene = m_pCinematic != nullptr ? m_pCinematic->GetContext().m_pScene : nullptr;
    // Stays null without a cinematic or a scene; Start and Stop then leave the tree alone.
    m_pCameraContext = pScene != nullptr ? oCCameraSceneContext::Find(pScene) : nullptr;
}

void oCCineBlocCamNoise::Unregister()
{
    // Covers a bloc that is unregistered while still running. Once the context is null, Stop can
    // no longer take the modifier out.
    m_oCamModifier.LeaveParents();
    m_pCameraContext = nullptr;
    oICineBloc::Unregister();
}

void oCCineBlocCamNoise::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    if (m_pCameraContext != nullptr)
        m_pCameraContext->GetRootModifier().AddChild(&m_oCamModifier);
}

void oCCineBlocCamNoise::Update(const oSCineBlocTime& a_rTime)
{
    m_oCamModifier.m_fWeight = GetIntensity(a_rTime.m_fLocalTime);
}

void oCCineBlocCamNoise::Stop(const oSCineBlocTime& a_rTime)
{
    if (m_pCameraContext != nullptr)
        m_pCameraContext->GetRootModifier().RemoveChild(&m_oCamModifier);
    oICineBloc::Stop(a_rTime);
}

void oCCineBlocCamNoise::BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const
{
    // The preview is relative: its plateau is 1 whatever the maximum intensity, and straight lines
    // stand in for the cosine. A duration of 5 with an ease of 1 gives (0, 0), (1, 1), (4, 1), (5,
    // 0).
    if (m_fEaseInOut != 0.0f)
    {
        a_rvPoints.Add(oCVec2(0.0f, 0.0f));
        a_rvPoints.Add(oCVec2(m_fEaseInOut, 1.0f));
        a_rvPoints.Add(oCVec2(m_fDuration - m_fEaseInOut, 1.0f));
        a_rvPoints.Add(oCVec2(m_fDuration, 0.0f));
        return;
    }
    a_rvPoints.Add(oCVec2(0.0f, 1.0f));
    a_rvPoints.Add(oCVec2(m_fDuration, 1.0f));
}

float oCCineBlocCamNoise::GetIntensity(float a_fLocalTime) const
{
    const float fEase = m_fEaseInOut;
    const float fMax = m_fMaxIntensity;
    // A zero ease returns here, before it could become the divisor below.
    if (fEase == 0.0f || fMax == 0.0f)
        return fMax;
    float fEased;
    // The rise is tested first, so it wins where the two ease ranges overlap.
    if (a_fLocalTime < fEase)
        fEased = a_fLocalTime;
    else if (a_fLocalTime > m_fDuration - fEase)
        fEased = m_fDuration - a_fLocalTime;
    else
        return fMax;
    float fRatio = fEased / fEase;
    // Holds the weight at 0 for local times before the start or past the end.
    fRatio = fRatio < 0.0f ? 0.0f : (fRatio > 1.0f ? 1.0f : fRatio);
    // Half a cosine period maps 0 to 1 onto 0 to the maximum, flat at both ends. With an ease of 2
    // and a maximum of 1, time 0.5 gives ratio 0.25 and weight about 0.146; time 1 gives 0.5.
    return fMax * (1.0f - std::cos(oPI * fRatio)) / 2.0f;
}
