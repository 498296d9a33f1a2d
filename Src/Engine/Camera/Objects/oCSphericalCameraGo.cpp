/*
 * Turns stick, key and mouse input into a longitude and a latitude, and puts the eye in that
 * direction from the look-at point the base camera has just produced. The angles carry over from
 * one compute to the next, starting from the object's placement in GameStart. The radius does not:
 * each compute begins again at the normal radius and steps inwards while something blocks the
 * view. The base therefore has to compute first, and the angles must be settled before the rays
 * are cast along them.
 */
#include "Engine/Camera/Objects/oCSphericalCameraGo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTClampMetaConstraint.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Physics/oIPhysicWorld.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCSphericalCameraGo, oCSphericalCameraGo::ClassId, oCCameraGameObject,
                            oEMetaRoute::Virtual)

    namespace
{
    constexpr float SphericalPi = 3.14159265358979f;

    // Into [-pi, pi) by a remainder; a non-finite angle becomes 0.
    float SphericalWrap(float a_fAngle)
    {
        if (!std::isfinite(a_fAngle))
            return 0.0f;
        // The remainder takes the sign of its dividend, so a negative one is lifted by a full
        // turn: 4 gives 7.142, 0.858, then -2.283, while -4 gives -0.858, 5.425, then 2.283.
        float f = std::fmod(a_fAngle + SphericalPi, 2.0f * SphericalPi);
        if (f < 0.0f)
            f += 2.0f * SphericalPi;
        f -= SphericalPi;
        // A tiny negative remainder plus a full turn can round to the full turn itself and come
        // out as pi; folding it to -pi keeps the range half open.
        return f >= SphericalPi ? -SphericalPi : f;
    }

    float SphericalHeld(std::uint32_t a_uKey)
    {
        return oGetInputKeyState(a_uKey).IsHeld() ? 1.0f : 0.0f;
    }

    float SphericalFinite(float a_f)
    {
        return std::isfinite(a_f) ? a_f : 0.0f;
    }

    struct oSSphericalHit
    {
        bool m_bHit = false;
    };

    // Ray callback. Only whether something lies on the segment matters, so the object and the hit
    // point are ignored, and a NaN fraction fails both comparisons and does not count.
    void SphericalKeepAny(oIPhysicObject*, const oCVec3&, float a_fFraction, void* a_pHit)
    {
        if (a_fFraction >= 0.0f && a_fFraction <= 1.0f)
            static_cast<oSSphericalHit*>(a_pHit)->m_bHit = true;
    }
} // namespace

void oCSphericalCameraGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Spherical camera"));
    a_pClass->SetVersion(1, VersionMinor);
    using C = oCSphericalCameraGo;
    oCreateMetaAttribute<float, C>(0x0314E9A2, "m_fSphericalRadiusNormal",
                                   oMETA_OFFSETOF(C, m_fSphericalRadiusNormal));
    oCreateMetaAttribute<float, C>(0x0314E9A3, "m_fSphericalRadiusMin",
                                   oMETA_OFFSETOF(C, m_fSphericalRadiusMin));
    oCreateMetaAttribute<float, C>(0x0B64F083, "m_fSphericalSpeedX", oMETA_OFFSETOF(C, m_fSphericalSpeedX));
    oCreateMetaAttribute<float, C>(0x0B64F084, "m_fSphericalSpeedY", oMETA_OFFSETOF(C, m_fSphericalSpeedY));
    auto* pMargin =
        oCreateMetaAttribute<float, C>(0x02A736E8, "m_fLatitudeMinMax", oMETA_OFFSETOF(C, m_fLatitudeMinMax));
    pMargin->SetLabel(oSStringRef("Latitude Min Max"));
    // At the upper bound of pi/2 the latitude is pinned to 0; at 0.1 the eye may come within 0.1
    // radians of a pole.
    oAddMetaConstraint<oCTClampMetaConstraint<float>>(pMargin, 0.1f, SphericalPi * 0.5f);
}

oCSphericalCameraGo::oCSphericalCameraGo()
{
    // Only the stick: the letter keys are read below.
    std::fill(std::begin(m_oPadStick.m_auKeys), std::end(m_oPadStick.m_auKeys), 0u);
}

bool oCSphericalCameraGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    auto From = [&](std::uint32_t a_uFirst) { return bWriting || uMinor >= a_uFirst; };
    if (!oCCameraGameObject::Serialize(a_rSerializer))
        return false;
    // Values are read into copies seeded from the members, so a field the stored version lacks
    // keeps its current value: a version 1 record supplies both radii and leaves the speeds and
    // the margin alone.
    float afValues[5] = {m_fSphericalRadiusNormal, m_fSphericalRadiusMin, m_fSphericalSpeedX,
                         m_fSphericalSpeedY, m_fLatitudeMinMax};
    const std::uint32_t auFrom[5] = {0, 1, 2, 2, 3};
    for (int i = 0; i < 5; ++i)
        if (From(auFrom[i]) && !a_rSerializer.SerializeFloat(&afValues[i], nullptr))
            return false;
    if (!bWriting)
    {
        m_fSphericalRadiusNormal = afValues[0];
        m_fSphericalRadiusMin = afValues[1];
        m_fSphericalSpeedX = afValues[2];
        m_fSphericalSpeedY = afValues[3];
        m_fLatitudeMinMax = afValues[4];
    }
    return true;
}

void oCSphericalCameraGo::GameStart()
{
    oCCameraGameObject::GameStart();
    m_oPadStick.SetSource(false, true, oSVirtualStickKeys::SourceFirstPad);
    m_oSpherical.FromCartesian(GetPosition() - GetTargetPoint());
    const float fRadius = m_oSpherical.m_fRadius;
    // The negated comparison also sends a NaN radius to the minimum. With 1 and 5, a distance of
    // 0.3 becomes 1, 3 stays 3 and 12 becomes 5.
    m_oSpherical.m_fRadius = !(fRadius > m_fSphericalRadiusMin) ? m_fSphericalRadiusMin
                                                                : std::min(fRadius, m_fSphericalRadiusNormal);
}

void oCSphericalCameraGo::ComputeCameraParams(oCCamera& a_rCamera)
{
    // 1. The general camera; its smoothed look-at point is the centre.
    oCCameraGameObject::ComputeCameraParams(a_rCamera);
    const oCVec3 v3Centre = a_rCamera.m_v3Target;
    // The player's hand.
    const oCGameScene* pScene = GetScene();
    const float fDelta = pScene != nullptr ? SphericalFinite(pScene->GetGameTime().m_fDelta) : 0.0f;
    float fPadX = 0.0f, fPadY = 0.0f;
    m_oPadStick.GetValue(fPadX, fPadY);
    // Stick and keys are rates, so they are scaled by the frame time, and opposite keys cancel. D
    // held for 0.02 s gives 0.02, which the default speed turns into about -0.063 radians.
    float fH = (SphericalFinite(fPadX) + SphericalHeld(KeyD) - SphericalHeld(KeyQ)) * fDelta;
    float fV = (SphericalFinite(fPadY) + SphericalHeld(KeyZ) - SphericalHeld(KeyS)) * fDelta;
    if (oGetInputKeyState(oEInputKey_MouseRight).IsHeld())
    {
        const oSInputMouse& rMouse = oGetInputMouse();
        // The mouse delta is already a movement, not a rate, so it is added without the frame time
        // and still turns the camera when that time is 0.
        fH += SphericalFinite(rMouse.m_afNormDelta[0]);
        fV += SphericalFinite(rMouse.m_afNormDelta[1]);
    }
    // 2, 3. The angles.
    m_oSpherical.m_fLongitude = SphericalWrap(m_oSpherical.m_fLongitude + m_fSphericalSpeedX * fH);
    const float fPole = SphericalPi * 0.5f;
    float fLatitude = m_oSpherical.m_fLatitude + m_fSphericalSpeedY * fV;
    // Clamping would let a NaN through, and it would then stay in the stored latitude for every
    // later frame.
    if (!std::isfinite(fLatitude))
        fLatitude = 0.0f;
    const float fLo = m_fLatitudeMinMax - fPole, fHi = fPole - m_fLatitudeMinMax;
    // A margin above pi/2 would cross the bounds, which std::clamp does not allow; then only the
    // poles limit the latitude. The default margin gives about -1.374 to 1.374.
    if (fLo <= fHi)
        fLatitude = std::clamp(fLatitude, fLo, fHi);
    m_oSpherical.m_fLatitude = std::clamp(fLatitude, -fPole, fPole);
    // 4, 5. The radius, pulled in while the line of sight is blocked.
    float fRadius = m_fSphericalRadiusNormal;
    // Eight steps lead from the normal radius to the minimum, hence up to nine positions to try:
    // with 5 and 1 the step is 0.5 and the radii are 5, 4.5 and so on down to 1.
    const float fStep = (m_fSphericalRadiusNormal - m_fSphericalRadiusMin) / 8.0f;
    const oCVec3 v3Direction(std::cos(m_oSpherical.m_fLatitude) * std::sin(m_oSpherical.m_fLongitude),
                             std::sin(m_oSpherical.m_fLatitude),
                             std::cos(m_oSpherical.m_fLatitude) * std::cos(m_oSpherical.m_fLongitude));
    oCVec3 v3Eye = v3Centre + v3Direction * fRadius;
    m_iLastRays = 0;
    oIPhysicWorld* pWorld = pScene != nullptr ? pScene->m_pPhysicWorld : nullptr;
    // Equal radii would make the step 0 and repeat one ray, and a larger minimum would make it
    // negative and push the eye outwards.
    if (m_fSphericalRadiusMin < m_fSphericalRadiusNormal && pWorld != nullptr)
    {
        const oCPhysicFilter oFilter(0xFFFF, 1);
        while (m_iLastRays < MaxRays)
        {
            v3Eye = v3Centre + v3Direction * fRadius;
            oSSphericalHit oHit;
            // The ray runs from the candidate eye to the centre, so each pass tests the whole
            // remaining line of sight.
            pWorld->RayTest(oFilter, v3Eye, v3Centre, &SphericalKeepAny, &oHit, false);
            ++m_iLastRays;
            if (!oHit.m_bHit)
                break;
            const float fNext = fRadius - fStep;
            // At the innermost position the eye stays put even when still blocked. Both exits
            // leave v3Eye matching fRadius, which the code after the loop relies on.
            if (fNext < m_fSphericalRadiusMin)
                break;
            fRadius = fNext;
        }
    }
    m_oSpherical.m_fRadius = fRadius;
    // The target first: the cached distance is the one to the base's eye.
    a_rCamera.SetTarget(v3Centre);
    a_rCamera.SetPosition(v3Eye);
    // 6. The object stands at the eye.
    SetCurrentPosition(v3Eye);
    (void)NotifyTransformListeners(7); // the last thing done
}
