#pragma once

#include "Engine/Cinematics/Blocs/oCCameraShake.h"
#include "Engine/Cinematics/oICineBloc.h"

// Plays one camera shake for its duration (class 0x1090B03F, version 1.2,
// "Camera shake"), outside the cinematic's camera root: the shake's
// modifier hangs under the root of the scene's camera context. From the
// decay start the strength falls linearly to 0 at the end; with the
// distance attenuation on, it also falls from 1 at the full distance to 0
// at the zero distance between the cinematic's placement and the context's
// shake reference point (the context's two distances, or the bloc's).
//
// Unregistering takes the modifier out of the tree at once and forgets the
// context, so a bloc never reaches a context its scene may have dropped.
//
// Stored form (keyless): the bloc's; the shake; the duration; from 1.1 the
// decay start; from 1.2 the attenuation flag, the scene-distances flag, the
// full and zero distances.
class oCCineBlocCamShake : public oICineBloc
{
    oMETA_CLASS_DECLARE(oCCineBlocCamShake);

public:
    static constexpr std::uint32_t ClassId = 0x1090B03F;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void Register() override;
    void Unregister() override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void Update(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;
    bool HasDuration() const override { return true; }
    float GetDuration() const override { return m_fDuration; }
    void SetDuration(float a_fDuration) override { m_fDuration = a_fDuration; }
    void BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const override;

    // 1 before the decay start, then down to 0 at the end.
    float GetDecay(float a_fLocalTime) const;
    // 1 without attenuation or context.
    float GetAttenuation() const;
    oCCameraSceneContext* GetCameraContext() const { return m_pCameraContext; }

    oCCameraShake m_oShake;
    bool m_bAttenuateByDistance = false;
    bool m_bUseSceneDistances = true;
    float m_fFullDistance = 10.0f;
    float m_fZeroDistance = 20.0f;
    float m_fDuration = 1.0f;
    float m_fDecayStart = 0.0f;

private:
    oCCameraSceneContext* m_pCameraContext = nullptr;
};
