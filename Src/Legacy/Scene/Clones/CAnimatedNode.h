#pragma once

#include "Legacy/Scene/Clones/CClone.h"

#include <array>
#include <cstdint>
#include <vector>

struct GfxAnimation;
struct GfxAnimInterpolator;
struct GfxHierarchy;
class IKKinematicsChain;

// A pair of animations asked for together: the first, and the alternative
// that the remastered look plays when the game layer lets it (see
// KPlayAlternativeAnimations). Either may be none.
struct CSAnimationPair
{
    GfxAnimation* m_pFirst = nullptr;
    GfxAnimation* m_pAlternative = nullptr;
};
// The animation of a pair that plays now.
GfxAnimation* KChoosePairAnimation(const CSAnimationPair& a_rPair);

// An animated node (11, 21; class word 1355): a node with a skeleton (a
// library frame hierarchy hung under the node's frame, with its animation
// hierarchy and interpolator) that plays and blends animations, carries
// leaves on its bones and runs its kinematic chains after the pose.
//
// Blend modes (leaf flags bits 7-8): 0 none, 1 from a frozen pose, 2 from
// the previous animation still playing, 3 a fixed mix (the gameplay sets
// the mode and the factor in the blend elapsed value). Flags bit 6 keeps a
// blend state (a second interpolator) from preparation on.
//
// Bone children are linked through their next link in a list of their own,
// those of one bone next to each other; their frames are not hung under the
// node's frame: their world matrices are computed from their bones.
//
// Level record: the node record, the bone children and chains heads
// (references), the skeleton (a 32-bit count; when at least 1 a frame-list
// chunk whose first frame is the skeleton root) and the animation names (a
// 32-bit count, then names of at most NameLength characters). A damaged
// record, a bone child on a bone the skeleton lacks, a bone or chain list
// that loops fails the load; a missing or unreadable frame list leaves the node
// without a skeleton.
class CAnimatedNode : public CNode
{
public:
    static constexpr int ClassId = 21;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int NameLength = 33;
    static constexpr std::uint16_t FlagBlendState = 0x40;
    static constexpr int BlendModeShift = 7;
    static constexpr std::uint16_t BlendModeMask = 0x180;
    static constexpr float SwitchBlendTime = 0.1f;

    CAnimatedNode();
    ~CAnimatedNode() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CNode::IsKindOf(a_uClassWord);
    }
    // Stops the animation and destroys the skeleton (when the node owns it)
    // and the blend state, detaches the bone children, forgets chains and
    // geometries, then the branch's release.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The node's preparation, the bone children checked and attached, the
    // blend state made or forgotten, the skins given the hierarchy.
    int Prepare(int a_iKind) override;

    void ComputeChildWorldMatrix(CSGLeaf* a_pChild) override;
    // Skipped when hidden: the node's geometry test decides the stamp, then
    // the animation update.
    void Traverse(void* a_pAccumulators, IKTime* a_pTime) override;
    // Marked children, then marked bone children, up to the capacity.
    int CollectMarkedChildren(CSGLeaf** a_ppOut, int a_iCapacity) override;
    // Bone children leave the bone list (no frame work); others as for a
    // branch.
    void RemoveChild(CSGLeaf* a_pLeaf) override;

    // The pair plays from a_fStart; with something playing, it blends in
    // over a_fBlend seconds from the pose of a_iMode (1 frozen, 2 still
    // playing, 3 fixed mix).
    void SetAnimationBlended(const CSAnimationPair& a_rPair, int a_iMode, float a_fStart, float a_fBlend);
    void SetAnimation(const CSAnimationPair& a_rPair, float a_fStart);
    // False without a current animation; else whether its duration is at
    // most the wrapped time plus the tolerance.
    bool IsAnimationOver(float a_fTolerance) const;
    // Links the leaf after the first bone child of that bone (or at the
    // head). False (nothing changes) for a leaf that is attached, a bone of
    // 255 or more or one the skeleton does not have.
    bool AttachChildToBone(int a_iBone, CSGLeaf* a_pLeaf);
    void DetachFromBone(CSGLeaf* a_pLeaf);
    // The bone's matrix in the hierarchy; null for a bone it does not have.
    GfxMatrix* GetBoneMatrix(int a_iBone) const;
    int GetBoneCount() const;
    // The skeleton as the level record holds it: the bone count (0 without a
    // hierarchy, and nothing after it), then the skeleton's frame-list chunk.
    // 1; 0 when the list cannot be built or written.
    int SaveSkeleton(IKFile* a_pFile);
    // Mixes the blend state's pose into the main pose by the factor (0:
    // nothing).
    void ApplyBlend(float a_fFactor);
    // The animation update of the traversal with the frame's time step.
    void UpdateAnimation(IKTime* a_pTime);
    // Wraps a time into an animation's duration (unchanged without one, for
    // a duration of 0 or when it equals the duration).
    static float WrapTime(float a_fTime, const GfxAnimation* a_pAnimation);

    int GetBlendMode() const { return (m_uFlags & BlendModeMask) >> BlendModeShift; }
    void SetBlendMode(int a_iMode)
    {
        m_uFlags = std::uint16_t((m_uFlags & ~BlendModeMask) | ((a_iMode & 3) << BlendModeShift));
    }
    GfxHierarchy* GetHierarchy() const { return m_pHierarchy; }
    GfxAnimInterpolator* GetInterpolator() const;
    const char* GetAnimationName(int a_iIndex) const;
    int GetAnimationNameCount() const { return int(m_vNames.size()); }

    GfxFrame* m_pSkeletonRoot = nullptr;
    CSGLeaf* m_pBoneChildren = nullptr;
    GfxHierarchy* m_pHierarchy = nullptr;
    IKKinematicsChain* m_pChains = nullptr;
    float m_fAnimationTime = 0.0f;
    float m_fWrappedTime = 0.0f;
    GfxAnimation* m_pCurrent = nullptr;
    GfxAnimation* m_pLastApplied = nullptr;
    CSAnimationPair m_oRequested;
    GfxAnimInterpolator* m_pBlendState = nullptr;
    float m_fBlendDuration = 0.0f;
    float m_fBlendElapsed = 0.0f;

protected:
    void ClearAnimationState();
    // The bone children and chains heads.
    int LoadBoneChildren(IKFile* a_pFile);
    int LoadChains(IKFile* a_pFile);
    int LoadSkeleton(IKFile* a_pFile);
    int LoadNames(IKFile* a_pFile);
    // The bone list: every leaf names this node and a bone the skeleton
    // has; the list ends within what a level holds. The chains list ends.
    int PrepareBoneChildren();
    int PrepareAnimatedNode();
    // Destroys the skeleton the node read (not a clone manager's).
    void ReleaseSkeleton();
    void TraverseBoneChildren(void* a_pAccumulators, IKTime* a_pTime);

    std::vector<std::array<char, NameLength + 1>> m_vNames;
};

// An animated clone (11, 22; class word 1419): an animated node whose
// skeleton and bounds come from the clone manager's shared model, named like
// a clone. The clone manager binds its sphere, instance and hierarchy.
//
// Level record: the node record, the bone children head and the clone word;
// for level files (kind 0) the model's name and the animation names. Saves
// hold the bone children head and the clone word.
class CAnimatedClone : public CAnimatedNode
{
public:
    static constexpr int ClassId = 22;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    CAnimatedClone() = default;
    // The skeleton is the clone manager's, which may be gone.
    ~CAnimatedClone() override { m_pHierarchy = nullptr; }

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CAnimatedNode::IsKindOf(a_uClassWord);
    }
    // The mirror forgets the clone; the shared skeleton stops and is
    // forgotten with the sphere; then the animated node's release.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    // Kind 0: registers itself, its children, bone children and chains.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    // Skipped when hidden: the sphere's view test stamps a visible clone;
    // the animation runs either way.
    void Traverse(void* a_pAccumulators, IKTime* a_pTime) override;
    void SetCloneValue(std::int16_t a_iValue) override { m_oModel.SetCloneValue(a_iValue); }
    std::int16_t GetCloneValue() const override { return m_oModel.GetCloneValue(); }

    float GetRadius() const { return m_oModel.GetRadius(); }
    void SetRadius(float a_fRadius) { m_oModel.SetRadius(a_fRadius); }
    // The clone manager's binding: the instance's sphere, the instance and
    // its skeleton's hierarchy.
    void Bind(GfxSphere* a_pSphere, GfxCloneMember* a_pInstance, GfxHierarchy* a_pHierarchy);

    KSCloneModel m_oModel;
};
