#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Threads/oSCallbackVector.h"
#include "Engine/Animation/oCAnimaticsPlayer.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Materials/oCMaterialOverride.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oSAnimModelPose.h"
#include "Engine/Render/Resources/Meshes/oSAnimPose.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCTGraphNodeRef.h"

#include <cstdint>
#include <memory>

class oCBasicAnimaticMesh;
class oCExternalAnimaticsGroup;
class oCGameLevel;
class oCGameNamedEvent;
class oCGameScene;
class oCGraphic3dObject;
class oCVec4ShaderParam;
class oIDebugDrawer;

// What a basic animatic mesh shows ("Basic Animatic Mesh Settings", class
// 207501310, version 1.3): a geometry, two optional materials (the first for
// every part, the second drawn over it by a second override table), a
// uniform scale and a flag that is stored and read but drives nothing.
//
// Stored form, keyless: the geometry reference, the first material
// reference, the second material reference (from 1.2), the scale, the flag
// (from 1.3). Files of 1.0 hold an animation dictionary after the first
// material; it is read and dropped. Fields a file lacks keep their defaults.
class oCBasicAnimaticMeshSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCBasicAnimaticMeshSettings);

public:
    static constexpr std::uint32_t ClassId = 207501310;
    static constexpr std::uint32_t VersionMinor = 3;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCBasicAnimaticMeshSettings() = default;
    // The three references, the scale and the flag.
    oCBasicAnimaticMeshSettings(const oCBasicAnimaticMeshSettings& a_rOther);
    oCBasicAnimaticMeshSettings& operator=(const oCBasicAnimaticMeshSettings&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;

    // A new runtime over these settings; the caller owns it (and keeps the
    // settings alive as long as it).
    virtual oCBasicAnimaticMesh* CreateMesh();
    // Resolves the non-empty references through their libraries.
    virtual void LoadResources();
    // Drops the second material, the first, then the geometry.
    virtual void ReleaseResources();

    oCTResourceRef<oCGeometry> m_rGeometryRef;
    oCTResourceRef<oCMaterial> m_rFirstMaterialRef;
    oCTResourceRef<oCMaterial> m_rSecondMaterialRef;
    float m_fUniformScale = 1.0f;
    bool m_bFlag = false;
};

// The runtime of those settings (class 207501313, constructed by class
// identifier, never stored): a root node, a mesh node under it with the
// scale and the shown object, the two material overrides (the first holds
// the tint "u_color") and an animatics player of its own. A skinned geometry
// (skinning with at least one bone) is shown by an animated object posed by
// the player; any other by a plain object. The holder drives it: it
// activates the player's set, plays, and calls Update and ApplyPose as it
// needs; the mesh schedules nothing itself. Without a geometry the runtime
// has nodes only, and every operation that needs an object does nothing.
class oCBasicAnimaticMesh
{
    oMETA_CLASS_DECLARE(oCBasicAnimaticMesh);

public:
    static constexpr std::uint32_t ClassId = 207501313;
    static void RegisterMembers(oCMetaClass*) {}

    explicit oCBasicAnimaticMesh(oCBasicAnimaticMeshSettings* a_pSettings = nullptr);
    oCBasicAnimaticMesh(const oCBasicAnimaticMesh&) = delete;
    oCBasicAnimaticMesh& operator=(const oCBasicAnimaticMesh&) = delete;
    virtual ~oCBasicAnimaticMesh();

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassHash() const { return StaticClassId; }
    // Gives the player's set the context (scene, level) and routes its named
    // events to the listeners; builds the sub-tree, the shown object, the
    // overrides, the tint (1, 1, 1, 1) and, for a skinned geometry, the
    // skeleton's rest pose (the bones' local bind transforms). False when a
    // node hook or a graph listener destroyed this mesh (or the graph its root
    // is in) while the sub-tree was built: Create stopped at once, and
    // the caller touches the mesh no more.
    [[nodiscard]] virtual bool Create(oCGameScene* a_pScene, oCGameLevel* a_pLevel);
    // Undoes Create (the tint, the set's context and callback, the object,
    // the sub-tree); the root node stays where Attach put it.
    virtual void Release();

    // Under the owner scene's root node, world transforms brought up to date
    // (nothing without an owner scene). False when a node hook or a graph
    // listener destroyed this mesh or the scene's graph as the root entered
    // it: the caller touches the mesh no more.
    [[nodiscard]] bool Attach();
    void Detach();
    void SetEnabled(bool a_bEnabled);
    bool IsEnabled() const;
    // Marks the mesh node and sets its scale on all three axes.
    void SetScale(float a_fScale);
    // SetScale(max(0.001, the settings' scale x a_fFactor)).
    void SetRelativeScale(float a_fFactor);
    const oCVec3& GetScale() const { return m_oMeshNode.GetScale(); }
    // The first entry of the object's own table uses the first override.
    void ApplyMaterialOverride();
    // The tint; nothing outside Create/Release.
    void SetColor(float a_fRed, float a_fGreen, float a_fBlue, float a_fAlpha);
    // Null once another deleted it (a listener of the scene's graph).
    oCGraphic3dObject* GetGraphicObject() const { return m_oObject.Get(); }

    // Advances the player and evaluates it into the local pose.
    void Update(float a_fStep);
    // Turns the local pose into the model pose the shown object uses;
    // nothing for a mesh that is not animated.
    void ApplyPose();
    // Calls every named-event listener in order. A listener may remove or
    // add listeners, or destroy the mesh (the pass then ends at once).
    void ForwardNamedEvent(const oCGameNamedEvent& a_rEvent);
    oSCallbackVector m_oNamedEventListeners;

    // Nothing for a group without alternates; else the player plays it with
    // the group's blend-in.
    oCAlternateAnimatic* PlayExternalGroup(oCExternalAnimaticsGroup* a_pGroup, const oSAnimaticPlayParams& a_rParams);
    std::int32_t AddExternalGroup(oCExternalAnimaticsGroup* a_pGroup);
    void RemoveExternalGroup(oCExternalAnimaticsGroup* a_pGroup);
    oCAnimaticsGroup* GetCurrentGroup() const { return m_oPlayer.GetCurrentGroup(); }
    // Whether the clip's duration is at or below its time (from the
    // animatic's own beginning) plus the step; the speed is not used.
    // Without a current animatic both are 0 (true for any step of 0 or more).
    bool WillAnimaticReachEnd(float a_fStep) const;
    // False unless the group is the current one; then WillAnimaticReachEnd.
    bool WillGroupReachEnd(const oCExternalAnimaticsGroup* a_pGroup, float a_fStep) const;
    bool IsPlayingGroup(const oCExternalAnimaticsGroup* a_pGroup) const;
    // The running clip's speed.
    void SetAnimSpeed(float a_fSpeed);

    // The current clip (and the fade) as text at the root node, size 0.2,
    // white; only for an animated mesh with a current clip.
    void DrawDebugText(oIDebugDrawer& a_rDrawer) const;
    // The text DrawDebugText draws (empty when it draws nothing).
    void BuildDebugText(oCString& a_rsOut) const;

    oCGameScene* GetOwnerScene() const { return m_pOwnerScene; }
    oCBasic3dGraphNode& GetRootNode() { return m_oRootNode; }
    oCBasic3dGraphNode& GetMeshNode() { return m_oMeshNode; }
    bool IsAnimated() const { return m_bAnimated; }
    oCMaterialOverride& GetFirstOverride() { return m_oFirstOverride; }
    oCMaterialOverride& GetSecondOverride() { return m_oSecondOverride; }
    oCVec4ShaderParam* GetColorParam() const { return m_pColorParam; }
    oCAnimaticsPlayer& GetPlayer() { return m_oPlayer; }
    const oSAnimPose& GetLocalPose() const { return m_oLocalPose; }
    const oSAnimModelPose& GetModelPose() const { return m_oModelPose; }
    const oSAnimModelPose& GetSecondModelPose() const { return m_oSecondModelPose; }

    // When set, Update also refreshes the second model pose.
    bool m_bSecondPose = false;

private:
    static intptr_t NamedEventThunk(void* a_pObject, void* a_pEvent);
    const oCSkeleton* GetSkeleton() const;

    oCGameScene* m_pOwnerScene = nullptr;
    oCBasicAnimaticMeshSettings* m_pSettings = nullptr;
    oCBasic3dGraphNode m_oRootNode{oCBasic3dGraphNode::Member};
    oCBasic3dGraphNode m_oMeshNode{oCBasic3dGraphNode::Member};
    bool m_bAnimated = false;
    // Owned, but it hangs in the scene's graph once attached, whose
    // listeners may delete it: held by a ref, deleted only while it stands.
    oCTGraphNodeRef<oCGraphic3dObject> m_oObject;
    oCMaterialOverride m_oFirstOverride;
    oCMaterialOverride m_oSecondOverride;
    // Owned by the first override's pixel parameters while it exists.
    oCVec4ShaderParam* m_pColorParam = nullptr;
    oCAnimaticsPlayer m_oPlayer;
    oSAnimPose m_oLocalPose;
    oSAnimModelPose m_oModelPose;
    oSAnimModelPose m_oSecondModelPose;
};
