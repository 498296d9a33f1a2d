#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Vfx/oSParticle.h"
#include "Engine/Vfx/Effects/oIScheduledVfxRuntime.h"

// The particles of a scheduled effect: started from the records its
// settings give, each then moves by its speed, turns by its angle speed and
// ages by the frame time until its life runs out (a particle of infinite
// life never ages). Windows and tools that show an effect in two dimensions
// read the records: x and y of the position, colour, size factors, life,
// angle and atlas frame.
class oCVfxParticleRuntime : public oIScheduledVfxRuntime
{
    oMETA_CLASS_DECLARE(oCVfxParticleRuntime);

public:
    static constexpr std::uint32_t ClassId = 0x7A5F0C01;

    void AttachToNode(oCBasic3dGraphNode* /*a_pNode*/) override {}
    void DetachFromNode() override {}
    // The particles start again from the start records.
    void Start() override;
    // An immediate stop ends every particle at once; otherwise they live out
    // their lives.
    void Stop(bool a_bImmediate) override;
    void Update(float a_fFrameTime) override;
    oIMetaClass* GetRuntimeMetaClass() const override { return GetStaticMetaClass(); }
    // While a particle lives.
    bool IsAlive() const override { return GetLiveCount() != 0; }

    void SetStartParticles(const oCTVector<oSParticle>& a_rParticles) { m_vStart = a_rParticles; }
    const oCTVector<oSParticle>& GetParticles() const { return m_vParticles; }
    // The number of particles whose life is above 0.
    std::uint32_t GetLiveCount() const;

private:
    oCTVector<oSParticle> m_vStart;
    oCTVector<oSParticle> m_vParticles;
};
