#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Render/Module/oSOcclusionQuery.h"
#include "Engine/Render/Pipeline/oIRenderLayer.h"
#include "Engine/Resources/oCTResourcePtr.h"

#include <cstdint>

class oCCamera;
class oCMeshBuffer;
class oIRenderModule;

// The light a lens flare is drawn for, as its owner fills it each frame:
// world position, unit direction and intensity (already faded by the
// visibility query when one is read).
struct oSLensFlareSource
{
    oCVec3 m_v3Position{0.0f, 0.0f, 0.0f};
    oCVec3 m_v3Direction{0.0f, 0.0f, 1.0f};
    float m_fIntensity = 1.0f;
};

// One slot of a flare's visibility query: the samples the unhidden sphere
// would cover (at least 1 once issued), the samples that passed, their ratio
// and the GPU query.
struct oSLensFlareQuerySlot
{
    std::uint32_t m_uExpected = 0;
    std::uint32_t m_uPassed = 0;
    float m_fRatio = 0.0f;
    oSOcclusionQuery m_oQuery;
};

// A flare source's visibility query, owned by its user (the runtime
// helper); the query layer holds only its address while it is registered.
// Address-bound while a slot's query is tracked by the render module.
struct oSLensFlareQuery
{
    oCVec3 m_v3Position{0.0f, 0.0f, 0.0f};
    bool m_bEnabled = true;
    float m_fRadius = 0.0f;
    oSLensFlareQuerySlot m_aSlots[2];

    oSLensFlareQuery() = default;
    // Copies are new records: position zero, both slots zeroed, the enabled
    // byte and the radius copied.
    oSLensFlareQuery(const oSLensFlareQuery& a_rOther) : m_bEnabled(a_rOther.m_bEnabled), m_fRadius(a_rOther.m_fRadius) {}
    oSLensFlareQuery& operator=(const oSLensFlareQuery&) = delete;

    // Discards the GPU query of either slot while it is pending (ended, its
    // result not read) or tracked by the module.
    void DiscardPending(oIRenderModule& a_rModule);
};

// The slots of frame n: issued into n mod 2; read from (n - 1) mod 2 with
// the last-frame scheme, else from the slot issued in the same frame (0).
std::uint32_t oLensFlareIssueSlot(std::uint32_t a_uFrame, bool a_bLastFrame);
std::uint32_t oLensFlareReadSlot(std::uint32_t a_uFrame, bool a_bLastFrame);
// The factor of a visible ratio: 0 up to 0.25, 1 from 0.55, linear between.
float oLensFlareVisibility(float a_fRatio);
// The samples a sphere of projected size d (normalised device units) covers
// in a view a_uWidth pixels wide: (width x d)^2 x pi x 0.35, truncated, at
// least 1 and at most the 32-bit maximum.
std::uint32_t oLensFlareExpectedSamples(std::uint32_t a_uWidth, float a_fProjectedSize);
// Reads the record for the source (the pool does it after the source's owner
// filled it): the position copied in, enabled while the intensity is above
// 0, and the intensity faded by the read slot's ratio (0 while that slot
// expects nothing). A pending result is fetched through the module, which
// waits at most its longest query wait; a disabled record discards the read
// slot's pending query.
void oReadLensFlareQuery(oSLensFlareQuery& a_rQuery, oSLensFlareSource& a_rSource, std::uint32_t a_uFrame,
                         bool a_bLastFrame);
// The engine setting "LastFrameLensFlareQuery" (on by default).
bool oIsLastFrameLensFlareQuery();

// Measures how much of each registered flare source is visible (class
// 154260791, "Query layer"): per record and frame, an icosahedron of the
// record's radius at its position is drawn into the layer's target under a
// samples-passed query, depth tested, writing neither depth nor colour, and
// the samples the unhidden sphere would cover are estimated. Nothing is
// drawn without a record or without a camera. Main thread only.
class oCQueryRenderLayer : public oIRenderLayer
{
    oMETA_CLASS_DECLARE(oCQueryRenderLayer);

public:
    static constexpr std::uint32_t ClassId = 154260791;
    static constexpr const char* LayerName = "Query layer";

    oCQueryRenderLayer();
    // Releases the query mesh and forgets the registered records: they
    // belong to their users, who discard their queries themselves.
    ~oCQueryRenderLayer() override;

    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;
    void Render(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView) override;

    void RegisterQuery(oSLensFlareQuery* a_pQuery);
    // Removes the first equal entry; false when there is none.
    bool UnregisterQuery(oSLensFlareQuery* a_pQuery);
    const oCTVector<oSLensFlareQuery*>& GetQueries() const { return m_vpQueries; }

    void SetCamera(oCCamera* a_pCamera) { m_pCamera = a_pCamera; }
    oCCamera* GetCamera() const { return m_pCamera; }
    oCMeshBuffer* GetQueryMesh() const { return m_rMesh.Get(); }
    // The layer of the pipeline whose depth the spheres are tested against
    // (not owned): its target is shared again whenever it was replaced (the
    // view resized it) or its depth texture changed. Null: the layer's own
    // target as it stands.
    void SetDepthSource(const oIRenderLayer* a_pLayer);

private:
    // Shares the depth source's target when it is not the one shared.
    void FollowDepthSource();

    const oIRenderLayer* m_pDepthSource = nullptr;
    oCTVector<oSLensFlareQuery*> m_vpQueries;
    oCCamera* m_pCamera = nullptr;
    oCTResourcePtr<oCMeshBuffer> m_rMesh;
};
