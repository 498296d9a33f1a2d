#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Scene/oI3dGraphNode.h"

#include <cstdint>

class oCEntity;
class oIEntityCpnt;

// A node a locator starts from: a scene-graph node, optionally preceded by a
// bone of an animated graphic object (index -1: none) and by a named
// locator's matrix. The bone's matrix is read from the current pose of the
// graphic object the component shows when the reference is evaluated (the
// object takes another pose, or is replaced, after the reference was made).
struct oSEntity3dNodeRef
{
    oI3dGraphNode* m_pNode = nullptr;
    const oCMatrix4* m_pNamedLocator = nullptr;
    // The component whose graphic object holds the bone (null: no bone).
    oIEntityCpnt* m_pBoneCpnt = nullptr;
    std::int32_t m_iBone = -1;

    void Clear() { *this = oSEntity3dNodeRef{}; }
    // The world transform: the node's world matrix (its dirty chain brought
    // up to date first), preceded by the bone's current matrix and then by
    // the named locator's matrix; identity without a node. A bone past the
    // palette counts as none.
    // (Inline: locators evaluate one each per frame, many of them.)
    void Evaluate(oCMatrix4& a_rm4Out) const
    {
        const oCMatrix4* pm4World = NodeWorld();
        if (pm4World == nullptr)
        {
            a_rm4Out.SetIdentity();
            return;
        }
        a_rm4Out = *pm4World;
        if (m_iBone >= 0 || m_pNamedLocator != nullptr)
            ApplyInner(a_rm4Out);
    }
    // The node's own world matrix, its dirty chain brought up to date first
    // (the bone and the named locator left out); null without a node.
    const oCMatrix4* NodeWorld() const
    {
        if (m_pNode == nullptr)
            return nullptr;
        const oI3dGraphNode* pParent = m_pNode->GetParent();
        if (m_pNode->IsDirty() || (pParent != nullptr && pParent->IsDirty()))
            RefreshNode();
        return &m_pNode->GetWorldTransform();
    }

private:
    // The node's world matrix brought up to date (its dirty bits stay for
    // the frame's own update).
    void RefreshNode() const;
    // The bone, then the named locator, before the node's matrix.
    void ApplyInner(oCMatrix4& a_rm4) const;
};

// Names the node a locator uses as reference (class 0x0FA7401D, "Graphic
// Object Locator", 1.2): a 3D node component of the entity by picker (none:
// the entity's own node) and the name of a named locator or bone inside
// that component's graphic object. Files naming the class
// "oCEntity3dNodeLocator", "oC3dGraphicObjectCpntLocator" or
// "oCAnimaticMeshLocator" are read as this class.
//
// Stored form (no member names): the picker as a sub-object, the name, the
// offset matrix; files of 1.1 carry one more bool, read and dropped. The
// offset only serves to convert locator settings stored at 1.0.
class oCEntity3dNodeCpntLocatorSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEntity3dNodeCpntLocatorSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FA7401D;
    static constexpr std::uint16_t VersionMinor = 2;
    // The 3D node component's settings and runtime classes (their library
    // sits above this one): the kind the picker accepts, and the class the
    // reference must be found with.
    static constexpr std::uint32_t NodeSettingsClassId = 0x1349036C;
    static constexpr std::uint32_t NodeCpntClassId = 0x13490AAF;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;

    // The entity's own node when the picker names nothing or no 3D node
    // component of the entity (active or not) carries the name; otherwise
    // that component's node, or, when the component shows a graphic object,
    // the object's node with the named locator of m_sName in its geometry
    // and, on an animated object, the bone that locator names (without a
    // named locator: the bone called m_sName). Nothing for a null entity.
    oSEntity3dNodeRef Resolve(const oCEntity* a_pEntity) const;

    oCEntityCpntPicker m_oCpnt;
    oCTString<char> m_sName;
    oCMatrix4 m_m4Offset;
};
