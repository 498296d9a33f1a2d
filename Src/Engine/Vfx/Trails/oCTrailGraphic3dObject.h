#pragma once

#include "Engine/Vfx/oGraphOwnedObject.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Scene/oI3dObject.h"
#include "Engine/Vfx/oCTrailTank.h"

#include <cstdint>

class oCMaterial;
class oCMesh;
class oCMeshBuffer;
class oSScheduler;

// A scene object that draws the trails of its tank as ribbons (class
// 82205956): the tank, a dynamic mesh buffer rebuilt from it and the
// material the owner gives. The derived objects update it from a serial
// step of their node's scene (priority -12100, keyed by their class).
class oITrailGraphic3dObject : public oI3dObject
{
    oMETA_CLASS_DECLARE(oITrailGraphic3dObject);

public:
    static constexpr uint32_t ClassId = 82205956;
    static constexpr int32_t StepPriority = -12100;
    static void RegisterMembers(oCMetaClass*) {}

    // Takes a new dynamic mesh buffer (made on the device at once) and the
    // mesh that carries it with the material to the draw.
    oITrailGraphic3dObject();
    ~oITrailGraphic3dObject() override;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return ClassId; }

    // One draw item with the mesh, the material (the view's default when
    // none), the node's world matrix and the world bounds; nothing while the
    // mesh is empty or the object hangs on no node.
    void InsertPrimitives(oIDrawPrimitiveHandler& a_rHandler) override;

    oCTrailTank& GetTank() { return m_oTank; }
    const oCTrailTank& GetTank() const { return m_oTank; }
    oCMeshBuffer* GetMeshBuffer() const { return m_pMeshBuffer.Get(); }
    oCMaterial* GetMaterial() const;
    void SetMaterial(oCMaterial* a_pMaterial);
    bool IsScheduled() const { return m_pStepHost != nullptr; }

    // Rebuilds the mesh from the tank and takes its box as the local bounds.
    void RebuildMesh();
    // The mesh buffer holds no vertex.
    bool IsMeshEmpty() const;

    // On a node of a scene the object joins the scene's step; off it, it
    // leaves (the derived objects' Schedule and Unschedule).
    void OnAttachToNode(oI3dGraphNode* a_pNode) override;
    void OnDetachFromNode() override;
    void OnAttachToGraph(oCSceneGraph* a_pGraph) override;
    void OnDetachFromGraph() override;

protected:
    // The derived object's step joined (once it hangs on a node of a graph
    // with a step host) and left; nothing here.
    virtual void Schedule() {}
    virtual void Unschedule() {}

    oCTrailTank m_oTank;
    oCTResourcePtr<oCMeshBuffer> m_pMeshBuffer;
    oCTResourcePtr<oCMesh> m_pMesh;
    oSScheduler* m_pStepHost = nullptr;
};

// The trail object of a trail effect (class 4803): the emit points being
// emitted and a step that ages the trails, commits the heads and rebuilds
// the mesh once a frame.
class oCTrailGraphic3dObject : public oITrailGraphic3dObject
{
    oMETA_CLASS_DECLARE(oCTrailGraphic3dObject);

public:
    static constexpr uint32_t ClassId = 4803;
    static void RegisterMembers(oCMetaClass*) {}

    oCTrailGraphic3dObject() = default;
    // Leaves the step; frees the emit points and the trails.
    ~oCTrailGraphic3dObject() override;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return ClassId; }


    // A new head with the life, on a trail from the tank (life time = life,
    // the damping given), appended to the active heads.
    oCTrailEmitPoint* AddEmitPoint(float a_fLife, float a_fDamping);
    // The head's trail goes to the pool to fade, the head is committed one
    // last time, taken from the active heads and freed.
    void ReleaseEmitPoint(oCTrailEmitPoint* a_pPoint);
    // Every head freed, the tank cleared, the bounds emptied.
    void ClearAll();

    // Called from the destructor, so that an owner that keeps the object on
    // the heap learns when a node deleted it.
    void SetDeletedCallback(void* a_pObject, void (*a_pfnDeleted)(void*))
    {
        m_oDeleted.Set(a_pObject, a_pfnDeleted);
    }

    // Whether a node's scene runs the object's update in its step (the
    // default); an owner that updates the object itself turns it off, so
    // that the trails are not aged twice a frame.
    void SetOwnStep(bool a_bOwnStep);

    uint32_t GetEmitPointCount() const { return m_vpEmitPoints.Count(); }
    oCTrailEmitPoint* GetEmitPoint(uint32_t a_uIndex) const { return m_vpEmitPoints[a_uIndex]; }

    // The step's call: age, commit every head, rebuild (or, without trails
    // and with an empty mesh, empty the bounds).
    void _UpdateNodeCallback(const oSTime& a_rTime);

private:
    void Schedule() override;
    void Unschedule() override;

    oCTVector<oCTrailEmitPoint*> m_vpEmitPoints;
    bool m_bOwnStep = true;
    oSGraphDeletedHook m_oDeleted;
};
