#pragma once

#include "Legacy/Scene/Klusters/ICollisionMesh.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"

#include <cstdint>

class CSGMovable;

// The collision meshes of the legacy levels (category 12): plain meshes
// that only segment casts see, the grounds characters stand on (with border
// edges and extruded border walls for the cylinder movement), the walls
// that stop them (a height field in a frame of their own whose front is
// local +y), and the dynamic grounds and walls that follow a scene node.
//
// Records (every kind alike) begin with the data block's size, which must
// equal what the counts that follow describe: (6 x triangles padded to 4)
// + 12 x vertices, plus for grounds 4 x edges + 12 x walls. Then the
// triangle count, vertex count, triangles, vertices, box, ground flags and
// state flags, then what each class adds (see each class).

// (12, 14; class word 908). Save: the data size.
class CCollisionMesh : public ICollisionMesh
{
public:
    static constexpr int ClassId = 14;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || ICollisionMesh::IsKindOf(a_uClassWord);
    }
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return ClassId; }
    int Save(IKFile* a_pFile, int a_iKind) override;
    // 1; 0 when the record is damaged.
    int Load(IKFile* a_pFile, int a_iKind) override;
};

// A ground (12, 18; class word 1164). Record after the base: border edge
// count and edges (start and end vertex, 2 bytes each), border wall count
// and walls (start and end vertex, extrusion at the start and at the end),
// edge floor offset, reference height. Save: the data size, the edges, the
// walls, the offset and the height.
//
// Messages of family 11: 0x0B00 / 0x0B01 activate / deactivate the ground,
// 0x0B02 + 2 b / 0x0B03 + 2 b set / clear ground flag bit b (0 to 8).
class CGround : public ICollisionMesh
{
public:
    static constexpr int ClassId = 18;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, ClassId);
    static constexpr std::uint32_t MaxEdgeRecords = 40;

    struct KBorderEdge
    {
        std::uint16_t m_uStart, m_uEnd;
    };
    struct KBorderWall
    {
        std::uint16_t m_uStart, m_uEnd;
        float m_fStartExtrusion, m_fEndExtrusion;
    };
    static_assert(sizeof(KBorderEdge) == 4 && sizeof(KBorderWall) == 12);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || ICollisionMesh::IsKindOf(a_uClassWord);
    }
    void Clear() override;
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return ClassId; }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    // The ground's slots.
    // The contact's triangle only: false (the contact unchanged) when the
    // point is outside it or more than tolerance 2 below it.
    virtual bool RetestContact(const CSGroundThresholds& a_rThresholds, CSGroundContact& a_rContact,
                               const KV3d& a_rPoint);
    // The first triangle under the point: false when there is none or the
    // point is more than tolerance 2 below it.
    virtual bool FindContact(const CSGroundThresholds& a_rThresholds, CSGroundContact& a_rContact,
                             const KV3d& a_rPoint);
    // Append records of the borders near the query box (at most 40 in all).
    virtual void GatherEdges(CSEdgeRecord* a_pRecords, std::uint32_t& a_rCount, const KSegment& a_rMotion,
                             const KMeshBox& a_rQuery, float a_fRadius, bool a_bCull);
    virtual void GatherEdgeLines(CSEdgeRecord* a_pRecords, std::uint32_t& a_rCount, const KSegment& a_rMotion,
                                 const KMeshBox& a_rQuery, bool a_bCull);

    // State bit 0 = the value; the klusters rebuild their active lists.
    void SetActive(bool a_bValue);
    std::uint32_t GroundDataSize() const;

    float m_fEdgeFloorOffset = 0.0f;
    float m_fReferenceHeight = 0.0f;
    KBorderEdge* m_pBorderEdges = nullptr;
    KBorderWall* m_pBorderWalls = nullptr;
    std::uint16_t m_uBorderEdgeCount = 0;
    std::uint16_t m_uBorderWallCount = 0;

protected:
    // The contact test in the mesh frame: the contact from triangle and
    // height, or false.
    bool ContactOn(const CSGroundThresholds& a_rThresholds, CSGroundContact& a_rContact, const KV3d& a_rPoint,
                   bool a_bRetest, bool a_bKeepFarState);
    // The gathering with the border end points in world space.
    void Gather(CSEdgeRecord* a_pRecords, std::uint32_t& a_rCount, const KSegment& a_rMotion,
                const KMeshBox& a_rQuery, float a_fRadius, bool a_bCull, bool a_bLines, const GfxMatrix* a_pToWorld);
    bool LoadGround(IKFile* a_pFile);
    void SaveGround(IKFile* a_pFile);
};

// A ground that follows a scene node (12, 19; class word 1228); its
// vertices are in the node's frame. Record after the ground's: local box,
// node (reference), world-to-local matrix; saved the same.
class CDynamicGround : public CGround
{
public:
    static constexpr int ClassId = 19;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CGround::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    const GfxMatrix* GetLocalToWorld() const override { return &m_oLocalToWorld; }
    const GfxMatrix* GetWorldToLocal() const override { return &m_oWorldToLocal; }
    bool IntersectSegment(const KSegment& a_rSegment, CSSegmentHit& a_rHit) override;
    // For a new parity: clears state bit 6 and, while active, takes the
    // node's world matrix (box and inverse).
    void UpdateTransform(std::uint8_t a_uParity) override;
    // A mover that moved the node brings the ground along: once per frame
    // (state bit 6 set, cleared by the next parity), and while active, the
    // node's world matrix is brought up to date and taken (box and inverse).
    // Whether it was taken.
    bool Follow();
    // In the node frame; a contact in state 2 stays in state 2 while the
    // point is within tolerance 2.
    bool RetestContact(const CSGroundThresholds& a_rThresholds, CSGroundContact& a_rContact,
                       const KV3d& a_rPoint) override;
    // False unless the point lies over the local box (not below its floor
    // by more than tolerance 2).
    bool FindContact(const CSGroundThresholds& a_rThresholds, CSGroundContact& a_rContact,
                     const KV3d& a_rPoint) override;
    void GatherEdges(CSEdgeRecord* a_pRecords, std::uint32_t& a_rCount, const KSegment& a_rMotion,
                     const KMeshBox& a_rQuery, float a_fRadius, bool a_bCull) override;
    void GatherEdgeLines(CSEdgeRecord* a_pRecords, std::uint32_t& a_rCount, const KSegment& a_rMotion,
                         const KMeshBox& a_rQuery, bool a_bCull) override;

    CSGMovable* m_pNode = nullptr;
    GfxMatrix m_oWorldToLocal = {};
    // The node's world matrix as last followed (the inverse of the stored
    // world-to-local matrix until then).
    GfxMatrix m_oLocalToWorld = {};
    KMeshBox m_oLocalBox;
    std::uint8_t m_uUpdateParity = 100;
};

// A wall (12, 20; class word 1292): its vertices in the wall's frame, where
// the surface is a height field over x-z and +y is the front. Record after
// the base: local-to-world and world-to-local matrices; saved with the data
// size.
class CWall : public ICollisionMesh
{
public:
    static constexpr int ClassId = 20;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || ICollisionMesh::IsKindOf(a_uClassWord);
    }
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return ClassId; }
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    const GfxMatrix* GetLocalToWorld() const override { return &m_oLocalToWorld; }
    const GfxMatrix* GetWorldToLocal() const override { return &m_oWorldToLocal; }
    bool IntersectSegment(const KSegment& a_rSegment, CSSegmentHit& a_rHit) override;

    // The wall's slots: the contact's triangle only, or the first triangle
    // under the point in the wall frame; false when the point is farther
    // than the radius from the surface. State 0 in front (distance to the
    // surface), 1 behind it.
    virtual bool RetestContact(CSWallContact& a_rContact, const KV3d& a_rPoint, float a_fRadius);
    virtual bool FindContact(CSWallContact& a_rContact, const KV3d& a_rPoint, float a_fRadius);

    GfxMatrix m_oLocalToWorld = {};
    GfxMatrix m_oWorldToLocal = {};

protected:
    bool ContactOn(const KMeshTriangle& a_rTriangle, const KV3d& a_rNormal, CSWallContact& a_rContact,
                   const KV3d& a_rLocal, float a_fRadius);
    bool LoadWall(IKFile* a_pFile);
};

// A wall that follows a scene node (12, 21; class word 1356). Record after
// the wall's: local box, node (reference), node-relative matrix. Save
// writes nothing.
class CDynamicWall : public CWall
{
public:
    static constexpr int ClassId = 21;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CWall::IsKindOf(a_uClassWord);
    }
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    // For a new parity: local-to-world = node-relative x node world, its
    // inverse and the box follow.
    void UpdateTransform(std::uint8_t a_uParity) override;

    CSGMovable* m_pNode = nullptr;
    GfxMatrix m_oNodeRelative = {};
    KMeshBox m_oLocalBox;
    std::uint8_t m_uUpdateParity = 100;
};

// The surface height at the point under a triangle of unit normal n; the
// point's own height when n.y is 0.
float KSurfaceHeight(const ICollisionMesh& a_rMesh, const KMeshTriangle& a_rTriangle, const KV3d& a_rNormal,
                     const KV3d& a_rPoint);
