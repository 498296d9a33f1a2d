#pragma once

#include "Kernel/Time/oSTime.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Render/Resources/Meshes/oSAnimPose.h"

#include <cstdint>

// A node of an animation tree. An owner calls Update once per frame with the
// frame time, then Evaluate into a pose it keeps between frames. Evaluate
// writes one entry per bone of the skeleton the node is bound to and the
// root motion of the step; it may leave the pose empty when it has nothing
// to show, and never advances time. Children are borrowed: a node neither
// creates nor destroys them.
class oIAnimNode
{
    oMETA_CLASS_DECLARE(oIAnimNode);

public:
    static constexpr std::uint32_t ClassId = 0x2F54A43;

    virtual ~oIAnimNode() = default;
    // Every node class is registered with the reflection system under its
    // class identifier (the interface as abstract).
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassId() const { return StaticClassId; }
    // Advances the node by the frame time's delta; the interface's does
    // nothing.
    virtual void Update(const oSTime& a_rTime) { (void)a_rTime; }
    virtual void Evaluate(oSAnimPose& a_rPose) = 0;
};
