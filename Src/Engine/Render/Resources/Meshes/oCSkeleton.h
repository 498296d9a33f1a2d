#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oIResource.h"

#include <cstdint>

class oCColor;
class oCSkeleton;
class oIDebugDrawer;
struct oSAnimModelPose;
struct oSMeshBoneMap;
struct oSTriangleMesh;

// One bone of a skeleton, stored by value inside it (class 0x1614): its
// name (clips address it by that name, which may carry a namespace prefix
// ending with ':'), the name meshes' skinning data bind to, its parent
// (an index into the skeleton's bones, -1 for a root) and its bind pose.
// Matrices are row-vector transforms: model = local x parent's model; the
// rotation and translation are those of the local bind matrix, kept in
// step with it.
//
// Stored form, keyless: the name, the skin-binding name, the inverse bind,
// model bind and local bind matrices (16 "value[]" floats each), the
// parent index as an unsigned 32-bit value (-1 as FFFFFFFFh). Reading
// refreshes the rotation and translation from the local bind matrix.
class oCBone : public oISerializable
{
    oMETA_CLASS_DECLARE(oCBone);

public:
    static constexpr uint32_t ClassId = 0x1614;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}

    bool Serialize(oISerializer& a_rSerializer) override;

    void SetName(const oCString& a_rsName) { m_sName = a_rsName; }
    // The parent bone in the skeleton's array, null for a root (or a bone
    // outside a skeleton).
    const oCBone* GetParent() const;
    // Whether a_rBone is this bone's parent or a further ancestor (never
    // the bone itself). The walk stops after as many steps as the skeleton
    // has bones, so a cycle answers false.
    bool IsDescendantOf(const oCBone& a_rBone) const;
    void SetLocalMatrix(const oCMatrix4& a_m4);
    void SetModelMatrix(const oCMatrix4& a_m4) { m_m4ModelBind = a_m4; }
    // Inverse of the model bind matrix; a singular one is copied as is.
    void ComputeInverseBind();
    // local x parent's local x ... up to the root.
    void ComputeModelFromLocal();
    // A root: local = model; else local = model x inverse of the parent's
    // model (the parent's model itself when singular).
    void ComputeLocalFromModel();

    oCString m_sName;
    oCString m_sSkinBindingName;
    int32_t m_iParentIndex = -1;
    oCSkeleton* m_pSkeleton = nullptr;
    oCQuaternion m_qRotation;
    oCVec3 m_v3Translation;
    oCMatrix4 m_m4LocalBind;
    oCMatrix4 m_m4InverseBind;
    oCMatrix4 m_m4ModelBind;

private:
    void RefreshFromLocal();
};
oCONTAINER_EMBEDDED_OBJECT(oCBone);

// The part of a bone or track name after its last ':' (all of it without
// one): the name without its namespace prefixes, as name lookups compare it.
void oNameAfterLastColon(const oCString& a_rs, const char*& a_rpText, uint32_t& a_ruLength);

// The evaluation order and parent table of a skeleton, derived from its
// bones and never stored.
struct oSSkeletonOrder
{
    // Every bone reachable from a root once, each parent before its
    // children: the roots, then each bone's children as one group, groups
    // depth first. Entries past the last listed bone stay 0.
    oCTVector<int32_t> m_viEvaluationOrder;
    // Parent index of each bone.
    oCTVector<int32_t> m_viParents;

    void Build(const oCSkeleton& a_rSkeleton);
};

// The binding of one triangle mesh's bone names to one skeleton's bones.
struct oSMeshBoneMap
{
    // Per mesh bone name, the matching skeleton bone or -1.
    oCTVector<int32_t> m_viSkeletonBoneOfMeshBone;
    // Per skeleton bone, the (last) matching mesh bone or -1.
    oCTVector<int32_t> m_viMeshBoneOfSkeletonBone;

    // A mesh bone name matches the first skeleton bone whose skin-binding
    // name is the same after the first ':' of each (the whole name without
    // one), searching from the bone of the same index and wrapping. False
    // when some mesh bone found no skeleton bone; the others still match.
    bool Build(const oSTriangleMesh& a_rMesh, const oCSkeleton& a_rSkeleton);
    void Clear();
};

// The skeleton a geometry is skinned with (class 0x1617, version 1.1,
// "Skeleton"): bones with their hierarchy and bind poses, and the box of
// the bones' model bind translations. Usually stored inside its geometry.
//
// Stored form: the bones as a container of embedded bones, then from 1.1
// the bounds as six keyless floats (min, max); a 1.0 skeleton has no bounds
// and computes them from its bones. This program once wrote 1.0 skeletons
// of the bone names only, before bones were objects of their own: a 1.0
// file whose class table lists no bone class is of that kind, and its
// bones read as roots with identity bind poses. Reading fails on a parent
// index that names no other bone of the skeleton or on a parent chain that
// never reaches a root (a cycle), so a loaded skeleton's hierarchy is
// always a forest; a read that fails leaves the skeleton as it was.
class oCSkeleton : public oIResource
{
    oMETA_CLASS_DECLARE(oCSkeleton);

public:
    static constexpr uint32_t ClassId = 0x1617;
    static constexpr uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    static oCTLibrary<oCSkeleton>& GetLibrary();

    bool Serialize(oISerializer& a_rSerializer) override;
    // Destroys the bones; the order and bounds stay until the next load or
    // Rebuild. (A skeleton is never taken from the resource cache: the base
    // answer of CanUseResourceCache stands.)
    void ResetContent() override;

    uint32_t GetBoneCount() const { return m_vBones.Count(); }
    const oCBone& GetBone(uint32_t a_uIndex) const { return m_vBones[a_uIndex]; }
    oCBone& GetBone(uint32_t a_uIndex) { return m_vBones[a_uIndex]; }
    // Appends a root bone of that name with identity bind poses; call
    // Rebuild once the bones are set up.
    oCBone& AddBone(const oCString& a_rsName);
    // Order record and bounds from the bones.
    void Rebuild();
    // The index of the bone of that name, exactly, or -1.
    int32_t FindBone(const oCString& a_rsName) const;
    // The animation's look-up: -1 for the empty name; a name with ':' must
    // equal a bone's full name; else it is compared with the text after
    // each bone name's last ':'. The first match, or -1.
    int32_t FindBoneIndex(const oCString& a_rsName) const;
    // The first bone without parent; -1 when there is none.
    int32_t GetRootBoneIndex() const;
    void BuildEvaluationOrder(oCTVector<int32_t>& a_rviOut) const;
    void ComputeBounds();
    // Every bone's model bind matrix, in bone order.
    void GetBindPose(oCTVector<oCMatrix4>& a_rvOut) const;
    // Appends one line per bone: the indent once per ancestor, then the
    // bone's name; each root in index order followed depth first by its
    // subtree, children in index order. Bones on a parent cycle (only an
    // unchecked skeleton built in memory has them) are not listed.
    void ListBoneTree(oCTVector<oCString>& a_rvsOut, const oCString& a_rsIndent) const;
    const oSSkeletonOrder& GetOrder() const { return m_oOrder; }
    const oCBox3& GetBounds() const { return m_b3Bounds; }

    // --- tools (debug drawing, processor skinning)
    // Points and axes go through the world matrix W (row vectors). Each bone
    // draws a line from its parent's position (the origin for a root) to its
    // own, its axes (0.1 long: x red, y green, z blue) and its name at the
    // line's middle.
    // DrawBindPoseAt with the identity and white.
    void DrawBindPose(oIDebugDrawer& a_rDrawer) const;
    // The model bind matrices, lines 1.0 wide in the colour.
    void DrawBindPoseAt(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_m4World, const oCColor& a_cColor) const;
    // The pose's first min(matrices, bones) bones, lines 0.01 wide; stops at
    // the first bone whose parent has no matrix.
    void DrawPose(oIDebugDrawer& a_rDrawer, const oSAnimModelPose& a_rPose, const oCMatrix4& a_m4World,
                  const oCColor& a_cColor) const;
    // Writes into the target's first vertices the source's positions and
    // normals blended over their four influences (weights summed as given,
    // zero ones included; the normal is not renormalised) with the skinning
    // matrices of the pose (each bone's inverse bind, then its pose matrix);
    // a_rMap gives the skeleton bone of each mesh bone. An influence whose
    // mesh bone lies past the map or maps to no bone of this skeleton adds
    // nothing. Nothing at all happens when the source has no "skinning"
    // layer, or when the pose, the target or the layer is shorter than the
    // skeleton or the source needs. The target's other vertex bytes stay.
    void SkinVertices(const oSTriangleMesh& a_rSource, oSTriangleMesh& a_rTarget, const oSAnimModelPose& a_rPose,
                      const oSMeshBoneMap& a_rMap) const;

    oSSkeletonOrder m_oOrder;
    oCTVector<oCBone> m_vBones;
    oCBox3 m_b3Bounds{oCVec3(), oCVec3()};

private:
    bool ReadBoneNames(oISerializer& a_rSerializer);
    void AdoptBones();
};

// A counted hold on a new dynamic skeleton of the skeleton library: what a
// geometry reads the skeleton stored inside its file into.
oCTResourcePtr<oCSkeleton> oSkeletonRefDynamic();

// The interface of tools that work on skeletons (class 0xCC63649): reflected
// so that stored class tables naming it resolve; it has no members and no
// implementation in the engine.
class oISkeletonProcessor
{
    oMETA_CLASS_DECLARE(oISkeletonProcessor);

public:
    static constexpr uint32_t ClassId = 0xCC63649;
    virtual ~oISkeletonProcessor() = default;
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual uint32_t GetClassId() const { return StaticClassId; }
};
