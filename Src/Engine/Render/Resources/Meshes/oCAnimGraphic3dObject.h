#pragma once

#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Math/oCMatrix4.h"
#include "Common/Kernel/Time/oSTime.h"

class oCSkeleton;
class oSScheduler;

// An animation result computed outside the object (the game layer builds
// one per mirrored skinned node): bone matrices, a transform and bounds.
struct oSAnimSource
{
    oCTVector<oCMatrix4> m_vBoneMatrices;
    oCMatrix4 m_m4Transform;
    oCBox3 m_b3Bounds = oCBox3::Empty();
};

// A graphic object deformed by a skeleton. Its bone matrices are its own
// (computed by its animation tree once a frame in the animation step) or
// those of an animation source. Bone matrices are row-vector transforms:
// p maps to p B.
//
// While it belongs to a graph whose step host is set, the object is in the
// host's animation step (priority -10000, identifier 5632), which all
// skinned objects of that host share; the step is created with the first
// and freed with the last.
class oCAnimGraphic3dObject : public oCGraphic3dObject
{
    oMETA_CLASS_DECLARE(oCAnimGraphic3dObject);

public:
    static constexpr int32_t AnimStepPriority = -10000;
    static constexpr uint32_t AnimStepId = 5632;
    static void RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetLabel(oSStringRef("Anim 3d object")); }

    ~oCAnimGraphic3dObject() override;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return StaticClassId; }
    // Joins, respectively leaves, the animation step of the graph's host.
    void OnAttachToGraph(oCSceneGraph* a_pGraph) override;
    void OnDetachFromGraph() override;

    // Into the host's animation step (created when the host has none); a
    // second call does nothing. Nothing without a graph or host.
    void RegisterAnimStep();
    // Out of that step (freed once empty); a second call does nothing.
    void UnregisterAnimStep();
    void RegisterAnimStepAndRefresh();
    // Uses the source's matrices from now on (null: its own), leaves the
    // animation step and refreshes the bounds.
    void SetAnimSource(oSAnimSource* a_pSource);
    // (p B) M with B the bone's matrix; a bone index past the matrices in
    // use applies no bone.
    oCVec3 TransformBonePoint(int32_t a_iBone, const oCMatrix4& a_m4, const oCVec3& a_v3Point) const;
    // The matrix that follows the skeleton's bones in the array in use, or
    // null when the array holds no matrix past them.
    const oCMatrix4* GetMatricesAfterBones() const;
    // The bone matrices in use.
    const oCTVector<oCMatrix4>& GetBoneMatrices() const;
    // The skeleton: the geometry's.
    oCSkeleton* GetSkeleton() const;
    // The per-frame update run by the animation step.
    void _UpdateInternalAnimTree(const oSTime& a_rTime);
    bool IsAnimStepRegistered() const { return m_bStepRegistered; }

    bool m_bStepRegistered = false;
    oSAnimSource* m_pAnimSource = nullptr;
    oCTVector<oCMatrix4> m_vOwnBoneMatrices;
    // Skinning entries of 32 bytes per part, handed to the primitives.
    struct oSSkinningEntry
    {
        uint32_t m_auWords[8];
    };
    oCTVector<oSSkinningEntry> m_vSkinning;
    uint32_t m_uAnimUpdates = 0;

protected:
    void StartPrimitive(oSDrawPrimitive& a_rPrimitive, uint32_t a_uPart,
                        oIDrawPrimitiveHandler& a_rHandler) const override;

private:
    oSScheduler* m_pStepHost = nullptr; // the host the step was joined on
};
