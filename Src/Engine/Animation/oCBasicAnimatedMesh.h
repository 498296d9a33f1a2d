#pragma once

#include "Common/Files/oISerializable.h"
#include "Engine/Animation/oCAnimBlendNode.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Materials/oCMaterialOverride.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oSAnimModelPose.h"
#include "Engine/Render/Resources/Meshes/oSAnimPose.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Scene/oCTGraphNodeRef.h"
#include "Engine/Animation/oCAnimDictionnary.h"

#include <cstdint>
#include <memory>

class oCBasic3dGraphNode;
class oCBasicAnimatedMesh;
class oCGraphic3dObject;
class oCSceneGraph;
class oIDebugDrawer;

// What a basic animated mesh shows ("Basic Animated Mesh Settings", class
// 0xC3A8903): a geometry, an optional material, a dictionary of clips (a
// new one lists "Static", without a clip: the clip played first) and a
// uniform scale.
//
// Stored form, keyless and without a version test: the geometry reference,
// the material reference, the dictionary as an embedded object, the scale.
class oCBasicAnimatedMeshSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCBasicAnimatedMeshSettings);

public:
    static constexpr std::uint32_t ClassId = 0xC3A8903;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCBasicAnimatedMeshSettings();
    // Both references, a copy of the dictionary and the scale.
    oCBasicAnimatedMeshSettings(const oCBasicAnimatedMeshSettings& a_rOther);
    oCBasicAnimatedMeshSettings& operator=(const oCBasicAnimatedMeshSettings&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;

    // A new runtime over these settings; the caller owns it.
    virtual oCBasicAnimatedMesh* CreateMesh();
    // Resolves the non-empty references through their libraries.
    virtual void LoadResources();
    // Drops the material, then the geometry.
    virtual void ReleaseResources();

    // Appends an entry of that name unless the dictionary has one
    // (HasEntry: a reserved entry counts as none).
    void AddAnimationName(const oCString& a_rsName);
    // Removes the first entry of that name when the dictionary has one
    // (HasEntry).
    void RemoveAnimationName(const oCString& a_rsName);

    oCTResourceRef<oCGeometry> m_rGeometryRef;
    oCTResourceRef<oCMaterial> m_rMaterialRef;
    oCAnimDictionnary m_oAnimDictionary;
    float m_fUniformScale = 1.0f;
};

// The runtime of those settings (class 0xC3A8906, constructed by class
// identifier, never stored): a root node and a mesh node under it that
// carries the scale and the shown object. A skinned geometry (skinning with
// at least one bone) is shown by an animated object posed by the mesh's
// clip player; any other by a plain object. The holder drives it: it calls
// Update and ApplyPose as it needs; the mesh schedules nothing itself.
// Without a geometry the runtime has nodes only and every operation that
// needs an object or a clip does nothing.
class oCBasicAnimatedMesh
{
    oMETA_CLASS_DECLARE(oCBasicAnimatedMesh);

public:
    static constexpr std::uint32_t ClassId = 0xC3A8906;
    static void RegisterMembers(oCMetaClass*) {}

    explicit oCBasicAnimatedMesh(oCBasicAnimatedMeshSettings* a_pSettings = nullptr);
    oCBasicAnimatedMesh(const oCBasicAnimatedMesh&) = delete;
    oCBasicAnimatedMesh& operator=(const oCBasicAnimatedMesh&) = delete;
    virtual ~oCBasicAnimatedMesh();

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassHash() const { return StaticClassId; }
    // Builds the nodes, the shown object, the default clip ("Static" of the
    // dictionary) and the first pose: the default clip at time 0, or the
    // skeleton's rest pose (the bones' local bind transforms).
    virtual void Create(oCSceneGraph* a_pOwner);
    virtual void Release();

    // Under the owner's root node, world transforms brought up to date.
    void Attach();
    void Detach();
    void SetEnabled(bool a_bEnabled);
    bool IsEnabled() const;
    void ApplyMaterialOverride();

    // Looping, root motion 0, from time 0; nothing for a null clip.
    void Play(oCAnimation* a_pClip);
    void Play(oCAnimation* a_pClip, float a_fBlendTime, float a_fSpeed);
    void PlayDefault();
    void PlayDefault(float a_fBlendTime);
    bool IsPlaying(const oCAnimation* a_pClip) const;
    bool IsPlayingDefault() const;
    // Whether the current clip's time after the step, time + speed x step,
    // is at or below 0 (negative speed) or at or above its duration; false
    // without a current clip.
    bool WillReachEnd(float a_fStep) const;
    bool WillAnimReachEnd(const oCAnimation* a_pClip, float a_fStep) const;
    void SetAnimTime(float a_fTime);
    void SetAnimSpeed(float a_fSpeed);
    const oCAnimation* GetCurrentAnim() const;

    // Advances the player and evaluates it into the local pose.
    void Update(float a_fStep);
    // Turns the local pose into the model pose the shown object uses.
    void ApplyPose();
    // The current clip (and the fade) as text at the root node, size 0.2,
    // white; only for an animated mesh with a current clip.
    void DrawDebugText(oIDebugDrawer& a_rDrawer) const;
    // The text DrawDebugText draws (empty when it draws nothing).
    void BuildDebugText(oCString& a_rsOut) const;

    oCSceneGraph* GetOwner() const { return m_pOwner; }
    // Each null once another deleted it (a listener, the end of the owner's graph).
    oCBasic3dGraphNode* GetRootNode() const { return m_oRootNode.Get(); }
    oCBasic3dGraphNode* GetMeshNode() const { return m_oMeshNode.Get(); }
    oCGraphic3dObject* GetGraphicObject() const { return m_oObject.Get(); }
    bool IsAnimated() const { return m_bAnimated; }
    oCAnimation* GetDefaultAnim() const { return m_pDefaultAnim.Get(); }
    const oSAnimPose& GetLocalPose() const { return m_oLocalPose; }
    const oSAnimModelPose& GetModelPose() const { return m_oModelPose; }
    const oSAnimModelPose& GetSecondModelPose() const { return m_oSecondModelPose; }
    oCAnimBlendNode& GetPlayer() { return m_oPlayer; }

    // When set, Update also refreshes the second model pose.
    bool m_bSecondPose = false;

private:
    const oCSkeleton* GetSkeleton() const;
    void RefreshSecondPose();

    oCSceneGraph* m_pOwner = nullptr;
    oCBasicAnimatedMeshSettings* m_pSettings = nullptr;
    // Owned, but they hang in the owner's graph once attached, whose end or
    // listeners may delete them: held by refs, deleted only while they stand.
    oCTGraphNodeRef<oCBasic3dGraphNode> m_oRootNode;
    oCTGraphNodeRef<oCBasic3dGraphNode> m_oMeshNode;
    bool m_bAnimated = false;
    oCTGraphNodeRef<oCGraphic3dObject> m_oObject;
    oCMaterialOverride m_oMaterialOverride;
    oCAnimBlendNode m_oPlayer;
    oSAnimPose m_oLocalPose;
    oSAnimModelPose m_oModelPose;
    oSAnimModelPose m_oSecondModelPose;
    oCTResourcePtr<oCAnimation> m_pDefaultAnim;
    // The clip a play request names: the player keeps a reference of its own.
    oCAnimation* m_pRequested = nullptr;
};
