/*
 * Keeps drawable geometry as placed triangle meshes and keeps a device copy in step with them. An
 * edit runs Lock, change, mark, Unlock; Unlock then recomputes the box and, if a device object
 * exists, uploads through CreateApiObject. The upload first flattens several parts into one mesh,
 * so mesh pointers taken earlier may dangle afterwards. Stored data has a short form for a simple
 * list and a full form for the rest.
 */
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"

#include <algorithm>

#include "Engine/Render/Module/oIRenderModule.h"

#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oIMetaClass.h"

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCMeshBuffer, oCMeshBuffer::ClassId, oIResource, oEMetaRoute::Virtual)

namespace
{
oCTLibrary<oCMeshBuffer> s_oMeshBufferLibrary;

bool oIsIdentityBytes(const oCMatrix4& a_m4)
{
    const oCMatrix4 m4Identity;
    // The comparison is by bytes, so a matrix holding -0.0 where the identity has 0.0 does not
    // match. It then takes the general path, which costs time but gives the same geometry.
    return std::memcmp(a_m4.m_afValues, m4Identity.m_afValues, sizeof(a_m4.m_afValues)) == 0;
}

oSTriangleMesh* oNewTriangleMesh()
{
    return new oSTriangleMesh();
}
} // namespace

void oCMeshBuffer::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("MeshBuffer"));
    // The minor version must agree with the 4 that Serialize assumes when writing, since reading
    // picks the layout from it.
    a_pClass->SetVersion(1, 4);
}

oCTLibrary<oCMeshBuffer>& oCMeshBuffer::GetLibrary()
{
    return s_oMeshBufferLibrary;
}

// --- part list ------------------------------------------------------------------

void oSGeometryPartList::AddPart(oSTriangleMesh* a_pMesh, const oCMatrix4& a_m4Transform)
{
    bool bKnown = false;
    for (oSTriangleMesh* pMesh : m_vpMeshes)
        bKnown = bKnown || pMesh == a_pMesh;
    // Clear deletes every entry of this vector, so a mesh listed twice would be deleted twice.
    if (!bKnown)
        m_vpMeshes.Add(a_pMesh);
    oSGeometryPart oPart;
    oPart.m_pMesh = a_pMesh;
    oPart.m_m4Transform = a_m4Transform;
    m_vParts.Add(oPart);
}

oSTriangleMesh* oSGeometryPartList::GetFirstMesh()
{
    if (m_vpMeshes.IsEmpty())
        AddPart(oNewTriangleMesh(), oCMatrix4());
    return m_vpMeshes[0];
}

oSTriangleMesh* oSGeometryPartList::AddNewMesh()
{
    oSTriangleMesh* pMesh = oNewTriangleMesh();
    AddPart(pMesh, oCMatrix4());
    return pMesh;
}

uint32_t oSGeometryPartList::GetVertexCount() const
{
    uint32_t uCount = 0;
    for (const oSGeometryPart& rPart : m_vParts)
        uCount += rPart.m_pMesh ? rPart.m_pMesh->GetNbVertices() : 0;
    return uCount;
}

uint32_t oSGeometryPartList::GetTriangleCount() const
{
    uint32_t uCount = 0;
    for (const oSGeometryPart& rPart : m_vParts)
        uCount += rPart.m_pMesh ? rPart.m_pMesh->GetNbTriangles() : 0;
    return uCount;
}

void oSGeometryPartList::ComputeBounds(oCBox3& a_rb3Out) const
{
    // Run on every Unlock of meshes rebuilt each frame: the loop stays inline
    // and an identity part (the usual one) skips the transform.
    oCVec3 v3Min = oCBox3::Empty().m_v3Min, v3Max = oCBox3::Empty().m_v3Max;
    for (const oSGeometryPart& rPart : m_vParts)
    {
        if (!rPart.m_pMesh)
            continue;
        const bool bIdentity = oIsIdentityBytes(rPart.m_m4Transform);
        for (const oSVertex& rVertex : rPart.m_pMesh->m_vVertices)
        {
            // Transforming each vertex, not the corners of a local box, keeps the result tight
            // under rotation.
            const oCVec3 v3 = bIdentity ? rVertex.m_v3Position : rPart.m_m4Transform.TransformPoint(rVertex.m_v3Position);
            v3Min.m_fX = std::min(v3Min.m_fX, v3.m_fX);
            v3Min.m_fY = std::min(v3Min.m_fY, v3.m_fY);
            v3Min.m_fZ = std::min(v3Min.m_fZ, v3.m_fZ);
            v3Max.m_fX = std::max(v3Max.m_fX, v3.m_fX);
            v3Max.m_fY = std::max(v3Max.m_fY, v3.m_fY);
            v3Max.m_fZ = std::max(v3Max.m_fZ, v3.m_fZ);
        }
    }
    a_rb3Out.m_v3Min = v3Min;
    a_rb3Out.m_v3Max = v3Max;
}

uint32_t oSGeometryPartList::GetMemoryBytes() const
{
    if (GetTriangleCount() == 0)
        return 0;
    uint32_t uBytes = 0;
    // Each mesh counts once here, however often it is placed. A mesh of 4 vertices and 2 triangles
    // placed twice gives 2 * 12 + 4 * 48 = 216 bytes, while GetVertexCount answers 8.
    for (const oSTriangleMesh* pMesh : m_vpMeshes)
        uBytes += pMesh->GetNbTriangles() * 12 + pMesh->GetNbVertices() * 48;
    return uBytes + m_vParts.Capacity() * uint32_t(sizeof(void*) + sizeof(oCMatrix4));
}

void oSGeometryPartList::MergeInto(oSTriangleMesh& a_rMesh) const
{
    for (const oSGeometryPart& rPart : m_vParts)
        if (rPart.m_pMesh)
            a_rMesh.AppendTransformed(*rPart.m_pMesh, rPart.m_m4Transform, false);
}

bool oSGeometryPartList::IsSimple() const
{
    return m_vParts.IsEmpty() || (m_vParts.Count() == 1 && oIsIdentityBytes(m_vParts[0].m_m4Transform));
}

void oSGeometryPartList::Flatten()
{
    if (IsSimple())
        return;
    oSTriangleMesh* pMerged = oNewTriangleMesh();
    // The merge must come before Clear, which deletes the meshes it reads. Two parts placing one
    // mesh of 4 vertices become a single mesh of 8.
    MergeInto(*pMerged);
    Clear();
    AddPart(pMerged, oCMatrix4());
}

void oSGeometryPartList::Clear()
{
    for (oSTriangleMesh* pMesh : m_vpMeshes)
        delete pMesh;
    m_vpMeshes.Clear();
    m_vParts.Clear();
}

bool oSGeometryPartList::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    uint32_t uOne = 1;
    uint32_t uMeshes = m_vpMeshes.Count();
    if (!a_rSerializer.SerializeUInt32(&uOne, nullptr) || !a_rSerializer.SerializeUInt32(&uMeshes, nullptr))
        return false;
    if (!bWriting)
    {
        // Each stored mesh takes more than four bytes.
        if (uMeshes > a_rSerializer.GetBytesLeft() / 4)
            return false;
        // This empties the parts as well, so the loop further down adds exactly the stored number.
        Clear();
        for (uint32_t i = 0; i < uMeshes; ++i)
            m_vpMeshes.Add(oNewTriangleMesh());
    }
    for (oSTriangleMesh* pMesh : m_vpMeshes)
        if (!pMesh->Serialize(a_rSerializer))
            return false;
    uint32_t uParts = m_vParts.Count();
    if (!a_rSerializer.SerializeUInt32(&uParts, nullptr))
        return false;
    // 68 is 4 + 16 * 4, so 136 bytes left admit at most 2 parts. A larger count is refused before
    // anything is allocated for it.
    if (!bWriting)
    {
        // Each stored part holds an index and sixteen floats.
        if (uParts > a_rSerializer.GetBytesLeft() / 68)
            return false;
        for (uint32_t i = 0; i < uParts; ++i)
            m_vParts.Add(oSGeometryPart{});
    }
    for (oSGeometryPart& rPart : m_vParts)
    {
        uint32_t uIndex = 0;
        // A part stores its mesh as a position in the list. A mesh that is not listed gives
        // Count(), which reading refuses, so every part must name a listed mesh.
        if (bWriting)
            while (uIndex < m_vpMeshes.Count() && m_vpMeshes[uIndex] != rPart.m_pMesh)
                ++uIndex;
        if (!a_rSerializer.SerializeUInt32(&uIndex, nullptr))
            return false;
        if (!bWriting)
        {
            if (uIndex >= m_vpMeshes.Count())
                return false;
            rPart.m_pMesh = m_vpMeshes[uIndex];
        }
        if (!oSerializeMatrix4(a_rSerializer, rPart.m_m4Transform))
            return false;
    }
    return true;
}

// --- mesh buffer ---------------------------------------------------------------------

oCMeshBuffer::~oCMeshBuffer()
{
    if (m_pDeviceData != nullptr && m_pDeviceModule != nullptr)
        m_pDeviceModule->ReleaseMeshBuffer(this);
}

bool oCMeshBuffer::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // The minor version selects the fields: from 1 the bounds, at 2 only an extra float, from 3
    // the scalar, from 4 the flag for several parts. A file of minor 2 therefore holds one mesh,
    // the bounds and the float that is dropped.
    const uint32_t uMinor = bWriting ? 4 : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!bWriting)
    {
        // A partly read list must never leave parts naming dropped meshes.
        m_oParts.Clear();
    }
    // When reading, the list was just cleared, so this starts false and older layouts take the
    // single mesh path.
    bool bMulti = !m_oParts.IsSimple();
    if (bWriting || uMinor >= 4)
    {
        if (!a_rSerializer.SerializeBool(&bMulti, nullptr))
            return false;
        if (bMulti)
        {
            if (!m_oParts.Serialize(a_rSerializer))
            {
                // A read that stops halfway can leave parts whose mesh is still null. A failed
                // write must keep the list, which is still in use.
                if (!bWriting)
                    m_oParts.Clear();
                return false;
            }
        }
        else if (!m_oParts.GetFirstMesh()->Serialize(a_rSerializer))
            return false;
    }
    else if (!m_oParts.GetFirstMesh()->Serialize(a_rSerializer))
        return false;
    if (bWriting || uMinor >= 1)
        if (!oSerializeVec3(a_rSerializer, m_b3Bounds.m_v3Min) || !oSerializeVec3(a_rSerializer, m_b3Bounds.m_v3Max))
            return false;
    if (!bWriting && uMinor == 2)
    {
        float fUnused = 0.0f;
        if (!a_rSerializer.SerializeFloat(&fUnused, ""))
            return false;
    }
    if ((bWriting || uMinor >= 3) && !a_rSerializer.SerializeFloat(&m_fStoredScalar, nullptr))
        return false;
    return true;
}

void oCMeshBuffer::Lock()
{
    oIResource::Lock();
    // Unlock acts only on changes marked after this point, so MarkDirty has to follow Lock.
    m_uChangeMask = 0;
    m_uLockedVertexCount = m_oParts.GetVertexCount();
    m_uLockedTriangleCount = m_oParts.GetTriangleCount();
}

void oCMeshBuffer::MarkDirty()
{
    m_uChangeMask = 0xFFFFFFFFu;
    // Zero makes any filled mesh count as changed: 4 vertices edited in place are still 4, but now
    // compare against 0.
    m_uLockedVertexCount = 0;
    m_uLockedTriangleCount = 0;
}

void oCMeshBuffer::Unlock()
{
    if (m_uChangeMask != 0)
    {
        // The box is computed before the upload, because CreateApiObject may drop the vertices
        // under FreeAfterUpload and would leave nothing to measure.
        if ((m_uChangeMask & ChangeVertices) && !m_bFixedBounds)
            UpdateBounds();
        if (m_uApiObjectCreated == 1)
        {
            // The device object is updated in place: the module rewrites the
            // changed streams into the buffers it has (growing those that no
            // longer fit). Only when that fails is it released.
            m_bApiObjectLost = false;
            if (!CreateApiObject() && ReleaseApiObject())
                m_uApiObjectCreated = 0;
            // The counts are taken again because the upload may have flattened or dropped the
            // meshes; without this the next comparison would report a change nobody made.
            m_uLockedVertexCount = m_oParts.GetVertexCount();
            m_uLockedTriangleCount = m_oParts.GetTriangleCount();
            m_uChangeMask = 0;
        }
    }
    m_bLocked = false;
}

void oCMeshBuffer::AddMemoryUsage(uint64_t& a_ruMainTotal, uint64_t& a_ruVideoTotal) const
{
    oIResource::AddMemoryUsage(a_ruMainTotal, a_ruVideoTotal);
    // The casts come before the multiplication: in 32 bits, 48 bytes per vertex would wrap from
    // 89478486 vertices on.
    a_ruMainTotal += uint64_t(m_oParts.GetTriangleCount()) * 12 + uint64_t(m_oParts.GetVertexCount()) * 48;
    // Video memory uses the uploaded counts, since the source meshes may already be gone.
    if (m_uApiObjectCreated == 1)
        a_ruVideoTotal += uint64_t(m_uUploadedTriangleCount) * 12 + uint64_t(m_uUploadedVertexCount) * 48;
}

void oCMeshBuffer::GetInfo(oCTString<char>& a_rOut) const
{
    a_rOut = oCString::Format("%u Vx %u Tri", m_oParts.GetVertexCount(), m_oParts.GetTriangleCount());
}

bool oCMeshBuffer::RestoreApiObject()
{
    const bool bOk = CreateApiObject();
    if (bOk)
    {
        m_uApiObjectCreated = 1;
        m_bApiObjectLost = false;
    }
    return bOk;
}

bool oCMeshBuffer::CreateApiObject()
{
    // The counts recorded below, and what the module is given, then describe at most one mesh with
    // an identity transform.
    Flatten();
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    // A device object of another module (one current earlier) is freed by
    // its maker before the current module makes its own.
    if (m_pDeviceData != nullptr && m_pDeviceModule != nullptr && m_pDeviceModule != pModule &&
        !m_pDeviceModule->ReleaseMeshBuffer(this))
        return false;
    // Without a render module this still succeeds, with nothing made on a device.
    if (pModule && !pModule->CreateMeshBuffer(this))
        return false;
    // This must precede DiscardSourceData, after which both counts would read 0.
    m_uUploadedVertexCount = m_oParts.GetVertexCount();
    m_uUploadedTriangleCount = m_oParts.GetTriangleCount();
    if (m_uLoadFlags & FreeAfterUpload)
        DiscardSourceData();
    return true;
}

bool oCMeshBuffer::ReleaseApiObject()
{
    oIRenderModule* pModule = m_pDeviceModule != nullptr ? m_pDeviceModule : oIRenderModule::GetInstance();
    // Having no module counts as success. If the module refuses, the uploaded counts stay, so
    // AddMemoryUsage goes on reporting the memory.
    const bool bOk = !pModule || pModule->ReleaseMeshBuffer(this);
    if (bOk)
    {
        m_uUploadedVertexCount = 0;
        m_uUploadedTriangleCount = 0;
    }
    return bOk;
}

void oCMeshBuffer::Invalidate()
{
    oIResource::Invalidate();
    oSTriangleMesh* pMesh = m_oParts.GetFirstMesh();
    pMesh->Reset();
    pMesh->AddFacetedBox(oCVec3(-0.5f, -0.5f, -0.5f), oCVec3(0.5f, 0.5f, 0.5f), oCColor(1.0f, 1.0f, 1.0f, 1.0f), nullptr);
    // Called directly, so the box follows the placeholder even when m_bFixedBounds is set. For a
    // lone identity part it runs from -0.5 to 0.5 on each axis.
    UpdateBounds();
}

void oCMeshBuffer::ResetContent()
{
    m_oParts.Clear();
    oIResource::ResetContent();
}

oCTResourcePtr<oCMeshBuffer> oLoadMeshBuffer(const oCResourceRef& a_rKey, uint32_t a_uLoadFlags)
{
    oCTResourcePtr<oIResource> pHolder;
    oCMeshBuffer::GetLibrary().FindOrCreateTyped(a_rKey, &a_uLoadFlags, pHolder);
    oCTResourcePtr<oCMeshBuffer> pBuffer;
    // The cast relies on this library holding only mesh buffers. A null holder stays null, so
    // callers must check the result.
    pBuffer.Assign(static_cast<oCMeshBuffer*>(pHolder.Get()));
    return pBuffer;
}
