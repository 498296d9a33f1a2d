#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oIDebugDrawer;
class oI3dGraphNode;
class oCGraphic3dObject;
class oCAnimGraphic3dObject;
struct oCLocator;

// A place on a graphic object: the node carrying it, optionally a bone of
// an animated object and optionally a named offset (locator) of its
// geometry. A plain value that owns nothing: the geometry must outlive the
// locator's use, and the owner resolves it again when the object's geometry
// or skeleton changes.
//
// Local matrix L (row vectors, the left factor acts first): identity
// without bone or offset, the offset O, the bone matrix B, or O x B. The
// world matrix is L x W with W the node's world transform.
struct oS3dObjectLocator
{
    oI3dGraphNode* m_pNode = nullptr;
    oCAnimGraphic3dObject* m_pObject = nullptr;
    const oCLocator* m_pNamedOffset = nullptr;
    int32_t m_iBone = -1;

    void Reset();
    // Stands on the node alone. Returns true.
    bool SetNode(oI3dGraphNode* a_pNode);
    // Resolves a name on an object: a named offset of its geometry (name
    // compared without regard to case), and on an animated object the bone
    // the offset names or, without an offset, the bone of that name. False
    // when neither was found (the locator stands on the node alone).
    bool SetFromObject(oCGraphic3dObject* a_pObject, const oCString& a_rsName);
    // Brings the node's transform up to date first, then L x W.
    void GetWorldMatrix(oCMatrix4& a_rOut) const;
    // M x L x W: something placed at M relative to the locator.
    void GetWorldMatrixOf(oCMatrix4& a_rOut, const oCMatrix4& a_m4Local) const;
    // L; writes nothing without bone and offset.
    void GetLocalMatrix(oCMatrix4& a_rOut) const;
    // M x L (M itself without bone and offset).
    void TransformToNodeSpace(oCMatrix4& a_rOut, const oCMatrix4& a_m4) const;
    // The world matrix's axes from its position: arrows of the scaled axes
    // (Z, X, Y; dark blue, red, green; head factor 0.2) and lines of the unit
    // axes at width 2 in light tones.
    void DebugDraw(oIDebugDrawer& a_rDrawer) const;

private:
    // Whether there is an L; writes it. A bone index past the matrices in
    // use counts as no bone.
    bool BuildLocal(oCMatrix4& a_rOut) const;
};
