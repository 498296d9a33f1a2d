#pragma once

#include "Engine/Camera/Objects/Modifiers/oCNoiseCameraModifier.h"
#include "Engine/Cinematics/oICineBloc.h"

class oCCameraSceneContext;

// Plays a noise camera modifier for its duration (class 0x069C062E, version
// 1.0, "Camera noise"), directly under the root of the scene's camera
// context, outside the cinematic's camera root. Its weight rises from 0 to
// the maximum intensity with a cosine over the ease time and falls the same
// way at the end (no ease when the ease time is 0).
//
// Unregistering takes the modifier out of the tree and forgets the context.
//
// Stored form (keyless): the bloc's; the duration; the noise's move amount,
// move frequency, roll amount and roll frequency; the ease time; the
// maximum intensity.
class oCCineBlocCamNoise : public oICineBloc
{
    oMETA_CLASS_DECLARE(oCCineBlocCamNoise);

public:
    static constexpr std::uint32_t ClassId = 0x069C062E;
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

    // The modifier's weight at a local time.
    float GetIntensity(float a_fLocalTime) const;
    oCCameraSceneContext* GetCameraContext() const { return m_pCameraContext; }

    float m_fDuration = 5.0f;
    float m_fMaxIntensity = 1.0f;
    float m_fEaseInOut = 0.0f;
    oCNoiseCameraModifier m_oCamModifier;

private:
    oCCameraSceneContext* m_pCameraContext = nullptr;
};
