/*
 * Plays a field-of-view curve into a camera modifier that the bloc owns. Register finds the
 * scene's camera context, Start hangs the modifier under that context's root, and Update rewrites
 * its value from the local time until Stop takes it out. Register has to come before Start,
 * because without a context Start adds nothing to the tree.
 */
#include "Engine/Cinematics/Blocs/oCCineBlocCamFov.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCCineBlocCamFov, oCCineBlocCamFov::ClassId, oIDurationCineBloc, oEMetaRoute::Virtual)

void oCCineBlocCamFov::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Camera Fov"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCCineBlocCamFov::oCCineBlocCamFov()
{
    const oCVec2 av2Keys[2] = {oCVec2(0.0f, 70.0f), oCVec2(1.0f, 70.0f)};
    m_oCurve.SetFromPoints(av2Keys, 2);
}

oCCineBlocCamFov::oCCineBlocCamFov(const oCCineBlocCamFov& a_rOther)
    : oIDurationCineBloc(a_rOther), m_oCurve(a_rOther.m_oCurve), m_pCameraContext(a_rOther.m_pCameraContext)
{
    // The modifier's values, not its place in a tree.
    m_oModifier.m_fFieldOfView = a_rOther.m_oModifier.m_fFieldOfView;
    m_oModifier.m_fWeight = a_rOther.m_oModifier.m_fWeight;
}

bool oCCineBlocCamFov::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    // Goes to oICineBloc, past the direct base, because the duration is read and written in this
    // method.
    if (!oICineBloc::Serialize(s))
        return false;
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    float fDuration = m_fDuration;
    if (!s.SerializeFloat(&fDuration, nullptr) || (!bWriting && !std::isfinite(fDuration)))
        return false;
    // The old float still has to be consumed, or the curve would be read from the wrong place.
    if (!bWriting && uVersion == 0)
    {
        float fDropped = 0.0f;
        if (!s.SerializeFloat(&fDropped, nullptr))
            return false;
    }
    if (bWriting)
        return m_oCurve.Serialize(s);
    // Into a copy: a refused curve leaves the bloc's as it was.
    oCControlPointCurve oCurve(m_oCurve);
    if (!oCurve.Serialize(s))
        return false;
    // Duration and curve change together, once both have been read.
    m_fDuration = fDuration;
    m_oCurve = oCurve;
    return true;
}

void oCCineBlocCamFov::Register()
{
    oICineBloc::Register();
    const oCGameScene* pScene = m_pCinematic != nullptr ? m_pCinematic->GetContext().m_pScene : nullptr;
    m_pCameraContext = pScene != nullptr ? oCCameraSceneContext::Find(pScene) : nullptr;
}

void oCCineBlocCamFov::Unregister()
{
    // Done before the context is forgotten: with a null context, a later Stop no longer removes
    // the modifier.
    m_oModifier.LeaveParents();
    m_pCameraContext = nullptr;
    oICineBloc::Unregister();
}

void oCCineBlocCamFov::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    if (m_pCameraContext == nullptr)
        return;
    m_oModifier.m_fWeight = 1.0f;
    m_pCameraContext->GetRootModifier().AddChild(&m_oModifier);
}

void oCCineBlocCamFov::Update(const oSCineBlocTime& a_rTime)
{
    m_oModifier.m_fFieldOfView = GetFieldOfView(a_rTime.m_fLocalTime);
}

void oCCineBlocCamFov::Stop(const oSCineBlocTime& a_rTime)
{
    if (m_pCameraContext != nullptr)
        m_pCameraContext->GetRootModifier().RemoveChild(&m_oModifier);
    oICineBloc::Stop(a_rTime);
}

void oCCineBlocCamFov::BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const
{
    // Samples 17 evenly spaced points, both ends included. With a duration of 8, k = 4 gives time
    // 2 and the curve at 0.25.
    for (int k = 0; k <= 16; ++k)
        a_rvPoints.Add(oCVec2(m_fDuration * float(k) / 16.0f, m_oCurve.Evaluate(float(k) / 16.0f).m_fY));
}

float oCCineBlocCamFov::GetFieldOfView(float a_fLocalTime) const
{
    // The floor keeps the division away from zero. A duration of 4 at time 1 evaluates the curve
    // at 0.25; a duration of 0 at time 0.005 evaluates it at 0.5.
    const float fDuration = m_fDuration > MinDuration ? m_fDuration : MinDuration;
    return m_oCurve.Evaluate(a_fLocalTime / fDuration).m_fY;
}
