#pragma once

#include "Engine/Cinematics/oIFloatRampCineBloc.h"
#include "Engine/World/GameObjects/Calls/oCGoDelegate.h"

#include <cstdint>

// Hands magnitude x the ramp's value to a game object's method taking one
// float, once a frame while the play time is inside it (class 0x726B249,
// version 1.0, "Invoke GO method along float ramp"). A delegate without a
// target or a method of that signature makes a frame do nothing.
//
// Stored form (keyless): the ramp bloc's; the magnitude; the delegate.
class oCFloatRampMethodCineBloc : public oIFloatRampCineBloc
{
    oMETA_CLASS_DECLARE(oCFloatRampMethodCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x726B249;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCFloatRampMethodCineBloc();
    // The ramp, the magnitude and the delegate's method and path; unlinked.
    oCFloatRampMethodCineBloc(const oCFloatRampMethodCineBloc& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;
    void Register() override;
    void OnPostGameRegister() override;
    void Unregister() override;
    void Update(const oSCineBlocTime& a_rTime) override;

    float m_fMagnitude = 1.0f;
    oCGoDelegate m_oDelegate;
};

// Hands a smooth noise around a mean to a game object's method taking one
// float, once a frame while the play time is inside it (class 0x726B24A,
// version 1.1, "Invoke GO method with float noise"). The noise at local
// time t is mean + magnitude x the smooth lattice noise at frequency x t -
// phase, faded in from 0 over the fade-in time and out to 0 over the
// fade-out time before the end.
//
// Stored form (keyless): the duration bloc's; the mean, the magnitude, the
// frequency, the phase; from 1.1 the fade-in and fade-out times (older
// files keep 0.3 and 0.3); the delegate.
class oCFloatNoiseMethodCineBloc : public oIDurationCineBloc
{
    oMETA_CLASS_DECLARE(oCFloatNoiseMethodCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x726B24A;
    static constexpr std::uint16_t VersionMinor = 1;
    // The editor's preview draws a point every 0.1 s, at most this many.
    static constexpr std::uint32_t MaxPreviewPoints = 10000;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCFloatNoiseMethodCineBloc();
    oCFloatNoiseMethodCineBloc(const oCFloatNoiseMethodCineBloc& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;
    void Register() override;
    void OnPostGameRegister() override;
    void Unregister() override;
    void Update(const oSCineBlocTime& a_rTime) override;
    // The shape of the noise (magnitude and mean 0.5): floor(duration / 0.1)
    // evenly spaced points from 0, bounded by MaxPreviewPoints, and one at
    // the duration. Replaces what the array held.
    void BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const override;

    // The noise at a local time with the given magnitude and mean.
    float GetSample(float a_fLocalTime, float a_fMagnitude, float a_fMean) const;

    float m_fMagnitude = 1.0f;
    float m_fMean = 1.0f;
    float m_fFrequency = 10.0f;
    float m_fPhase = 0.0f;
    float m_fFadeInDuration = 0.3f;
    float m_fFadeOutDuration = 0.3f;
    oCGoDelegate m_oDelegate;
};
