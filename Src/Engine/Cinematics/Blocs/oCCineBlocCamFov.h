#pragma once

#include "Kernel/Math/oCControlPointCurve.h"
#include "Engine/Camera/Objects/Modifiers/oCFovCameraModifier.h"
#include "Engine/Cinematics/oIDurationCineBloc.h"

class oCCameraSceneContext;

// Sets the field of view along a curve over the bloc's normalised time
// (class 0x118078B8, version 1.2, "Camera Fov") through a field-of-view
// modifier of weight 1 under the root of the scene's camera context,
// outside the cinematic's camera root. The curve gives degrees at x from 0
// to 1 (70 throughout by default).
//
// Unregistering takes the modifier out of the tree and forgets the context.
//
// Stored form (keyless): the bloc's; the duration; (files of version 1.0:
// one float, dropped); the curve.
class oCCineBlocCamFov : public oIDurationCineBloc
{
    oMETA_CLASS_DECLARE(oCCineBlocCamFov);

public:
    static constexpr std::uint32_t ClassId = 0x118078B8;
    static constexpr std::uint16_t VersionMinor = 2;
    static constexpr float MinDuration = 0.01f;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCineBlocCamFov();
    oCCineBlocCamFov(const oCCineBlocCamFov& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;
    void Register() override;
    void Unregister() override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void Update(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;
    void BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const override;

    // Degrees at a local time: the curve at t / max(duration, 0.01).
    float GetFieldOfView(float a_fLocalTime) const;
    oCCameraSceneContext* GetCameraContext() const { return m_pCameraContext; }
    const oCFovCameraModifier& GetModifier() const { return m_oModifier; }

    oCControlPointCurve m_oCurve;

private:
    oCCameraSceneContext* m_pCameraContext = nullptr;
    oCFovCameraModifier m_oModifier;
};
