#pragma once

#include "Engine/Cinematics/oICineBloc.h"
#include "Engine/Scene/oCTGraphNodeRef.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"

#include <cstdint>

class oCBasic3dGraphNode;
class oC3dParticleEffect;

// A particle effect for its span (class 0x4658941, version 1.0, "Particle
// cinematic bloc"): at the start a node of its own joins the scene graph's
// root at the cinematic's placement and an effect of the bloc's setting,
// attached to it, bursts with the start's time and runs on the particle
// step. The stop tells the effect's runtimes to stop, detaches and destroys
// the effect and takes the node out: live particles vanish with it.
// Without a scene nothing is made. A bloc unregistered or destroyed while
// it runs (its cinematic may go without stopping it) does the same, so
// neither the effect nor the node outlives it.
//
// Stored form (keyless): the bloc's; the setting (embedded); the duration.
class oCCineBlocParticle : public oICineBloc
{
    oMETA_CLASS_DECLARE(oCCineBlocParticle);

public:
    static constexpr std::uint32_t ClassId = 0x4658941;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCineBlocParticle() = default;
    // The setting's groups own their entries: copies go through the stored
    // form (as cinematics clone their blocs).
    oCCineBlocParticle(const oCCineBlocParticle&) = delete;
    oCCineBlocParticle& operator=(const oCCineBlocParticle&) = delete;
    ~oCCineBlocParticle() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    float GetDuration() const override { return m_fDuration; }
    void Unregister() override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;

    // Null once something other than the bloc deleted the effect.
    oC3dParticleEffect* GetEffect() const { return m_oEffect.Get(); }
    oCBasic3dGraphNode* GetNode() const { return m_oNode.Get(); }

    float m_fDuration = 5.0f;
    oC3dParticleEffectSetting m_oParticleSetting;

private:
    // The effect and the node go (nothing when none is held).
    void Release();

    // Owned, but the graph it is in may delete it first (with the scene).
    oCTGraphNodeRef<oCBasic3dGraphNode> m_oNode;
    // Owned, but a graph listener told of its attach may delete it.
    oCTGraphNodeRef<oC3dParticleEffect> m_oEffect;
    // Ends with the bloc.
    oCLifeAnchor m_oLife;
};
