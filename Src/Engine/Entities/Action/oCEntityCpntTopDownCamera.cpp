/*
 * Holds a camera at a set yaw, pitch and distance from a followed point. The component owns two
 * modifiers, one for the view and one for the near and far planes, which blend in at activation
 * and out at deactivation. Compute refills both from the settings and the followed locator, first
 * at activation and then on post updates. Those updates go on after deactivation until both blends
 * have ended, so the view keeps following while it fades.
 */
#include "Engine/Entities/Action/oCEntityCpntTopDownCamera.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Entities/Action/oEntityCameras.h"
#include "Engine/Game/oIGame.h"

#include <cmath>
#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntTopDownCameraSettings, oCEntityCpntTopDownCameraSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntTopDownCamera, oCEntityCpntTopDownCamera::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntTopDownCameraSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetCameraMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Camera TopDown"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntTopDownCameraSettings::oCEntityCpntTopDownCameraSettings() { m_oFollowedLocator.SetOwner(this); }

bool oCEntityCpntTopDownCameraSettings::Serialize(oISerializer& a_rSerializer)
{
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    // The order here is the order in the stream, so a reorder would swap values in stored data
    // without an error.
    float* apf[] = {&m_fDistance, &m_fBlendTime, &m_fPitch,     &m_fFieldOfView,
                    &m_fYaw,      &m_fLookAhead, &m_fNearPlane, &m_fFarPlane};
    for (float* pf : apf)
        if (!a_rSerializer.SerializeFloat(pf, nullptr))
            return false;
    return uVersion < 1 || a_rSerializer.SerializeObject(&m_oFollowedLocator, nullptr);
}

oIMetaClass* oCEntityCpntTopDownCameraSettings::GetCpntMetaClass() const
{
    return oCEntityCpntTopDownCamera::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntTopDownCameraSettings::CreateCpnt() const { return new oCEntityCpntTopDownCamera(this); }

// --- runtime -----------------------------------------------------------------

void oCEntityCpntTopDownCamera::_ResolveLinks()
{
    m_oLookup.Clear();
    m_oFollowedLocator.Bind(m_pEntity, &Settings().m_oFollowedLocator);
}

void oCEntityCpntTopDownCamera::_UnresolveLinks()
{
    // The update goes first so that it cannot compute with a reset locator; both modifiers then
    // leave at once, without waiting for a blend.
    _UnregisterPostUpdate();
    m_oFollowedLocator.Reset();
    oEntityCameraLeaveContext(m_oModifier);
    oEntityCameraLeaveContext(m_oNearFar);
}

namespace
{
// Eye and target from the angles' sines and cosines: one code for the
// static view and for the component's kept angles, so both give the same
// floats.
void oTopDownView(const oCEntityCpntTopDownCameraSettings& a_rSettings, float a_fSinYaw, float a_fCosYaw,
                  float a_fSinPitch, float a_fCosPitch, const oCVec3& a_v3Followed, oCVec3& a_rv3Eye,
                  oCVec3& a_rv3Target)
{
    // The eye lies on the yaw side of the target and looks back along it. For a point at the
    // origin, yaw 0, pitch pi/6, a look-ahead of 2 and a distance of 10, the target is (0, 0, 2)
    // and the eye about (0, 5, 10.66).
    a_rv3Target = a_v3Followed + oCVec3(a_fSinYaw, 0.0f, a_fCosYaw) * a_rSettings.m_fLookAhead;
    a_rv3Eye = a_rv3Target + oCVec3(a_fSinYaw * a_fCosPitch, a_fSinPitch, a_fCosYaw * a_fCosPitch) *
                                 a_rSettings.m_fDistance;
}
} // namespace

void oCEntityCpntTopDownCamera::ComputeView(const oCEntityCpntTopDownCameraSettings& a_rSettings,
                                            const oCVec3& a_v3Followed, oCVec3& a_rv3Eye, oCVec3& a_rv3Target)
{
    const float fSinYaw = std::sin(a_rSettings.m_fYaw), fCosYaw = std::cos(a_rSettings.m_fYaw);
    const float fSinPitch = std::sin(a_rSettings.m_fPitch), fCosPitch = std::cos(a_rSettings.m_fPitch);
    oTopDownView(a_rSettings, fSinYaw, fCosYaw, fSinPitch, fCosPitch, a_v3Followed, a_rv3Eye, a_rv3Target);
}

// Keeps the sines and cosines of the last angles, so that an update with unchanged settings skips
// the trigonometry.
void oCEntityCpntTopDownCamera::oSAngles::Take(float a_fYaw, float a_fPitch)
{
    // Compared by their bits: a changed sign of zero or a NaN is taken
    // again like any other change.
    if (m_bKnown && std::memcmp(&m_fYaw, &a_fYaw, sizeof(float)) == 0 &&
        std::memcmp(&m_fPitch, &a_fPitch, sizeof(float)) == 0)
        return;
    m_fSinYaw = std::sin(a_fYaw);
    m_fCosYaw = std::cos(a_fYaw);
    m_fSinPitch = std::sin(a_fPitch);
    m_fCosPitch = std::cos(a_fPitch);
    m_fYaw = a_fYaw;
    m_fPitch = a_fPitch;
    m_bKnown = true;
}

void oCEntityCpntTopDownCamera::Compute()
{
    if (oIGame* pGame = m_oLookup.Game(m_pEntity))
        pGame->GetGameCamera().SetNear(1.0f);
    const oCEntityCpntTopDownCameraSettings& r = Settings();
    oCMatrix4 m4;
    m_oFollowedLocator.ApplyTransform(m4, true);
    // The settings are read anew on each call, so a changed angle or distance shows at the next
    // update.
    m_oAngles.Take(r.m_fYaw, r.m_fPitch);
    oTopDownView(r, m_oAngles.m_fSinYaw, m_oAngles.m_fCosYaw, m_oAngles.m_fSinPitch, m_oAngles.m_fCosPitch,
                 m4.GetTranslation(), m_oModifier.m_v3Eye, m_oModifier.m_v3Target);
    m_oModifier.m_v3Up = oCVec3(0.0f, 1.0f, 0.0f);
    m_oModifier.m_fFieldOfView = m_oLookup.ViewFov(m_pEntity, r.m_fFieldOfView);
    m_oNearFar.m_fNear = r.m_fNearPlane;
    m_oNearFar.m_fFar = r.m_fFarPlane;
}

void oCEntityCpntTopDownCamera::_OnActivate()
{
    oEntityCameraBlendIn(m_pEntity, m_oModifier, Settings().m_fBlendTime);
    oEntityCameraBlendIn(m_pEntity, m_oNearFar, Settings().m_fBlendTime);
    // Fills the modifiers at once, so that they do not hold old values until the first post
    // update.
    Compute();
    _RegisterPostUpdate(PostPriority);
}

void oCEntityCpntTopDownCamera::_OnDeactivate()
{
    // Both calls are made before the test: joined directly by &&, a false first result would skip
    // the second blend out.
    const bool bDone = oEntityCameraBlendOut(m_pEntity, m_oModifier);
    const bool bNearFarDone = oEntityCameraBlendOut(m_pEntity, m_oNearFar);
    if (bDone && bNearFarDone)
        _UnregisterPostUpdate();
}

void oCEntityCpntTopDownCamera::OnPostUpdate(const oSTime&)
{
    // Ends the updates that a deactivation left running for its blends. Written as !(x > 0), the
    // test also counts a NaN as ended, so it cannot keep the update registered.
    if (!m_oModifier.m_bActive && !(m_oModifier.m_fBlendElapsed > 0.0f) && !(m_oNearFar.m_fBlendElapsed > 0.0f))
    {
        _UnregisterPostUpdate();
        return;
    }
    Compute();
}
