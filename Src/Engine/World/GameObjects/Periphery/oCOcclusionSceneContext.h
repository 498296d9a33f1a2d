#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/World/Scene/oIGameSceneContext.h"

class oCQuadOccluderGo;
class oCRenderOccluder;

// The scene's occluders: every listed quad occluder of the scene, in the
// order they joined. The occluders add and remove themselves; none is owned.
// CollectOccluders hands the occluders cullers their records.
class oCOcclusionSceneContext : public oIGameSceneContext
{
    oMETA_CLASS_DECLARE(oCOcclusionSceneContext);

public:
    static constexpr std::uint32_t ClassId = 0xBE736D0;

    oCOcclusionSceneContext() = default;
    // Occluders still listed forget the context.
    ~oCOcclusionSceneContext() override;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return StaticClassId; }

    // The scene's context of exactly this class; null without a scene or
    // without one.
    static oCOcclusionSceneContext* Find(oIGameScene* a_pScene);

    void AddOccluder(oCQuadOccluderGo* a_pOccluder) { m_vpOccluders.Add(a_pOccluder); }
    void RemoveOccluder(oCQuadOccluderGo* a_pOccluder) { m_vpOccluders.Remove(a_pOccluder); }
    const oCTVector<oCQuadOccluderGo*>& GetOccluders() const { return m_vpOccluders; }
    // The record list emptied (its buffer released), then every listed
    // occluder's refreshed record appended in order.
    const oCTVector<oCRenderOccluder*>& CollectOccluders();

private:
    oCTVector<oCQuadOccluderGo*> m_vpOccluders;
    oCTVector<oCRenderOccluder*> m_vpRecords;
};
