#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Materials/oCMaterialOverride.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Scene/oCTGraphNodeRef.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/World/GameObjects/oCGameObject.h"

#include <cstdint>
#include <memory>

class oCBasic3dGraphNode;
class oCGraphic3dObject;
class oI3dGraphNode;

// A textured patch laid on the scene's geometry ("Texture decal", class
// 8369232, version 1.13). It projects a rectangle of half-extents
// w = size x uv size.x and h = size x aspect x uv size.y along its own Z
// axis into a box of depth m_fDepth, keeps every whole scene triangle in
// the box that faces against the projection and overlaps the rectangle,
// lifts it by m_fOffset along its normals and maps the rectangle onto the
// texture rectangle around m_v2UvCenter. A flat result (every vertex within
// m_fOffset / 2 of the first triangle's plane) becomes one quad, as does any
// result with m_bForceQuad; modulating by the surface's colours keeps the
// triangles. Cooked files may carry the built mesh, welded.
//
// While registered it owns a scene node with a graphic object on a dynamic
// geometry of one mesh buffer, drawn with its material (or a material made
// for it on the shader "u_DiffuseVxColor" with the texture as "u_diffuse").
// Its saved state is oCDecalGoState.
class oCDecalGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCDecalGo);

public:
    static constexpr std::uint32_t ClassId = 8369232;
    static constexpr std::uint16_t VersionMinor = 13;
    // The debug-draw flag "Mesh Wireframe".
    static constexpr std::uint32_t WireframeDebugFlagId = 264442688;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCDecalGo();
    oCDecalGo(const oCDecalGo&) = delete;
    oCDecalGo& operator=(const oCDecalGo&) = delete;
    ~oCDecalGo() override;

    // Every stored minor. A stored rotation of four zeros reads as the
    // identity; a stored mesh that indexes past its vertices is dropped, so
    // the decal is built instead.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The texture's path, else the name, else the class label.
    void AppendLabel(oCTString<char>& a_rOut) const override;
    // With a layer name, a layer of that name in the current render
    // pipeline (oFindRenderLayerPass) draws it; without one found, the
    // default layers do.
    void GameRegister() override;
    // Builds once, or at every registration with m_bRebuildOnRegister.
    void OnPostGameRegister() override;
    void GameUnregister() override;
    // At level 0, "Texture {0} not found" for a texture that cannot be had.
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;
    void SetVisible(bool a_bVisible) override;
    // Its two arrows along Z (the depth and 0.3 of it); being edited, two
    // edges of its rectangle; selected or hovered with "Mesh Wireframe" on,
    // the arrows again in the inverted colour, the rectangle, the projection
    // box, a "{n} tris" label and the shown mesh as wire.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    // (-0.15, -0.15, 0) to (0.15, 0.15, 0.3) under the decal matrix.
    void GetBounds(oCBox3& a_rOut) const override;

    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    void LoadState(oIGoState* a_pState) override;

    const oCVec3& GetPosition() const override { return m_v3Position; }
    // Stores the value and rebuilds a registered decal.
    void SetPosition(const oCVec3& a_rPosition) override;
    const oCQuaternion& GetRotation() const override { return m_qRotation; }
    void SetRotation(const oCQuaternion& a_rRotation) override;

    // Builds the decal's mesh from the scene graph it is registered in
    // (nothing without one) into a_rMesh.
    void BuildDecalMesh(oSTriangleMesh& a_rMesh) const;
    // The same from the graph under a_rRoot (depth first, enabled children).
    void BuildDecalMeshFrom(const oI3dGraphNode& a_rRoot, oSTriangleMesh& a_rMesh) const;
    // Refills the shown mesh (the stored one when there is one and nothing
    // was built since registration, else a new build); the node is shown
    // only with triangles.
    void Rebuild();

    std::uint32_t GetBuildCount() const { return m_uBuilds; }
    bool HasStoredMesh() const { return m_bHasStoredMesh; }
    const oSTriangleMesh& GetStoredMesh() const { return m_oStoredMesh; }
    // The shown mesh (null while not registered).
    const oSTriangleMesh* GetShownMesh() const;
    // Null once another deleted it (a listener, the end of the scene's graph).
    oCBasic3dGraphNode* GetNode() const { return m_oNode.Get(); }
    oCMaterial* GetMaterial() const { return m_pMaterial.Get(); }

    // --- Script methods ---------------------------------------------------------
    bool Sc_IsVisible() const { return IsVisible(); }
    void Sc_SetVisible(bool a_bVisible) { SetVisible(a_bVisible); }
    void Sc_ToggleVisibility() { SetVisible(!IsVisible()); }
    void Sc_Hide() { SetVisible(false); }
    void Sc_Show() { SetVisible(true); }
    void Sc_SetDecalVisible(bool a_bVisible) { SetVisible(a_bVisible); }
    void Sc_ToggleDecalVisibility() { SetVisible(!IsVisible()); }
    void Sc_ShowDecal() { SetVisible(true); }
    void Sc_HideDecal() { SetVisible(false); }
    bool Sc_IsDecalVisible() { return IsVisible(); }

    // Stored.
    oCVec3 m_v3Position{0.0f, 0.0f, 0.0f};
    float m_fSize = 1.0f;
    oCTResourceRef<oCTexture> m_rTexture;
    oCQuaternion m_qRotation{0.70710677f, 0.0f, 0.0f, 0.70710677f};
    float m_fDepth = 1.0f;
    float m_fAngle = 0.08726646f; // 5 degrees
    float m_fOffset = 0.05f;
    oCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_bUseMeshColor = false;
    bool m_bRebuildOnRegister = false;
    float m_fAspect = 1.0f;
    oCString m_sLayerName;
    bool m_bStoreMeshWhenCooked = true;
    bool m_bNodeFlag4 = false;
    bool m_bNodeFlag5 = true;
    bool m_bSelfIllum = false;
    oCVec2 m_v2UvSize{1.0f, 1.0f};
    bool m_bForceQuad = false;
    oCVec2 m_v2UvCenter{0.5f, 0.5f};
    oCTResourceRef<oCMaterial> m_rMaterial;

private:
    oCMatrix4 ComposeMatrix() const;
    void ClipGeometry(const oCGeometry& a_rGeometry, const oCMatrix4& a_m4Node, const oCMatrix4& a_m4Decal,
                      oSTriangleMesh& a_rMesh) const;
    void SimplifyToQuad(const oCMatrix4& a_m4Decal, oSTriangleMesh& a_rMesh) const;
    // The mesh the cooked block stores: the shown one, else a new build;
    // welded, extra layers dropped. False when none is to be stored.
    bool TakeMeshToStore(oSTriangleMesh& a_rOut);
    void DestroyShown();

    oCMatrix4 m_m4Decal;
    oSTriangleMesh m_oStoredMesh;
    bool m_bHasStoredMesh = false;
    std::uint32_t m_uBuilds = 0;
    bool m_bRegistered = false;
    // Owned, but they hang in the scene's graph, whose end or listeners may
    // delete them: held by refs, deleted only while they stand.
    oCTGraphNodeRef<oCBasic3dGraphNode> m_oNode;
    oCTGraphNodeRef<oCGraphic3dObject> m_oObject;
    // Its graphic object's override of part 0: the pass of its named layer,
    // the texture for a material and texture pair (null: none needed).
    std::unique_ptr<oCMaterialOverride> m_pOverride;
    oCTResourcePtr<oCGeometry> m_pGeometry;
    oCTResourcePtr<oCMeshBuffer> m_pBuffer;
    oCTResourcePtr<oCMaterial> m_pMaterial;
};
