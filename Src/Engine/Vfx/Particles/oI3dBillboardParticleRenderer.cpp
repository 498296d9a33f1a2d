/*
 * Turns the particles of a holder into something the scene can draw, either as a primitive for one
 * tank or merged with other small tanks into batches kept by the scene graph. Render chooses the
 * path: it hands a primitive to the handler at once, or has oAppendToParticleBatch copy the live
 * records, transformed by the node's world matrix, into a batch's own tank. Both paths use
 * oPrepareTankForDrawing to derive the tank's drawing values. Batches are reused: Reset empties
 * them and a later append fills them again. The settings supply the material and orientation that
 * both paths need.
 */
#include "Engine/Vfx/Particles/oI3dBillboardParticleRenderer.h"
#include "Kernel/Diagnostics/oLiveCounts.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oIRenderCuller.h"
#include "Engine/Scene/oSDrawPrimitive.h"
#include "Engine/Scene/oSPrimitiveBatch.h"
#include "Engine/Vfx/oCParticleTank.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oI3dBillboardParticleRendererSettings, oI3dBillboardParticleRendererSettings::ClassId,
                            oI3dParticleRendererSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oI3dBillboardParticleRenderer, oI3dBillboardParticleRenderer::ClassId,
                            oI3dParticleRenderer, oEMetaRoute::Virtual)

void oI3dBillboardParticleRendererSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oI3dBillboardParticleRendererSettings;
    a_pClass->SetLabel(oSStringRef("Billboard"));
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaProperty<C>(0, "Ui_GetMaterialRef/Ui_SetMaterialRef", &C::Ui_GetMaterialRef, &C::Ui_SetMaterialRef)
        ->SetLabel("Material");
    oCreateMetaAttribute<uint32_t, C>(0, "m_eOrientType", oMETA_OFFSETOF(C, m_eOrientType));
}

void oI3dBillboardParticleRendererSettings::Ui_SetMaterialRef(const oCResourceRef& a_rRef)
{
    m_rMaterial = a_rRef;
    // An empty reference is stored but not resolved, as it names no resource to look up.
    if (!m_rMaterial.IsEmpty())
        m_rMaterial.Resolve();
}

bool oI3dBillboardParticleRendererSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    // The base's renames are tried first; the alias is tested only when they did not match.
    return oI3dParticleRendererSetting::FixupClassName(a_rContext) ||
           oSClassAlias{"oI3dParticleRendererBillboardSettings",
                        "oI3dBillboardParticleRendererSettings"}.Match(a_rContext);
}

oIMetaClass* oI3dBillboardParticleRendererSettings::GetRuntimeMetaClass() const
{
    return oI3dBillboardParticleRenderer::GetStaticMetaClass();
}

bool oI3dBillboardParticleRendererSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    if (!oI3dParticleRendererSetting::Serialize(s))
        return false;
    // Reading follows the minor version stored for this class, writing uses the current one.
    const uint32_t uMinor = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    // Minor 0 holds one reference here. It has to be read to keep the stream in step although its
    // value is dropped; material and orientation then keep the values they had.
    if (!bWriting && uMinor == 0)
    {
        oCResourceRef oDropped;
        if (!oDropped.Serialize(s))
            return false;
    }
    if (uMinor >= 1 && !m_rMaterial.Serialize(s))
        return false;
    if (uMinor >= 2)
    {
        // The value goes through a signed temporary, so that a negative or too large one fails
        // before it reaches m_eOrientType. The same range test applies when writing.
        int32_t iOrient = int32_t(m_eOrientType);
        if (!s.SerializeInt32(&iOrient, nullptr) || iOrient < 0 || iOrient > int32_t(oPARTICLE_ORIENT_LOOK_AT_CAMERA))
            return false;
        m_eOrientType = uint32_t(iOrient);
    }
    if (!bWriting)
    {
        // The resource held from before the load is let go before the new reference is resolved.
        m_rMaterial.ReleaseResource();
        if (!m_rMaterial.IsEmpty())
            m_rMaterial.Resolve();
    }
    return true;
}

// One switch shared by all renderers; it is returned by reference, so a write through it changes
// the path that later Render calls take.
bool& oI3dBillboardParticleRenderer::MergingEnabled()
{
    static bool s_bMerging = true;
    return s_bMerging;
}

// Render compares with a strict less-than: at 50, a tank of 49 live particles may merge and one of
// 50 gets a primitive of its own.
uint32_t& oI3dBillboardParticleRenderer::MergeThreshold()
{
    static uint32_t s_uThreshold = 50;
    return s_uThreshold;
}

// Copies values out of the tank's state and the material, so it has to run again after either
// changed and before the tank is drawn.
void oPrepareTankForDrawing(oCParticleTank& a_rTank, const oCMaterial& a_rMaterial)
{
    a_rTank.m_bAllRecords = a_rTank.IsCompact();
    // A compact tank needs quads for its live records only. With holes, live records may stand in
    // any slot, so all slots are covered: 10 live records in 16 slots give 16 quads.
    a_rTank.m_uQuadCount = a_rTank.IsCompact() ? a_rTank.GetLiveCount() : a_rTank.GetSlotCount();
    a_rTank.m_v2ViewOffset = oCVec2(a_rTank.m_v3CameraOffset.m_fX, a_rTank.m_v3CameraOffset.m_fY);
    a_rTank.m_fCameraDistance = a_rTank.m_v3CameraOffset.m_fZ;
    // The result of blending depends on the drawing order, so oBLEND_BLEND asks for back-to-front
    // sorting; other modes do without.
    a_rTank.m_uSortMode = a_rMaterial.m_eBlendMode == oBLEND_BLEND ? oITank::SortBackToFront : 0;
    a_rTank.m_uAtlasColumns = a_rMaterial.m_uAtlasColumns;
    a_rTank.m_uAtlasRows = a_rMaterial.m_uAtlasRows;
    a_rTank.m_uRebuildMode = oITank::RebuildAlways;
}

// The result is the handler's answer on the direct path and false in all other cases. The holder's
// Parse fires its drawn event only on true.
bool oI3dBillboardParticleRenderer::Render(oIDrawPrimitiveHandler& a_rHandler, oCPartHolder3dObject& a_rHolder)
{
    const auto* pSetting = static_cast<const oI3dBillboardParticleRendererSettings*>(GetRendererSetting());
    oCParticleTank& rTank = a_rHolder.GetTank();
    oI3dGraphNode* pNode = a_rHolder.GetNode();
    if (pSetting == nullptr || rTank.GetLiveCount() == 0 || pNode == nullptr)
        return false;
    oCMaterial* pMaterial = pSetting->m_rMaterial.GetResource();
    if (pMaterial == nullptr)
        return false;

    const uint8_t uNodeFlags = pNode->m_uFlags;
    const bool bUnlit = pMaterial->m_eLightingMode == 1 || pMaterial->m_eLightingMode == 2;
    // Node and material must both agree: either one alone can switch receiving off, and the same
    // holds for casting below.
    const bool bReceives =
        (uNodeFlags & oI3dGraphNode::FlagReceivesShadows) != 0 && pMaterial->m_eReceiveShadows != 0;
    const bool bCasts = (uNodeFlags & oI3dGraphNode::FlagCastsShadows) != 0 && pMaterial->m_eCastShadows != 0 &&
                        pMaterial->CastsShadows();
    oPrepareTankForDrawing(rTank, *pMaterial);

    const bool bMerge = MergingEnabled() && rTank.GetLiveCount() < MergeThreshold() && m_bMergeable;
    // Batches belong to a scene graph, so a node outside a graph draws directly even when its tank
    // is small enough to merge.
    if (!bMerge || pNode->GetGraph() == nullptr)
    {
        oSDrawPrimitive oPrimitive;
        oPrimitive.m_pParticleData = static_cast<const oITank*>(&rTank);
        oPrimitive.m_pMaterial = pMaterial;
        oPrimitive.m_uBatchValue = pSetting->m_eOrientType;
        // The primitive borrows tank, material, matrix and bounds by address. They belong to the
        // node, the holder and the material, and have to stay alive while the primitive is in use.
        oPrimitive.m_pTransform = &pNode->GetWorldTransform();
        oPrimitive.m_pBounds = &a_rHolder.GetWorldBounds();
        oPrimitive.m_bUnlit = bUnlit;
        oPrimitive.m_bReceivesShadows = bReceives;
        oPrimitive.m_bCastsShadows = bCasts;
        oPrimitive.m_fMaxDistance = m_fMaxDrawDistance;
        return a_rHandler.HandlePrimitive(oPrimitive);
    }
    // Culling is decided here for this tank alone, before its records are copied: once merged,
    // they share the bounds of the whole batch. Without a culler nothing is skipped.
    if (const oIRenderCuller* pCuller = a_rHandler.GetCuller(); pCuller && pCuller->IsBoxCulled(a_rHolder.GetWorldBounds()))
        return false;
    oSParticleBatchKey oKey;
    oKey.m_pMaterial = pMaterial;
    oKey.m_eOrientType = pSetting->m_eOrientType;
    oKey.m_bUnlit = bUnlit;
    oKey.m_bReceivesShadows = bReceives;
    oKey.m_bCastsShadows = bCasts;
    oKey.m_fMaxDistance = m_fMaxDrawDistance;
    oAppendToParticleBatch(*pNode->GetGraph(), oKey, rTank, pNode->GetWorldTransform());
    // False although the particles were taken: no primitive was handed over here, so a merged tank
    // fires no drawn event.
    return false;
}

// --- scene batches ----------------------------------------------------------------

namespace oParticleBatchImpl
{
// A particle batch's own part: its tank (a dynamic one of the tank library)
// and the key's vector, which the primitive has no room for.
class oCParticleBatchContents final : public oIPrimitiveBatchContents
{
public:
    oCParticleBatchContents()
    {
        oCTResourcePtr<oIResource> pResource;
        const uint32_t uFlags = oRESOURCE_CREATE_API_OBJECT;
        oCParticleTank::GetLibrary().FindOrCreateTyped(oCResourceRef::GetDynamic(), &uFlags, pResource);
        m_pTank.Assign(static_cast<oCParticleTank*>(pResource.Get()));
    }
    ~oCParticleBatchContents() override { m_pTank.Release(); }

    // No slot, no particle, empty bounds; the batch stays in the list,
    // inactive until a source is appended again. The slots' storage is kept
    // for the next view (freed and taken again each view, the large blocks
    // cost the system's page faults every frame).
    void Reset(oSPrimitiveBatch& a_rBatch) override
    {
        if (oCParticleTank* pTank = m_pTank.Get())
        {
            pTank->m_voParticles.SetCount(0);
            // The global count drops by this tank's records before m_uRecordCount is zeroed; in
            // the other order it would drop by nothing and stay too high.
            oLiveCountAdd(oELiveCount::Particles, -std::int64_t(pTank->m_uRecordCount));
            pTank->m_uRecordCount = 0;
            pTank->m_uQuadCount = 0;
            pTank->m_oBounds = oCBox3::Empty();
        }
        // The batch's material, orientation and other key values are left in place, so the walk in
        // oAppendToParticleBatch can match the emptied batch again.
        a_rBatch.m_pSource = nullptr;
    }

    oCTResourcePtr<oCParticleTank> m_pTank;
    oCVec3 m_v3Vector;
};

// The cast gives null when a batch has no contents or contents of another class, so callers can
// walk a list that mixes kinds of batches.
oCParticleBatchContents* ContentsOf(const oSPrimitiveBatch& a_rBatch)
{
    return dynamic_cast<oCParticleBatchContents*>(a_rBatch.m_pContents);
}
} // namespace oParticleBatchImpl

// Null for a batch that is not a particle batch.
oCParticleTank* oGetParticleBatchTank(const oSPrimitiveBatch& a_rBatch)
{
    auto* pContents = oParticleBatchImpl::ContentsOf(a_rBatch);
    return pContents ? pContents->m_pTank.Get() : nullptr;
}

// Finds a batch that fits the key and has room, or adds one, then appends the source's live
// records behind those already there. The source tank itself is not changed.
void oAppendToParticleBatch(oCSceneGraph& a_rGraph, const oSParticleBatchKey& a_rKey, const oCParticleTank& a_rSource,
                            const oCMatrix4& a_rWorld)
{
    using namespace oParticleBatchImpl;
    const uint32_t uAdded = a_rSource.GetLiveCount();
    // The graph files new batches at the head of its list, so the oldest
    // batch is the last: the walk goes from the last to the first.
    const oCTNodeList<oSPrimitiveBatch, 0>& rList = a_rGraph.GetPrimitiveBatches();
    oSPrimitiveBatch* pBatch = nullptr;
    oCParticleBatchContents* pContents = nullptr;
    // An empty list is not asked for its last node, and the walk ends at null or at the list's end
    // marker.
    for (oSPrimitiveBatch* p = rList.GetCount() ? rList.GetLast() : nullptr; p != nullptr && p != oListEnd<oSPrimitiveBatch>();
         p = p->GetPrevious())
    {
        oCParticleBatchContents* pOwn = ContentsOf(*p);
        if (pOwn == nullptr || !pOwn->m_pTank)
            continue;
        if (p->m_pMaterial != a_rKey.m_pMaterial || p->m_bUnlit != a_rKey.m_bUnlit ||
            p->m_bCastsShadows != a_rKey.m_bCastsShadows || p->m_uBatchValue != a_rKey.m_eOrientType ||
            !(pOwn->m_v3Vector == a_rKey.m_v3Vector))
            continue;
        // Unsigned sum of two counts each below the tank cap: no overflow.
        if (pOwn->m_pTank->GetLiveCount() + uAdded >= kuParticleBatchLimit)
            continue;
        // Reached only when the combined count stays below kuParticleBatchLimit; a sum equal to it
        // counts as full. A source is not split between batches.
        pBatch = p;
        pContents = pOwn;
        break;
    }
    // A new batch takes the source whatever its count, as the limit is tested only for batches
    // found in the list.
    if (pBatch == nullptr)
    {
        pBatch = a_rGraph.AddPrimitiveBatch();
        pContents = new oCParticleBatchContents();
        pBatch->m_pContents = pContents;
        // These values are written once, when the batch is made, and are what the walk above
        // compares later sources with.
        pBatch->m_pMaterial = a_rKey.m_pMaterial;
        pBatch->m_uBatchValue = a_rKey.m_eOrientType;
        pBatch->m_bUnlit = a_rKey.m_bUnlit;
        pBatch->m_bReceivesShadows = a_rKey.m_bReceivesShadows;
        pBatch->m_bCastsShadows = a_rKey.m_bCastsShadows;
        pContents->m_v3Vector = a_rKey.m_v3Vector;
    }
    pBatch->m_fMaxDistance = a_rKey.m_fMaxDistance;
    oCParticleTank& rBatchTank = *pContents->m_pTank.Get();
    // Set on each append because Reset nulls it; a reused batch would stay inactive otherwise.
    pBatch->m_pSource = static_cast<const oITank*>(&rBatchTank);
    // Has to come before oPrepareTankForDrawing, which derives the view offset and camera distance
    // from it.
    rBatchTank.m_v3CameraOffset = a_rSource.m_v3CameraOffset;
    if (a_rKey.m_pMaterial)
        oPrepareTankForDrawing(rBatchTank, *a_rKey.m_pMaterial);

    // The live records of a compact tank are its first slots; a hole tank's
    // are those with life left.
    const oSParticle* pSource = a_rSource.GetParticles();
    const uint32_t uSlots = a_rSource.IsCompact() ? uAdded : a_rSource.GetSlotCount();
    const uint32_t uFirst = rBatchTank.GetLiveCount();
    // Grown by the vector's rule (a batch takes many sources a view); every
    // new slot is written below before anything reads it.
    if (rBatchTank.m_voParticles.Count() < uFirst + uAdded)
        rBatchTank.m_voParticles.SetCount(uFirst + uAdded);
    // Taken after the vector has grown, since growing may move its storage. With 30 records
    // present and 20 added, the vector holds 50 and pOut points at slot 30.
    oSParticle* pOut = rBatchTank.GetParticles() + uFirst;
    // Compared by address, not by value: only the object that oBatchIdentityMatrix returns selects
    // the plain copy. Another matrix with identity values goes through the full arithmetic.
    const bool bIdentity = &a_rWorld == &oBatchIdentityMatrix();
    float fSizeScale = 1.0f;
    if (bIdentity)
        pBatch->m_b3Bounds.Union(a_rSource.GetBounds());
    else
    {
        // An inverted box is an empty one; transforming its corners would grow the batch's bounds
        // by a region that holds nothing.
        if (!a_rSource.GetBounds().IsInverted())
            pBatch->m_b3Bounds.GrowByTransformedBox(a_rSource.GetBounds(), a_rWorld);
        // One factor serves both size components, the length of row 1. A row (0, 2, 0) gives 2, so
        // a size of (3, 3) is stored as (6, 6).
        fSizeScale = a_rWorld.GetRow(1).Length();
    }
    // The point and axis products written out (the matrix's rows as
    // floats), so that the copy of each record stays one pass.
    const float* m = a_rWorld.m_afValues;
    auto Copy = [&](const oSParticle& a_rIn, oSParticle& a_rOut) {
        // The whole record is copied first, so fields not rewritten below, such as the remaining
        // life, arrive unchanged.
        a_rOut = a_rIn;
        if (bIdentity)
            return;
        const oCVec3& p = a_rIn.m_v3Position;
        const oCVec3& y = a_rIn.m_v3AxisY;
        const oCVec3& z = a_rIn.m_v3AxisZ;
        // Points are row vectors, with the translation in elements 12 to 14. With a scale of 2 and
        // a translation of (10, 0, 0), the point (1, 0, 0) becomes (12, 0, 0).
        a_rOut.m_v3Position = oCVec3(p.m_fX * m[0] + p.m_fY * m[4] + p.m_fZ * m[8] + m[12],
                                     p.m_fX * m[1] + p.m_fY * m[5] + p.m_fZ * m[9] + m[13],
                                     p.m_fX * m[2] + p.m_fY * m[6] + p.m_fZ * m[10] + m[14]);
        // Axes are directions and take no translation. They are not normalized, so they also carry
        // the matrix's scale.
        a_rOut.m_v3AxisY = oCVec3(y.m_fX * m[0] + y.m_fY * m[4] + y.m_fZ * m[8], y.m_fX * m[1] + y.m_fY * m[5] + y.m_fZ * m[9],
                                  y.m_fX * m[2] + y.m_fY * m[6] + y.m_fZ * m[10]);
        a_rOut.m_v3AxisZ = oCVec3(z.m_fX * m[0] + z.m_fY * m[4] + z.m_fZ * m[8], z.m_fX * m[1] + z.m_fY * m[5] + z.m_fZ * m[9],
                                  z.m_fX * m[2] + z.m_fY * m[6] + z.m_fZ * m[10]);
        a_rOut.m_v2Size = a_rIn.m_v2Size * fSizeScale;
    };
    uint32_t uCopied = 0;
    if (a_rSource.IsCompact())
    {
        for (; uCopied < uAdded; ++uCopied)
            Copy(pSource[uCopied], pOut[uCopied]);
    }
    else
    {
        // Two limits apply: i stays within the source's slots, and uCopied stays within the slots
        // made room for, even if more records had life left than the live count says.
        for (uint32_t i = 0; i < uSlots && uCopied < uAdded; ++i)
            if (pSource[i].m_fLife > 0.0f)
            {
                Copy(pSource[i], pOut[uCopied]);
                ++uCopied;
            }
    }
    // Slots past what was written (a hole tank that held fewer live records
    // than it counted) are not kept.
    rBatchTank.m_voParticles.SetCount(uFirst + uCopied);
    // The global count moves by the difference, so this must run before m_uRecordCount is
    // overwritten: from 30 records to 50 it adds 20.
    oLiveCountAdd(oELiveCount::Particles, std::int64_t(uFirst + uCopied) - std::int64_t(rBatchTank.m_uRecordCount));
    rBatchTank.m_uRecordCount = uFirst + uCopied;
    // Replaces the quad count that oPrepareTankForDrawing set before the new records were in the
    // tank.
    rBatchTank.m_uQuadCount = rBatchTank.m_uRecordCount;
    // The tank takes the bounds of the whole batch, which cover the earlier sources as well as
    // this one.
    rBatchTank.m_oBounds = pBatch->m_b3Bounds;
}
