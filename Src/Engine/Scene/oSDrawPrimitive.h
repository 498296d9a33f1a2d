#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCBox3.h"

#include <cstdint>

class oCCamera;
struct oSForwardLightList;
class oCMaterial;
class oCMaterialOverride;
class oCMesh;
class oIRenderCuller;

// One drawable part as objects and effect batches queue it: a plain record
// copied by value. Object primitives point at their node's world matrix and
// their object's world bounds; instanced primitives at the per-instance
// arrays of their object, holding only the instances that survived culling.
struct oSDrawPrimitive
{
    const oCMesh* m_pPartGeometry = nullptr;
    const void* m_pParticleData = nullptr;
    oCMaterialOverride* m_pOverride = nullptr;
    oCMaterial* m_pMaterial = nullptr;
    // The world matrix, or the array of per-instance world matrices.
    const void* m_pTransform = nullptr;
    const void* m_apInstanceData[2] = {nullptr, nullptr};
    // Given by skinned objects: their model pose, the part's bone map and
    // their skeleton (the render pipeline reads them; zero when unskinned).
    uintptr_t m_auSkinning[3] = {0, 0, 0};
    uint32_t m_uBatchValue = 0;
    uint32_t m_uInstanceCount = 0;
    uint8_t m_u8Spare = 0;
    bool m_bUnlit = false;
    bool m_bReceivesShadows = false;
    bool m_bCastsShadows = false;
    const oCBox3* m_pBounds = nullptr;
    oSForwardLightList* m_pForwardLights = nullptr;
    // Beyond this distance from the camera the primitive is not drawn.
    float m_fMaxDistance = 3.4028235e38f;
};

// A primitive with every field at its default: copied where a primitive
// is (re)started, which writes the record in a few wide stores.
inline constexpr oSDrawPrimitive koDefaultDrawPrimitive{};

// Anything that accepts draw primitives. Objects append what they draw to
// m_vPrimitives while a view is parsed and read the view's settings through
// the getters; effect batches hand theirs to HandlePrimitive directly.
class oIDrawPrimitiveHandler
{
public:
    oIDrawPrimitiveHandler() = default;
    oIDrawPrimitiveHandler(const oIDrawPrimitiveHandler&) = default;
    oIDrawPrimitiveHandler& operator=(const oIDrawPrimitiveHandler&) = delete;
    virtual ~oIDrawPrimitiveHandler() = default;

    // To the shadow layers when it casts shadows, then into a pass.
    virtual bool HandlePrimitive(const oSDrawPrimitive& a_rPrimitive) = 0;
    // Into a pass only.
    virtual bool InsertPrimitive(const oSDrawPrimitive& a_rPrimitive) = 0;
    // To the shadow layers when it casts shadows; whether it does.
    virtual bool ShareWithDependants(const oSDrawPrimitive& a_rPrimitive) = 0;
    virtual oSForwardLightList* GetForwardLights() const = 0;
    // The material of parts that have none.
    virtual oCMaterial* GetDefaultMaterial() const = 0;
    virtual oCCamera* GetCamera() const = 0;
    virtual oIRenderCuller* GetCuller() const = 0;
    // Called once a scene visit has run both insertion phases over the
    // queued primitives, before the queue is emptied: what the handler's
    // passes put off (inserts that needed the main thread) is inserted now.
    // Nothing here.
    virtual void OnInsertionPhasesDone() {}

    // Queued primitives; the storage is kept from frame to frame.
    oCTVector<oSDrawPrimitive> m_vPrimitives;
};
