#pragma once

#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"

#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oIResource.h"

#include <cstdint>

// One mesh buffer drawn with one material. Device objects are made
// bottom-up: activating a mesh activates its mesh buffer and material first,
// each replaced by its placeholder when it cannot.
class oCMesh : public oIResource
{
    oMETA_CLASS_DECLARE(oCMesh);

public:
    static constexpr uint32_t ClassId = 0x000016C0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    static oCTLibrary<oCMesh>& GetLibrary();

    // A material without a file of its own is stored inside the mesh (also
    // when other meshes share it: each stores it inline), a named one by its
    // reference; then the mesh buffer; then the text.
    bool Serialize(oISerializer& a_rSerializer) override;
    void Unlock() override;
    void AddMemoryUsage(uint64_t& a_ruMainTotal, uint64_t& a_ruVideoTotal) const override;
    void CollectDependencies(oCTVector<oCResourceRef>& a_rRefs) const override;
    bool CreateApiObject() override;
    bool ReleaseApiObject() override;
    // The mesh-buffer library's placeholder (a unit box) replaces the buffer.
    void Invalidate() override;

    oCMaterial* UiGetMaterial() const { return m_pMaterial.Get(); }
    oCMeshBuffer* UiGetMeshBuffer() const { return m_pMeshBuffer.Get(); }

    oCTResourcePtr<oCMaterial> m_pMaterial;
    oCTResourcePtr<oCMeshBuffer> m_pMeshBuffer;
    oCString m_sText;
};

// A named position on a geometry, tied to a bone when the bone name is set.
struct oCLocator
{
    oMETA_CLASS_DECLARE(oCLocator);

    static constexpr std::uint32_t ClassId = 0x16B7;

    oCMatrix4 m_m4Transform;
    oCString m_sName;
    oCString m_sBoneName;
};
// The transform as sixteen "value[]" floats, the name, the bone name.
bool oSerializeLocator(oISerializer& a_rSerializer, oCLocator& a_rLocator);
oCONTAINER_ELEMENT(oCLocator, oTRecordElement<oCLocator, oSerializeLocator>());

// Receives each mesh buffer of a geometry in mesh order with the value that
// the previous call returned (the first gets the caller's) and the caller's
// two arguments; returns the value handed to the next call.
class oIMeshBufferVisitor
{
public:
    virtual ~oIMeshBufferVisitor() = default;
    virtual std::uintptr_t VisitMeshBuffer(std::uintptr_t a_uValue, oCTResourcePtr<oCMeshBuffer>& a_rpBuffer,
                                           void* a_pArg1, void* a_pArg2) = 0;
};

// What scene objects draw: meshes in order with their common bounds, an
// optional skeleton and named locators. Stored on its own as an ".ogeo"
// engine object file whose meshes, mesh buffers and unshared materials are
// stored inside it.
class oCGeometry : public oIResource
{
    oMETA_CLASS_DECLARE(oCGeometry);

public:
    static constexpr uint32_t ClassId = 0x000016B8;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    static oCTLibrary<oCGeometry>& GetLibrary();

    bool Serialize(oISerializer& a_rSerializer) override;
    void AddMemoryUsage(uint64_t& a_ruMainTotal, uint64_t& a_ruVideoTotal) const override;
    // "<n> Meshes".
    void GetInfo(oCTString<char>& a_rOut) const override;
    void CollectDependencies(oCTVector<oCResourceRef>& a_rRefs) const override;
    bool CreateApiObject() override;
    bool ReleaseApiObject() override;
    // Appends the mesh library's placeholder mesh when it is loaded and not
    // locked.
    void Invalidate() override;
    void ResetContent() override;
    bool UsesCooking() const override { return true; }
    bool LoadCooked(const oCString& a_sPath) override;

    // Empty without a mesh; otherwise the union of the mesh buffers' bounds.
    void UpdateBoundingBox();
    void AddMesh(oCMesh* a_pMesh);
    // The first locator of that name without regard to case, or null.
    const oCLocator* FindLocator(const oCString& a_rsName) const;
    bool ContainsMeshBuffer(const oCMeshBuffer* a_pBuffer) const;
    // The largest stored scalar of the mesh buffers, 0 when none is above 0.
    float GetMaxStoredScalar() const;
    // Orders the meshes by the given names (one per mesh), without regard to case.
    void SortMeshesByName(const oCTVector<oCString>& a_rvsNames);
    // Hands every mesh buffer, in mesh order (meshes without one skipped), to
    // the visitor, threading the value through; returns the last value.
    std::uintptr_t VisitMeshBuffers(oIMeshBufferVisitor& a_rVisitor, std::uintptr_t a_uValue, void* a_pArg1,
                                    void* a_pArg2);

    oCBox3 m_b3Bounds{oCVec3(), oCVec3()};
    oCTResourcePtr<oCSkeleton> m_pSkeleton;
    oCTVector<oCTResourcePtr<oCMesh>> m_vpMeshes;
    oCTVector<oCLocator> m_vLocators;
};

// A new dynamic resource of the library, made with the load flags.
template <class T>
oCTResourcePtr<T> oNewDynamicResource(oCTLibrary<T>& a_rLibrary, uint32_t a_uFlags)
{
    oCTResourcePtr<oIResource> pHolder;
    a_rLibrary.FindOrCreateTyped(oCResourceRef::GetDynamic(), &a_uFlags, pHolder);
    oCTResourcePtr<T> pTyped;
    pTyped.Assign(static_cast<T*>(pHolder.Get()));
    return pTyped;
}

// Activates a resource of a mesh or geometry that is not active yet; on
// failure it is reset, given its placeholder content and activated again.
// True when it ends active.
bool oActivateOrPlaceholder(oIResource* a_pResource);

// Frees every geometry, mesh, mesh buffer, skeleton, material and shader, the
// holders before what they hold (tests and tools between runs).
void oReleaseMeshResourceLibraries();
