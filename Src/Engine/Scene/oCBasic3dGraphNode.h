#pragma once

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Scene/oI3dGraphNode.h"

// A node placed by a rotation quaternion (used as stored, not normalised),
// a per-axis scale and a translation: local = rotation rows scaled by the
// scale, translation in row 3; world = local x parent's world (row vectors).
// Setters that find the value already stored mark nothing.
class oCBasic3dGraphNode : public oI3dGraphNode
{
    oMETA_CLASS_DECLARE(oCBasic3dGraphNode);

public:
    static void RegisterMembers(oCMetaClass*) {}

    oCBasic3dGraphNode() = default;
    // For a node that is a member of its owner: `oCBasic3dGraphNode m_oNode{oCBasic3dGraphNode::Member};`
    // (see SetOwnedByMember).
    struct oSMember
    {
    };
    static constexpr oSMember Member{};
    explicit oCBasic3dGraphNode(oSMember) { SetOwnedByMember(); }
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return StaticClassId; }
    void UpdateWorldTransform() override;

    void SetTranslation(const oCVec3& a_v3Translation);
    const oCVec3& GetTranslation() const { return m_v3Translation; }
    void SetRotation(const oCQuaternion& a_qRotation);
    const oCQuaternion& GetRotation() const { return m_qRotation; }
    // Marks the node and hands out the rotation for writing in place.
    oCQuaternion& EditRotation();
    // Always marks.
    void SetUniformScale(float a_fScale);
    const oCVec3& GetScale() const { return m_v3Scale; }
    // Scale = the lengths of rows 0-2, rotation from the normalised rows,
    // translation = row 3. Always marks.
    void SetFromMatrix(const oCMatrix4& a_m4);
    // The local transform of the stored rotation, scale and translation.
    void BuildLocalMatrix(oCMatrix4& a_rm4Out) const;

    oCQuaternion m_qRotation{0.0f, 0.0f, 0.0f, 1.0f};
    oCVec3 m_v3Scale{1.0f, 1.0f, 1.0f};
    oCVec3 m_v3Translation{0.0f, 0.0f, 0.0f};
};

// A basic node that follows its parent's world position only: its parent
// part is the parent's world transform with the upper 3x3 made identity.
class oCLocalRotation3dGraphNode : public oCBasic3dGraphNode
{
    oMETA_CLASS_DECLARE(oCLocalRotation3dGraphNode);

public:
    static void RegisterMembers(oCMetaClass*) {}

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return StaticClassId; }
    void UpdateWorldTransform() override;
};

// A node placed by a local matrix: world = local x parent's world.
class oCMatrix3dGraphNode : public oI3dGraphNode
{
    oMETA_CLASS_DECLARE(oCMatrix3dGraphNode);

public:
    static void RegisterMembers(oCMetaClass*) {}

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return StaticClassId; }
    void UpdateWorldTransform() override;

    const oCMatrix4& GetLocalMatrix() const { return m_m4Local; }
    // Marks the node and hands out the local matrix for writing in place.
    oCMatrix4& EditRotation();

    oCMatrix4 m_m4Local;
};
