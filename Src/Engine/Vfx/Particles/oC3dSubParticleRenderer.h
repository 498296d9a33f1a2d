#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Vfx/Particles/oC3dParticleEffect.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"
#include "Engine/Vfx/Particles/oI3dParticleRenderer.h"

#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Vfx/oSParticle.h"

#include <cstdint>

class oCSubParticleNode;

// Settings of the sub-particle renderer (class 0x6D24163, version 1.3, "Sub
// particle Fx"): the effect every particle carries, and whether a particle's
// death clears its effect at once. Stored after the base values, keyless: at
// minor 1 a bool read and dropped; the embedded effect setting; from minor 3
// the clear flag.
class oC3dSubParticleRendererSettings : public oI3dParticleRendererSetting
{
    oMETA_CLASS_DECLARE(oC3dSubParticleRendererSettings);

public:
    static constexpr uint32_t ClassId = 0x6D24163;
    static constexpr uint16_t VersionMinor = 3;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oC3dParticleEffectSetting m_oSubEffect;
    bool m_bClearOnDeath = false;
};

class oCSubParticleEmitter;

// A sub-effect's node: tells its entry when the graph deletes it.
class oCSubParticleNode final : public oCBasic3dGraphNode
{
public:
    explicit oCSubParticleNode(oCSubParticleEmitter* a_pEntry) : m_pEntry(a_pEntry) {}
    ~oCSubParticleNode() override;
    oCSubParticleEmitter* m_pEntry;
};

// One sub-effect of a sub-particle renderer: the effect, the node it hangs on
// (a child of the scene root, on the heap: the graph may delete it) and the
// id of the particle it follows (0 when free).
class oCSubParticleEmitter
{
public:
    oCSubParticleEmitter() = default;
    oCSubParticleEmitter(const oCSubParticleEmitter&) = delete;
    oCSubParticleEmitter& operator=(const oCSubParticleEmitter&) = delete;
    // Destroys the node, then the effect.
    virtual ~oCSubParticleEmitter();

    oC3dParticleEffect m_oEffect;
    oCSubParticleNode* m_pNode = nullptr;
    uint32_t m_uParticleId = 0;
    // The effect's parent particle: a copy of the followed particle as it
    // was last placed (the parent's tank may move its records when it grows).
    oSParticle m_oParent;
};

// Makes every particle carry an effect of its own (class 0x6D24166): while a
// view parses the scene, each live particle's sub-effect follows it (placed,
// turned and sized by the particle under the holder's node) and starts when
// the particle is born; a dead particle's sub-effect is stopped and its entry
// reused once the effect finished. Draws nothing itself, and creates nodes
// and schedules effects, so the parent effect runs on the main thread.
//
// Sub-effects nest at most MaxDepth deep at run time: a renderer deeper than
// that updates no sub-effect and says so once. The sub-effects' runtimes may
// destroy the renderer while it walks its entries: the walk stops then.
class oC3dSubParticleRenderer : public oI3dParticleRenderer
{
    oMETA_CLASS_DECLARE(oC3dSubParticleRenderer);

public:
    static constexpr uint32_t ClassId = 0x6D24166;
    static constexpr uint32_t MaxDepth = 4;
    oC3dSubParticleRenderer() = default;
    // A copy takes the setting link, distance and flags, and no sub-effect.
    oC3dSubParticleRenderer(const oC3dSubParticleRenderer& a_rOther);
    oC3dSubParticleRenderer& operator=(const oC3dSubParticleRenderer&) = delete;
    ~oC3dSubParticleRenderer() override;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return ClassId; }

    // The base behaviour, then every sub-effect takes the new setting's
    // effect (null for a null setting).
    void ApplySettings(oIRsSettings* a_pSettings) override;
    bool Render(oIDrawPrimitiveHandler& a_rHandler, oCPartHolder3dObject& a_rHolder) override;
    void OnEffectStop(bool a_bClear) override;
    bool IsParallelSafe() const override { return false; }

    // Every sub-effect stopped with clearing, detached, its setting dropped,
    // its node removed; the entries freed.
    void ReleaseSubEffects();
    const oCTVector<oCSubParticleEmitter*>& GetSubEffects() const { return m_vpEntries; }
    // 0 for a renderer of a top-level effect; sub-effects' renderers are one deeper.
    uint32_t GetDepth() const { return m_uDepth; }
    void SetDepth(uint32_t a_uDepth) { m_uDepth = a_uDepth; }
    bool HasWarnedDepth() const { return m_bDepthWarned; }

protected:
    void OnDeactivated() override { ReleaseSubEffects(); }

private:
    // False when the renderer died meanwhile.
    bool UpdateSubEffect(const oSParticle& a_rParticle, uint32_t a_uSlot, oI3dGraphNode& a_rNode);
    void PlaceNode(oCSubParticleEmitter& a_rEntry, const oSParticle& a_rParticle, oI3dGraphNode& a_rNode);

    oCTVector<oCSubParticleEmitter*> m_vpEntries;
    uint32_t m_uDepth = 0;
    bool m_bDepthWarned = false;
    oCLifeAnchor m_oLife;
};
