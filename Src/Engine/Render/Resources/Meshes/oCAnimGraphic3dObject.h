#pragma once

#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Render/Resources/Meshes/oIMeshClipPlayer.h"
#include "Engine/Render/Resources/Meshes/oSAnimModelPose.h"
#include "Engine/Resources/oCTResourcePtr.h"

class oSScheduler;

// A graphic object deformed by a skeleton. It holds the skeleton of the
// first geometry it is given that has one (a later geometry's skeleton is
// not taken; only the part bone maps are rebuilt against the held one) and
// shows either its own model pose (the skeleton's bind pose until an owner
// writes it) or an external pose that its owner computes and keeps alive
// (owners run the clip player and convert its result). Bone matrices are
// row-vector transforms: p maps to p B.
//
// While it belongs to a graph whose step host is set, the object is in the
// host's animation step (priority -10000, identifier 5632), which all
// skinned objects of that host share; the step is created with the first
// and freed with the last. Each frame with time passing, an object without
// external pose goes back to the bind pose (its bounds stay) and one with
// an external pose takes its bounds from it; a frame of zero time changes
// nothing.
//
// Local bounds come from the bone positions of the pose in use: grown by
// the bounds margin when one is set; else, while the pose's box is valid,
// the box the bones span widened on every side by the geometry box's
// largest side and moved by that box's centre; else the geometry's box.
//
// An owner may give the object a clip player (GetClipPlayer): while the
// object has no external pose, its step then advances the player, which
// writes the own pose, and the bounds follow it.
//
// Each part's primitive carries three skinning words: the pose in use, the
// part's bone map and the skeleton (all zero without a skeleton); the
// renderer forms the skinning matrices from them.
class oCAnimGraphic3dObject : public oCGraphic3dObject
{
    oMETA_CLASS_DECLARE(oCAnimGraphic3dObject);

public:
    static constexpr int32_t AnimStepPriority = -10000;
    static constexpr uint32_t AnimStepId = 5632;
    static void RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetLabel(oSStringRef("Anim 3d object")); }

    // Releases the skeleton, then (the base) the geometry.
    ~oCAnimGraphic3dObject() override;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return StaticClassId; }
    // Joins, respectively leaves, the animation step of the graph's host.
    void OnAttachToGraph(oCSceneGraph* a_pGraph) override;
    void OnDetachFromGraph() override;

    // Hold the geometry, then take its skeleton when none is held yet (the
    // own pose becomes its bind pose), rebuild the bone maps and the margin.
    void SetGeometry(oCGeometry* a_pGeometry) override;
    void ReplaceGeometry(oCGeometry* a_pGeometry) override;
    // Release the geometry and refresh the bounds, then drop the skeleton
    // and the margin.
    void ClearGeometry() override;
    void RefreshBounds() override;
    // One map per geometry part, from the part's first triangle mesh against
    // the held skeleton; nothing without parts or skeleton.
    void BuildBoneMaps();
    // The mesh buffers keep no bounds margin of their own: 0.
    void UpdateBoundsMargin();

    // Into the host's animation step (created when the host has none); a
    // second call does nothing. Nothing without a graph or host.
    void RegisterAnimStep();
    // Out of that step (freed once empty); a second call does nothing.
    void UnregisterAnimStep();
    void RegisterAnimStepAndRefresh();
    // Uses the external pose from now on (null: the own pose), leaves the
    // animation step and refreshes the bounds. The pose is not owned.
    void SetAnimSource(oSAnimModelPose* a_pSource);
    // (p B) M with B the bone's matrix; a bone index past the matrices in
    // use applies no bone.
    oCVec3 TransformBonePoint(int32_t a_iBone, const oCMatrix4& a_m4, const oCVec3& a_v3Point) const;
    // The matrix that follows the skeleton's bones in the array in use, or
    // null when the array holds no matrix past them.
    const oCMatrix4* GetMatricesAfterBones() const;
    // The pose in use: the external one when set, else the own one.
    const oSAnimModelPose& GetPoseInUse() const { return m_pAnimSource ? *m_pAnimSource : m_oModelPose; }
    // The bone matrices in use.
    const oCTVector<oCMatrix4>& GetBoneMatrices() const { return GetPoseInUse().m_vBoneMatrices; }
    // The held skeleton (null until a geometry with one was given).
    oCSkeleton* GetSkeleton() const { return m_pSkeleton.Get(); }
    // The object's clip player, made on first demand through the animation
    // library's service; null without the service or a skeleton.
    oIMeshClipPlayer* GetClipPlayer();
    oIMeshClipPlayer* FindClipPlayer() const { return m_pClipPlayer.get(); }
    // The per-frame update run by the animation step.
    void _UpdateInternalAnimTree(const oSTime& a_rTime);
    bool IsAnimStepRegistered() const { return m_bStepRegistered; }

    oCTResourcePtr<oCSkeleton> m_pSkeleton;
    bool m_bStepRegistered = false;
    float m_fBoundsMargin = 0.0f;
    oCTVector<oSMeshBoneMap> m_vBoneMaps;
    oSAnimModelPose* m_pAnimSource = nullptr;
    oSAnimModelPose m_oModelPose;

protected:
    void StartPrimitive(oSDrawPrimitive& a_rPrimitive, uint32_t a_uPart,
                        oIDrawPrimitiveHandler& a_rHandler) const override;

private:
    void TakeSkeletonOf(oCGeometry* a_pGeometry);

    oSScheduler* m_pStepHost = nullptr; // the host the step was joined on
    std::unique_ptr<oIMeshClipPlayer> m_pClipPlayer;
};
