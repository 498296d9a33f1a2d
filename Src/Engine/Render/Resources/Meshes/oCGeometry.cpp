/*
 * Reads, writes and activates the mesh resources that scene objects draw: a geometry holds meshes,
 * and a mesh pairs one mesh buffer with one material. Serialize runs from the top down, holders
 * storing their parts inline, and reading fills new dynamic resources. Activation goes through
 * oActivateOrPlaceholder, and a holder activates its parts before it reports itself to the render
 * module. m_uApiObjectCreated on a resource records that this has happened, and the activation and
 * release paths test it so that nothing is made or released twice.
 */
#include "Engine/Render/Resources/Meshes/oCGeometry.h"

#include "Engine/Render/Module/oIRenderModule.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Resources/oIResourceRefMetaClass.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCMesh, oCMesh::ClassId, oIResource, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGeometry, oCGeometry::ClassId, oIResource, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCLocator, oCLocator::ClassId, oCNullClass, oEMetaRoute::Static)
// Other classes register members of type oCTResourceRef<oCGeometry>.
oMETA_RESOURCE_REF_DEFINE(oCGeometry)

namespace
{
// Geometries hold meshes, which hold mesh buffers: at exit the holders go
// first (static objects of one file end in reverse order).
oCTLibrary<oCMesh> s_oMeshLibrary;
oCTLibrary<oCGeometry> s_oGeometryLibrary;
} // namespace

void oCMesh::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Mesh"));
    // Minor 2 is the same number Serialize uses when writing. The two must change together,
    // because reading decides by the stored minor which fields are present.
    a_pClass->SetVersion(1, 2);
    // Editor views only: read-only.
    oCreateMetaProperty<oCMesh>(0xE41CFF9, "UiGetMaterial", &oCMesh::UiGetMaterial)->SetLabel("Runtime material");
    oCreateMetaProperty<oCMesh>(0xE41CFFA, "UiGetMeshBuffer", &oCMesh::UiGetMeshBuffer)->SetLabel("Runtime mesh buffer");
}

void oCGeometry::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Geometry"));
    a_pClass->SetVersion(1, 1);
}

oCTLibrary<oCMesh>& oCMesh::GetLibrary()
{
    return s_oMeshLibrary;
}

oCTLibrary<oCGeometry>& oCGeometry::GetLibrary()
{
    return s_oGeometryLibrary;
}

// A null resource answers true, just like an active one, so callers can pass an empty pointer's
// Get() without testing it.
bool oActivateOrPlaceholder(oIResource* a_pResource)
{
    if (!a_pResource || a_pResource->m_uApiObjectCreated == 1)
        return true;
    bool bOk = a_pResource->CreateApiObject();
    if (!bOk)
    {
        a_pResource->ResetContent();
        a_pResource->Invalidate();
        bOk = a_pResource->CreateApiObject();
    }
    // The flag is set only on success, so a resource that failed twice is tried again at the next
    // call.
    if (bOk)
        a_pResource->m_uApiObjectCreated = 1;
    return bOk;
}

// --- mesh -----------------------------------------------------------------------------

bool oCMesh::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the newest layout, reading the minor the file carries. Minor 0 has neither the
    // embedded flag nor the text, minor 1 has the flag only, and minor 2 has both.
    const uint32_t uMinor = bWriting ? 2 : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (bWriting)
    {
        // A shared dynamic material is written inline as itself, so every
        // holder reads back a full copy.
        oCMaterial* pMaterial = m_pMaterial.Get();
        bool bEmbedded = pMaterial && !pMaterial->m_pEntry;
        if (!a_rSerializer.SerializeBool(&bEmbedded, nullptr))
            return false;
        if (bEmbedded)
        {
            if (!a_rSerializer.SerializeObject(pMaterial, nullptr))
                return false;
        }
        else
        {
            // A mesh without a material also comes here and writes a default reference, so the
            // reader finds the same layout either way.
            oCResourceRef oRef = pMaterial ? pMaterial->GetResourceRef() : oCResourceRef();
            if (!oRef.Serialize(a_rSerializer))
                return false;
        }
    }
    else
    {
        // Files of minor 0 have no flag and hold their material inline, so the default must be
        // true.
        bool bEmbedded = true;
        if (uMinor >= 1 && !a_rSerializer.SerializeBool(&bEmbedded, nullptr))
            return false;
        if (bEmbedded)
        {
            // Reading goes into a new material, so one the mesh held before is not overwritten for
            // others that share it.
            m_pMaterial = oCreateDynamicMaterial();
            if (!m_pMaterial || !a_rSerializer.SerializeObject(m_pMaterial.Get(), nullptr))
                return false;
        }
        else
        {
            oCTResourceRef<oCMaterial> oRef;
            if (!oRef.Serialize(a_rSerializer))
                return false;
            oRef.UpdateEmpty();
            if (!oRef.IsEmpty())
                oRef.Resolve();
            m_pMaterial.Assign(oRef.GetResource());
        }
        m_pMeshBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), oRESOURCE_KEEP_SOURCE);
        if (!m_pMeshBuffer)
            return false;
    }
    // Only writing can get here without a buffer. An empty one is made and kept on the mesh,
    // because the format has no mark for a missing buffer and the reader reads one in any case.
    if (!m_pMeshBuffer)
        m_pMeshBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), oRESOURCE_KEEP_SOURCE);
    if (!m_pMeshBuffer || !a_rSerializer.SerializeObject(m_pMeshBuffer.Get(), nullptr))
        return false;
    if ((bWriting || uMinor >= 2) && !a_rSerializer.SerializeString(&m_sText, nullptr))
        return false;
    return true;
}

// An active mesh is made again for the render module before the lock is cleared. One that is not
// active is only unlocked and waits for its activation.
void oCMesh::Unlock()
{
    if (m_uApiObjectCreated == 1)
        CreateApiObject();
    m_bLocked = false;
}

// The material is not counted. A buffer shared by two meshes is added once for each of them.
void oCMesh::AddMemoryUsage(uint64_t& a_ruMainTotal, uint64_t& a_ruVideoTotal) const
{
    oIResource::AddMemoryUsage(a_ruMainTotal, a_ruVideoTotal);
    if (m_pMeshBuffer)
        m_pMeshBuffer->AddMemoryUsage(a_ruMainTotal, a_ruVideoTotal);
}

void oCMesh::CollectDependencies(oCTVector<oCResourceRef>& a_rRefs) const
{
    oIResource::CollectDependencies(a_rRefs);
    if (m_pMeshBuffer)
        m_pMeshBuffer->CollectDependencies(a_rRefs);
    if (m_pMaterial)
        m_pMaterial->CollectDependencies(a_rRefs);
}

// The results of both activations are dropped and the mesh reports success in any case, also
// without a render module. A part that fails even with its placeholder therefore does not stop the
// mesh from counting as active.
bool oCMesh::CreateApiObject()
{
    oActivateOrPlaceholder(m_pMeshBuffer.Get());
    oActivateOrPlaceholder(m_pMaterial.Get());
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    if (pModule)
        pModule->CreateMesh(this);
    return true;
}

// The mesh buffer is released along with the mesh, while the material is left active. A buffer
// shared with another mesh is released for that one too, and comes back at its next activation.
bool oCMesh::ReleaseApiObject()
{
    if (oCMeshBuffer* pBuffer = m_pMeshBuffer.Get(); pBuffer && pBuffer->m_uApiObjectCreated == 1)
    {
        // The created flag drops to 0 only when the release succeeds; otherwise the buffer still
        // counts as active.
        pBuffer->m_bApiObjectLost = false;
        if (pBuffer->ReleaseApiObject())
            pBuffer->m_uApiObjectCreated = 0;
    }
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    if (pModule)
        pModule->ReleaseMesh(this);
    return true;
}

// Only the buffer is swapped; the material and the text stay as they are.
void oCMesh::Invalidate()
{
    oIResource::Invalidate();
    m_pMeshBuffer.Assign(static_cast<oCMeshBuffer*>(oCMeshBuffer::GetLibrary().GetDefaultResource()));
}

// --- locators and geometry -------------------------------------------------------------

bool oSerializeLocator(oISerializer& a_rSerializer, oCLocator& a_rLocator)
{
    return oSerializeMatrix4(a_rSerializer, a_rLocator.m_m4Transform) &&
           a_rSerializer.SerializeString(&a_rLocator.m_sName, nullptr) &&
           a_rSerializer.SerializeString(&a_rLocator.m_sBoneName, nullptr);
}

// The layout is locators, mesh count, skeleton flag, meshes, skeleton if flagged, then bounds. The
// count and the flag come before the objects because the reader must know how many to make.
bool oCGeometry::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const uint32_t uMinor = bWriting ? 1 : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oTSerializeVector(a_rSerializer, m_vLocators, nullptr))
        return false;
    uint32_t uMeshes = m_vpMeshes.Count();
    // A skeleton without bones is stored as none, so it reads back as a null pointer.
    bool bSkeleton = m_pSkeleton && m_pSkeleton->GetBoneCount() != 0;
    if (!a_rSerializer.SerializeUInt32(&uMeshes, nullptr) || !a_rSerializer.SerializeBool(&bSkeleton, nullptr))
        return false;
    if (bWriting)
    {
        for (oCTResourcePtr<oCMesh>& rpMesh : m_vpMeshes)
            if (!a_rSerializer.SerializeObject(rpMesh.Get(), nullptr))
                return false;
        if (bSkeleton && !a_rSerializer.SerializeObject(m_pSkeleton.Get(), nullptr))
            return false;
    }
    else
    {
        // Every stored mesh takes more than four bytes: a count the rest of
        // the file cannot hold is refused before anything is made.
        if (uMeshes > a_rSerializer.GetBytesLeft() / 4)
            return false;
        // Meshes are appended and the list is not cleared here, so the geometry must hold none
        // before reading; ResetContent leaves it that way. Each mesh joins the list before its own
        // data is read, so a failed read leaves it there partly filled.
        for (uint32_t i = 0; i < uMeshes; ++i)
        {
            oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), oRESOURCE_KEEP_SOURCE);
            if (!pMesh)
                return false;
            m_vpMeshes.Add(pMesh);
            if (!a_rSerializer.SerializeObject(pMesh.Get(), nullptr))
                return false;
        }
        // The former skeleton goes first, so a file without one leaves the pointer null.
        m_pSkeleton.Release();
        if (bSkeleton)
        {
            m_pSkeleton = oSkeletonRefDynamic();
            if (!m_pSkeleton || !a_rSerializer.SerializeObject(m_pSkeleton.Get(), nullptr))
                return false;
        }
    }
    // Files of minor 0 carry no bounds. m_b3Bounds then keeps its former value, since nothing here
    // works it out from the meshes.
    if (bWriting || uMinor >= 1)
        if (!oSerializeVec3(a_rSerializer, m_b3Bounds.m_v3Min) || !oSerializeVec3(a_rSerializer, m_b3Bounds.m_v3Max))
            return false;
    return true;
}

void oCGeometry::AddMemoryUsage(uint64_t& a_ruMainTotal, uint64_t& a_ruVideoTotal) const
{
    oIResource::AddMemoryUsage(a_ruMainTotal, a_ruVideoTotal);
    for (const oCTResourcePtr<oCMesh>& rpMesh : m_vpMeshes)
        if (rpMesh)
            rpMesh->AddMemoryUsage(a_ruMainTotal, a_ruVideoTotal);
}

void oCGeometry::GetInfo(oCTString<char>& a_rOut) const
{
    a_rOut = oCString::Format("%u Meshes", m_vpMeshes.Count());
}

// Only the meshes are asked; the skeleton contributes nothing here.
void oCGeometry::CollectDependencies(oCTVector<oCResourceRef>& a_rRefs) const
{
    oIResource::CollectDependencies(a_rRefs);
    for (const oCTResourcePtr<oCMesh>& rpMesh : m_vpMeshes)
        if (rpMesh)
            rpMesh->CollectDependencies(a_rRefs);
}

bool oCGeometry::CreateApiObject()
{
    for (oCTResourcePtr<oCMesh>& rpMesh : m_vpMeshes)
        oActivateOrPlaceholder(rpMesh.Get());
    if (oIRenderModule* pModule = oIRenderModule::GetInstance())
        pModule->CreateGeometry(this);
    return true;
}

// The release cascades: each active mesh releases its own buffer before the render module is told
// about the geometry. A mesh shared with another geometry is released for both.
bool oCGeometry::ReleaseApiObject()
{
    for (oCTResourcePtr<oCMesh>& rpMesh : m_vpMeshes)
        if (oCMesh* pMesh = rpMesh.Get(); pMesh && pMesh->m_uApiObjectCreated == 1)
        {
            pMesh->m_bApiObjectLost = false;
            if (pMesh->ReleaseApiObject())
                pMesh->m_uApiObjectCreated = 0;
        }
    if (oIRenderModule* pModule = oIRenderModule::GetInstance())
        pModule->ReleaseGeometry(this);
    return true;
}

void oCGeometry::Invalidate()
{
    oIResource::Invalidate();
    oIResource* pDefault = oCMesh::GetLibrary().GetDefaultResource();
    // Without a loaded and unlocked default mesh nothing is added and the bounds stay as they are,
    // so an emptied geometry remains without meshes.
    if (pDefault && pDefault->m_uLoaded == 1 && !pDefault->m_bLocked)
    {
        oCTResourcePtr<oCMesh> pMesh;
        pMesh.Assign(static_cast<oCMesh*>(pDefault));
        m_vpMeshes.Add(pMesh);
        UpdateBoundingBox();
    }
}

void oCGeometry::ResetContent()
{
    m_vpMeshes.Clear();
    m_vLocators.Clear();
    m_pSkeleton.Release();
    // These are the bounds a new geometry starts with, not the oCBox3::Empty() that
    // UpdateBoundingBox gives when there is no mesh.
    m_b3Bounds = oCBox3(oCVec3(), oCVec3());
    oIResource::ResetContent();
}

bool oCGeometry::LoadCooked(const oCString& a_sPath)
{
    return LoadObjectFile(this, a_sPath, true);
}

void oCGeometry::UpdateBoundingBox()
{
    // Starting from the empty box lets the first buffer set both corners. Buffers spanning x 1 to
    // 2 and x 4 to 5 give 1 to 5, where a start at the origin would give 0 to 5.
    m_b3Bounds = oCBox3::Empty();
    for (const oCTResourcePtr<oCMesh>& rpMesh : m_vpMeshes)
        if (rpMesh && rpMesh->m_pMeshBuffer)
        {
            m_b3Bounds.m_v3Min.Min(rpMesh->m_pMeshBuffer->m_b3Bounds.m_v3Min);
            m_b3Bounds.m_v3Max.Max(rpMesh->m_pMeshBuffer->m_b3Bounds.m_v3Max);
        }
}

// The bounds are taken at once, so the mesh's buffer needs its own bounds by now. A later change
// to the buffer calls for another UpdateBoundingBox.
void oCGeometry::AddMesh(oCMesh* a_pMesh)
{
    oCTResourcePtr<oCMesh> pMesh;
    pMesh.Assign(a_pMesh);
    m_vpMeshes.Add(pMesh);
    UpdateBoundingBox();
}

const oCLocator* oCGeometry::FindLocator(const oCString& a_rsName) const
{
    for (const oCLocator& rLocator : m_vLocators)
        if (oSStringRef(rLocator.m_sName).EqualsNoCase(oSStringRef(a_rsName)))
            return &rLocator;
    return nullptr;
}

bool oCGeometry::ContainsMeshBuffer(const oCMeshBuffer* a_pBuffer) const
{
    for (const oCTResourcePtr<oCMesh>& rpMesh : m_vpMeshes)
        if (rpMesh && rpMesh->m_pMeshBuffer.Get() == a_pBuffer)
            return true;
    return false;
}

float oCGeometry::GetMaxStoredScalar() const
{
    float fMax = 0.0f;
    for (const oCTResourcePtr<oCMesh>& rpMesh : m_vpMeshes)
        if (rpMesh && rpMesh->m_pMeshBuffer)
            fMax = std::max(fMax, rpMesh->m_pMeshBuffer->m_fStoredScalar);
    return fMax;
}

// Lists of different length, or with fewer than two names, change nothing. The caller's names keep
// their old order and no longer match the meshes afterwards; the same goes for anything else kept
// by mesh index.
void oCGeometry::SortMeshesByName(const oCTVector<oCString>& a_rvsNames)
{
    if (a_rvsNames.Count() <= 1 || a_rvsNames.Count() != m_vpMeshes.Count())
        return;
    std::vector<uint32_t> vOrder(a_rvsNames.Count());
    for (uint32_t i = 0; i < vOrder.size(); ++i)
        vOrder[i] = i;
    // Indexes are sorted rather than meshes, because the names live in a separate list. Names "b",
    // "A", "c" give the order 1, 0, 2. Meshes with equal names may end up in either order.
    std::sort(vOrder.begin(), vOrder.end(), [&a_rvsNames](uint32_t a, uint32_t b) {
        return oSStringRef(a_rvsNames[a]).CompareNoCase(oSStringRef(a_rvsNames[b])) < 0;
    });
    oCTVector<oCTResourcePtr<oCMesh>> vSorted;
    for (uint32_t i : vOrder)
        vSorted.Add(m_vpMeshes[i]);
    m_vpMeshes = vSorted;
}

std::uintptr_t oCGeometry::VisitMeshBuffers(oIMeshBufferVisitor& a_rVisitor, std::uintptr_t a_uValue, void* a_pArg1,
                                            void* a_pArg2)
{
    // The visitor gets the mesh's own pointer by reference and can put another buffer in its
    // place. The geometry's bounds are not refreshed afterwards.
    for (oCTResourcePtr<oCMesh>& rpMesh : m_vpMeshes)
        if (rpMesh && rpMesh->m_pMeshBuffer)
            a_uValue = a_rVisitor.VisitMeshBuffer(a_uValue, rpMesh->m_pMeshBuffer, a_pArg1, a_pArg2);
    return a_uValue;
}

void oReleaseMeshResourceLibraries()
{
    oCGeometry::GetLibrary().ReleaseAll();
    oCMesh::GetLibrary().ReleaseAll();
    oCMeshBuffer::GetLibrary().ReleaseAll();
    oCSkeleton::GetLibrary().ReleaseAll();
    oCMaterial::GetLibrary().ReleaseAll();
    oCShader::GetLibrary().ReleaseAll();
}
