#pragma once

#include "Common/Kernel/Math/oCMatrix4.h"
#include "Common/Kernel/Text/oCTString.h"
#include "Engine/World/GameObjects/oCGoComponent.h"

#include <cstdint>

class oCGraphic3dObject;
class oI3dGraphNode;

// The geometry component ("Geometry component", class 0x3AF12A): a scene
// node made with the geometry and the graphic object on it, and whether the
// geometry is loaded and the object attached. Loading the geometry and
// making the node are the component kinds' work; here the component answers
// what its object shows: bone matrices of an animated object, in the node's
// space or in the world.
class oCGoCptGeometry : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCGoCptGeometry);

public:
    static constexpr std::uint32_t ClassId = 0x3AF12A;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoCptGeometry() = default;
    oCGoCptGeometry(const oCGoCptGeometry&) = delete;

    oCGraphic3dObject* GetGraphicObject() const { return m_pObject; }
    // The named bone's matrix among those in use (the animation source's,
    // else the object's own). False, a_rOut untouched, unless the component
    // is ready, its object is animated with a skeleton, the skeleton knows
    // the name and the index is below the number of matrices in use.
    bool GetBoneMatrix(const oCString& a_rsBone, oCMatrix4& a_rOut) const;
    // The bone matrix followed by the node's world transform; false without
    // a node (nothing read) or when GetBoneMatrix fails.
    bool GetBoneWorldMatrix(const oCString& a_rsBone, oCMatrix4& a_rOut) const;

    oI3dGraphNode* m_pNode = nullptr;
    oCGraphic3dObject* m_pObject = nullptr;
    bool m_bReady = false;
};
