#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Scene/oCBasicQuadTree2.h"

#include <cstdint>

class oIMetaClass;
struct oSGpnNode;

// A listener of a node's life: {context, function(context, node)}.
struct oSGpnNodeListener
{
    void* m_pContext = nullptr;
    void (*m_pfn)(void* a_pContext, oSGpnNode* a_pNode) = nullptr;
    bool operator==(const oSGpnNodeListener&) const = default;
};

// A positioning node: a point with a radius that perception queries find
// quickly through the quad tree of its world (oCGlobalPositioningNodeRoot).
// Normally embedded in its owner (the entity GPN component).
//
// The tree-item part files the node by its footprint, which is the square
// (x - r, z - r, x + r, z + r) of the position and radius once the node was
// placed or moved (the radius counts whatever m_bHasRadius says). The item
// is in the cell's node list (m_bActive set) while filed and in no list
// otherwise; a node is in at most one world.
//
// Removal listeners are one-shot: RemoveFromWorld calls them in order and
// forgets them. Destruction listeners are called by the destructor. A node
// destroyed while filed first leaves its world (removal listeners included),
// so no cell keeps a dangling item. A listener called may remove listeners of
// either list (one removed before its turn is not called) or add some (they
// wait: a removal listener added hears the next removal); a removal listener
// may destroy the node (its owner), which ends the walk. Main thread only.
struct oSGpnNode : public oSBasicQuadTree2Item
{
    oSGpnNode() = default;
    oSGpnNode(const oSGpnNode&) = delete;
    oSGpnNode& operator=(const oSGpnNode&) = delete;
    ~oSGpnNode();

    // The footprint from position and radius; a filed node whose footprint
    // changed is re-filed (climb to the first cell containing it, descend).
    void UpdateBox();
    void SetVelocity(const oCVec3& a_v3Velocity)
    {
        m_v3Velocity = a_v3Velocity;
        m_bHasVelocity = true;
    }
    // Bit a_uIndex modulo 32.
    void SetCustomFlag(std::uint32_t a_uIndex, bool a_bSet);
    void AddCustomFlagId(std::uint32_t a_uId) { m_vuCustomFlagIds.Add(a_uId); }
    void ClearCustomFlagIds() { m_vuCustomFlagIds.SetCount(0); }
    bool HasCustomFlagId(std::uint32_t a_uId) const;

    void AddDestructionListener(void* a_pContext, void (*a_pfn)(void*, oSGpnNode*))
    {
        m_vDestructionListeners.Add(oSGpnNodeListener{a_pContext, a_pfn});
    }
    void AddRemovalListener(void* a_pContext, void (*a_pfn)(void*, oSGpnNode*))
    {
        m_vRemovalListeners.Add(oSGpnNodeListener{a_pContext, a_pfn});
    }

    // Filed: leaves the world (item count - 1, unlinked, list kind 0), then
    // the removal listeners, which are forgotten. Not filed: nothing. False
    // when a listener destroyed the node: the caller touches nothing of it.
    [[nodiscard]] bool RemoveFromWorld();
    bool IsFiled() const { return m_pTree != nullptr; }

    // The node frame: translation row = position when known; with a
    // direction, row 0 = normalise(up x direction), row 1 = direction x
    // row 0, row 2 = direction. Rows not written keep their values.
    void GetTransform(oCMatrix4& a_rm4Out) const;

    // --- geometry on X-Z (pad = radius, or 0 when radii are ignored)
    // Unit X-Z direction from the point to the node; (0, 0, 1) when the two
    // are within sqrt(3e-6) of each other.
    oCVec3 DirectionFrom(const oCVec3& a_v3Point) const;
    // min <= d + pad and max >= d - pad for the X-Z distance d; false
    // without a position.
    bool IsInRing(float a_fMinRadius, float a_fMaxRadius, const oCVec3& a_v3Centre, bool a_bIgnoreRadius) const;
    // min <= y - reference <= max; false without a position.
    bool HeightInRange(float a_fReferenceY, float a_fMinDelta, float a_fMaxDelta) const;
    // 3D: squared distance <= squared radius, or (radius + pad)^2 when radii count.
    bool IsInSphere(const oCVec3& a_v3Centre, float a_fRadius, float a_fSquaredRadius, bool a_bIgnoreRadius) const;
    // The point of the node's disc facing the point (same height as the
    // node) and the normal there, pointing back at the point.
    void EdgePointFacing(const oCVec3& a_v3Point, oCVec3& a_rv3Edge, oCVec3& a_rv3Normal) const;
    // |dx| <= R, |dz| <= R and dx^2 + dz^2 <= R^2 with R = distance + pad;
    // the position flag is not read.
    bool IsWithin(const oCVec3& a_v3Point, float a_fDistance, bool a_bIgnoreRadius) const;
    float Pad(bool a_bIgnoreRadius) const { return a_bIgnoreRadius ? 0.0f : m_fRadius; }

    // Dies with the node (with its owner, for an embedded node): a walk over
    // a query's result array whose calls out may destroy nodes guards each
    // node on it (oCLifeGuardArray).
    const oCLifeAnchor& GetLife() const { return m_oLife; }

    void* m_pOwner = nullptr;
    oIMetaClass* m_pOwnerClass = nullptr;
    bool m_bHasDirection = false;
    oCVec3 m_v3Direction{0.0f, 0.0f, 1.0f};
    bool m_bHasPosition = false;
    oCVec3 m_v3Position{0.0f, 0.0f, 0.0f};
    bool m_bHasRadius = false;
    float m_fRadius = 0.0f;
    bool m_bHasVelocity = false;
    oCVec3 m_v3Velocity{0.0f, 0.0f, 0.0f};
    // The agent avoids others too: avoidance takes half of it each way.
    bool m_bReciprocal = false;
    std::uint32_t m_uCustomFlags = 0;
    oCTVector<std::uint32_t> m_vuCustomFlagIds;
    oCTReentrantList<oSGpnNodeListener> m_vDestructionListeners;
    oCTReentrantList<oSGpnNodeListener> m_vRemovalListeners;

private:
    oCLifeAnchor m_oLife;
};

// The threshold under which an X-Z vector counts as no direction.
inline constexpr float oGpnDegenerateSquaredLength = 3e-6f;
