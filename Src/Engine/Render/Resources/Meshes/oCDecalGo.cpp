/*
 * Projects a flat image onto nearby scene geometry and shows the result as a mesh of its own.
 * GameRegister makes the texture, material, mesh buffer and a disabled graph node; Rebuild then
 * fills the buffer, either from a mesh stored in a cooked file or by walking the scene graph, and
 * enables the node if any triangle came out. The walk passes receivers to ClipGeometry, which
 * collects world-space triangles, and SimplifyToQuad may reduce them to four corners. Position,
 * rotation and m_m4Decal must agree before a build, so the setters recompose the matrix first.
 * DestroyShown ends what GameRegister made.
 */
#include "Engine/Render/Resources/Meshes/oCDecalGo.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCOBox3.h"
#include "Kernel/Math/oIntersection.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oMeshWeld.h"
#include "Engine/Render/Resources/Meshes/oRenderLayerLookup.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oOwnedNodeDelete.h"
#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"
#include "Engine/World/GameObjects/States/oStandardGoStates.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>
#include <limits>
#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oCDecalGo, oCDecalGo::ClassId, oCGameObject, oEMetaRoute::Virtual)

namespace
{
// Compared with squared lengths, so it stands for a length of about 0.0017. For a cross product of
// two edges that length is twice the triangle's area.
constexpr float kFlatTolerance = 3e-6f;

// Twice the signed area of the triangle, the sign telling its winding. (0,0), (1,0), (0,1) gives
// 1; with the last two points exchanged it gives -1.
float Cross2d(const oCVec2& a_v2A, const oCVec2& a_v2B, const oCVec2& a_v2C)
{
    return (a_v2B.m_fX - a_v2A.m_fX) * (a_v2C.m_fY - a_v2A.m_fY) - (a_v2B.m_fY - a_v2A.m_fY) * (a_v2C.m_fX - a_v2A.m_fX);
}

// The triangle (a, b, c) against the rectangle triangle (p, q, r), brought to
// the same winding first.
bool OverlapsWound(oCVec2 a_v2A, oCVec2 a_v2B, oCVec2 a_v2C, const oCVec2& a_v2P, const oCVec2& a_v2Q,
                   const oCVec2& a_v2R)
{
    // The two halves of the decal rectangle that ClipGeometry passes wind opposite ways, so for
    // one of them the decal triangle has to be turned. The points are taken by value, which leaves
    // the caller's array in its order for the second call.
    if ((Cross2d(a_v2A, a_v2B, a_v2C) < 0.0f) != (Cross2d(a_v2P, a_v2Q, a_v2R) < 0.0f))
        std::swap(a_v2B, a_v2C);
    return oTriTriOverlap2d(a_v2A, a_v2B, a_v2C, a_v2P, a_v2Q, a_v2R);
}

// The nearest hit of the ray (origin, direction; t >= 0) with the mesh, the
// barycentric coordinates given a tolerance of 0.01. With a direction of no
// length the whole line along a_rv3Fallback is tested.
bool RayHitsMesh(const oSTriangleMesh& a_rMesh, const oCVec3& a_v3Origin, oCVec3 a_v3Direction,
                 const oCVec3& a_v3Fallback, oCVec3& a_rv3Hit)
{
    bool bLine = false;
    // SimplifyToQuad passes the way from a corner to its projection on the plane. A corner that
    // already lies on the plane gives almost no direction, so the plane normal serves instead, and
    // hits on both sides of the origin count.
    if (a_v3Direction.SquaredLength() <= kFlatTolerance)
    {
        a_v3Direction = a_v3Fallback;
        bLine = true;
    }
    constexpr float fTolerance = 0.01f;
    float fBest = std::numeric_limits<float>::max();
    bool bHit = false;
    const oSVertex* pVertices = a_rMesh.m_vVertices.Data();
    for (const oSTriangle& rTriangle : a_rMesh.m_vTriangles)
    {
        const oCVec3& v3A = pVertices[rTriangle.m_au32[0]].m_v3Position;
        const oCVec3 v3E1 = pVertices[rTriangle.m_au32[1]].m_v3Position - v3A;
        const oCVec3 v3E2 = pVertices[rTriangle.m_au32[2]].m_v3Position - v3A;
        const oCVec3 v3P = oCVec3::Cross(a_v3Direction, v3E2);
        const float fDet = oCVec3::Dot(v3E1, v3P);
        // A determinant near zero means the direction runs along the triangle's plane or the
        // triangle has no area; dividing by it would give useless coordinates.
        if (std::fabs(fDet) < 1e-12f)
            continue;
        const float fInv = 1.0f / fDet;
        const oCVec3 v3S = a_v3Origin - v3A;
        const float fU = oCVec3::Dot(v3S, v3P) * fInv;
        const oCVec3 v3Q = oCVec3::Cross(v3S, v3E1);
        const float fV = oCVec3::Dot(a_v3Direction, v3Q) * fInv;
        // The tolerance lets a ray that falls on an edge shared by two triangles, or just past the
        // outer rim, still count as a hit instead of slipping between them.
        if (fU < -fTolerance || fV < -fTolerance || fU + fV > 1.0f + fTolerance)
            continue;
        const float fT = oCVec3::Dot(v3E2, v3Q) * fInv;
        // Distances are compared by size without sign, which matters in line mode: of hits at -0.2
        // and 0.5 the first wins. The negated comparison also drops a distance that is not a
        // number.
        if ((!bLine && fT < 0.0f) || !(std::fabs(fT) < std::fabs(fBest)))
            continue;
        fBest = fT;
        bHit = true;
    }
    if (bHit)
        a_rv3Hit = a_v3Origin + a_v3Direction * fBest;
    return bHit;
}

bool IsZeroRotation(const oCQuaternion& a_qRotation)
{
    return a_qRotation.m_fX == 0.0f && a_qRotation.m_fY == 0.0f && a_qRotation.m_fZ == 0.0f &&
           a_qRotation.m_fW == 0.0f;
}

// RayHitsMesh and SimplifyToQuad index the vertices without a check, and a mesh from a file has
// not been through ClipGeometry, which makes its own indices. Hence this test before a stored mesh
// is accepted.
bool IndicesInside(const oSTriangleMesh& a_rMesh)
{
    const std::uint32_t uCount = a_rMesh.GetNbVertices();
    for (const oSTriangle& rTriangle : a_rMesh.m_vTriangles)
        for (std::uint32_t i = 0; i < 3; ++i)
            if (rTriangle.m_au32[i] >= uCount)
                return false;
    return true;
}
} // namespace

void oCDecalGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCDecalGo;
    oRegisterGoClassIdentity(a_pClass);
    oCGoMethodRegistrar oMethods(a_pClass, "oCDecalGo");
    oMethods.Add<const C, bool>(&C::Sc_IsVisible);
    oMethods.Add<C, void, bool>(&C::Sc_SetVisible);
    oMethods.Add<C, void>(&C::Sc_ToggleVisibility);
    oMethods.Add<C, void>(&C::Sc_Hide);
    oMethods.Add<C, void>(&C::Sc_Show);
    oMethods.Add<C, void, bool>(&C::Sc_SetDecalVisible);
    oMethods.Add<C, void>(&C::Sc_ToggleDecalVisibility);
    oMethods.Add<C, void>(&C::Sc_ShowDecal);
    oMethods.Add<C, void>(&C::Sc_HideDecal);
    oMethods.Add<C, bool>(&C::Sc_IsDecalVisible);
}

oCDecalGo::oCDecalGo()
{
    // Composed here already, so that GetBounds and DebugDraw have a matrix that fits the fields
    // before the decal is loaded or registered.
    m_m4Decal = ComposeMatrix();
}

oCDecalGo::~oCDecalGo()
{
    // May run after GameUnregister has done the same, so DestroyShown has to stand being called
    // twice.
    DestroyShown();
}

// Rows 0 to 2 are the decal's axes and row 3 its position; the image is projected along row 2.
// Size, aspect and depth are not part of the matrix: the methods that need the rectangle work them
// in separately.
oCMatrix4 oCDecalGo::ComposeMatrix() const
{
    oCMatrix4 m4;
    m4.SetRotationTranslation(m_v3Position, m_qRotation);
    return m4;
}

bool oCDecalGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // Writing takes every field, since it stores the current minor version. Reading takes a field
    // only if the file is new enough: a file of minor 4 gives offset, colour, rebuild flag and
    // aspect, and the later members keep the values they had.
    auto From = [&](std::uint32_t a_uMinor) { return bWriting || uMinor >= a_uMinor; };
    if (!oCGameObject::Serialize(a_rSerializer) || !oSerializeVec3(a_rSerializer, m_v3Position) ||
        !a_rSerializer.SerializeFloat(&m_fSize, nullptr) || !m_rTexture.Serialize(a_rSerializer) ||
        !oSerializeFloat4(a_rSerializer, &m_qRotation.m_fX, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fDepth, nullptr) || !a_rSerializer.SerializeFloat(&m_fAngle, nullptr))
        return false;
    // Four zeros turn nothing into a plane: they read as no turn.
    if (!bWriting && IsZeroRotation(m_qRotation))
        m_qRotation = oCQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
    // The blocks follow the order in the stream, not the order of the version numbers. The flag of
    // version 12 comes before the mesh of version 7 because it decides whether that mesh is there;
    // moving a block breaks existing files.
    if ((From(1) && !a_rSerializer.SerializeFloat(&m_fOffset, nullptr)) ||
        (From(2) && !(oSerializeVec4(a_rSerializer, m_cColor) &&
                      a_rSerializer.SerializeBool(&m_bUseMeshColor, nullptr))) ||
        (From(3) && !a_rSerializer.SerializeBool(&m_bRebuildOnRegister, nullptr)) ||
        (From(4) && !a_rSerializer.SerializeFloat(&m_fAspect, nullptr)) ||
        (From(5) && !a_rSerializer.SerializeString(&m_sLayerName, nullptr)) ||
        (From(12) && !a_rSerializer.SerializeBool(&m_bStoreMeshWhenCooked, nullptr)))
        return false;

    if (From(7))
    {
        // Relies on m_bStoreMeshWhenCooked having been read just above. For files older than minor
        // 12 the member's present value decides.
        const bool bCookedMesh = a_rSerializer.IsCooked() && m_bStoreMeshWhenCooked;
        if (bWriting)
        {
            oSTriangleMesh oToStore;
            // The flag is written in any case, false when there is no mesh, because the reader
            // expects it from version 7 on.
            bool bStore = bCookedMesh && TakeMeshToStore(oToStore);
            if (!a_rSerializer.SerializeBool(&bStore, nullptr) || (bStore && !oToStore.Serialize(a_rSerializer)))
                return false;
        }
        else
        {
            bool bStored = false;
            if (!a_rSerializer.SerializeBool(&bStored, nullptr))
                return false;
            // An object that is read again must not keep the mesh of its former data, so the old
            // one goes before the flag is looked at.
            m_bHasStoredMesh = false;
            m_oStoredMesh.Reset();
            // Only a cooked file carries the mesh after its flag.
            if (bStored && bCookedMesh)
            {
                // A mesh indexing past its vertices is not shown: the decal
                // is built instead.
                bool bIndicesValid = false;
                if (!m_oStoredMesh.ReadToEnd(a_rSerializer, bIndicesValid))
                    return false;
                m_oStoredMesh.DeleteLayers();
                m_bHasStoredMesh = bIndicesValid && IndicesInside(m_oStoredMesh);
                if (!m_bHasStoredMesh)
                    m_oStoredMesh.Reset();
            }
        }
    }
    if (From(6) && !(a_rSerializer.SerializeBool(&m_bNodeFlag4, nullptr) &&
                     a_rSerializer.SerializeBool(&m_bNodeFlag5, nullptr) &&
                     a_rSerializer.SerializeBool(&m_bSelfIllum, nullptr)))
        return false;
    if (From(8) && !(oSerializeVec2(a_rSerializer, m_v2UvSize) && a_rSerializer.SerializeBool(&m_bForceQuad, nullptr)))
        return false;
    if (From(9) && !oSerializeVec2(a_rSerializer, m_v2UvCenter))
        return false;
    // Files of minor 8 and 9 do contain the flag, and it has to be read to keep the stream in
    // step, but its value is dropped. It counts only from minor 10 on.
    if (!bWriting && uMinor <= 9)
        m_bForceQuad = false;
    if (From(11) && !m_rMaterial.Serialize(a_rSerializer))
        return false;
    // Position and rotation have just changed behind the setters, so the matrix is brought in line
    // with them here.
    if (!bWriting)
        m_m4Decal = ComposeMatrix();
    return true;
}

// Fills a_rOut with the mesh for a cooked file and returns false if none is to be stored. A live
// decal gives the mesh it shows. Otherwise one is built on the spot, unless the decal is set to
// rebuild on registering.
bool oCDecalGo::TakeMeshToStore(oSTriangleMesh& a_rOut)
{
    oSTriangleMesh* pShown = m_pBuffer ? m_pBuffer->GetMesh() : nullptr;
    if (pShown && (m_bRegistered || IsStarted()))
    {
        m_pBuffer->Lock();
        m_pBuffer->MarkDirty();
        // Welds the shown mesh itself, not a copy, so saving changes the live buffer. That is why
        // it happens under the lock, with the buffer marked dirty and its bounds renewed
        // afterwards.
        oWeldTriangleMesh(*pShown);
        a_rOut.CopyFrom(*pShown);
        m_pBuffer->Unlock();
        m_pBuffer->UpdateBounds();
    }
    else if (!m_bRebuildOnRegister)
    {
        BuildDecalMesh(a_rOut);
        oWeldTriangleMesh(a_rOut);
    }
    else
        return false;
    a_rOut.DeleteLayers();
    return true;
}

void oCDecalGo::AppendLabel(oCTString<char>& a_rOut) const
{
    // The texture path serves as the label; the base class is asked only when no texture is set.
    if (!m_rTexture.IsEmpty())
    {
        a_rOut = m_rTexture.GetPath();
        return;
    }
    oCGameObject::AppendLabel(a_rOut);
}

// Builds the resource chain and the node but leaves the mesh empty. The triangles come later, from
// OnPostGameRegister.
void oCDecalGo::GameRegister()
{
    m_m4Decal = ComposeMatrix();
    if (m_rTexture.IsEmpty())
        m_rTexture.ReleaseResource();
    else
    {
        // The library's default options (with them the texture on the GPU)
        // plus clamping to its edges.
        const std::uint32_t uFlags = *oCTexture::GetLibrary().GetDefaultFlags() | oTEXTURE_CLAMP_TO_EDGE;
        m_rTexture.Resolve(&uFlags);
    }
    if (m_rMaterial.IsEmpty())
    {
        m_pMaterial = oCreateDynamicMaterial();
        if (m_pMaterial)
        {
            m_pMaterial->Lock();
            // Render state 2: blended over what is under it.
            m_pMaterial->SetBlendMode(oBLEND_BLEND);
            m_pMaterial->SetShaderName(oCString("u_DiffuseVxColor"));
            // The made material has no parameter yet: it is added (setting
            // an absent parameter writes nothing).
            if (oCTexture* pTexture = m_rTexture.GetResource())
            {
                m_pMaterial->m_oParams.FindOrAddTextureParam(oCHashId("u_diffuse"));
                m_pMaterial->m_oParams.SetTextureParam(oCHashId("u_diffuse"), pTexture);
            }
            m_pMaterial->Unlock();
        }
    }
    else
    {
        m_rMaterial.Resolve();
        m_pMaterial.Assign(m_rMaterial.GetResource());
    }

    // Zero tells OnPostGameRegister that nothing has been built since registering, and lets
    // Rebuild take over a stored mesh once.
    m_uBuilds = 0;
    m_pBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 1);
    oCTResourcePtr<oCMesh> pPart = oNewDynamicResource(oCMesh::GetLibrary(), 0);
    m_pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    if (m_pBuffer && pPart && m_pGeometry)
    {
        // The part ties the buffer to the material and the geometry holds the part. Later builds
        // change only the contents of m_pBuffer, so this chain is set up once per registration.
        pPart->m_pMeshBuffer.Assign(m_pBuffer.Get());
        pPart->m_pMaterial.Assign(m_pMaterial.Get());
        m_pGeometry->AddMesh(pPart.Get());
        m_pBuffer->UpdateBounds();
        m_pGeometry->m_b3Bounds = m_pBuffer->m_b3Bounds;
    }

    // Both are held by refs from the start: the node hangs in the scene's
    // graph, whose listeners (told as it enters) and whose end may delete
    // them.
    auto* const pObject = new oCGraphic3dObject();
    m_oObject.Set(pObject);
    pObject->m_bDecalReceiver = false; // the decal is never laid on itself
    auto* const pNode = new oCBasic3dGraphNode();
    m_oNode.Set(pNode);
    if (m_pGeometry)
        pObject->SetGeometry(m_pGeometry.Get());
    if (!pNode->AttachObject(pObject))
        return;
    // Sets or clears one bit of the node's flags and leaves the others as they are.
    auto Set = [pNode](std::uint8_t a_uBit, bool a_bOn) {
        pNode->m_uFlags = std::uint8_t(a_bOn ? (pNode->m_uFlags | a_uBit) : (pNode->m_uFlags & ~a_uBit));
    };
    Set(oI3dGraphNode::FlagCastsShadows, m_bNodeFlag4);
    Set(oI3dGraphNode::FlagReceivesShadows, m_bNodeFlag5);
    Set(oI3dGraphNode::FlagUnlit, m_bSelfIllum);
    // The mesh is still empty. The node stays off until Rebuild has found triangles and the decal
    // is visible.
    pNode->SetEnabled(false);

    oCGameObject::GameRegister();
    m_bRegistered = true;
    if (oCGameScene* pScene = GetScene())
        if (!pScene->GetSceneGraph().AddNode(pNode))
            return;
    // The listeners told by AddNode may have deleted the node or the object. The bare pointers
    // pNode and pObject are of use below only while both refs still hold.
    if (!m_oNode.Get() || !m_oObject.Get())
        return;

    // A named layer of the current pipeline draws it through the override;
    // the override also hands the texture to a material and texture pair.
    oCRenderPass* pLayerPass = m_sLayerName.IsEmpty() ? nullptr : oFindRenderLayerPass(m_sLayerName, m_pMaterial.Get());
    oCTexture* pTexture = m_rTexture.GetResource();
    if (pLayerPass != nullptr || (m_pMaterial && pTexture != nullptr))
    {
        m_pOverride = std::make_unique<oCMaterialOverride>();
        m_pOverride->m_pRenderPass = pLayerPass;
        if (pTexture != nullptr)
        {
            m_pOverride->m_oPxParams.FindOrAddTextureParam(oCHashId("u_diffuse"));
            m_pOverride->m_oPxParams.SetTextureParam(oCHashId("u_diffuse"), pTexture);
        }
        // The object gets a bare pointer while m_pOverride keeps the ownership, so the override
        // must outlive the object.
        pObject->m_oOverrides.m_apOverrides[0] = m_pOverride.get();
    }
}

void oCDecalGo::OnPostGameRegister()
{
    oCGameObject::OnPostGameRegister();
    // The first build happens regardless of the flag. If a setter has already caused one since
    // GameRegister, only m_bRebuildOnRegister asks for another.
    if (m_bRebuildOnRegister || m_uBuilds == 0)
        Rebuild();
}

void oCDecalGo::DestroyShown()
{
    // Either may have been deleted by another (a listener, the end of the
    // scene's graph); the listeners told of the removal and the detach may
    // delete them too: each is deleted only while it still stands.
    oDeleteShownNode(m_oNode, m_oObject);
    // Comes after the deletion of the node and its object, since the object points to the override
    // without owning it.
    m_pOverride.reset();
    m_pGeometry.Release();
    m_pBuffer.Release();
    m_pMaterial.Release();
}

void oCDecalGo::GameUnregister()
{
    // What is shown goes first, then the texture and material refs it was made from.
    DestroyShown();
    m_rTexture.ReleaseResource();
    m_rMaterial.ReleaseResource();
    // The stored mesh serves one registration only. If the decal is registered again, it is built
    // from the scene.
    m_bHasStoredMesh = false;
    m_bRegistered = false;
    oCGameObject::GameUnregister();
}

void oCDecalGo::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oCGameObject::CheckData(a_uLevel, a_rReport);
    // The texture is looked at only on level 0, and a decal without one is not an error.
    if (a_uLevel != 0 || m_rTexture.IsEmpty())
        return;
    oCTResourcePtr<oIResource> pHolder;
    const std::uint32_t uFlags = 1;
    oCResourceRef::Resolve(m_rTexture, oCTexture::GetStaticMetaClass(), pHolder, &uFlags);
    // A missing texture can show in two ways: no resource at all, or one filled with default
    // content. Both lead to the report.
    if (pHolder && !pHolder->m_bDefaultContent)
        return;
    oCString sText;
    sText.AppendCStr("Texture ");
    sText.AppendCStr(m_rTexture.GetPath().GetText());
    sText.AppendCStr(" not found");
    a_rReport.AddEntry(1, sText, 0, this);
}

void oCDecalGo::SetVisible(bool a_bVisible)
{
    oCGameObject::SetVisible(a_bVisible);
    // Same rule as in Rebuild: being visible is not enough, a decal without triangles keeps its
    // node off.
    if (oCBasic3dGraphNode* pNode = GetNode())
        pNode->SetEnabled(a_bVisible && m_pBuffer && m_pBuffer->GetMesh() &&
                            m_pBuffer->GetMesh()->GetNbTriangles() != 0);
}

void oCDecalGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCGameObject::DebugDraw(a_rDrawer, a_rOptions);
    const oCVec3 v3Z = m_m4Decal.GetRow(2);
    auto DrawArrows = [&](const oCColor& a_cColor) {
        a_rDrawer.DrawHeadedArrow(m_v3Position, m_v3Position + v3Z * m_fDepth, 0.1f, a_cColor, 1.0f);
        a_rDrawer.DrawHeadedArrow(m_v3Position, m_v3Position + v3Z * (0.3f * m_fDepth), 0.1f, a_cColor, 1.0f);
    };
    DrawArrows(a_rOptions.m_cColor);

    // Half the width and half the height: the rectangle runs from -fW to fW and from -fH to fH
    // around the position.
    const float fW = m_fSize * m_v2UvSize.m_fX;
    const float fH = m_fSize * m_fAspect * m_v2UvSize.m_fY;
    const oCVec3 av3Rect[4] = {m_m4Decal.TransformPoint(oCVec3(-fW, -fH, 0.0f)),
                               m_m4Decal.TransformPoint(oCVec3(fW, -fH, 0.0f)),
                               m_m4Decal.TransformPoint(oCVec3(fW, fH, 0.0f)),
                               m_m4Decal.TransformPoint(oCVec3(-fW, fH, 0.0f))};
    if (a_rOptions.m_u8Edited != 0)
    {
        // The two edges from the first corner: width and height.
        a_rDrawer.DrawLine(av3Rect[0], av3Rect[1], a_rOptions.m_cColor, 1.0f);
        a_rDrawer.DrawLine(av3Rect[0], av3Rect[3], a_rOptions.m_cColor, 1.0f);
        return;
    }
    if ((a_rOptions.m_u8DrawBounds == 0 && a_rOptions.m_u8Selected == 0) ||
        !oCDebugDrawFlagsMgr::IsFlagEnabled(WireframeDebugFlagId))
        return;

    const oCColor& c = a_rOptions.m_cColor;
    // The complement of the given colour with the same alpha, so the arrows drawn again stand out:
    // (1, 0.2, 0) becomes (0, 0.8, 1).
    const oCColor cAltered(1.0f - c.m_fR, 1.0f - c.m_fG, 1.0f - c.m_fB, c.m_fA);
    DrawArrows(cAltered);
    a_rDrawer.DrawConvexPolygon(av3Rect, 4, c, 1.0f, false);
    a_rDrawer.DrawPlacedBox(oCVec3(-fW, -fH, 0.0f), oCVec3(fW, fH, m_fDepth), m_m4Decal, c);

    const oSTriangleMesh* pMesh = GetShownMesh();
    const std::uint32_t uTriangles = pMesh ? pMesh->GetNbTriangles() : 0;
    const oCString sLabel = oCString::Format("%u tris", static_cast<unsigned>(uTriangles));
    // Placed a quarter unit behind the decal's plane, on the side away from the projection.
    a_rDrawer.DrawLabel(sLabel.GetText(), m_v3Position - v3Z * 0.25f, 1.0f, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    if (uTriangles == 0)
        return;
    const std::uint32_t uVertices = pMesh->GetNbVertices();
    std::vector<oSVertex> vWire;
    vWire.reserve(std::size_t(uTriangles) * 3);
    for (const oSTriangle& rTriangle : pMesh->m_vTriangles)
    {
        if (rTriangle.m_au32[0] >= uVertices || rTriangle.m_au32[1] >= uVertices || rTriangle.m_au32[2] >= uVertices)
            continue;
        for (std::uint32_t uIndex : rTriangle.m_au32)
        {
            // A copy of the vertex, so the debug colour does not reach the shown mesh. The list
            // has no indices, hence three vertices for each triangle.
            oSVertex oVertex = pMesh->m_vVertices[uIndex];
            oVertex.m_cColor = c;
            vWire.push_back(oVertex);
        }
    }
    if (!vWire.empty())
        a_rDrawer.DrawTriangleList(vWire.data(), static_cast<std::uint32_t>(vWire.size()), false, 1.0f);
}

// A fixed small box in front of the decal's origin, 0.3 along each axis, whatever the decal's size
// and depth. It is not the extent of the shown mesh, which is kept in the geometry's bounds.
void oCDecalGo::GetBounds(oCBox3& a_rOut) const
{
    const oCBox3 b3Local(oCVec3(-0.15f, -0.15f, 0.0f), oCVec3(0.15f, 0.15f, 0.3f));
    a_rOut.Transform(b3Local, m_m4Decal);
}

oIMetaClass* oCDecalGo::GetSaveStateClass() const
{
    return oCDecalGoState::GetStaticMetaClass();
}

void oCDecalGo::SaveState(oIGoState* a_pState)
{
    // The cast is unchecked: the state must be of the class that GetSaveStateClass returns.
    static_cast<oCDecalGoState*>(a_pState)->m_bVisible = IsVisible();
}

void oCDecalGo::LoadState(oIGoState* a_pState)
{
    // Goes through SetVisible so that the graph node follows the restored value.
    SetVisible(static_cast<const oCDecalGoState*>(a_pState)->m_bVisible);
}

void oCDecalGo::SetPosition(const oCVec3& a_rPosition)
{
    m_v3Position = a_rPosition;
    // Rebuild reads m_m4Decal, so the matrix has to be renewed first. Before registering there is
    // no buffer to fill, and the new matrix is all that is needed.
    m_m4Decal = ComposeMatrix();
    if (m_bRegistered)
        Rebuild();
}

void oCDecalGo::SetRotation(const oCQuaternion& a_rRotation)
{
    // Four zeros are no rotation and are taken as no turn, as when loading.
    m_qRotation = IsZeroRotation(a_rRotation) ? oCQuaternion(0.0f, 0.0f, 0.0f, 1.0f) : a_rRotation;
    m_m4Decal = ComposeMatrix();
    if (m_bRegistered)
        Rebuild();
}

const oSTriangleMesh* oCDecalGo::GetShownMesh() const
{
    return m_pBuffer ? m_pBuffer->GetMesh() : nullptr;
}

// Fills the buffer anew and brings the node, the bounds and the build count in line with it. Does
// nothing before GameRegister has made a buffer.
void oCDecalGo::Rebuild()
{
    // A stored mesh is taken over by the first build and then stays: later calls, from the setters
    // too, leave the shown mesh alone until GameUnregister clears the flag.
    if (m_bHasStoredMesh && m_uBuilds != 0)
        return;
    if (!m_pBuffer)
        return;
    m_pBuffer->Lock();
    m_pBuffer->MarkDirty();
    oSTriangleMesh* pMesh = m_pBuffer->GetMesh();
    if (!pMesh)
        pMesh = m_pBuffer->m_oParts.AddNewMesh();
    if (pMesh)
    {
        pMesh->Clear();
        if (m_bHasStoredMesh)
            pMesh->CopyFrom(m_oStoredMesh);
        else
        {
            // The walk reads the shown mesh too: build apart, then move in.
            oSTriangleMesh oBuilt;
            BuildDecalMesh(oBuilt);
            pMesh->MoveFrom(oBuilt);
        }
    }
    m_pBuffer->Unlock();
    const bool bShown = pMesh && pMesh->GetNbTriangles() != 0;
    if (oCBasic3dGraphNode* pNode = GetNode())
        pNode->SetEnabled(bShown && IsVisible());
    // With an empty mesh the old bounds remain, which does not show because the node is off.
    // Otherwise the bounds go up step by step: buffer, geometry, object, node.
    if (bShown)
    {
        m_pBuffer->UpdateBounds();
        if (m_pGeometry)
            m_pGeometry->m_b3Bounds = m_pBuffer->m_b3Bounds;
        if (oCGraphic3dObject* pObject = m_oObject.Get())
            pObject->RefreshBounds();
        if (oCBasic3dGraphNode* pNode = GetNode())
            pNode->MarkDirtyNode();
    }
    // Counts builds that gave no triangles too, so an empty result is not taken for a build still
    // to come.
    ++m_uBuilds;
}

void oCDecalGo::BuildDecalMesh(oSTriangleMesh& a_rMesh) const
{
    a_rMesh.Clear();
    oCGameScene* pScene = GetScene();
    if (!pScene)
        return;
    BuildDecalMeshFrom(pScene->GetSceneGraph().GetRoot(), a_rMesh);
}

void oCDecalGo::BuildDecalMeshFrom(const oI3dGraphNode& a_rRoot, oSTriangleMesh& a_rMesh) const
{
    a_rMesh.Clear();
    const float fW = m_fSize * m_v2UvSize.m_fX;
    const float fH = m_fSize * m_fAspect * m_v2UvSize.m_fY;
    // The negated comparisons also turn away values that are not numbers. A half width or half
    // height under 0.01 leaves the mesh empty, which also keeps the divisions by 2 * fW and 2 * fH
    // in ClipGeometry away from zero.
    if (!(std::fabs(fW) >= 0.01f) || !(std::fabs(fH) >= 0.01f) || !(m_fDepth > 0.0f))
        return;
    // TakeMeshToStore can build for a decal that is not registered; the matrix is then composed
    // from the fields.
    const oCMatrix4 m4Decal = m_bRegistered ? m_m4Decal : ComposeMatrix();

    // Depth first from the root, through enabled children. A node placed
    // since the graph's last frame step (a receiver that came in with the
    // decal's own level), or one under such a node, has a stale world
    // transform: it is brought up to date first. Only the cached world
    // matrices change; the dirty bits stay for the frame step.
    struct oSStep
    {
        const oI3dGraphNode* m_pNode;
        bool m_bUnderStale;
    };
    std::vector<oSStep> vStack{{&a_rRoot, false}};
    while (!vStack.empty())
    {
        const oSStep oStep = vStack.back();
        vStack.pop_back();
        const oI3dGraphNode* pNode = oStep.m_pNode;
        const bool bStale = oStep.m_bUnderStale || pNode->IsDirty();
        if (bStale)
            const_cast<oI3dGraphNode*>(pNode)->RefreshDirtyChain();
        for (oI3dObject* pObject : pNode->GetObjects())
        {
            const auto* pGraphic = dynamic_cast<const oCGraphic3dObject*>(pObject);
            if (pGraphic && pGraphic->m_bDecalReceiver && pGraphic->GetGeometry())
                ClipGeometry(*pGraphic->GetGeometry(), pNode->GetWorldTransform(), m4Decal, a_rMesh);
        }
        // Pushed last to first, so the first child is walked first.
        std::vector<const oI3dGraphNode*> vpChildren;
        // A disabled child is left out together with everything below it.
        for (oI3dGraphNode* pChild : pNode->GetChildren())
            if (pChild->IsEnabled())
                vpChildren.push_back(pChild);
        for (auto it = vpChildren.rbegin(); it != vpChildren.rend(); ++it)
            vStack.push_back({*it, bStale});
    }
    // The quad has a single colour at its corners, so a decal that takes the colours of the mesh
    // beneath keeps its triangles.
    if (!m_bUseMeshColor && a_rMesh.GetNbTriangles() != 0)
        SimplifyToQuad(m4Decal, a_rMesh);
}

// Appends to a_rMesh the triangles that face the decal and touch its box. They are not cut at the
// rectangle: a triangle that overlaps it is taken whole, with texture coordinates running past the
// image, where clamping repeats the edge.
void oCDecalGo::ClipGeometry(const oCGeometry& a_rGeometry, const oCMatrix4& a_m4Node, const oCMatrix4& a_m4Decal,
                             oSTriangleMesh& a_rMesh) const
{
    const float fW = m_fSize * m_v2UvSize.m_fX;
    const float fH = m_fSize * m_fAspect * m_v2UvSize.m_fY;
    const oCVec3 v3X = a_m4Decal.GetRow(0);
    const oCVec3 v3Y = a_m4Decal.GetRow(1);
    const oCVec3 v3Z = a_m4Decal.GetRow(2);
    const oCVec3 v3T = a_m4Decal.GetRow(3);
    const float fXX = v3X.SquaredLength();
    const float fYY = v3Y.SquaredLength();
    const float fZZ = v3Z.SquaredLength();
    if (!(fXX > 0.0f) || !(fYY > 0.0f) || !(fZZ > 0.0f))
        return;
    // With unit vectors, m_fAngle sets how far a surface may turn away from facing the decal. At 0
    // the limit is -1 and nothing passes; at 30 degrees in radians it is -0.5, so normals within
    // 60 degrees of -Z pass; at 90 degrees it is 0 and every front side passes.
    const float fThreshold = std::sin(m_fAngle) - 1.0f;
    const oCOBox3 ob3Projection(a_m4Decal, oCBox3(oCVec3(-fW, -fH, 0.0f), oCVec3(fW, fH, m_fDepth)));
    // The window of the image that is shown. Its size scales fW too, so the image keeps its
    // density: m_fSize 2, window size 0.5 and centre 0.25 give a rectangle from -1 to 1 that shows
    // U from 0 to 0.5.
    const float fUMin = m_v2UvCenter.m_fX - m_v2UvSize.m_fX * 0.5f;
    const float fUMax = m_v2UvCenter.m_fX + m_v2UvSize.m_fX * 0.5f;
    const float fVMin = m_v2UvCenter.m_fY - m_v2UvSize.m_fY * 0.5f;
    const float fVMax = m_v2UvCenter.m_fY + m_v2UvSize.m_fY * 0.5f;
    const oCVec2 av2Rect[4] = {oCVec2(-fW, -fH), oCVec2(-fW, fH), oCVec2(fW, fH), oCVec2(fW, -fH)};

    for (const oCTResourcePtr<oCMesh>& pPart : a_rGeometry.m_vpMeshes)
    {
        const oCMeshBuffer* pBuffer = pPart ? pPart->m_pMeshBuffer.Get() : nullptr;
        if (!pBuffer)
            continue;
        // A cheap test by box, which spares the loop over all triangles of parts that lie away
        // from the decal.
        if (!oCOBox3(a_m4Node, pBuffer->m_b3Bounds).WorldBoundsOverlap(ob3Projection))
            continue;
        for (const oSTriangleMesh* pSource : pBuffer->m_oParts.m_vpMeshes)
        {
            // Appending to the mesh being read could move its vertices away from under pIn.
            if (!pSource || pSource == &a_rMesh)
                continue;
            const std::uint32_t uVertices = pSource->GetNbVertices();
            const oSVertex* pIn = pSource->m_vVertices.Data();
            for (const oSTriangle& rTriangle : pSource->m_vTriangles)
            {
                if (rTriangle.m_au32[0] >= uVertices || rTriangle.m_au32[1] >= uVertices ||
                    rTriangle.m_au32[2] >= uVertices)
                    continue;
                const oSVertex* apSource[3] = {&pIn[rTriangle.m_au32[0]], &pIn[rTriangle.m_au32[1]],
                                               &pIn[rTriangle.m_au32[2]]};
                oCVec3 av3World[3];
                oCVec3 av3Normal[3];
                oCVec3 v3Sum(0.0f, 0.0f, 0.0f);
                oCVec3 v3RawSum(0.0f, 0.0f, 0.0f);
                for (int i = 0; i < 3; ++i)
                {
                    av3World[i] = a_m4Node.TransformPoint(apSource[i]->m_v3Position);
                    av3Normal[i] = a_m4Node.RotateVector(apSource[i]->m_v3Normal);
                    v3Sum += av3Normal[i];
                    v3RawSum += apSource[i]->m_v3Normal;
                }
                // The mean of the turned vertex normals stands for the face. If they cancel out or
                // have no length, the sum of the unturned ones is used.
                const oCVec3 v3Face = v3Sum.SquaredLength() > 1e-7f ? v3Sum * (1.0f / 3.0f) : v3RawSum;
                if (!(oCVec3::Dot(v3Z, v3Face) < fThreshold))
                    continue;
                oCVec2 av2Decal[3];
                bool bInDepth = false;
                for (int i = 0; i < 3; ++i)
                {
                    const oCVec3 v3Local = av3World[i] - v3T;
                    // Dividing by the squared length of the axis gives coordinates in the decal's
                    // own units even if an axis is not of length one: a point 4 along an axis of
                    // length 2 gives 8 / 4 = 2.
                    av2Decal[i] = oCVec2(oCVec3::Dot(v3Local, v3X) / fXX, oCVec3::Dot(v3Local, v3Y) / fYY);
                    const float fZ = oCVec3::Dot(v3Local, v3Z) / fZZ;
                    // One vertex between the plane and m_fDepth is enough. Only the vertices are
                    // looked at, not the surface between them.
                    bInDepth = bInDepth || (fZ >= 0.0f && fZ <= m_fDepth);
                }
                if (!bInDepth)
                    continue;
                // The rectangle is tested as two triangles that share the diagonal from corner 0
                // to corner 2; overlapping either is enough.
                if (!OverlapsWound(av2Decal[0], av2Decal[1], av2Decal[2], av2Rect[0], av2Rect[1], av2Rect[2]) &&
                    !OverlapsWound(av2Decal[0], av2Decal[1], av2Decal[2], av2Rect[0], av2Rect[3], av2Rect[2]))
                    continue;
                // Taken before appending, so it is the index of the first of the three new
                // vertices. Vertices are not shared between triangles here; welding happens only
                // when a mesh is stored.
                const std::uint32_t uFirst = a_rMesh.GetNbVertices();
                oSVertex* pOut = a_rMesh.AppendVertices(3);
                for (int i = 0; i < 3; ++i)
                {
                    oCVec3 v3Lift = av3Normal[i];
                    if (v3Lift.SquaredLength() > kFlatTolerance)
                        v3Lift.Normalize();
                    // Lifted off the surface by m_fOffset so that the decal does not lie in the
                    // same plane and flicker against it. SimplifyToQuad later measures flatness
                    // against this same offset.
                    pOut[i].m_v3Position = av3World[i] + v3Lift * m_fOffset;
                    pOut[i].m_v3Normal = apSource[i]->m_v3Normal;
                    // Maps -fW..fW to fUMin..fUMax without limiting it. With fW 1 and U from 0 to
                    // 1, x = 0 gives 0.5 and x = 2 gives 1.5.
                    pOut[i].m_v2TexCoord = oCVec2(fUMin + (fUMax - fUMin) * (av2Decal[i].m_fX + fW) / (2.0f * fW),
                                                  fVMin + (fVMax - fVMin) * (av2Decal[i].m_fY + fH) / (2.0f * fH));
                    oCColor cColor = m_cColor;
                    if (m_bUseMeshColor)
                    {
                        cColor.m_fR *= apSource[i]->m_cColor.m_fR;
                        cColor.m_fG *= apSource[i]->m_cColor.m_fG;
                        cColor.m_fB *= apSource[i]->m_cColor.m_fB;
                        cColor.m_fA *= apSource[i]->m_cColor.m_fA;
                    }
                    pOut[i].m_cColor = cColor;
                }
                oSTriangle* pNew = a_rMesh.SetNbTriangles(a_rMesh.GetNbTriangles() + 1) + a_rMesh.GetNbTriangles() - 1;
                pNew->m_au32[0] = uFirst;
                pNew->m_au32[1] = uFirst + 1;
                pNew->m_au32[2] = uFirst + 2;
            }
        }
    }
}

// Replaces the collected triangles with one quad if they lie in a plane and cover all four corners
// of the rectangle. m_bForceQuad skips both conditions. On each early return the mesh stays as it
// was.
void oCDecalGo::SimplifyToQuad(const oCMatrix4& a_m4Decal, oSTriangleMesh& a_rMesh) const
{
    const oSVertex* pVertices = a_rMesh.m_vVertices.Data();
    oCVec3 v3Normal;
    float fD = 0.0f;
    bool bPlane = false;
    for (const oSTriangle& rTriangle : a_rMesh.m_vTriangles)
    {
        const oCVec3& v3P0 = pVertices[rTriangle.m_au32[0]].m_v3Position;
        const oCVec3 v3Cross = oCVec3::Cross(pVertices[rTriangle.m_au32[1]].m_v3Position - v3P0,
                                             pVertices[rTriangle.m_au32[2]].m_v3Position - v3P0);
        // The first triangle with a real area gives the plane; thin ones have no dependable
        // normal.
        if (v3Cross.SquaredLength() > kFlatTolerance)
        {
            v3Normal = v3Cross;
            v3Normal.Normalize();
            fD = oCVec3::Dot(v3Normal, v3P0);
            bPlane = true;
            break;
        }
    }
    if (!bPlane)
        return;
    if (!m_bForceQuad)
        for (const oSVertex& rVertex : a_rMesh.m_vVertices)
            if (!(std::fabs(oCVec3::Dot(v3Normal, rVertex.m_v3Position) - fD) <= m_fOffset * 0.5f))
                return;

    const float fW = m_fSize * m_v2UvSize.m_fX;
    const float fH = m_fSize * m_fAspect * m_v2UvSize.m_fY;
    const oCVec3 v3X = a_m4Decal.GetRow(0);
    const oCVec3 v3Y = a_m4Decal.GetRow(1);
    const oCVec3 v3Z = a_m4Decal.GetRow(2);
    const oCVec3 v3T = a_m4Decal.GetRow(3);
    const float afCorners[4][2] = {{-fW, -fH}, {-fW, fH}, {fW, fH}, {fW, -fH}};
    oCVec3 av3Points[4];
    bool bAllHit = true;
    for (int i = 0; i < 4; ++i)
    {
        const oCVec3 v3C = v3T + v3X * afCorners[i][0] + v3Y * afCorners[i][1];
        // The foot of the corner on the plane: with normal (0, 0, 1) and fD 5 a corner at z = 0
        // moves to z = 5.
        const oCVec3 v3Projected = v3C - v3Normal * (oCVec3::Dot(v3Normal, v3C) - fD);
        if (!RayHitsMesh(a_rMesh, v3C, v3Projected - v3C, v3Normal, av3Points[i]))
        {
            // No triangle lies under this corner, as when the decal hangs over an edge. The point
            // on the plane is used only for a forced quad; otherwise the triangles stay, so that
            // nothing is drawn past the edge.
            av3Points[i] = v3Projected;
            bAllHit = false;
        }
    }
    if (!bAllHit && !m_bForceQuad)
        return;
    const float fUMin = m_v2UvCenter.m_fX - m_v2UvSize.m_fX * 0.5f;
    const float fUMax = m_v2UvCenter.m_fX + m_v2UvSize.m_fX * 0.5f;
    const float fVMin = m_v2UvCenter.m_fY - m_v2UvSize.m_fY * 0.5f;
    const float fVMax = m_v2UvCenter.m_fY + m_v2UvSize.m_fY * 0.5f;
    // Same order as afCorners, since both are read with the same index below; the values match
    // what ClipGeometry gives at those corners.
    const oCVec2 av2Uv[4] = {oCVec2(fUMin, fVMin), oCVec2(fUMin, fVMax), oCVec2(fUMax, fVMax), oCVec2(fUMax, fVMin)};
    // Only now may the triangles go: the corner search above still read them, and pVertices is not
    // to be used after this.
    a_rMesh.Clear();
    oSVertex* pQuad = a_rMesh.AddQuadVertices();
    // The quad faces back along the projection, toward the side the image comes from.
    const oCVec3 v3Back = oCVec3(0.0f, 0.0f, 0.0f) - v3Z;
    for (int i = 0; i < 4; ++i)
    {
        pQuad[i].m_v3Position = av3Points[i];
        pQuad[i].m_v3Normal = v3Back;
        pQuad[i].m_v2TexCoord = av2Uv[i];
        pQuad[i].m_cColor = m_cColor;
    }
}
