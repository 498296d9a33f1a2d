#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Threads/oCCriticalSection.h"
#include "Engine/Render/Pipeline/oCRenderCullers.h"
#include "Engine/Render/Pipeline/oCRenderPass.h"
#include "Engine/Render/Pipeline/oSDrawItem.h"

#include <atomic>
#include <cstdint>
#include <thread>

class oCMaterialRenderPass;
class oCShader;
class oCShaderVariant;
struct oSDrawBucket;

// One entry of a bucket: its links, its bucket and the item it draws.
struct oSDrawNode
{
    oSDrawNode* m_pNext = nullptr;
    oSDrawNode* m_pPrevious = nullptr;
    oSDrawBucket* m_pBucket = nullptr;
    oSDrawItem m_oItem;
};

// The nodes of a pass's buckets: taken and given back under its lock (any
// thread), grown by chunks of nodes that stay put until the pool goes, so
// no allocation happens per item once the pool is warm. Nodes given back
// are taken again first; once every node is back, takes walk the chunks in
// address order again (a frame's items are written one after another in
// memory instead of in the order the last frame's buckets gave them back).
class oCDrawNodePool
{
public:
    static constexpr std::uint32_t kuChunkNodes = 256;

    oCDrawNodePool();
    oCDrawNodePool(const oCDrawNodePool&) = delete;
    oCDrawNodePool& operator=(const oCDrawNodePool&) = delete;
    ~oCDrawNodePool();

    oSDrawNode* Take();
    void Give(oSDrawNode* a_pNode);
    // The nodes of a list (first to last through m_pNext) back at once.
    void GiveList(oSDrawNode* a_pFirst, oSDrawNode* a_pLast, std::uint32_t a_uCount);
    std::uint32_t GetFreeCount() const { return m_uFree; }
    std::uint32_t GetNodeCount() const { return m_vpChunks.Count() * kuChunkNodes; }

private:
    // A spin lock: held for a few pointer moves per node (a chunk's
    // allocation at most), taken once per inserted item.
    void Lock()
    {
        while (m_bLocked.exchange(true, std::memory_order_acquire))
            while (m_bLocked.load(std::memory_order_relaxed))
                std::this_thread::yield();
    }
    void Unlock() { m_bLocked.store(false, std::memory_order_release); }

    std::atomic<bool> m_bLocked{false};
    oCTVector<oSDrawNode*> m_vpChunks;
    // Nodes given back while others are out.
    oSDrawNode* m_pFreeList = nullptr;
    // The nodes never taken since every node was last back: from node
    // m_uUnusedNode of chunk m_uUnusedChunk to the end of the chunks.
    std::uint32_t m_uUnusedChunk = 0;
    std::uint32_t m_uUnusedNode = 0;
    std::uint32_t m_uFree = 0;
};

// The items of one shader variant in a pass: a doubly linked list whose
// first node is the most recent item and whose last is the oldest.
struct oSDrawBucket
{
    std::uint32_t m_uCount = 0;
    oSDrawNode* m_pFirst = nullptr;
    oSDrawNode* m_pLast = nullptr;
    oCDrawNodePool* m_pPool = nullptr;

    // The first item (most recent first) drawing the primitive's part
    // geometry with its material, or null.
    const oSDrawItem* FindItem(const oSDrawPrimitive& a_rPrimitive) const;
    void PushFront(oSDrawNode* a_pNode);
    // Every node back to the pool; the bucket is empty.
    void Clear();
    // Insertion sort by the squared distance from the eye to the centre of
    // each item's bounds: an item moves only past strictly nearer (or, far
    // to near, strictly farther) ones, so equal distances keep their order.
    // Items without bounds count as at distance 0.
    void SortByDistance(const oCVec3& a_rEye, bool a_bFarToNear);
};

// A pass whose items are grouped by shader variant: each bucket's program is
// bound once, each material again only when it changes between consecutive
// items. Inserting turns a primitive into an item (its variant chosen from
// the item's material, lights and the view), sorting and drawing go bucket
// by bucket in variant order.
//
// Threads: Insert may run on any thread (the node pool locks itself); one
// thread fills a pass at a time (the bucket vector is not locked). An insert
// off the main thread whose variant is not compiled yet is put off (the
// process-wide deferred list) and replayed on the main thread after the
// scene visit's insertion phases. Drawing and clearing: main thread.
class oCMaterialRenderPass : public oCRenderPass
{
public:
    enum : std::uint32_t
    {
        SortNone = 0,
        SortNearToFar = 1,
        SortFarToNear = 2,
    };

    struct oSBucketEntry
    {
        oCShaderVariant* m_pVariant;
        oSDrawBucket* m_pBucket;
    };

    explicit oCMaterialRenderPass(const char* a_pName);
    ~oCMaterialRenderPass() override;

    // Abstract in the family: only the auto-material and shadow passes take
    // primitives. Asserts and answers false.
    bool Accept(const oSDrawPrimitive& a_rPrimitive) override;
    // True without filing anything while the owning layer is disabled.
    // Otherwise the item's variant is chosen; a variant that failed to
    // build sends the item to the render module's fallback material, and
    // an item whose fallback fails as well (or that has no material, or no
    // fallback exists) is dropped (false). Deferred: false, replayed later.
    bool Insert(const oSDrawPrimitive& a_rPrimitive, std::uint32_t a_uVariantIndex, oCMaterial* a_pOverride) override;
    // Sorts when a sort mode is set, applies the render state (when the pass
    // holds a bucket) and draws every bucket in key order, each bucket
    // emptied after it is drawn.
    void RenderPass() override;
    void ClearPass() override;

    // The variant choice for an item (Insert's step): the key from the
    // item, its material, the view context and the render switches, then
    // the material shader's variant of it. Null when the material has no
    // shader, or when the variant must be built on the main thread and this
    // is not it (*a_pbDeferred set when given).
    oCShaderVariant* ChooseVariant(oSDrawItem& a_rItem, std::uint32_t a_uVariantIndex, bool* a_pbDeferred) const;
    // The key ChooseVariant asks for (the item's light slots and state filled).
    void BuildVariantKey(oSDrawItem& a_rItem, std::uint32_t a_uVariantIndex, oSShaderVariantKey& a_rKey) const;

    const oCTVector<oSBucketEntry>& GetBuckets() const { return m_vBuckets; }
    // The bucket of the variant, or null.
    oSDrawBucket* FindBucket(const oCShaderVariant* a_pVariant) const;
    std::uint32_t GetItemCount() const;
    const oCDrawNodePool& GetPool() const { return m_oPool; }

    std::uint32_t m_uSortMode = SortNone;

protected:
    oSDrawBucket* FindOrAddBucket(oCShaderVariant* a_pVariant);
    void DrawBucket(oSDrawBucket& a_rBucket);

private:
    oSDrawBucket* FindOrAddBucketEntry(oCShaderVariant* a_pVariant);

protected:

    oCTVector<oSBucketEntry> m_vBuckets;
    oCDrawNodePool m_oPool;
    bool m_bByte = false;

private:
    // Items inserted one after another mostly ask for the same variant: the
    // last shader, key and variant asked for (forgotten when the pass is
    // drawn or cleared, as its items' variants are), and the last bucket.
    void ForgetVariantChoice() const { m_pChosenShader = nullptr; }
    mutable const oCShader* m_pChosenShader = nullptr;
    mutable std::uint64_t m_uChosenKey = 0;
    mutable oCShaderVariant* m_pChosenVariant = nullptr;
    const oCShaderVariant* m_pLastBucketVariant = nullptr;
    oSDrawBucket* m_pLastBucket = nullptr;
};

// A material pass that takes a primitive by its material's type (the blend
// mode: 0 opaque, 1 alpha-tested, 2 transparent, 3 retired, 4 additive): one
// accept flag per type, all off after construction.
class oCAutoMaterialRenderPass : public oCMaterialRenderPass
{
public:
    static constexpr std::uint32_t kuTypeCount = 5;

    oCAutoMaterialRenderPass();
    explicit oCAutoMaterialRenderPass(const char* a_pName);

    // The flag of the primitive's material type (false without a material
    // or for a type past 4).
    bool Accept(const oSDrawPrimitive& a_rPrimitive) override;
    // Flag of that type on, the four others off (a type past 4: all off).
    void SetAcceptedMaterialType(std::uint32_t a_uType);
    // Types 0 and 1 on, 2 to 4 off.
    void SetAcceptOpaque();

    bool m_abAccept[kuTypeCount] = {false, false, false, false, false};
};

// The auto-material pass of a shadow layer: it takes what its culler does
// not cull, whatever the material type, and draws with the shadow view
// context the shadow layer fills.
class oCShadowRenderPass : public oCAutoMaterialRenderPass
{
public:
    oCShadowRenderPass();
    ~oCShadowRenderPass() override;

    // True when the primitive has bounds the culler does not cull.
    bool Accept(const oSDrawPrimitive& a_rPrimitive) override;
    // The shadow view context becomes the pass's, then as the material pass.
    void RenderPass() override;
    // Null: the embedded culler.
    void SetCuller(oIRenderCuller* a_pCuller) { m_pCuller = a_pCuller != nullptr ? a_pCuller : &m_oOwnCuller; }
    oIRenderCuller* GetCuller() const { return m_pCuller; }

    oIRenderCuller* m_pCuller;
    oCFrustumRenderCuller m_oOwnCuller;
    oCMatrix4 m_m4LightView;
    oCMatrix4 m_m4CameraView;
    oSPlaneSet m_oLightFrustum;
    oCMatrix4 m_m4LightProjection;
    oSRenderViewContext m_oShadowViewContext;
};

// The process-wide list of inserts put off until the main thread: each entry
// is the pass, a copy of the primitive and the override material. Appending
// locks the list; the replay runs on the main thread. A pass takes its
// entries out when it is destroyed (oDropDeferredInserts), so the replay
// never reaches a pass that went, nor gives its entries to another pass
// built in its storage.
struct oSDeferredInsert
{
    oCMaterialRenderPass* m_pPass;
    oSDrawPrimitive m_oPrimitive;
    oCMaterial* m_pOverride;
};
void oAddDeferredInsert(const oSDeferredInsert& a_rInsert);
// Inserts every entry (variant index 0, its override) in list order and
// empties the list; returns how many were replayed. Main thread.
std::uint32_t oReplayDeferredInserts();
// Takes the pass's entries out of the list, keeping the others' order.
void oDropDeferredInserts(const oCMaterialRenderPass* a_pPass);
std::uint32_t oGetDeferredInsertCount();
