#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Vfx/Particles/oI3dParticleRenderer.h"

#include <cstdint>

class oC3dOmniLight;

// Settings of the light particle renderer (class 0x6D21441, version 1.2,
// "Point light"). Stored after the base values, keyless: at minor 0 a bool
// read and dropped; the diffuse and ambient intensities, the radius factor,
// the inner radius ratio, the maximum light count (signed 32-bit, used as
// unsigned); from minor 1 the flag. A non-finite value fails the read.
class oC3dLightParticleRendererSettings : public oI3dParticleRendererSetting
{
    oMETA_CLASS_DECLARE(oC3dLightParticleRendererSettings);

public:
    static constexpr uint32_t ClassId = 0x6D21441;
    static constexpr uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    // Stored; nothing reads it.
    bool m_bFlag = true;
    float m_fDiffuseIntensity = 1.0f;
    float m_fAmbientIntensity = 0.0f;
    // Light radius = factor x the particle's drawn half width.
    float m_fRadiusFactor = 1.0f;
    // The light's inner distance = ratio x radius.
    float m_fInnerRadiusRatio = 0.0f;
    int32_t m_iMaxLights = 10;
};

// Lets particles light the scene (class 0x6D2143F): after every simulation
// step one omni light of its pool sits on each of the first qualifying
// particles (alive, wider than 0, not black), up to the setting's maximum,
// as children of the holder's node. Lights not needed in a step leave the
// graph but stay in the pool; the pool is freed on deactivation, on a
// clearing stop and at a step that finds the tank empty. It draws nothing
// itself, and moves scene nodes during the step, so the effect runs on the
// main thread.
//
// A light deleted with its node (the holder's node deleted under the
// effect) leaves the pool empty-handed instead of dangling.
class oC3dLightParticleRenderer : public oI3dParticleRenderer
{
    oMETA_CLASS_DECLARE(oC3dLightParticleRenderer);

public:
    static constexpr uint32_t ClassId = 0x6D2143F;
    oC3dLightParticleRenderer() = default;
    // A copy takes the setting link, distance and flags, and no light.
    oC3dLightParticleRenderer(const oC3dLightParticleRenderer& a_rOther);
    oC3dLightParticleRenderer& operator=(const oC3dLightParticleRenderer&) = delete;
    ~oC3dLightParticleRenderer() override;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return ClassId; }

    bool Render(oIDrawPrimitiveHandler&, oCPartHolder3dObject&) override { return false; }
    bool OnStepDone(oCPartHolder3dObject& a_rHolder) override;
    void OnStep(oCParticleTank& a_rTank, const oSTime& a_rTime) override;
    void OnEffectStop(bool a_bClear) override;
    bool IsParallelSafe() const override { return false; }

    // Every light off its node, destroyed; the pool freed.
    void ReleaseLights();
    // The pool (null entries: lights their node deleted).
    const oCTVector<oC3dOmniLight*>& GetLights() const { return m_vpLights; }

protected:
    void OnDeactivated() override { ReleaseLights(); }

private:
    friend class oCParticleOmniLight;
    void OnLightDeleted(oC3dOmniLight* a_pLight);
    oCTVector<oC3dOmniLight*> m_vpLights;
};
