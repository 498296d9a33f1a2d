#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oSStringRef.h"

#include <cstdint>

// An animated instance as bone followers see it: a skeleton whose bones
// are found by name, the pose of each bone (the current pose, or the
// default pose while there is none) and the world matrix of the node the
// instance is drawn at. The skeleton may be reloaded with fewer bones at any
// time, so an index found earlier is checked against GetBoneCount before use.
// A holder lives as long as what carries it (a geometry component): a
// follower that keeps one keeps a guard on its anchor too.
class oIGoBoneHolder
{
public:
    virtual ~oIGoBoneHolder() = default;
    const oCLifeAnchor& GetLifeAnchor() const { return m_oLife; }
    // The index of the named bone; -1 when the name is empty or unknown.
    virtual std::int32_t FindBoneIndex(const oSStringRef& a_rName) const = 0;
    // The bones of the current skeleton.
    virtual std::uint32_t GetBoneCount() const = 0;
    // The bone's pose matrix (in the node's space); false when the pose has
    // no entry for the index.
    virtual bool GetBonePose(std::int32_t a_iIndex, oCMatrix4& a_rm4Out) const = 0;
    virtual oCMatrix4 GetNodeWorldMatrix() const = 0;

private:
    oCLifeAnchor m_oLife;
};

// What a bone follower asks of each component of the object that owns the
// bone: the component's active animated instance, or null. Geometry
// components answer it.
class oIGoBoneSource
{
public:
    virtual ~oIGoBoneSource() = default;
    virtual oIGoBoneHolder* GetActiveBoneHolder() const = 0;
};
