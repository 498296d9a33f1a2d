#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCBox3.h"
#include "Engine/Scene/oSDrawPrimitive.h"

#include <cstdint>

class oCMaterial;
class oCMatrix4;
struct oSPrimitiveBatch;

// The identity matrix batches are drawn at; a source handed at this very
// object is already in world space.
const oCMatrix4& oBatchIdentityMatrix();

// What a renderer keeps with a batch beyond its primitive (its own records
// and their storage): emptied with the batch, destroyed with it (or when the
// graph hands the batch out again).
class oIPrimitiveBatchContents
{
public:
    virtual ~oIPrimitiveBatchContents() = default;
    virtual void Reset(oSPrimitiveBatch& a_rBatch) = 0;
};

// One batch of an effect renderer in its scene graph's batch list: the items
// the renderer gathered this frame with their box, and what the batch's one
// draw primitive carries. A batch whose source is set is active: it is drawn
// once a view has parsed the graph. The renderer that added a batch fills
// and owns its contents; the graph owns the entry.
struct oSPrimitiveBatch : public oCTNodeListNode<oSPrimitiveBatch>
{
    // The renderer's record, handed to the passes as the primitive's
    // particle data; null while the batch is inactive.
    const void* m_pSource = nullptr;
    oCBox3 m_b3Bounds = oCBox3::Empty();
    // The gathered items (records of the renderer); the storage is kept from
    // frame to frame.
    oCTVector<const void*> m_vpItems;
    oCMaterial* m_pMaterial = nullptr;
    uint32_t m_uBatchValue = 0;
    float m_fMaxDistance = 3.4028235e38f;
    bool m_bUnlit = false;
    bool m_bReceivesShadows = false;
    bool m_bCastsShadows = false;
    // Owned; null for batches that keep nothing of their own.
    oIPrimitiveBatchContents* m_pContents = nullptr;

    oSPrimitiveBatch() = default;
    oSPrimitiveBatch(const oSPrimitiveBatch&) = delete;
    oSPrimitiveBatch& operator=(const oSPrimitiveBatch&) = delete;
    ~oSPrimitiveBatch() { DropContents(); }
    void DropContents()
    {
        delete m_pContents;
        m_pContents = nullptr;
    }

    // Empties the items (keeping their storage) and the box, then the
    // contents; a view does it before it parses the graph.
    void Reset();
    // The batch's primitive: its source as particle data, material, batch
    // value, box, flags and maximum distance, at the identity transform.
    oSDrawPrimitive MakePrimitive() const;
};
