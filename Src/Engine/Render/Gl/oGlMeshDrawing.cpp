// Mesh buffers, tanks and immediate triangle meshes of the GLSL module.
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Kernel/Diagnostics/oLiveCounts.h"
#include "Engine/Render/Gl/oSGlMeshBuffers.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oSLogLevel.h"

#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Gl/oSGlslProgram.h"
#include "Engine/Render/Pipeline/oSDrawItem.h"
#include "Engine/Render/Pipeline/oSRenderViewContext.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Scene/oIVertexLayer.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Vfx/oCParticleTank.h"
#include "Engine/Vfx/oCTrailTank.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace oGlMeshDrawImpl
{
// A plain draw from the mesh store left the store's vertex array bound
// (see oCGlslRenderModule::UnbindStoreArray).
bool g_bStoreArrayBound = false;

// Upload-stream bits of a mesh buffer.
constexpr uint32_t kuStreamIndices = 0x20;
constexpr uint32_t kuStreamSkin = 0x100;
// Draw flags: vertex stream, vertex colours, bones.
constexpr uint32_t kuDrawBase = 1;
constexpr uint32_t kuDrawColor = 2;
constexpr uint32_t kuDrawBones = 4;

enum EStream
{
    StreamVertex,
    StreamSkin,
    StreamBlind,
};

// In the order of the program record's attribute locations
// (oSGlslProgram::GetVertexAttribName).
struct SMeshAttribute
{
    EStream m_eStream;
    uint32_t m_uRequired;
    uint32_t m_uOffset;
    uint32_t m_uBytes;
};
const SMeshAttribute kaMeshAttributes[] = {
    {StreamVertex, 0, 0, 12},  {StreamVertex, 0, 12, 12}, {StreamVertex, 0, 64, 8}, {StreamVertex, 0, 72, 8},
    {StreamVertex, 1, 36, 12}, {StreamVertex, 1, 24, 12}, {StreamVertex, 2, 48, 16}, {StreamSkin, 4, 0, 16},
    {StreamSkin, 4, 16, 16},   {StreamBlind, 0, 0, 16},
};
static_assert(sizeof(kaMeshAttributes) / sizeof(kaMeshAttributes[0]) == oSGlslProgram::kuVertexAttribCount,
              "one row per attribute of the program record");
// The vertex stream's attribute offsets when it holds the mesh's own 48-byte
// vertices (oSVertex): UV2, tangent and binormal are not in it, and the
// attributes left unfed read zero as the 80-byte form's fields do.
constexpr uint32_t kuNotInPlainVertex = 0xFFFFFFFFu;
const uint32_t kauPlainVertexOffsets[] = {0, 12, 24, kuNotInPlainVertex, kuNotInPlainVertex, kuNotInPlainVertex, 32};
static_assert(offsetof(oSVertex, m_v3Normal) == 12 && offsetof(oSVertex, m_v2TexCoord) == 24 &&
                  offsetof(oSVertex, m_cColor) == 32 && sizeof(oSVertex) == 48,
              "the plain vertex offsets are oSVertex's");

// The tank layout: attribute (its index in the program record), components
// and byte offset in oSTankVertex.
struct STankAttribute
{
    uint32_t m_uAttribute;
    uint32_t m_uComponents;
    uint32_t m_uOffset;
};
const STankAttribute kaTankAttributes[] = {
    {6, 4, 0}, {1, 3, 16}, {2, 2, 28}, {0, 3, 40}, {3, 2, 52}, {4, 3, 64}, {5, 3, 76},
};

// The location of vertex attribute a_uIndex (or, with a_bInstance, of
// per-instance attribute a_uIndex): from the variant's record when the
// program is the variant's, else asked of GL by name.
GLint AttribLocation(GLuint a_uProgram, const oSGlslProgram* a_pRecord, uint32_t a_uIndex, bool a_bInstance)
{
    if (a_pRecord != nullptr)
        return a_bInstance ? a_pRecord->m_aiInstanceAttribLocations[a_uIndex] : a_pRecord->m_aiAttribLocations[a_uIndex];
    return oglGetAttribLocation(a_uProgram, a_bInstance ? oSGlslProgram::GetInstanceAttribName(a_uIndex)
                                                        : oSGlslProgram::GetVertexAttribName(a_uIndex));
}

// A layer of the mesh with that element size and an element per vertex, or null.
const void* FindLayerData(const oSTriangleMesh& a_rMesh, const char* a_pName, uint32_t a_uElementSize)
{
    const oIVertexLayer* pLayer = a_rMesh.FindLayer(a_pName);
    if (pLayer == nullptr || pLayer->GetElementSize() != a_uElementSize || pLayer->GetCount() < a_rMesh.GetNbVertices())
        return nullptr;
    return pLayer->GetData();
}

void Copy3(float* a_pfOut, const oCVec3& a_v3)
{
    a_pfOut[0] = a_v3.m_fX;
    a_pfOut[1] = a_v3.m_fY;
    a_pfOut[2] = a_v3.m_fZ;
}

void SetUpBuffer(oSGlBuffer& a_rBuffer, uint32_t a_uTarget, int32_t a_iElementSize, const char* a_pLabel)
{
    a_rBuffer.m_uTarget = a_uTarget;
    a_rBuffer.m_iElementSize = a_iElementSize;
    a_rBuffer.m_sLabel = a_pLabel;
}

// First fit among the free ranges, else at the end; false when the end
// would pass a_uLimit.
bool TakeRange(oCTVector<oSGlMeshStore::oSRange>& a_rFree, uint32_t& a_ruEnd, uint32_t a_uCount, uint32_t a_uLimit,
               uint32_t& a_ruFirst)
{
    for (uint32_t i = 0; i < a_rFree.Count(); ++i)
        if (a_rFree[i].m_uCount >= a_uCount)
        {
            a_ruFirst = a_rFree[i].m_uFirst;
            a_rFree[i].m_uFirst += a_uCount;
            a_rFree[i].m_uCount -= a_uCount;
            if (a_rFree[i].m_uCount == 0)
                a_rFree.RemoveAt(i);
            return true;
        }
    if (a_ruEnd > a_uLimit || a_uCount > a_uLimit - a_ruEnd)
        return false;
    a_ruFirst = a_ruEnd;
    a_ruEnd += a_uCount;
    return true;
}

// Back into the sorted free ranges, merged with its neighbours; a range
// reaching the end moves the end back instead.
void GiveRange(oCTVector<oSGlMeshStore::oSRange>& a_rFree, uint32_t& a_ruEnd, uint32_t a_uFirst, uint32_t a_uCount)
{
    uint32_t i = 0;
    while (i < a_rFree.Count() && a_rFree[i].m_uFirst < a_uFirst)
        ++i;
    *a_rFree.InsertSpace(i, 1) = oSGlMeshStore::oSRange{a_uFirst, a_uCount};
    if (i + 1 < a_rFree.Count() && a_rFree[i].m_uFirst + a_rFree[i].m_uCount == a_rFree[i + 1].m_uFirst)
    {
        a_rFree[i].m_uCount += a_rFree[i + 1].m_uCount;
        a_rFree.RemoveAt(i + 1);
    }
    if (i > 0 && a_rFree[i - 1].m_uFirst + a_rFree[i - 1].m_uCount == a_rFree[i].m_uFirst)
    {
        a_rFree[i - 1].m_uCount += a_rFree[i].m_uCount;
        a_rFree.RemoveAt(i);
    }
    const oSGlMeshStore::oSRange& rLast = a_rFree[a_rFree.Count() - 1];
    if (rLast.m_uFirst + rLast.m_uCount == a_ruEnd)
    {
        a_ruEnd = rLast.m_uFirst;
        a_rFree.Truncate(a_rFree.Count() - 1);
    }
}

// Gives the store buffer new storage of a_uBytes under a new name, the
// first a_uKeep bytes of the old storage copied over.
void GrowStoreBuffer(oSGlBuffer& a_rBuffer, uint32_t a_uBytes, uint32_t a_uKeep)
{
    GLuint uName = 0;
    oglGenBuffers(1, &uName);
    oLiveCountAdd(oELiveCount::GlBuffers, uName != 0 ? 1 : 0);
    oglBindBuffer(GL_COPY_WRITE_BUFFER, uName);
    oglBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(a_uBytes), nullptr, GL_STATIC_DRAW);
    if (a_rBuffer.HasName() && a_uKeep != 0)
    {
        oglBindBuffer(GL_COPY_READ_BUFFER, GLuint(a_rBuffer.m_iName));
        oglCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, GLsizeiptr(a_uKeep));
        oglBindBuffer(GL_COPY_READ_BUFFER, 0);
    }
    oglBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    a_rBuffer.Delete(false);
    a_rBuffer.m_iName = int32_t(uName);
    a_rBuffer.m_uAllocated = a_uBytes;
    a_rBuffer.m_uUsed = a_uBytes;
}

// Copies a_uBytes of buffer a_uFrom into a_rTo at a_uOffset.
void CopyIntoStore(GLuint a_uFrom, const oSGlBuffer& a_rTo, uint32_t a_uOffset, uint32_t a_uBytes)
{
    oglBindBuffer(GL_COPY_READ_BUFFER, a_uFrom);
    oglBindBuffer(GL_COPY_WRITE_BUFFER, GLuint(a_rTo.m_iName));
    oglCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, GLintptr(a_uOffset), GLsizeiptr(a_uBytes));
    oglBindBuffer(GL_COPY_READ_BUFFER, 0);
    oglBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

// A record the store takes at its draw: plain vertices uploaded once, 16-bit
// triangle indices, no other stream, small enough.
bool FitsMeshStore(const oSGlMeshBuffers& a_rRecord)
{
    const oSGlBuffer& rVertices = a_rRecord.m_oVertices;
    return !a_rRecord.m_bInStore && a_rRecord.m_bPlainVertices && !a_rRecord.m_bPoints && a_rRecord.m_uIndexCount != 0 &&
           rVertices.HasName() && !rVertices.m_bDynamic && rVertices.m_uUsed != 0 &&
           rVertices.m_uUsed % sizeof(oSVertex) == 0 &&
           rVertices.m_uUsed / sizeof(oSVertex) <= oSGlMeshStore::kuMaxMeshVertices &&
           a_rRecord.m_oIndices16.HasName() && a_rRecord.m_oIndices16.m_uUsed == a_rRecord.m_uIndexCount * 2 &&
           !a_rRecord.m_oIndices32.HasName() && !a_rRecord.m_oSkin.HasName() && !a_rRecord.m_oBlind.HasName() &&
           oglCopyBufferSubData != nullptr && oglDrawElementsBaseVertex != nullptr &&
           oglDrawElementsInstancedBaseVertex != nullptr;
}

// Points the attributes the program reads at the streams (null or nameless
// streams are skipped) and enables them; the vertex array is bound.
void FeedMeshAttributes(oSGlBuffer* const (&a_apStreams)[3], bool a_bPlain, uint32_t a_uFlags, GLuint a_uProgram,
                        const oSGlslProgram* a_pRecord)
{
    for (uint32_t a = 0; a < sizeof(kaMeshAttributes) / sizeof(kaMeshAttributes[0]); ++a)
    {
        const SMeshAttribute& rAttribute = kaMeshAttributes[a];
        oSGlBuffer* pStream = a_apStreams[rAttribute.m_eStream];
        if ((rAttribute.m_uRequired & a_uFlags) != rAttribute.m_uRequired || pStream == nullptr || !pStream->HasName())
            continue;
        uint32_t uOffset = rAttribute.m_uOffset;
        if (rAttribute.m_eStream == StreamVertex && a_bPlain)
        {
            uOffset = kauPlainVertexOffsets[a];
            if (uOffset == kuNotInPlainVertex)
                continue;
        }
        pStream->Bind();
        const GLint iLocation = AttribLocation(a_uProgram, a_pRecord, a, false);
        if (iLocation < 0)
            continue;
        oglVertexAttribPointer(GLuint(iLocation), GLint(rAttribute.m_uBytes / 4), GL_FLOAT,
                               pStream->m_bNormalised ? GL_TRUE : GL_FALSE, pStream->m_iElementSize,
                               reinterpret_cast<const void*>(uintptr_t(uOffset)));
        oglEnableVertexAttribArray(GLuint(iLocation));
    }
}

bool IsIdentity(const oCMatrix4& a_m4)
{
    const oCMatrix4 m4Identity;
    return std::memcmp(a_m4.m_afValues, m4Identity.m_afValues, sizeof(a_m4.m_afValues)) == 0;
}
} // namespace oGlMeshDrawImpl

uint32_t oGlMeshIndexSize(uint32_t a_uVertexCount)
{
    return a_uVertexCount > 65534 ? 4 : 2;
}

uint32_t oGlTankIndexSize(uint32_t a_uQuads)
{
    return uint64_t(a_uQuads) * 4 < 65535 ? 2 : 4;
}

// --- device objects --------------------------------------------------------------

bool oSGlMeshBuffers::BindVertexArray(uint32_t a_uKey)
{
    oSVertexArray* pBegin = m_vVertexArrays.Data();
    oSVertexArray* pEnd = pBegin + m_vVertexArrays.Count();
    oSVertexArray* pAt = std::lower_bound(pBegin, pEnd, a_uKey,
                                          [](const oSVertexArray& a_rArray, uint32_t a_uK) { return a_rArray.m_uKey < a_uK; });
    if (pAt != pEnd && pAt->m_uKey == a_uKey)
    {
        oglBindVertexArray(pAt->m_uName);
        return false;
    }
    GLuint uName = 0;
    oglGenVertexArrays(1, &uName);
    *m_vVertexArrays.InsertSpace(uint32_t(pAt - pBegin), 1) = oSVertexArray{a_uKey, uName};
    oglBindVertexArray(uName);
    return true;
}

void oSGlMeshBuffers::DeleteVertexArrays(bool a_bForgetOnly)
{
    if (!a_bForgetOnly)
        for (const oSVertexArray& rArray : m_vVertexArrays)
            oglDeleteVertexArrays(1, &rArray.m_uName);
    m_vVertexArrays.Clear();
}

bool oSGlMeshStore::Take(oSGlMeshBuffers& a_rRecord)
{
    using namespace oGlMeshDrawImpl;
    // Sizes in bytes stay within 32 bits.
    constexpr uint32_t kuVertexLimit = UINT32_MAX / sizeof(oSVertex);
    constexpr uint32_t kuIndexLimit = UINT32_MAX / 2;
    const uint32_t uVertices = a_rRecord.m_oVertices.m_uUsed / uint32_t(sizeof(oSVertex));
    const uint32_t uIndices = a_rRecord.m_uIndexCount;
    uint32_t uFirstVertex = 0, uFirstIndex = 0;
    if (!TakeRange(m_vFreeVertices, m_uVertexEnd, uVertices, kuVertexLimit, uFirstVertex))
        return false;
    if (!TakeRange(m_vFreeIndices, m_uIndexEnd, uIndices, kuIndexLimit, uFirstIndex))
    {
        GiveRange(m_vFreeVertices, m_uVertexEnd, uFirstVertex, uVertices);
        return false;
    }
    // Grown to twice the size (or what the end needs); vertex arrays name
    // the old buffers and go.
    bool bGrown = false;
    if (m_uVertexEnd > m_uVertexCapacity)
    {
        const uint64_t uWanted = std::max<uint64_t>({uint64_t(m_uVertexCapacity) * 2, m_uVertexEnd, 16384});
        const uint32_t uCapacity = uint32_t(std::min<uint64_t>(uWanted, kuVertexLimit));
        GrowStoreBuffer(m_oVertices, uCapacity * uint32_t(sizeof(oSVertex)), m_uVertexCapacity * uint32_t(sizeof(oSVertex)));
        m_uVertexCapacity = uCapacity;
        bGrown = true;
    }
    if (m_uIndexEnd > m_uIndexCapacity)
    {
        const uint64_t uWanted = std::max<uint64_t>({uint64_t(m_uIndexCapacity) * 2, m_uIndexEnd, 65536});
        const uint32_t uCapacity = uint32_t(std::min<uint64_t>(uWanted, kuIndexLimit));
        GrowStoreBuffer(m_oIndices, uCapacity * 2, m_uIndexCapacity * 2);
        m_uIndexCapacity = uCapacity;
        bGrown = true;
    }
    if (bGrown)
    {
        for (const oSVertexArray& rArray : m_vVertexArrays)
            oglDeleteVertexArrays(1, &rArray.m_uName);
        m_vVertexArrays.Clear();
    }
    // The copies leave the vertex array bound untouched (copy targets only).
    CopyIntoStore(GLuint(a_rRecord.m_oVertices.m_iName), m_oVertices, uFirstVertex * uint32_t(sizeof(oSVertex)),
                  uVertices * uint32_t(sizeof(oSVertex)));
    CopyIntoStore(GLuint(a_rRecord.m_oIndices16.m_iName), m_oIndices, uFirstIndex * 2, uIndices * 2);
    a_rRecord.m_oVertices.Delete(false);
    a_rRecord.m_oIndices16.Delete(false);
    a_rRecord.DeleteVertexArrays(false);
    a_rRecord.m_bInStore = true;
    a_rRecord.m_uStoreVertex = uFirstVertex;
    a_rRecord.m_uStoreVertexCount = uVertices;
    a_rRecord.m_uStoreIndex = uFirstIndex;
    ++m_uMeshes;
    return true;
}

void oSGlMeshStore::Release(oSGlMeshBuffers& a_rRecord, bool a_bForgetOnly)
{
    using namespace oGlMeshDrawImpl;
    if (!a_rRecord.m_bInStore)
        return;
    GiveRange(m_vFreeVertices, m_uVertexEnd, a_rRecord.m_uStoreVertex, a_rRecord.m_uStoreVertexCount);
    GiveRange(m_vFreeIndices, m_uIndexEnd, a_rRecord.m_uStoreIndex, a_rRecord.m_uIndexCount);
    a_rRecord.m_bInStore = false;
    a_rRecord.m_uStoreVertex = a_rRecord.m_uStoreVertexCount = a_rRecord.m_uStoreIndex = 0;
    // Once one of its meshes went with its context, the store's names are
    // only forgotten.
    m_bForgetOnly = m_bForgetOnly || a_bForgetOnly;
    if (--m_uMeshes == 0)
        Delete(m_bForgetOnly);
}

bool oSGlMeshStore::BindVertexArray(uint32_t a_uProgram, uint32_t a_uKey)
{
    for (const oSVertexArray& rArray : m_vVertexArrays)
        if (rArray.m_uProgram == a_uProgram && rArray.m_uKey == a_uKey)
        {
            oglBindVertexArray(rArray.m_uName);
            return false;
        }
    GLuint uName = 0;
    oglGenVertexArrays(1, &uName);
    m_vVertexArrays.Add(oSVertexArray{a_uProgram, a_uKey, uName});
    oglBindVertexArray(uName);
    return true;
}

void oSGlMeshStore::Delete(bool a_bForgetOnly)
{
    if (!a_bForgetOnly)
        for (const oSVertexArray& rArray : m_vVertexArrays)
            oglDeleteVertexArrays(1, &rArray.m_uName);
    m_vVertexArrays.Clear();
    m_oVertices.Delete(a_bForgetOnly);
    m_oIndices.Delete(a_bForgetOnly);
    m_uVertexCapacity = m_uIndexCapacity = m_uVertexEnd = m_uIndexEnd = 0;
    m_vFreeVertices.Clear();
    m_vFreeIndices.Clear();
    m_bForgetOnly = false;
}

void oSGlTankBuffers::Delete(bool a_bForgetOnly)
{
    for (oSHalf& rHalf : m_aHalves)
    {
        rHalf.m_oVertices.Delete(a_bForgetOnly);
        rHalf.m_oIndices16.Delete(a_bForgetOnly);
        rHalf.m_oIndices32.Delete(a_bForgetOnly);
        rHalf.m_uQuads = 0;
    }
    m_bInUse = false;
}

uint32_t oCGlslRenderModule::GetDrawProgram(const oSGlslProgram*& a_rpRecord) const
{
    if (m_pCurrentRecord != nullptr && m_pCurrentRecord->IsUsable() && m_pCurrentRecord->m_uProgram == m_uCurrentProgram)
    {
        a_rpRecord = m_pCurrentRecord;
        return m_uCurrentProgram;
    }
    // A program made current without a variant (tools, tests): its
    // locations are looked up by name.
    a_rpRecord = nullptr;
    GLint iProgram = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &iProgram);
    return GLuint(iProgram);
}

void oCGlslRenderModule::UnbindStoreArray()
{
    if (!oGlMeshDrawImpl::g_bStoreArrayBound)
        return;
    oGlMeshDrawImpl::g_bStoreArrayBound = false;
    oglBindVertexArray(0);
}

void oCGlslRenderModule::OnRenderingStarted()
{
    oIGlRenderModule::OnRenderingStarted();
    const uint32_t auBytes[3] = {64, 16, 16};
    for (uint32_t i = 0; i < 3; ++i)
    {
        oSGlBuffer& rBuffer = m_aInstanceBuffers[i];
        oGlMeshDrawImpl::SetUpBuffer(rBuffer, GL_ARRAY_BUFFER, int32_t(auBytes[i]), oSGlslProgram::GetInstanceAttribName(i));
        rBuffer.m_bPerInstance = true;
        rBuffer.m_uSlotCount = i == 0 ? 4 : 1;
        rBuffer.m_uBytesPerSlot = 16;
        rBuffer.m_vCpu.Resize(kuMaxInstances * auBytes[i]);
        if (!rBuffer.HasName() && oglGenBuffers != nullptr)
        {
            GLuint uName = 0;
            oglGenBuffers(1, &uName);
            oLiveCountAdd(oELiveCount::GlBuffers, uName != 0 ? 1 : 0);
            rBuffer.m_iName = int32_t(uName);
        }
    }
}

void oCGlslRenderModule::OnRenderingStopping()
{
    UnbindStoreArray();
    // The programs go with the module, while its context is current: every
    // shader lets its cached variants go (the next module compiles its own
    // instead of using programs of this one), and variants still held
    // elsewhere give their programs back, marked lost as after a context
    // loss.
    for (const oCResourceList* pList : {&oCShader::GetLibrary().GetLoaded(), &oCShader::GetLibrary().GetDynamic()})
        for (oIResource* pShader : *pList)
            static_cast<oCShader*>(pShader)->ReleaseVariants();
    const oCTLibrary<oCShaderVariant>& rVariants = oCShaderVariant::GetLibrary();
    for (const oCResourceList* pList : {&rVariants.GetLoaded(), &rVariants.GetDynamic(), &rVariants.GetReleaseQueue()})
        for (oIResource* pResource : *pList)
        {
            auto* pVariant = static_cast<oCShaderVariant*>(pResource);
            if (pVariant->m_pDeviceProgram == nullptr)
                continue;
            ReleaseShaderVariant(pVariant);
            pVariant->m_uApiObjectCreated = 0;
            pVariant->m_bApiObjectLost = true;
        }
    for (oSGlBuffer& rBuffer : m_aInstanceBuffers)
        rBuffer.m_vCpu.Clear();
    DropSpareMeshRecord(false);
    m_vMeshUploadBytes.Clear();
    GiveBackTanks(false);
    oIGlRenderModule::OnRenderingStopping();
}

void oCGlslRenderModule::Shutdown()
{
    UnbindStoreArray();
    for (oSGlBuffer& rBuffer : m_aInstanceBuffers)
        rBuffer.Delete(false);
    DropSpareMeshRecord(false);
    oIGlRenderModule::Shutdown();
}

oCGlslRenderModule::~oCGlslRenderModule()
{
    while (!m_vpMeshRecords.IsEmpty())
    {
        oCMeshBuffer* pBuffer = m_vpMeshRecords[m_vpMeshRecords.Count() - 1]->m_pOwner;
        FreeMeshRecord(m_vpMeshRecords[m_vpMeshRecords.Count() - 1], true);
        // As after a device loss: the next module's restore uploads it again.
        if (pBuffer->m_uApiObjectCreated == 1)
        {
            pBuffer->m_uApiObjectCreated = 0;
            pBuffer->m_bApiObjectLost = true;
        }
    }
    DropSpareMeshRecord(true);
    GiveBackTanks(true);
    delete m_pMeshStore;
    ForgetProgramRecords();
}

oSGlMeshBuffers* oCGlslRenderModule::AcquireMeshRecord(oCMeshBuffer* a_pBuffer)
{
    using namespace oGlMeshDrawImpl;
    oSGlMeshBuffers* pRecord = m_pSpareMeshRecord;
    m_pSpareMeshRecord = nullptr;
    if (pRecord == nullptr)
    {
        pRecord = new oSGlMeshBuffers();
        SetUpBuffer(pRecord->m_oVertices, GL_ARRAY_BUFFER, int32_t(sizeof(oSGlMeshVertex)), "vertices");
        SetUpBuffer(pRecord->m_oSkin, GL_ARRAY_BUFFER, 32, "skin");
        SetUpBuffer(pRecord->m_oIndices16, GL_ELEMENT_ARRAY_BUFFER, 2, "indices16");
        SetUpBuffer(pRecord->m_oIndices32, GL_ELEMENT_ARRAY_BUFFER, 4, "indices32");
        SetUpBuffer(pRecord->m_oBlind, GL_ARRAY_BUFFER, 16, "blind0");
    }
    pRecord->m_pOwner = a_pBuffer;
    pRecord->m_uSlot = m_vpMeshRecords.Count();
    m_vpMeshRecords.Add(pRecord);
    a_pBuffer->m_pDeviceData = pRecord;
    a_pBuffer->m_pDeviceModule = this;
    return pRecord;
}

void oCGlslRenderModule::FreeMeshRecord(oSGlMeshBuffers* a_pRecord, bool a_bForgetOnly)
{
    // The last record takes the freed slot.
    oSGlMeshBuffers* pLast = m_vpMeshRecords[m_vpMeshRecords.Count() - 1];
    m_vpMeshRecords[a_pRecord->m_uSlot] = pLast;
    pLast->m_uSlot = a_pRecord->m_uSlot;
    m_vpMeshRecords.Truncate(m_vpMeshRecords.Count() - 1);
    a_pRecord->m_pOwner->m_pDeviceData = nullptr;
    a_pRecord->m_pOwner->m_pDeviceModule = nullptr;
    a_pRecord->m_pOwner = nullptr;

    if (a_pRecord->m_bInStore)
        m_pMeshStore->Release(*a_pRecord, a_bForgetOnly);
    a_pRecord->DeleteVertexArrays(a_bForgetOnly);
    // Nothing is drawn from a record before its next index upload.
    a_pRecord->m_uIndexCount = 0;
    a_pRecord->m_bPoints = false;
    a_pRecord->m_uSkinBones = 0;
    a_pRecord->m_bSkinReported = false;
    // A small record kept as the spare keeps its vertex and index buffers:
    // the next upload (usually the same mesh, rebuilt) refills them instead
    // of deleting and making GL buffers. The skin and blind streams go: the
    // next mesh may not upload them, and the draw feeds any stream with a name.
    const bool bKeepNames = !a_bForgetOnly && m_pSpareMeshRecord == nullptr &&
                            uint64_t(a_pRecord->m_oVertices.m_uAllocated) + a_pRecord->m_oIndices16.m_uAllocated +
                                    a_pRecord->m_oIndices32.m_uAllocated <=
                                kuSpareMeshRecordBytes;
    for (oSGlBuffer* pBuffer : {&a_pRecord->m_oVertices, &a_pRecord->m_oSkin, &a_pRecord->m_oIndices16,
                                &a_pRecord->m_oIndices32, &a_pRecord->m_oBlind})
        if (!bKeepNames || pBuffer == &a_pRecord->m_oSkin || pBuffer == &a_pRecord->m_oBlind)
            pBuffer->Delete(a_bForgetOnly);
    if (m_pSpareMeshRecord == nullptr)
        m_pSpareMeshRecord = a_pRecord;
    else
        delete a_pRecord;
}

void oCGlslRenderModule::DropSpareMeshRecord(bool a_bForgetOnly)
{
    if (m_pSpareMeshRecord == nullptr)
        return;
    for (oSGlBuffer* pBuffer : {&m_pSpareMeshRecord->m_oVertices, &m_pSpareMeshRecord->m_oIndices16,
                                &m_pSpareMeshRecord->m_oIndices32})
        pBuffer->Delete(a_bForgetOnly);
    delete m_pSpareMeshRecord;
    m_pSpareMeshRecord = nullptr;
}

uint32_t oGlBuildSkinStream(const oSSkinningWeights* a_pWeights, uint32_t a_uVertices, uint32_t a_uBones,
                            float* a_pfOut)
{
    uint32_t uDropped = 0;
    for (uint32_t i = 0; i < a_uVertices; ++i, a_pfOut += 8)
    {
        const oSSkinningWeights& r = a_pWeights[i];
        float fAll = 0.0f, fKept = 0.0f;
        for (int k = 0; k < 4; ++k)
            if (r.m_afWeights[k] > 0.0f)
            {
                fAll += r.m_afWeights[k];
                if (r.m_au8Bones[k] < a_uBones)
                    fKept += r.m_afWeights[k];
            }
        // The kept influences carry what the dropped ones did, as the
        // immediate path's blend does.
        const float fScale = fKept > 0.0f ? fAll / fKept : 0.0f;
        for (int k = 0; k < 4; ++k)
        {
            const bool bKept = r.m_au8Bones[k] < a_uBones;
            if (!bKept && r.m_afWeights[k] != 0.0f)
                ++uDropped;
            a_pfOut[k] = bKept ? (r.m_afWeights[k] > 0.0f ? r.m_afWeights[k] * fScale : r.m_afWeights[k]) : 0.0f;
            a_pfOut[4 + k] = bKept ? float(r.m_au8Bones[k]) : 0.0f;
        }
    }
    return uDropped;
}

bool oCGlslRenderModule::CreateMeshBuffer(oCMeshBuffer* a_pBuffer)
{
    using namespace oGlMeshDrawImpl;
    // Without GL (no context yet, or a tool without one) nothing is uploaded.
    if (oglGenBuffers == nullptr)
        return false;
    // Uploads bind index buffers, which a bound vertex array would take.
    UnbindStoreArray();
    // Another module's device object goes back to its maker first.
    if (a_pBuffer->m_pDeviceModule != nullptr && a_pBuffer->m_pDeviceModule != this &&
        !a_pBuffer->m_pDeviceModule->ReleaseMeshBuffer(a_pBuffer))
        return false;
    const oSGeometryPartList& rParts = a_pBuffer->m_oParts;
    const oSTriangleMesh* pMesh = rParts.m_vParts.IsEmpty() ? nullptr : rParts.m_vParts[0].m_pMesh;
    if (pMesh == nullptr || pMesh->GetNbVertices() == 0)
        return ReleaseMeshBuffer(a_pBuffer);
    const oSTriangleMesh& rMesh = *pMesh;
    const uint32_t uVertices = rMesh.GetNbVertices();
    const uint32_t uTriangles = rMesh.GetNbTriangles();

    oSGlMeshBuffers* pDevice = static_cast<oSGlMeshBuffers*>(a_pBuffer->m_pDeviceData);
    uint32_t uFlags = a_pBuffer->m_uUploadStreams;
    if (pDevice != nullptr && rParts.GetVertexCount() == a_pBuffer->m_uUploadedVertexCount &&
        rParts.GetTriangleCount() == a_pBuffer->m_uUploadedTriangleCount)
        uFlags &= a_pBuffer->m_uChangeMask;
    if (a_pBuffer->m_uUploadDisabled != 0)
        return true;
    // A mesh in the store stays there while nothing of it changed; else it
    // leaves it for buffers of its own again (made dynamic below), every
    // stream uploaded.
    if (pDevice != nullptr && pDevice->m_bInStore)
    {
        if (uFlags == 0)
            return true;
        m_pMeshStore->Release(*pDevice, false);
        uFlags = a_pBuffer->m_uUploadStreams;
    }
    // A mesh uploaded again is one rebuilt at run time: its buffers become
    // dynamic (made again once, with the dynamic hint), since drivers treat
    // updates of a static buffer as a slow path (Mesa formats a performance
    // warning for every one).
    if (pDevice != nullptr)
        for (oSGlBuffer* pStream : {&pDevice->m_oVertices, &pDevice->m_oIndices16, &pDevice->m_oIndices32})
            if (!pStream->m_bDynamic)
            {
                pStream->m_bDynamic = true;
                pStream->m_uAllocated = 0;
            }
    if (pDevice == nullptr)
        pDevice = AcquireMeshRecord(a_pBuffer);
    if (uFlags == 0)
        return true;
    // Every stream's bytes must fit the 32-bit sizes of the buffers.
    if (uVertices > UINT32_MAX / sizeof(oSGlMeshVertex) || uTriangles > UINT32_MAX / 12)
        return false;

    const int32_t aiOldNames[5] = {pDevice->m_oVertices.m_iName, pDevice->m_oSkin.m_iName,
                                   pDevice->m_oIndices16.m_iName, pDevice->m_oIndices32.m_iName,
                                   pDevice->m_oBlind.m_iName};
    bool bOk = true;

    // The vertex stream. A mesh without the optional layers is fed its own
    // 48-byte vertices as they are; one with any of them is rebuilt whole
    // in the 80-byte form (every byte written, so the shared bytes are grown
    // without being cleared). Vertex arrays set up for the other form go.
    const oCVec3* pBinormals = static_cast<const oCVec3*>(FindLayerData(rMesh, "binormal", sizeof(oCVec3)));
    const oCVec3* pTangents = static_cast<const oCVec3*>(FindLayerData(rMesh, "tangent", sizeof(oCVec3)));
    const oCVec2* pUv1 = static_cast<const oCVec2*>(FindLayerData(rMesh, "uv1", sizeof(oCVec2)));
    const oCVec2* pUv2 = static_cast<const oCVec2*>(FindLayerData(rMesh, "uv2", sizeof(oCVec2)));
    const bool bPlain = pBinormals == nullptr && pTangents == nullptr && pUv1 == nullptr && pUv2 == nullptr;
    if (bPlain != pDevice->m_bPlainVertices)
    {
        pDevice->m_bPlainVertices = bPlain;
        pDevice->DeleteVertexArrays(false);
    }
    pDevice->m_oVertices.m_iElementSize = bPlain ? int32_t(sizeof(oSVertex)) : int32_t(sizeof(oSGlMeshVertex));
    if (bPlain)
        pDevice->m_oVertices.Upload(rMesh.m_vVertices.Data(), uVertices * uint32_t(sizeof(oSVertex)));
    else
    {
        const uint32_t uBytes = uVertices * uint32_t(sizeof(oSGlMeshVertex));
        m_vMeshUploadBytes.SetCount(uBytes);
        oSGlMeshVertex* pOut = reinterpret_cast<oSGlMeshVertex*>(m_vMeshUploadBytes.Data());
        const oSVertex* pIn = rMesh.m_vVertices.Data();
        for (uint32_t i = 0; i < uVertices; ++i)
        {
            const oSVertex& rVertex = pIn[i];
            oSGlMeshVertex& o = pOut[i];
            Copy3(o.m_afPosition, rVertex.m_v3Position);
            Copy3(o.m_afNormal, rVertex.m_v3Normal);
            Copy3(o.m_afBinormal, oCVec3());
            Copy3(o.m_afTangent, oCVec3());
            o.m_afColor[0] = rVertex.m_cColor.m_fR;
            o.m_afColor[1] = rVertex.m_cColor.m_fG;
            o.m_afColor[2] = rVertex.m_cColor.m_fB;
            o.m_afColor[3] = rVertex.m_cColor.m_fA;
            o.m_afUv[0] = rVertex.m_v2TexCoord.m_fX;
            o.m_afUv[1] = rVertex.m_v2TexCoord.m_fY;
            o.m_afUv2[0] = 0.0f;
            o.m_afUv2[1] = 0.0f;
        }
        // The optional layers replace their fields afterwards, so the loop
        // above stays free of per-vertex tests.
        if (pBinormals != nullptr)
            for (uint32_t i = 0; i < uVertices; ++i)
                Copy3(pOut[i].m_afBinormal, pBinormals[i]);
        if (pTangents != nullptr)
            for (uint32_t i = 0; i < uVertices; ++i)
                Copy3(pOut[i].m_afTangent, pTangents[i]);
        if (pUv1 != nullptr)
            for (uint32_t i = 0; i < uVertices; ++i)
            {
                pOut[i].m_afUv[0] = pUv1[i].m_fX;
                pOut[i].m_afUv[1] = pUv1[i].m_fY;
            }
        if (pUv2 != nullptr)
            for (uint32_t i = 0; i < uVertices; ++i)
            {
                pOut[i].m_afUv2[0] = pUv2[i].m_fX;
                pOut[i].m_afUv2[1] = pUv2[i].m_fY;
            }
        pDevice->m_oVertices.Upload(pOut, uBytes);
    }

    // The layer's elements are the stream's bytes as they stand.
    if (const void* pBlind = FindLayerData(rMesh, "blind0", 16))
        pDevice->m_oBlind.Upload(pBlind, uVertices * 16);

    pDevice->m_uSkinBones = 0;
    if ((uFlags & kuStreamSkin) && !rMesh.m_vsBoneNames.IsEmpty())
    {
        const oSSkinningWeights* pWeights =
            static_cast<const oSSkinningWeights*>(FindLayerData(rMesh, "skinning", sizeof(oSSkinningWeights)));
        if (pWeights == nullptr)
            bOk = false;
        else
        {
            m_vMeshUploadBytes.SetCount(uVertices * 32);
            const uint32_t uBones = std::min(rMesh.m_vsBoneNames.Count(), kuMaxBones);
            const uint32_t uDropped =
                oGlBuildSkinStream(pWeights, uVertices, uBones, reinterpret_cast<float*>(m_vMeshUploadBytes.Data()));
            if (uDropped != 0 && !pDevice->m_bSkinReported)
            {
                // Said once per mesh: its drawing is wrong, not the frame's.
                pDevice->m_bSkinReported = true;
                char ac[200];
                std::snprintf(ac, sizeof ac,
                              "%sMesh drawing: a mesh of %u bones is skinned with its first %u; %u vertex influences "
                              "on the others are dropped\n",
                              oSLogLevel::GetLabel(oSLogLevel::Warn).GetText(), rMesh.m_vsBoneNames.Count(), uBones,
                              uDropped);
                oConsolePrint(ac);
            }
            pDevice->m_uSkinBones = uBones;
            pDevice->m_oSkin.Upload(m_vMeshUploadBytes.Data(), uVertices * 32);
        }
    }

    if (uFlags & kuStreamIndices)
    {
        const uint32_t uIndexSize = oGlMeshIndexSize(uVertices);
        const uint32_t uCount = uTriangles != 0 ? uTriangles * 3 : uVertices;
        oSGlBuffer& rIndices = uIndexSize == 2 ? pDevice->m_oIndices16 : pDevice->m_oIndices32;
        // The draw takes the 16-bit buffer while it has a name: a mesh that
        // outgrew it must not leave it behind.
        oSGlBuffer& rOther = uIndexSize == 2 ? pDevice->m_oIndices32 : pDevice->m_oIndices16;
        rOther.Delete(false);
        m_vMeshUploadBytes.SetCount(uCount * uIndexSize);
        const oSTriangle* pTriangles = rMesh.m_vTriangles.Data();
        if (uIndexSize == 2)
        {
            uint16_t* pu16 = reinterpret_cast<uint16_t*>(m_vMeshUploadBytes.Data());
            if (uTriangles != 0)
                for (uint32_t t = 0; t < uTriangles; ++t, pu16 += 3)
                {
                    pu16[0] = uint16_t(pTriangles[t].m_au32[0]);
                    pu16[1] = uint16_t(pTriangles[t].m_au32[1]);
                    pu16[2] = uint16_t(pTriangles[t].m_au32[2]);
                }
            else
                for (uint32_t i = 0; i < uCount; ++i)
                    pu16[i] = uint16_t(i);
        }
        else
        {
            uint32_t* pu32 = reinterpret_cast<uint32_t*>(m_vMeshUploadBytes.Data());
            static_assert(sizeof(oSTriangle) == 12, "triangles are three packed 32-bit indices");
            if (uTriangles != 0)
                std::memcpy(pu32, pTriangles, size_t(uCount) * 4);
            else
                for (uint32_t i = 0; i < uCount; ++i)
                    pu32[i] = i;
        }
        rIndices.Upload(m_vMeshUploadBytes.Data(), uCount * uIndexSize);
        pDevice->m_uIndexCount = uCount;
        pDevice->m_bPoints = uTriangles == 0;
    }

    // Vertex arrays hold the buffer names they were set up with.
    const int32_t aiNewNames[5] = {pDevice->m_oVertices.m_iName, pDevice->m_oSkin.m_iName,
                                   pDevice->m_oIndices16.m_iName, pDevice->m_oIndices32.m_iName,
                                   pDevice->m_oBlind.m_iName};
    if (std::memcmp(aiOldNames, aiNewNames, sizeof(aiOldNames)) != 0)
        pDevice->DeleteVertexArrays(false);
    return bOk;
}

bool oCGlslRenderModule::ReleaseMeshBuffer(oCMeshBuffer* a_pBuffer)
{
    if (a_pBuffer->m_pDeviceData == nullptr)
        return true;
    if (a_pBuffer->m_pDeviceModule != this)
        return a_pBuffer->m_pDeviceModule == nullptr || a_pBuffer->m_pDeviceModule->ReleaseMeshBuffer(a_pBuffer);
    if (!a_pBuffer->m_bApiObjectLost)
        UnbindStoreArray();
    FreeMeshRecord(static_cast<oSGlMeshBuffers*>(a_pBuffer->m_pDeviceData), a_pBuffer->m_bApiObjectLost);
    return true;
}

bool oCGlslRenderModule::CreateTankBuffers(oITank* a_pTank)
{
    // Only GLSL modules make tank device objects, so the maker is one.
    if (a_pTank->m_pDeviceData != nullptr && a_pTank->m_pDeviceModule != nullptr && a_pTank->m_pDeviceModule != this)
        static_cast<oCGlslRenderModule*>(a_pTank->m_pDeviceModule)->ReleaseTankBuffers(a_pTank);
    if (a_pTank->m_pDeviceData == nullptr)
    {
        oSGlTankBuffers* pDevice = new oSGlTankBuffers();
        for (oSGlTankBuffers::oSHalf& rHalf : pDevice->m_aHalves)
        {
            oGlMeshDrawImpl::SetUpBuffer(rHalf.m_oVertices, GL_ARRAY_BUFFER, int32_t(sizeof(oSTankVertex)), "tank");
            oGlMeshDrawImpl::SetUpBuffer(rHalf.m_oIndices16, GL_ELEMENT_ARRAY_BUFFER, 2, "tank indices16");
            oGlMeshDrawImpl::SetUpBuffer(rHalf.m_oIndices32, GL_ELEMENT_ARRAY_BUFFER, 4, "tank indices32");
            rHalf.m_oVertices.m_bDynamic = true;
        }
        a_pTank->m_pDeviceData = pDevice;
        a_pTank->m_pDeviceModule = this;
        // A new object is not lost: its release deletes its GL names.
        a_pTank->m_bApiObjectLost = false;
        m_vpTanks.Add(a_pTank);
    }
    return true;
}

bool oCGlslRenderModule::ReleaseTankBuffers(oITank* a_pTank)
{
    oSGlTankBuffers* pDevice = static_cast<oSGlTankBuffers*>(a_pTank->m_pDeviceData);
    if (pDevice == nullptr)
        return true;
    if (a_pTank->m_pDeviceModule != nullptr && a_pTank->m_pDeviceModule != this)
        return static_cast<oCGlslRenderModule*>(a_pTank->m_pDeviceModule)->ReleaseTankBuffers(a_pTank);
    pDevice->Delete(a_pTank->m_bApiObjectLost);
    delete pDevice;
    a_pTank->m_pDeviceData = nullptr;
    a_pTank->m_pDeviceModule = nullptr;
    m_vpTanks.Remove(a_pTank);
    return true;
}

void oCGlslRenderModule::GiveBackTanks(bool a_bForgetOnly)
{
    while (!m_vpTanks.IsEmpty())
    {
        oITank* pTank = m_vpTanks[m_vpTanks.Count() - 1];
        m_vpTanks.RemoveAt(m_vpTanks.Count() - 1);
        auto* pDevice = static_cast<oSGlTankBuffers*>(pTank->m_pDeviceData);
        pDevice->Delete(a_bForgetOnly);
        delete pDevice;
        pTank->m_pDeviceData = nullptr;
        pTank->m_pDeviceModule = nullptr;
        // As after a device loss.
        if (pTank->m_uApiObjectCreated == 1)
        {
            pTank->m_uApiObjectCreated = 0;
            pTank->m_bApiObjectLost = true;
        }
    }
}

bool oCGlslRenderModule::CreateParticleTank(oCParticleTank* a_pTank) { return CreateTankBuffers(a_pTank); }
bool oCGlslRenderModule::ReleaseParticleTank(oCParticleTank* a_pTank) { return ReleaseTankBuffers(a_pTank); }
bool oCGlslRenderModule::CreateTrailTank(oCTrailTank* a_pTank) { return CreateTankBuffers(a_pTank); }
bool oCGlslRenderModule::ReleaseTrailTank(oCTrailTank* a_pTank) { return ReleaseTankBuffers(a_pTank); }

// --- drawing ------------------------------------------------------------------------

void oCGlslRenderModule::DrawRenderItem(oSDrawItem* a_pItem, oCRenderPass* a_pPass, const oSRenderViewContext* a_pView)
{
    if (a_pItem == nullptr)
        return;
    if (a_pItem->GetMeshBuffer() != nullptr)
        DrawMeshBuffer(a_pItem, a_pPass, a_pView);
    else if (a_pItem->m_pTank != nullptr)
        DrawTank(a_pItem, a_pPass, a_pView);
}

void oCGlslRenderModule::DrawMeshBuffer(oSDrawItem* a_pItem, oCRenderPass*, const oSRenderViewContext*)
{
    using namespace oGlMeshDrawImpl;
    oCMeshBuffer* pBuffer = a_pItem->GetMeshBuffer();
    oSGlMeshBuffers* pDevice = static_cast<oSGlMeshBuffers*>(pBuffer->m_pDeviceData);
    const uint32_t uInstances = a_pItem->m_uInstanceCount < kuMaxInstances ? a_pItem->m_uInstanceCount : kuMaxInstances;
    const bool bInstanced = a_pItem->m_uInstanceCount != 0;
    const oSGlslProgram* pRecord = nullptr;
    const GLuint uProgram = GetDrawProgram(pRecord);
    if (uProgram == 0 || pDevice == nullptr || pDevice->m_uIndexCount == 0 ||
        (!pDevice->m_bInStore && !pDevice->m_oVertices.HasName()))
    {
        UnbindStoreArray();
        const oSGeometryPartList& rParts = pBuffer->m_oParts;
        if (!rParts.m_vParts.IsEmpty() && rParts.m_vParts[0].m_pMesh != nullptr)
        {
            // The immediate form takes matrices by mesh bone: a pose by
            // skeleton bone is drawn unskinned there.
            const oCMatrix4* pm4Bones = a_pItem->m_pSkeleton == nullptr ? a_pItem->m_pm4Bones : nullptr;
            DrawTriangleMesh(rParts.m_vParts[0].m_pMesh, 1.0f, nullptr, pm4Bones, a_pItem->m_pSkeleton, nullptr);
        }
        return;
    }

    uint32_t uFlags = kuDrawBase;
    if (a_pItem->m_pMaterial != nullptr && a_pItem->m_pMaterial->m_bVertexColors)
        uFlags |= kuDrawColor;
    if (a_pItem->m_pm4Bones != nullptr && a_pItem->m_uBoneCount != 0)
        uFlags |= kuDrawBones;
    // A small static mesh moves into the store at its first draw (a mesh
    // rebuilt since its upload is dynamic and keeps its own buffers).
    if (FitsMeshStore(*pDevice))
    {
        if (m_pMeshStore == nullptr)
        {
            m_pMeshStore = new oSGlMeshStore();
            SetUpBuffer(m_pMeshStore->m_oVertices, GL_ARRAY_BUFFER, int32_t(sizeof(oSVertex)), "mesh store vertices");
            SetUpBuffer(m_pMeshStore->m_oIndices, GL_ELEMENT_ARRAY_BUFFER, 2, "mesh store indices");
        }
        m_pMeshStore->Take(*pDevice);
    }
    // Whether the draw binds buffers of its own (then everything is unbound
    // after it, as after a draw from the mesh's own buffers).
    bool bBindsBuffers = !pDevice->m_bInStore || bInstanced;
    if (pDevice->m_bInStore)
    {
        // One vertex array per program, instancing and vertex colours for
        // every mesh of the store.
        if (m_pMeshStore->BindVertexArray(uProgram, (bInstanced ? 1u : 0u) | ((uFlags & kuDrawColor) != 0 ? 2u : 0u)))
        {
            bBindsBuffers = true;
            m_pMeshStore->m_oIndices.Bind();
            oSGlBuffer* const apStreams[3] = {&m_pMeshStore->m_oVertices, nullptr, nullptr};
            FeedMeshAttributes(apStreams, true, uFlags & ~kuDrawBones, uProgram, pRecord);
        }
    }
    else if (pDevice->BindVertexArray(uProgram * 2 + (bInstanced ? 1 : 0)))
    {
        pDevice->GetIndexBuffer().Bind();
        oSGlBuffer* const apStreams[3] = {&pDevice->m_oVertices, &pDevice->m_oSkin, &pDevice->m_oBlind};
        FeedMeshAttributes(apStreams, pDevice->m_bPlainVertices, uFlags, uProgram, pRecord);
    }

    GLint aiInstanceLocations[3] = {-1, -1, -1};
    if (bInstanced)
    {
        for (uint32_t i = 0; i < 3; ++i)
        {
            oSGlBuffer& rBuffer = m_aInstanceBuffers[i];
            const uint32_t uBytes = uint32_t(rBuffer.m_iElementSize);
            aiInstanceLocations[i] = AttribLocation(uProgram, pRecord, i, true);
            if (aiInstanceLocations[i] < 0 || rBuffer.m_vCpu.Count() < uInstances * uBytes)
            {
                aiInstanceLocations[i] = -1;
                continue;
            }
            uint8_t* pCopy = rBuffer.m_vCpu.Data();
            for (uint32_t k = 0; k < uInstances; ++k)
            {
                if (i == 0)
                {
                    const oCMatrix4 m4Identity;
                    const oCMatrix4* pm4Instances = a_pItem->GetInstanceMatrices();
                    const oCMatrix4& rMatrix = pm4Instances ? pm4Instances[k] : m4Identity;
                    std::memcpy(pCopy + k * uBytes, rMatrix.m_afValues, 64);
                }
                else if (i == 1)
                {
                    const oCColor cWhite(1.0f, 1.0f, 1.0f, 1.0f);
                    const oCColor* pcColors = a_pItem->GetInstanceColors();
                    const oCColor& rColor = pcColors ? pcColors[k] : cWhite;
                    const float afColor[4] = {rColor.m_fR, rColor.m_fG, rColor.m_fB, rColor.m_fA};
                    std::memcpy(pCopy + k * uBytes, afColor, 16);
                }
                else
                {
                    const oCVec4* pv4Uvs = a_pItem->GetInstanceAnimUvs();
                    const oCVec4 v4Uv = pv4Uvs ? pv4Uvs[k] : oCVec4();
                    const float afUv[4] = {v4Uv.m_fX, v4Uv.m_fY, v4Uv.m_fZ, v4Uv.m_fW};
                    std::memcpy(pCopy + k * uBytes, afUv, 16);
                }
            }
            rBuffer.Upload(pCopy, uInstances * uBytes); // leaves it bound
            rBuffer.SetInstanceAttributes(aiInstanceLocations[i]);
        }
    }

    m_oLastDraw = oSDrawRecord();
    if (a_pItem->m_pm4Bones != nullptr && a_pItem->m_uBoneCount != 0 && pDevice->m_oSkin.HasName())
    {
        const GLint iBones = oglGetUniformLocation(uProgram, "boneMatrix");
        if (iBones >= 0)
        {
            // Every bone the skin stream can name gets a matrix: an item with
            // fewer bones than its mesh has the rest drawn as bound
            // (identity), not with what an earlier draw left there.
            const uint32_t uItemCount = a_pItem->m_uBoneCount < kuMaxBones ? a_pItem->m_uBoneCount : kuMaxBones;
            const uint32_t uCount = std::max(uItemCount, pDevice->m_uSkinBones);
            float afMatrices[kuMaxBones * 16];
            const oCMatrix4 m4Identity;
            const oCSkeleton* pSkeleton = a_pItem->m_pSkeleton;
            for (uint32_t i = 0; i < uCount; ++i)
            {
                const int32_t iBone = i >= uItemCount                        ? -1
                                      : a_pItem->m_piBoneIndices != nullptr ? a_pItem->m_piBoneIndices[i]
                                                                            : int32_t(i);
                if (iBone < 0 || (pSkeleton != nullptr && uint32_t(iBone) >= pSkeleton->GetBoneCount()))
                {
                    std::memcpy(afMatrices + i * 16, m4Identity.m_afValues, 64);
                    continue;
                }
                if (pSkeleton == nullptr)
                {
                    // Without a skeleton the item's matrix is the whole
                    // skinning matrix of mesh bone i.
                    std::memcpy(afMatrices + i * 16, a_pItem->m_pm4Bones[i].m_afValues, 64);
                    continue;
                }
                // With one, the matrices are the pose's, by skeleton bone
                // (the pipeline hands over only poses that cover every
                // bone): the bone's inverse bind first, then its pose.
                oCMatrix4 m4Skin;
                m4Skin.Multiply(a_pItem->m_pm4Bones[uint32_t(iBone)], pSkeleton->GetBone(uint32_t(iBone)).m_m4InverseBind);
                std::memcpy(afMatrices + i * 16, m4Skin.m_afValues, 64);
            }
            oglUniformMatrix4fv(iBones, GLsizei(uCount), GL_FALSE, afMatrices);
            m_oLastDraw.m_uBoneMatrices = uCount;
        }
    }

    const GLenum eMode = pDevice->m_bPoints ? GL_POINTS : GL_TRIANGLES;
    const GLenum eType = pDevice->m_bInStore || pDevice->GetIndexBuffer().m_iElementSize == 2 ? GL_UNSIGNED_SHORT
                                                                                               : GL_UNSIGNED_INT;
    if (pDevice->m_bInStore)
    {
        const void* pFirst = reinterpret_cast<const void*>(uintptr_t(pDevice->m_uStoreIndex) * 2);
        const GLint iBase = GLint(pDevice->m_uStoreVertex);
        if (bInstanced)
            oglDrawElementsInstancedBaseVertex(eMode, GLsizei(pDevice->m_uIndexCount), eType, pFirst,
                                               GLsizei(uInstances), iBase);
        else
            oglDrawElementsBaseVertex(eMode, GLsizei(pDevice->m_uIndexCount), eType, pFirst, iBase);
    }
    else if (bInstanced)
        oglDrawElementsInstanced(eMode, GLsizei(pDevice->m_uIndexCount), eType, nullptr, GLsizei(uInstances));
    else
        glDrawElements(eMode, GLsizei(pDevice->m_uIndexCount), eType, nullptr);
    m_oLastDraw.m_uMode = eMode;
    m_oLastDraw.m_uCount = pDevice->m_uIndexCount;
    m_oLastDraw.m_uIndexType = eType;
    m_oLastDraw.m_uInstances = bInstanced ? uInstances : 0;

    for (uint32_t i = 0; i < 3; ++i)
        if (aiInstanceLocations[i] >= 0)
            m_aInstanceBuffers[i].DisableInstanceAttributes(aiInstanceLocations[i]);
    // A plain draw from the store bound nothing but the store's vertex
    // array: it stays bound for the next one.
    g_bStoreArrayBound = !bBindsBuffers;
    if (bBindsBuffers)
    {
        oglBindVertexArray(0);
        oglBindBuffer(GL_ARRAY_BUFFER, 0);
        oglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
}

void oCGlslRenderModule::DrawTank(oSDrawItem* a_pItem, oCRenderPass*, const oSRenderViewContext* a_pView)
{
    using namespace oGlMeshDrawImpl;
    oITank& rTank = *a_pItem->m_pTank;
    const uint32_t uQuads = rTank.m_uQuadCount;
    // Four 88-byte vertices a quad must fit the 32-bit buffer sizes.
    if (uQuads == 0 || uQuads > UINT32_MAX / (4 * sizeof(oSTankVertex)) || oglGenBuffers == nullptr)
        return;
    // Its uploads bind index buffers, which a bound vertex array would take.
    UnbindStoreArray();
    CreateTankBuffers(&rTank);
    oSGlTankBuffers& rDevice = *static_cast<oSGlTankBuffers*>(rTank.m_pDeviceData);

    // The camera seen from the item's space, scale removed.
    const oCMatrix4 m4Camera = a_pView != nullptr ? a_pView->m_m4Camera : oCMatrix4();
    oCMatrix4 m4Quad = m4Camera;
    if (!IsIdentity(a_pItem->GetWorld()))
    {
        oCMatrix4 m4Unscaled = a_pItem->GetWorld();
        oCVec3 v3Scale;
        oCMatrix4 m4Inverse;
        if (!m4Unscaled.NormalizeAxes(v3Scale) || !m4Inverse.TryInvert(m4Unscaled))
            return;
        m4Quad.Multiply(m4Inverse, m4Camera);
    }
    oSTankView oView;
    oView.m_v3Right = m4Quad.GetRow(0);
    oView.m_v3Up = m4Quad.GetRow(1);
    oView.m_v3Forward = m4Quad.GetRow(2);
    oView.m_v3CameraPosition = m4Quad.GetRow(3);

    const bool bDynamic = rTank.m_uRebuildMode == oITank::RebuildAlways;
    bool bRebuild = true;
    if (rDevice.m_bDynamic != bDynamic)
    {
        // New usage: the buffers are made again with it.
        rDevice.Delete(false);
        rDevice.m_bDynamic = bDynamic;
        for (oSGlTankBuffers::oSHalf& rHalf : rDevice.m_aHalves)
            rHalf.m_oVertices.m_bDynamic = bDynamic;
    }
    else if (!bDynamic)
    {
        // The test runs on every draw, so it records the change counter;
        // a half built for another quad count is never drawn again.
        const oSGlTankBuffers::oSHalf& rPrevious = rDevice.m_aHalves[rDevice.m_uHalf];
        const bool bMoved = NeedsTankRebuild(rTank, oView);
        bRebuild = bMoved || !rDevice.m_bInUse || rPrevious.m_uQuads != uQuads || !rPrevious.m_oVertices.HasName();
    }

    if (bRebuild)
    {
        rDevice.m_uHalf ^= 1;
        rDevice.m_bInUse = true;
        oSGlTankBuffers::oSHalf& rHalf = rDevice.m_aHalves[rDevice.m_uHalf];
        const uint32_t uIndexSize = oGlTankIndexSize(uQuads);
        oSGlBuffer& rIndices = uIndexSize == 2 ? rHalf.m_oIndices16 : rHalf.m_oIndices32;
        oSGlBuffer& rOther = uIndexSize == 2 ? rHalf.m_oIndices32 : rHalf.m_oIndices16;
        rOther.Delete(false);
        rOther.m_vCpu.Clear();
        const uint32_t uIndexBytes = uQuads * 6 * uIndexSize;
        const bool bNewIndices = rIndices.m_vCpu.Count() != uIndexBytes || !rIndices.HasName();
        if (rIndices.m_vCpu.Count() != uIndexBytes)
        {
            rIndices.m_vCpu.Resize(uIndexBytes);
            oWriteTankIndices(rIndices.m_vCpu.Data(), uIndexSize, uQuads, true);
        }
        rHalf.m_oVertices.m_vCpu.Resize(uQuads * 4 * uint32_t(sizeof(oSTankVertex)));
        m_oTankQuads.BuildTankQuads(*a_pItem, reinterpret_cast<oSTankVertex*>(rHalf.m_oVertices.m_vCpu.Data()),
                                    nullptr, uIndexSize, oView, true);
        rHalf.m_oVertices.Upload(rHalf.m_oVertices.m_vCpu.Data(), rHalf.m_oVertices.m_vCpu.Count());
        if (bNewIndices)
            rIndices.Upload(rIndices.m_vCpu.Data(), rIndices.m_vCpu.Count());
        rHalf.m_uQuads = uQuads;
    }

    const oSGlslProgram* pRecord = nullptr;
    const GLuint uProgram = GetDrawProgram(pRecord);
    oSGlTankBuffers::oSHalf& rHalf = rDevice.m_aHalves[rDevice.m_uHalf];
    m_oLastDraw = oSDrawRecord();
    m_oLastDraw.m_bRebuilt = bRebuild;
    if (uProgram == 0)
        return; // nothing would feed the quads to GL
    oglBindVertexArray(0);
    rHalf.m_oVertices.Bind();
    GLint aiLocations[7];
    for (uint32_t i = 0; i < 7; ++i)
    {
        const STankAttribute& rAttribute = kaTankAttributes[i];
        aiLocations[i] = AttribLocation(uProgram, pRecord, rAttribute.m_uAttribute, false);
        if (aiLocations[i] < 0)
            continue;
        oglVertexAttribPointer(GLuint(aiLocations[i]), GLint(rAttribute.m_uComponents), GL_FLOAT, GL_FALSE,
                               GLsizei(sizeof(oSTankVertex)), reinterpret_cast<const void*>(uintptr_t(rAttribute.m_uOffset)));
        oglEnableVertexAttribArray(GLuint(aiLocations[i]));
    }
    oSGlBuffer& rIndices = rHalf.m_oIndices16.HasName() ? rHalf.m_oIndices16 : rHalf.m_oIndices32;
    rIndices.Bind();
    const GLenum eType = rIndices.m_iElementSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    glDrawElements(GL_TRIANGLES, GLsizei(uQuads * 6), eType, nullptr);
    m_oLastDraw.m_uMode = GL_TRIANGLES;
    m_oLastDraw.m_uCount = uQuads * 6;
    m_oLastDraw.m_uIndexType = eType;
    rHalf.m_oVertices.Unbind();
    rIndices.Unbind();
    for (GLint iLocation : aiLocations)
        if (iLocation >= 0)
            oglDisableVertexAttribArray(GLuint(iLocation));
}

// --- immediate mode -------------------------------------------------------------------

void oIGlRenderModule::DrawTriangleMesh(const oSTriangleMesh* a_pMesh, float a_fAlpha, const uint8_t*,
                                        const oCMatrix4* a_pm4Bones, const oCSkeleton*, const oCColor* a_pColor)
{
    using namespace oGlMeshDrawImpl;
    if (a_pMesh == nullptr || a_pMesh->GetNbTriangles() == 0)
        return;
    const uint32_t uVertices = a_pMesh->GetNbVertices();
    // Up to 64 bone matrices; each vertex blends those its weights name.
    const uint32_t uBones = a_pm4Bones == nullptr ? 0
                            : (a_pMesh->m_vsBoneNames.Count() < oCGlslRenderModule::kuMaxBones
                                   ? a_pMesh->m_vsBoneNames.Count()
                                   : oCGlslRenderModule::kuMaxBones);
    const oSSkinningWeights* pWeights =
        uBones != 0 ? static_cast<const oSSkinningWeights*>(FindLayerData(*a_pMesh, "skinning", sizeof(oSSkinningWeights)))
                    : nullptr;
    glBegin(GL_TRIANGLES);
    for (const oSTriangle& rTriangle : a_pMesh->m_vTriangles)
    {
        if (rTriangle.m_au32[0] >= uVertices || rTriangle.m_au32[1] >= uVertices || rTriangle.m_au32[2] >= uVertices)
            continue;
        for (uint32_t uIndex : rTriangle.m_au32)
        {
            const oSVertex& rVertex = a_pMesh->m_vVertices[uIndex];
            oCVec3 v3Position = rVertex.m_v3Position;
            oCVec3 v3Normal = rVertex.m_v3Normal;
            if (pWeights != nullptr)
            {
                oCVec3 v3P, v3N;
                float fTotal = 0.0f;
                for (int k = 0; k < 4; ++k)
                {
                    const float fWeight = pWeights[uIndex].m_afWeights[k];
                    const uint32_t uBone = pWeights[uIndex].m_au8Bones[k];
                    if (fWeight <= 0.0f || uBone >= uBones)
                        continue;
                    v3P += a_pm4Bones[uBone].TransformPoint(rVertex.m_v3Position) * fWeight;
                    v3N += a_pm4Bones[uBone].RotateVector(rVertex.m_v3Normal) * fWeight;
                    fTotal += fWeight;
                }
                if (fTotal > 0.0f)
                {
                    v3Position = v3P * (1.0f / fTotal);
                    v3Normal = v3N * (1.0f / fTotal);
                }
            }
            if (a_pColor != nullptr)
                glColor4f(a_pColor->m_fR, a_pColor->m_fG, a_pColor->m_fB, a_pColor->m_fA);
            else
                glColor4f(rVertex.m_cColor.m_fR, rVertex.m_cColor.m_fG, rVertex.m_cColor.m_fB,
                          rVertex.m_cColor.m_fA * a_fAlpha);
            glNormal3f(v3Normal.m_fX, v3Normal.m_fY, v3Normal.m_fZ);
            glTexCoord2f(rVertex.m_v2TexCoord.m_fX, rVertex.m_v2TexCoord.m_fY);
            glVertex3f(v3Position.m_fX, v3Position.m_fY, v3Position.m_fZ);
        }
    }
    glEnd();
}
