#pragma once

#include "Engine/Scene/oSTriangleMesh.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oIResource.h"

#include <cstdint>

class oIRenderModule;

// One placed part: a mesh of the list and its transform (row vectors,
// translation in elements 12 to 14).
struct oSGeometryPart
{
    oSTriangleMesh* m_pMesh = nullptr; // one of the list's meshes
    oCMatrix4 m_m4Transform;
};

// The content of a mesh buffer: distinct triangle meshes (owned) and the
// parts that place them. Simple when it has no part, or one part whose
// transform is the identity byte for byte. Not copyable (owns its meshes).
struct oSGeometryPartList
{
    oSGeometryPartList() = default;
    oSGeometryPartList(const oSGeometryPartList&) = delete;
    oSGeometryPartList& operator=(const oSGeometryPartList&) = delete;
    ~oSGeometryPartList() { Clear(); }

    oCTVector<oSTriangleMesh*> m_vpMeshes;
    oCTVector<oSGeometryPart> m_vParts;

    // Adds the mesh to the list unless it is there (by pointer), then a part.
    // The list takes ownership of a mesh it did not hold.
    void AddPart(oSTriangleMesh* a_pMesh, const oCMatrix4& a_m4Transform);
    // The first mesh, created (with an identity part) when there is none.
    oSTriangleMesh* GetFirstMesh();
    oSTriangleMesh* AddNewMesh();
    // Sums over the parts (a mesh placed twice counts twice).
    uint32_t GetVertexCount() const;
    uint32_t GetTriangleCount() const;
    // The box of every part's vertex positions, transformed; empty when none.
    void ComputeBounds(oCBox3& a_rb3Out) const;
    uint32_t GetMemoryBytes() const;
    // Appends every part's mesh, transformed, to the mesh.
    void MergeInto(oSTriangleMesh& a_rMesh) const;
    // A non-simple list becomes one mesh with one identity part.
    void Flatten();
    bool IsSimple() const;
    // Deletes the meshes and empties both vectors.
    void Clear();
    // The multi-part stored form: 1, the meshes, then the parts with the
    // index of their mesh (checked) and their transforms.
    bool Serialize(oISerializer& a_rSerializer);
};

// The geometry of one drawable piece: placed triangle meshes on the
// processor and, once uploaded by the render module, on the GPU. Code that
// builds geometry at run time obtains a dynamic mesh buffer (load flags with
// bit 0 so it is uploaded at creation), Locks it, changes GetMesh() (marking
// m_uChangeMask or calling MarkDirty) and Unlocks it: Unlock recomputes the
// bounds and uploads again.
class oCMeshBuffer : public oIResource
{
    oMETA_CLASS_DECLARE(oCMeshBuffer);

public:
    static constexpr uint32_t ClassId = 0x000016C1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    // Bit 5 of the load flags: the triangle meshes are dropped once uploaded.
    static constexpr uint32_t FreeAfterUpload = 0x20;
    // Bit 0 of the change mask: vertices changed, bounds recomputed.
    static constexpr uint32_t ChangeVertices = 0x1;

    oCMeshBuffer() = default;
    // A device object still held is released through the module that made it.
    ~oCMeshBuffer() override;

    static oCTLibrary<oCMeshBuffer>& GetLibrary();

    bool Serialize(oISerializer& a_rSerializer) override;
    // Locks, clears the change mask, records the counts.
    void Lock() override;
    // Change mask all set, recorded counts 0.
    void MarkDirty() override;
    void Unlock() override;
    void AddMemoryUsage(uint64_t& a_ruMainTotal, uint64_t& a_ruVideoTotal) const override;
    // "<vertices> Vx <triangles> Tri".
    void GetInfo(oCTString<char>& a_rOut) const override;
    bool RestoreApiObject() override;
    // Flattens, then the render module uploads; the uploaded counts follow.
    bool CreateApiObject() override;
    // Through the module that made the device object (m_pDeviceModule), not
    // whichever module is current; the current one when there is none.
    bool ReleaseApiObject() override;
    void DiscardSourceData() override { m_oParts.Clear(); }
    // A unit box centred on the origin.
    void Invalidate() override;
    void ResetContent() override;

    oSTriangleMesh* GetMesh() { return m_oParts.GetFirstMesh(); }
    bool IsEmpty() const { return m_oParts.GetVertexCount() == 0; }
    bool HasVertexCountChanged() const { return m_oParts.GetVertexCount() != m_uLockedVertexCount; }
    bool HasTriangleCountChanged() const { return m_oParts.GetTriangleCount() != m_uLockedTriangleCount; }
    void Flatten() { m_oParts.Flatten(); }
    void UpdateBounds() { m_oParts.ComputeBounds(m_b3Bounds); }

    oSGeometryPartList m_oParts;
    oCBox3 m_b3Bounds{oCVec3(), oCVec3()};
    bool m_bFixedBounds = false;
    uint32_t m_uChangeMask = 0;
    uint32_t m_uLockedVertexCount = 0;
    uint32_t m_uLockedTriangleCount = 0;
    uint32_t m_uUploadDisabled = 0;
    uint32_t m_uUploadStreams = 0xFFFFFFFFu;
    float m_fStoredScalar = 0.0f;
    uint32_t m_uUploadedVertexCount = 0;
    uint32_t m_uUploadedTriangleCount = 0;
    // The render module's device object (its GL buffers); null while none.
    void* m_pDeviceData = nullptr;
    // The module that made m_pDeviceData and alone may free it; set and
    // cleared by that module. A module that ends first frees its device
    // objects, clears both members and marks the buffer's device object lost
    // (restored by the next module), so this never points at a dead module.
    oIRenderModule* m_pDeviceModule = nullptr;
};

// The mesh buffer of a key from the library (">DYN": a new dynamic one).
oCTResourcePtr<oCMeshBuffer> oLoadMeshBuffer(const oCResourceRef& a_rKey, uint32_t a_uLoadFlags);
