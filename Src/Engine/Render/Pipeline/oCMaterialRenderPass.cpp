/*
 * Collects draw primitives into one bucket per shader variant, then draws each bucket with its
 * variant bound once. Insert builds an item in a pooled node, ChooseVariant derives a key from the
 * material, view context and switches and asks the shader for a variant, and the node is filed in
 * that variant's bucket. RenderPass sorts if asked, draws and gives the nodes back, so a pass must
 * be filled again before each render. Inserts whose variant is deferred wait in a process-wide
 * locked list until oReplayDeferredInserts sends them through Insert again.
 */
#include "Engine/Render/Pipeline/oCMaterialRenderPass.h"

#include "Kernel/Threads/oThread.h"
#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oSForwardLight.h"
#include "Engine/Render/Pipeline/oSMaterialBatch.h"
#include "Engine/Render/Pipeline/oSPassContext.h"
#include "Engine/Render/Pipeline/oSRenderSwitches.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Materials/oCMaterialOverride.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oSAnimModelPose.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"

#include <algorithm>
#include <cassert>

namespace oMaterialPassImpl
{

// The item of a reused node as a fresh one made from the primitive (what the
// pass fills cleared, the device fields at their defaults).
void ResetItem(oSDrawItem& a_rItem, const oSDrawPrimitive& a_rPrimitive)
{
    // Only the primitive part of the item is assigned here, so each remaining field must be reset
    // by hand below. A field left out would keep the value of the node's previous use.
    static_cast<oSDrawPrimitive&>(a_rItem) = a_rPrimitive;
    a_rItem.m_pVariant = nullptr;
    a_rItem.m_pKey = nullptr;
    a_rItem.m_pViewContext = nullptr;
    for (const oSForwardLight*& rpLight : a_rItem.m_apLights)
        rpLight = nullptr;
    a_rItem.m_uLightState = 0;
    a_rItem.m_pMeshBuffer = nullptr;
    // A primitive's particle data is the tank it draws (particle effects and
    // their scene batches hand theirs); its batch value turns the quads.
    a_rItem.m_pTank = static_cast<oITank*>(const_cast<void*>(a_rPrimitive.m_pParticleData));
    a_rItem.m_uOrientationMode = a_rPrimitive.m_pParticleData != nullptr ? a_rPrimitive.m_uBatchValue : 0;
    a_rItem.m_m4World.SetIdentity();
    a_rItem.m_uBoneCount = 0;
    a_rItem.m_piBoneIndices = nullptr;
    a_rItem.m_pm4Bones = nullptr;
    a_rItem.m_pSkeleton = nullptr;
    a_rItem.m_pParams = nullptr;
    // A skinned object's words: the model pose in use, the part's bone map
    // (mesh bone -> skeleton bone) and the skeleton. The item draws with the
    // pose's matrices (by skeleton bone) only when the pose covers every
    // bone of the skeleton; otherwise it draws unskinned.
    const auto* pPose = reinterpret_cast<const oSAnimModelPose*>(a_rPrimitive.m_auSkinning[0]);
    const auto* pMap = reinterpret_cast<const oSMeshBoneMap*>(a_rPrimitive.m_auSkinning[1]);
    const auto* pSkeleton = reinterpret_cast<const oCSkeleton*>(a_rPrimitive.m_auSkinning[2]);
    if (pPose != nullptr && pMap != nullptr && pSkeleton != nullptr && pSkeleton->GetBoneCount() != 0 &&
        pPose->m_vBoneMatrices.Count() >= pSkeleton->GetBoneCount() && !pMap->m_viSkeletonBoneOfMeshBone.IsEmpty())
    {
        // The count is that of the part's bone map, not of the skeleton: a part using 12 bones of
        // a 40-bone skeleton gets 12 indices into 40 matrices. The indices and matrices are
        // borrowed, so the pose and the map must stay alive and unmoved until the item is drawn.
        a_rItem.m_uBoneCount = pMap->m_viSkeletonBoneOfMeshBone.Count();
        a_rItem.m_piBoneIndices = pMap->m_viSkeletonBoneOfMeshBone.Data();
        a_rItem.m_pm4Bones = pPose->m_vBoneMatrices.Data();
        a_rItem.m_pSkeleton = pSkeleton;
    }
}

bool IsFailed(const oCShaderVariant* a_pVariant)
{
    return a_pVariant == nullptr || !a_pVariant->IsValid();
}

struct SDeferredList
{
    oCCriticalSection m_oLock;
    oCTVector<oSDeferredInsert> m_vEntries;
};

SDeferredList& DeferredList()
{
    // The list is never deleted, so a pass destroyed late in program exit can still drop its
    // entries from it.
    static SDeferredList* s_pList = new SDeferredList;
    return *s_pList;
}
} // namespace oMaterialPassImpl

// The part geometry's buffer wins over the item's own, which serves items without a part or whose
// part has no buffer. The result can be null.
oCMeshBuffer* oSDrawItem::GetMeshBuffer() const
{
    if (m_pPartGeometry != nullptr && m_pPartGeometry->m_pMeshBuffer)
        return m_pPartGeometry->m_pMeshBuffer.Get();
    return m_pMeshBuffer;
}

// --- node pool ------------------------------------------------------------------

oCDrawNodePool::oCDrawNodePool() = default;

// Nodes live inside the chunks and are freed with them, so no bucket may still use a node of this
// pool by then.
oCDrawNodePool::~oCDrawNodePool()
{
    for (oSDrawNode* pChunk : m_vpChunks)
        delete[] pChunk;
}

// Given-back nodes are reused first, then the untouched nodes of the chunks in order, and a new
// chunk is allocated only when both are used up. The returned node still has its old links and
// item.
oSDrawNode* oCDrawNodePool::Take()
{
    Lock();
    oSDrawNode* pNode = m_pFreeList;
    if (pNode != nullptr)
    {
        m_pFreeList = pNode->m_pNext;
        // The next take reads the next free node's link: fetched while this
        // node's item is built, the walk of the free list does not wait on memory.
        if (m_pFreeList != nullptr)
            __builtin_prefetch(m_pFreeList);
    }
    else
    {
        if (m_uUnusedChunk == m_vpChunks.Count())
        {
            m_vpChunks.Add(new oSDrawNode[kuChunkNodes]);
            // m_uFree counts the untouched nodes as well as those in the free list. The first take
            // of an empty pool therefore raises it by a whole chunk and then lowers it by one.
            m_uFree += kuChunkNodes;
        }
        pNode = &m_vpChunks[m_uUnusedChunk][m_uUnusedNode];
        if (++m_uUnusedNode == kuChunkNodes)
        {
            ++m_uUnusedChunk;
            m_uUnusedNode = 0;
        }
    }
    --m_uFree;
    Unlock();
    // The taker links the node; its item is overwritten.
    return pNode;
}

void oCDrawNodePool::Give(oSDrawNode* a_pNode)
{
    GiveList(a_pNode, a_pNode, 1);
}

// The nodes must already be chained from first to last through m_pNext, and the count must match
// the chain: it feeds the test for all nodes being back. Only the last node's link is rewritten,
// so a whole bucket is returned at the cost of one node.
void oCDrawNodePool::GiveList(oSDrawNode* a_pFirst, oSDrawNode* a_pLast, std::uint32_t a_uCount)
{
    if (a_pFirst == nullptr)
        return;
    Lock();
    m_uFree += a_uCount;
    if (m_uFree == m_vpChunks.Count() * kuChunkNodes)
    {
        // Every node is back: the next takes start again at the first chunk.
        m_pFreeList = nullptr;
        m_uUnusedChunk = 0;
        m_uUnusedNode = 0;
    }
    else
    {
        a_pLast->m_pNext = m_pFreeList;
        m_pFreeList = a_pFirst;
    }
    Unlock();
}

// --- buckets --------------------------------------------------------------------

const oSDrawItem* oSDrawBucket::FindItem(const oSDrawPrimitive& a_rPrimitive) const
{
    for (const oSDrawNode* pNode = m_pFirst; pNode != nullptr; pNode = pNode->m_pNext)
        if (pNode->m_oItem.m_pPartGeometry == a_rPrimitive.m_pPartGeometry &&
            pNode->m_oItem.m_pMaterial == a_rPrimitive.m_pMaterial)
            return &pNode->m_oItem;
    return nullptr;
}

// Filing at the front makes an unsorted bucket draw its newest item first. The last pointer
// changes only when the bucket was empty.
void oSDrawBucket::PushFront(oSDrawNode* a_pNode)
{
    a_pNode->m_pBucket = this;
    a_pNode->m_pPrevious = nullptr;
    a_pNode->m_pNext = m_pFirst;
    if (m_pFirst != nullptr)
        m_pFirst->m_pPrevious = a_pNode;
    else
        m_pLast = a_pNode;
    m_pFirst = a_pNode;
    ++m_uCount;
}

void oSDrawBucket::Clear()
{
    // An empty bucket passes a null first node, which GiveList ignores.
    if (m_pPool != nullptr)
        m_pPool->GiveList(m_pFirst, m_pLast, m_uCount);
    m_pFirst = m_pLast = nullptr;
    m_uCount = 0;
}

// An insertion sort on the linked list, using squared distances from the eye to the centres of the
// bounds. Near to far, distances 4, 9, 1 leave 4 and 9 in place, then carry 1 back past both to
// give 1, 4, 9. Equal distances keep their order. An item without bounds counts as distance 0, so
// it comes first near to far and last far to near.
void oSDrawBucket::SortByDistance(const oCVec3& a_rEye, bool a_bFarToNear)
{
    const auto Distance = [&a_rEye](const oSDrawNode* a_pNode) {
        const oCBox3* pBounds = a_pNode->m_oItem.m_pBounds;
        return pBounds != nullptr ? (pBounds->GetCenter() - a_rEye).SquaredLength() : 0.0f;
    };
    // Each node in turn goes back past the strictly nearer (far to near:
    // strictly farther) nodes before it.
    oSDrawNode* pNode = m_pFirst != nullptr ? m_pFirst->m_pNext : nullptr;
    while (pNode != nullptr)
    {
        // Taken before the node is relinked, because moving it back changes its m_pNext and the
        // walk would revisit sorted nodes.
        oSDrawNode* pNext = pNode->m_pNext;
        const float fDistance = Distance(pNode);
        oSDrawNode* pBefore = pNode->m_pPrevious;
        while (pBefore != nullptr &&
               (a_bFarToNear ? Distance(pBefore) < fDistance : Distance(pBefore) > fDistance))
            pBefore = pBefore->m_pPrevious;
        // A node already in place is left alone. One that moves has a non-null previous node, so
        // the unlinking below needs no test for the front of the list.
        if (pBefore != pNode->m_pPrevious)
        {
            // Unlink, then link after pBefore (at the front when null).
            pNode->m_pPrevious->m_pNext = pNode->m_pNext;
            if (pNode->m_pNext != nullptr)
                pNode->m_pNext->m_pPrevious = pNode->m_pPrevious;
            else
                m_pLast = pNode->m_pPrevious;
            if (pBefore == nullptr)
            {
                pNode->m_pPrevious = nullptr;
                pNode->m_pNext = m_pFirst;
                m_pFirst->m_pPrevious = pNode;
                m_pFirst = pNode;
            }
            else
            {
                pNode->m_pPrevious = pBefore;
                pNode->m_pNext = pBefore->m_pNext;
                pBefore->m_pNext->m_pPrevious = pNode;
                pBefore->m_pNext = pNode;
            }
        }
        pNode = pNext;
    }
}

// --- material pass --------------------------------------------------------------

oCMaterialRenderPass::oCMaterialRenderPass(const char* a_pName) : oCRenderPass(a_pName) {}

oCMaterialRenderPass::~oCMaterialRenderPass()
{
    // Its inserts waiting for the replay go with it: an entry never names a
    // pass that went, nor one built in its storage since.
    oDropDeferredInserts(this);
    // The buckets hand their nodes back here, while the pool still exists: as a member it is
    // destroyed only after this body has run.
    for (oSBucketEntry& rEntry : m_vBuckets)
    {
        rEntry.m_pBucket->Clear();
        delete rEntry.m_pBucket;
    }
}

bool oCMaterialRenderPass::Accept(const oSDrawPrimitive&)
{
    // With asserts compiled out, the base pass simply refuses the primitive.
    assert(false && "only auto-material and shadow passes accept primitives");
    return false;
}

// Fills the key and also writes to the item: its light state, its light slots and its pointers to
// the key and view context. The key pointer refers to the caller's object and must be cleared
// before that goes out of scope.
void oCMaterialRenderPass::BuildVariantKey(oSDrawItem& a_rItem, std::uint32_t a_uVariantIndex,
                                           oSShaderVariantKey& a_rKey) const
{
    using F = oEShaderVariantField;
    // The first bit of each field, from the key's field table.
    const auto Shift = [](F a_eField) { return oShaderVariantField(a_eField).m_uFirstBit; };
    // A field whose first bit is 5 contributes 32 when on and 0 when off, so the results can be
    // combined with a plain or.
    const auto Bit = [&Shift](F a_eField, bool a_bOn) { return a_bOn ? std::uint64_t(1) << Shift(a_eField) : 0; };
    const oSRenderSwitches& rSwitches = oGetRenderSwitches();
    const oSRenderViewContext& rContext = m_oViewContext;
    const oCMaterial* pMaterial = a_rItem.m_pMaterial;
    a_rItem.m_pKey = &a_rKey;
    a_rItem.m_pViewContext = &rContext;

    // Lighting needs a lit item, a context with lights enabled and a forward light set; shadows
    // further need a receiving item and the global switch.
    const bool bLights = !a_rItem.m_bUnlit && rContext.m_bLightsEnabled && a_rItem.m_pForwardLights != nullptr;
    const bool bShadows = bLights && a_rItem.m_bReceivesShadows && rSwitches.m_bShadows;
    a_rItem.m_uLightState = bShadows ? kuLightStateShadows : 0;
    const std::uint32_t uType = pMaterial != nullptr ? pMaterial->m_eBlendMode : 0;
    // Variant index 0 takes alpha discard from the blend mode, and index 1 from the material's
    // shadow mode, so one material can discard in one and not in the other.
    const bool bDiscard = (a_uVariantIndex == 0 && uType == oBLEND_BINARY) ||
                          (a_uVariantIndex == 1 && pMaterial != nullptr && pMaterial->m_eShadowMode == oSHADOW_MODE_BINARY);
    const bool bSkinned = a_rItem.m_auSkinning[0] != 0 || a_rItem.m_auSkinning[1] != 0 || a_rItem.m_auSkinning[2] != 0 ||
                          (a_rItem.m_pm4Bones != nullptr && a_rItem.m_uBoneCount != 0);
    const bool bFog = pMaterial != nullptr && pMaterial->m_bFog && rSwitches.m_bFog && rContext.m_bFogEnabled;
    // Every field but the lights' in one write (user flags 2 to 4 stay 0).
    std::uint64_t uKey = std::uint64_t(rSwitches.GetShadowQuality()) << Shift(F::ShadowQuality);
    uKey |= Bit(F::UseForParticles, a_rItem.m_pParticleData != nullptr);
    uKey |= Bit(F::BinaryDiscard, bDiscard);
    uKey |= Bit(F::UserFlags0, rContext.m_iUserFlag != 0);
    uKey |= Bit(F::Skinning, bSkinned);
    uKey |= Bit(F::LinearFog, bFog);
    uKey |= Bit(F::AdditiveFog, bFog && uType == oBLEND_ADDITIVE);
    uKey |= Bit(F::InstanceWorld, a_rItem.m_uInstanceCount != 0);
    // This replaces the whole key, so it has to come before the light fields are set below.
    a_rKey.SetValue(uKey);
    if (bLights)
        oAssignForwardLights(a_rItem, *a_rItem.m_pForwardLights, pMaterial != nullptr ? pMaterial->m_fSpecIntensityMul : 0.0f,
                             a_rKey);
    else
    {
        a_rItem.m_uLightState = 6;
        a_rKey.Set(F::LightCount, 6);
        // The node may be reused, so stale light pointers are cleared for an item that takes no
        // lights.
        for (const oSForwardLight*& rpSlot : a_rItem.m_apLights)
            rpSlot = nullptr;
    }
}

// Returns null both when there is no shader and when the variant is deferred; the two are told
// apart only by the flag, which is set to true on deferral and otherwise left as the caller had
// it.
oCShaderVariant* oCMaterialRenderPass::ChooseVariant(oSDrawItem& a_rItem, std::uint32_t a_uVariantIndex,
                                                     bool* a_pbDeferred) const
{
    oSShaderVariantKey oKey;
    // The key is built even when the remembered choice will be reused, because this call also
    // gives the item its own lights.
    BuildVariantKey(a_rItem, a_uVariantIndex, oKey);
    // The key is a local of this function, so the item must not keep pointing at it.
    a_rItem.m_pKey = nullptr;
    oCShader* pShader = a_rItem.m_pMaterial != nullptr ? a_rItem.m_pMaterial->GetShader() : nullptr;
    if (pShader == nullptr)
        return nullptr;
    // Consecutive items often share a shader and key, so the last answer is kept and compared
    // first. Both must match, as equal keys of different shaders name different variants.
    if (pShader == m_pChosenShader && oKey.GetValue() == m_uChosenKey)
    {
        a_rItem.m_pVariant = m_pChosenVariant;
        return m_pChosenVariant;
    }
    bool bDeferred = false;
    oCShaderVariant* pVariant = pShader->GetVariant(oKey, &bDeferred);
    // A deferred answer is not remembered, so the next item with the same key asks the shader
    // again.
    if (bDeferred)
    {
        if (a_pbDeferred != nullptr)
            *a_pbDeferred = true;
        return nullptr;
    }
    m_pChosenShader = pShader;
    m_uChosenKey = oKey.GetValue();
    m_pChosenVariant = pVariant;
    a_rItem.m_pVariant = pVariant;
    return pVariant;
}

// Returns true when the item is filed, and also when the layer is disabled and the primitive is
// deliberately ignored. False covers a missing material, a failed fallback and a deferred insert,
// so it does not mean that the primitive is lost.
bool oCMaterialRenderPass::Insert(const oSDrawPrimitive& a_rPrimitive, std::uint32_t a_uVariantIndex,
                                  oCMaterial* a_pOverride)
{
    using namespace oMaterialPassImpl;
    if (m_pLayer != nullptr && !m_pLayer->m_bEnabled)
        return true;
    oCMaterial* pMaterial = a_pOverride != nullptr ? a_pOverride : a_rPrimitive.m_pMaterial;
    if (pMaterial == nullptr)
        return false;
    // The item is built in its node: a node that is not filed goes back.
    oSDrawNode* pNode = m_oPool.Take();
    oSDrawItem& rItem = pNode->m_oItem;
    oMaterialPassImpl::ResetItem(rItem, a_rPrimitive);
    rItem.m_pMaterial = pMaterial;
    // A primitive that brings its own light set keeps it; the others use the layer's. This must
    // precede ChooseVariant, which reads the set to build the key.
    if (rItem.m_pForwardLights == nullptr && m_pLayer != nullptr)
        rItem.m_pForwardLights = &m_pLayer->m_oForwardLights;

    bool bDeferred = false;
    oCShaderVariant* pVariant = ChooseVariant(rItem, a_uVariantIndex, &bDeferred);
    if (!bDeferred && IsFailed(pVariant))
    {
        // The fallback material draws what cannot be drawn as asked; an item
        // whose fallback fails too has nothing to draw with and is dropped.
        oIRenderModule* pModule = oIRenderModule::GetInstance();
        oCMaterial* pFallback = pModule != nullptr ? pModule->m_pDefaultMaterial : nullptr;
        // If the failing material is itself the fallback, a second try would fail in the same way,
        // so the node is returned at once.
        if (pFallback == nullptr || pFallback == rItem.m_pMaterial)
        {
            m_oPool.Give(pNode);
            return false;
        }
        rItem.m_pMaterial = pFallback;
        rItem.m_pVariant = nullptr;
        pVariant = ChooseVariant(rItem, 0, &bDeferred);
        if (!bDeferred && IsFailed(pVariant))
        {
            m_oPool.Give(pNode);
            return false;
        }
    }
    if (bDeferred)
    {
        m_oPool.Give(pNode);
        // The entry keeps the primitive and override as they were passed in, not the item, so a
        // replay starts afresh and tries the requested material before any fallback.
        oAddDeferredInsert(oSDeferredInsert{this, a_rPrimitive, a_pOverride});
        return false;
    }
    // The context was only needed for choosing the variant; DrawBucket sets it again when the item
    // is drawn.
    rItem.m_pViewContext = nullptr;
    FindOrAddBucket(pVariant)->PushFront(pNode);
    return true;
}

oSDrawBucket* oCMaterialRenderPass::FindBucket(const oCShaderVariant* a_pVariant) const
{
    // The entries are sorted by variant address, which allows a binary search. std::less is used
    // because it guarantees a total order over unrelated pointers, which the built-in comparison
    // does not.
    const oSBucketEntry* pBegin = m_vBuckets.Data();
    const oSBucketEntry* pEnd = pBegin + m_vBuckets.Count();
    const oSBucketEntry* pAt = std::lower_bound(pBegin, pEnd, a_pVariant, [](const oSBucketEntry& a_rEntry, const oCShaderVariant* a_p) {
        return std::less<const oCShaderVariant*>()(a_rEntry.m_pVariant, a_p);
    });
    return pAt != pEnd && pAt->m_pVariant == a_pVariant ? pAt->m_pBucket : nullptr;
}

oSDrawBucket* oCMaterialRenderPass::FindOrAddBucket(oCShaderVariant* a_pVariant)
{
    // Buckets live as long as the pass.
    if (m_pLastBucket != nullptr && m_pLastBucketVariant == a_pVariant)
        return m_pLastBucket;
    m_pLastBucket = FindOrAddBucketEntry(a_pVariant);
    m_pLastBucketVariant = a_pVariant;
    return m_pLastBucket;
}

oSDrawBucket* oCMaterialRenderPass::FindOrAddBucketEntry(oCShaderVariant* a_pVariant)
{
    oSBucketEntry* pBegin = m_vBuckets.Data();
    oSBucketEntry* pEnd = pBegin + m_vBuckets.Count();
    oSBucketEntry* pAt = std::lower_bound(pBegin, pEnd, a_pVariant, [](const oSBucketEntry& a_rEntry, const oCShaderVariant* a_p) {
        return std::less<const oCShaderVariant*>()(a_rEntry.m_pVariant, a_p);
    });
    if (pAt != pEnd && pAt->m_pVariant == a_pVariant)
        return pAt->m_pBucket;
    // The new entry goes in at the position the search returned, which keeps the vector sorted for
    // later lookups. With variants at addresses 10 and 30, one at 20 is inserted at index 1.
    oSDrawBucket* pBucket = new oSDrawBucket;
    pBucket->m_pPool = &m_oPool;
    *m_vBuckets.InsertSpace(uint32_t(pAt - pBegin), 1) = oSBucketEntry{a_pVariant, pBucket};
    return pBucket;
}

std::uint32_t oCMaterialRenderPass::GetItemCount() const
{
    std::uint32_t uCount = 0;
    for (const oSBucketEntry& rEntry : m_vBuckets)
        uCount += rEntry.m_pBucket->m_uCount;
    return uCount;
}

// Distance order holds within a bucket only; the buckets themselves follow the address order of
// their variants.
void oCMaterialRenderPass::RenderPass()
{
    ForgetVariantChoice();
    if (m_uSortMode != SortNone)
    {
        const oCVec3 v3Eye = m_oViewContext.GetCameraPosition();
        for (oSBucketEntry& rEntry : m_vBuckets)
            rEntry.m_pBucket->SortByDistance(v3Eye, m_uSortMode == SortFarToNear);
    }
    if (m_vBuckets.IsEmpty())
        return;
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    if (pModule == nullptr)
    {
        // With no module to draw them, the items are still given back, so they do not pile up into
        // the next frame.
        ClearPass();
        return;
    }
    pModule->ApplyRenderState(&m_oRenderState);
    for (oSBucketEntry& rEntry : m_vBuckets)
        if (rEntry.m_pBucket->m_uCount != 0)
            DrawBucket(*rEntry.m_pBucket);
}

// The bucket must not be empty, as its first item supplies the variant. That variant holds for the
// whole bucket, since items are filed by it.
void oCMaterialRenderPass::DrawBucket(oSDrawBucket& a_rBucket)
{
    oIRenderModule& rModule = *oIRenderModule::GetInstance();
    oCShaderVariant* pVariant = a_rBucket.m_pFirst->m_oItem.m_pVariant;
    oSPassContext oPass;
    oPass.m_pVariant = pVariant;
    rModule.UseShaderVariant(pVariant);
    // One batch spans all the items and tracks the bound material between them, so it is ended
    // only after the loop and while the variant is still in use.
    oSMaterialBatch oBatch(m_oViewContext.m_bReuseOverride);
    for (oSDrawNode* pNode = a_rBucket.m_pFirst; pNode != nullptr; pNode = pNode->m_pNext)
    {
        oSDrawItem& rItem = pNode->m_oItem;
        oBatch.BindFor(rModule, rItem, &oPass);
        rItem.m_pViewContext = &m_oViewContext;
        rModule.BeginObject(oBatch.m_pBound, &rItem, &m_oViewContext, &oPass);
        rModule.DrawRenderItem(&rItem, this, &m_oViewContext);
        rModule.EndObject(oBatch.m_pBound, &rItem, &oPass);
        oBatch.ItemDrawn(rItem);
    }
    oBatch.End(rModule);
    rModule.UnuseShaderVariant(pVariant);
    // Drawing consumes the items: their nodes return to the pool, while the empty bucket stays for
    // the next frame.
    a_rBucket.Clear();
}

void oCMaterialRenderPass::ClearPass()
{
    ForgetVariantChoice();
    for (oSBucketEntry& rEntry : m_vBuckets)
        rEntry.m_pBucket->Clear();
}

// --- auto-material and shadow passes ----------------------------------------------

oCAutoMaterialRenderPass::oCAutoMaterialRenderPass() : oCMaterialRenderPass("Auto-material") {}

oCAutoMaterialRenderPass::oCAutoMaterialRenderPass(const char* a_pName) : oCMaterialRenderPass(a_pName) {}

bool oCAutoMaterialRenderPass::Accept(const oSDrawPrimitive& a_rPrimitive)
{
    const oCMaterial* pMaterial = a_rPrimitive.m_pMaterial;
    // The range test comes first, so a blend mode beyond the table is refused instead of being
    // read past its end.
    return pMaterial != nullptr && pMaterial->m_eBlendMode < kuTypeCount && m_abAccept[pMaterial->m_eBlendMode];
}

void oCAutoMaterialRenderPass::SetAcceptedMaterialType(std::uint32_t a_uType)
{
    // The previous choice is overwritten completely. A type of kuTypeCount or more matches no
    // entry, and the pass then accepts nothing.
    for (std::uint32_t i = 0; i < kuTypeCount; ++i)
        m_abAccept[i] = i == a_uType;
}

void oCAutoMaterialRenderPass::SetAcceptOpaque()
{
    for (std::uint32_t i = 0; i < kuTypeCount; ++i)
        m_abAccept[i] = i <= 1;
}

oCShadowRenderPass::oCShadowRenderPass() : m_pCuller(&m_oOwnCuller) {}

oCShadowRenderPass::~oCShadowRenderPass() = default;

bool oCShadowRenderPass::Accept(const oSDrawPrimitive& a_rPrimitive)
{
    // A primitive without bounds cannot be tested against the culler and is refused.
    return a_rPrimitive.m_pBounds != nullptr && !m_pCuller->IsBoxCulled(*a_rPrimitive.m_pBounds);
}

void oCShadowRenderPass::RenderPass()
{
    // The base pass sorts and draws with m_oViewContext, so the shadow view is copied over it
    // first, replacing whatever was set there.
    m_oViewContext = m_oShadowViewContext;
    oCMaterialRenderPass::RenderPass();
}

// --- deferred inserts -------------------------------------------------------------

void oAddDeferredInsert(const oSDeferredInsert& a_rInsert)
{
    oMaterialPassImpl::SDeferredList& rList = oMaterialPassImpl::DeferredList();
    rList.m_oLock.Enter();
    rList.m_vEntries.Add(a_rInsert);
    rList.m_oLock.Leave();
}

void oDropDeferredInserts(const oCMaterialRenderPass* a_pPass)
{
    oMaterialPassImpl::SDeferredList& rList = oMaterialPassImpl::DeferredList();
    rList.m_oLock.Enter();
    // Walking from the end means a removal cannot make the loop skip an entry: with two adjacent
    // matches at indices 1 and 2, index 2 goes first and index 1 is still in place.
    for (std::uint32_t u = rList.m_vEntries.Count(); u-- > 0;)
        if (rList.m_vEntries[u].m_pPass == a_pPass)
            rList.m_vEntries.RemoveAt(u);
    rList.m_oLock.Leave();
}

std::uint32_t oReplayDeferredInserts()
{
    oMaterialPassImpl::SDeferredList& rList = oMaterialPassImpl::DeferredList();
    oCTVector<oSDeferredInsert> vEntries;
    rList.m_oLock.Enter();
    // The entries are taken out under the lock and replayed without it, because Insert may defer
    // again and append to the shared list. Such entries wait for the next replay instead of
    // extending this one. The passes must stay alive meanwhile, since oDropDeferredInserts no
    // longer sees the entries taken.
    vEntries = std::move(rList.m_vEntries);
    rList.m_vEntries = oCTVector<oSDeferredInsert>();
    rList.m_oLock.Leave();
    for (const oSDeferredInsert& rEntry : vEntries)
        rEntry.m_pPass->Insert(rEntry.m_oPrimitive, 0, rEntry.m_pOverride);
    // Counts the entries replayed, including any that were deferred again or dropped.
    return vEntries.Count();
}

std::uint32_t oGetDeferredInsertCount()
{
    oMaterialPassImpl::SDeferredList& rList = oMaterialPassImpl::DeferredList();
    rList.m_oLock.Enter();
    // The count is a snapshot: other threads may add or drop entries as soon as the lock is
    // released.
    const std::uint32_t uCount = rList.m_vEntries.Count();
    rList.m_oLock.Leave();
    return uCount;
}
