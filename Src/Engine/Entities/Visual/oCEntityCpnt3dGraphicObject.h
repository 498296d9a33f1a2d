#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dNode.h"
#include "Engine/Render/Resources/Materials/oCMaterialOverride.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGoCptGeometry.h"
#include "Engine/Render/Resources/Meshes/oSAnimPose.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Scene/oCTGraphNodeRef.h"

#include <cstdint>

class oIShaderParam;
class oCVec4ShaderParam;
class oIEntityCpntBlendable;
class oSScheduler;

// The settings of a graphic object component (class 0x0FA74019, version
// 1.10, "3d graphic object", filed under Graphic, sort priority 1100): the
// 3D node part, then the geometry, the first and second material of each
// mesh part, the share-first flag (the first entry of each list is copied
// to every part once the part count is known), uniform or per-axis scale
// (a uniform scale below 0.01 is applied as 0.01), a stored-only global
// switch flag, the tint (Color white), the animation-node picker, the
// decal flag (true) and the root-driven flag (the first bone of the pose
// moves the mesh node instead of skinning the mesh).
//
// Stored form, by position: from 1.9 the node part, before it only the
// component base part (such files name the component base where the node
// part now is; the node placement then comes from their own locator,
// visibility and position pickers below); the geometry; up to 1.3 one
// material of each list (share-first then set), from 1.4 the two lists;
// share-first from 1.5; from 1.10 the uniform flag and the three scales;
// the uniform scale; the switch flag; up to 1.8 a node-component locator
// (Local attach, its offset becoming the transform picker's position and
// angles) and a value picker (the transform picker's scale); the tint
// picker from 1.2; up to 1.8 the visibility picker, stored from 1.3; the
// animation-node picker from 1.1; up to 1.8 a position picker, stored from
// 1.6, that when it names an output attaches to the world with the
// locator's position taken from it, relative to the node-component
// reference; the decal flag from 1.7; the root-driven flag from 1.8.
class oCEntityCpnt3dGraphicObjectSettings : public oCEntityCpnt3dNodeSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpnt3dGraphicObjectSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FA74019;
    static constexpr std::uint16_t VersionMinor = 10;
    static constexpr float MinUniformScale = 0.01f;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpnt3dGraphicObjectSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // Binds the pickers, then loads the geometry and the materials (the
    // lists sized to the geometry's parts; share-first applied once).
    void SetOwner(oCEntitySettings* a_pOwner) override;
    // Releases the materials and the geometry, then unbinds the pickers.
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return 1100; }

    // The loaded geometry, or null (empty reference, or a file the library
    // could not load).
    oCGeometry* GetGeometry() const { return m_rGeometry.GetResource(); }

    oCTResourceRef<oCGeometry> m_rGeometry;
    oCTVector<oCMaterialRef> m_vrMaterials;
    oCTVector<oCMaterialRef> m_vrSecondMaterials;
    bool m_bShareFirstMaterial = false;
    bool m_bUniformScale = true;
    float m_fUniformScale = 1.0f;
    oCVec3 m_v3Scale{1.0f, 1.0f, 1.0f};
    bool m_bGlobalSwitchHide = false;
    oCEntityCpntValuePicker m_oColorPicker;
    oCEntityCpntPicker m_oAnimNodePicker;
    bool m_bReceiveDecals = true;
    bool m_bRootDriven = false;

private:
    void BindGraphicPickerOwners();
    void LoadResources();
    void ReleaseResources();
};

// The graphic object component (class 0x0FA74025): a 3D node component
// whose node carries a private mesh node with the entity's mesh, a plain
// graphic object for static geometry or a skinned one when the geometry's
// skeleton has bones. One material override per mesh part (the second
// ones only drawn when a second material is named); the tint is one
// "u_color" parameter shared by every first override. With an animation
// node linked, the skinned mesh (or, root-driven, the mesh node) follows
// the node's tree: evaluated at activation and then every frame in the
// post-update step 0x0FA74025 at order 300, before the nodes' transforms
// at 298. Root motion other than the identity goes to the root-motion
// listeners.
//
// Override tables hold 140 parts: parts past them draw without override.
class alignas(16) oCEntityCpnt3dGraphicObject : public oCEntityCpnt3dNode
{
    oMETA_CLASS_DECLARE(oCEntityCpnt3dGraphicObject);

public:
    static constexpr std::uint32_t ClassId = 0x0FA74025;
    static constexpr std::uint32_t AnimStepId = 0x0FA74025;
    static constexpr std::int32_t AnimUpdateOrder = 300;
    oMETA_CLASS_VIRTUALS()

    using oFnRootMotion = void (*)(void* a_pUser, const oCMatrix4& a_rm4RootMotion);
    struct oSRootMotionListener
    {
        void* m_pUser = nullptr;
        oFnRootMotion m_pfn = nullptr;
        bool operator==(const oSRootMotionListener&) const = default;
    };

    explicit oCEntityCpnt3dGraphicObject(const oCEntityCpnt3dGraphicObjectSettings* a_pSettings)
        : oCEntityCpnt3dNode(a_pSettings)
    {
    }
    ~oCEntityCpnt3dGraphicObject() override;

    // The stored uniform scale (without the 0.01 floor).
    float GetUniformScale() const { return GraphicSettings().m_fUniformScale; }
    void SetColor(float a_fR, float a_fG, float a_fB, float a_fA);
    void AddRootMotionListener(void* a_pUser, oFnRootMotion a_pfn) { m_vRootMotion.Add({a_pUser, a_pfn}); }
    void RemoveRootMotionListener(void* a_pUser, oFnRootMotion a_pfn) { m_vRootMotion.Remove({a_pUser, a_pfn}); }
    // Every root-motion listener, in the order they were added. A listener
    // (the root-motion component moving its entity) may remove listeners
    // (not told then), add some (told from the next motion) or end the
    // entity: false then, and nothing of this component may be touched.
    [[nodiscard]] bool SendRootMotion(const oCMatrix4& a_rm4RootMotion);

    // Lends the parameter to every override that has none of its name (the
    // same object in each); the caller keeps owning it.
    static void AddSharedParam(oCTVector<oCMaterialOverride>& a_rvOverrides, oIShaderParam* a_pParam);
    // Takes the parameter out of every override, then destroys it.
    static void RemoveSharedParam(oCTVector<oCMaterialOverride>& a_rvOverrides, oIShaderParam* a_pParam);

    // Null once a graph listener told of its attach deleted it.
    oCGraphic3dObject* GetGraphicObject() const { return m_oGraphicObject.Get(); }
    // The object on its mesh node.
    oCGraphic3dObject* GetLocatorGraphicObject(oI3dGraphNode*& a_rpNode) override
    {
        a_rpNode = &m_oMeshNode;
        return m_oGraphicObject.Get();
    }
    bool HasGraphicObject() const { return m_oGraphicObject.Get() != nullptr; }
    // Skinned or root-driven, with an animation node linked.
    bool IsAnimReady() const { return (m_bAnimated || m_bRootDriven) && m_pAnimNode != nullptr; }
    oCTVector<oCMaterialOverride>& GetFirstOverrides() { return m_vFirstOverrides; }
    const oCTVector<oCMaterialOverride>& GetSecondOverrides() const { return m_vSecondOverrides; }
    oCBasic3dGraphNode& GetMeshNode() { return m_oMeshNode; }
    oCVec4ShaderParam* GetColorParam() const { return m_pColorParam; }
    oIEntityCpntBlendable* GetAnimNode() const { return m_pAnimNode; }
    const oSAnimPose& GetPose() const { return m_oPose; }
    const oSAnimModelPose& GetEvaluation() const { return m_oEvaluation; }
    bool IsAnimated() const { return m_bAnimated; }
    bool IsRootDriven() const { return m_bRootDriven; }
    bool IsAnimScheduled() const { return m_bAnimScheduled; }

    // The per-frame animation step body.
    void _AnimUpdate(const oSTime& a_rTime);

protected:
    void _OnSpawn(oCEntity& a_rEntity) override;
    void _OnDespawn() override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

    const oCEntityCpnt3dGraphicObjectSettings& GraphicSettings() const
    {
        return *static_cast<const oCEntityCpnt3dGraphicObjectSettings*>(m_pSettings);
    }

private:
    static void OnColorChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    void ApplyPose();
    void ApplyMaterials(std::uint32_t a_uParts);

    oCBasic3dGraphNode m_oMeshNode{oCBasic3dGraphNode::Member};
    bool m_bAnimated = false;
    bool m_bRootDriven = false;
    // Owned, made at the spawn; the mesh node holds it once attached, and
    // the graph's listeners told of the attach may delete it.
    oCTGraphNodeRef<oCGraphic3dObject> m_oGraphicObject;
    // The teardown of the object, when it still stands: off the mesh node,
    // then deleted unless the detach's hooks deleted it.
    void ReleaseGraphicObject();
    oCTVector<oCMaterialOverride> m_vFirstOverrides;
    oCTVector<oCMaterialOverride> m_vSecondOverrides;
    oCVec4ShaderParam* m_pColorParam = nullptr;
    oCEntityCpntValueListener m_oColorListener;
    oIEntityCpntBlendable* m_pAnimNode = nullptr;
    oSAnimPose m_oPose;
    oSAnimModelPose m_oEvaluation;
    bool m_bAnimScheduled = false;
    oSScheduler* m_pAnimScheduler = nullptr;
    oCTReentrantList<oSRootMotionListener> m_vRootMotion;
};
