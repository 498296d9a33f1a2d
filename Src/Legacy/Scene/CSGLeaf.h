#pragma once

#include "Legacy/Scene/CSGMovable.h"

#include <cstdint>

class CSGBranch;
class IKFile;

// A leaf of the legacy scene graph (11, 8; class word 523): a movable with a
// place in the scene's own tree (parent and the link that chains the
// children of one parent), flags, a bone index and the visibility stamp.
//
// Tree states: detached (no parent, bone 255); hung on the parent's frame
// (parent, bone 255); on a bone of an animated parent (bone below 255).
//
// Flags: bit 1 hidden (the traversal skips the leaf and all below it), bit 2
// marked (CollectMarkedChildren), bits 3-4 a node's culling mode; the others
// are stored and saved for the classes that use them.
//
// Stamp: the legacy frame number (1-65534) at which the traversal last found
// the leaf visible; 0 never, 65535 reserved for static nodes whose bounds
// are not computed yet.
class CSGLeaf : public CSGMovable
{
public:
    static constexpr int ClassId = 8;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint16_t FlagHidden = 0x2;
    static constexpr std::uint16_t FlagMarked = 0x4;
    static constexpr std::uint8_t NoBone = 255;
    static constexpr int LeafRecordSize = 75;
    // Parent chains longer than this (or looping) fail a level's load: world
    // matrices and the traversal recurse along them.
    static constexpr int MaxDepth = 1024;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CSGMovable::IsKindOf(a_uClassWord);
    }
    // Leaves the parent's children list, releases the mirror data, then
    // orphans the child frames.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    // Kind 0: registers with the saving manager. 1.
    int DeclareSave(int a_iKind) override;
    // The 75-byte leaf record: local matrix, parent, flags, bone, next. 1.
    int Save(IKFile* a_pFile, int a_iKind) override;
    // The leaf record; the stamp becomes 0. 1; 0 when the file ends inside it.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Hangs the frame under the parent's (bone 255) and tells the mirror. 1;
    // 0 when the parent chain loops or is deeper than MaxDepth.
    int Prepare(int a_iKind) override;

    void UpdateWorldMatrix() override;
    void ComputeChildWorldMatrix(CSGLeaf* a_pChild) override;
    // Slots 3-7.
    virtual void Traverse(void* a_pAccumulators, IKTime* a_pTime);
    virtual int NullQuery() { return 0; }
    virtual int CollectMarkedChildren(CSGLeaf** a_ppOut, int a_iCapacity);
    virtual bool IsBranch() const { return false; }
    virtual bool IsNode() const { return false; }

    // The hierarchy root of the frame is not waiting for world matrices.
    bool IsHierarchyClean() const;
    bool IsVisibleThisFrame() const;

    CSGLeaf* m_pNext = nullptr;
    CSGBranch* m_pParent = nullptr;
    std::uint16_t m_uFlags = 0;
    std::uint8_t m_uBoneIndex = NoBone;
    std::uint16_t m_uStamp = 0;
    void* m_pMirror = nullptr;
    std::uint8_t m_uTransformRefresh = 1;

protected:
    int LoadLeafRecord(IKFile* a_pFile);
    void SaveLeafRecord(IKFile* a_pFile);
    int PrepareLeaf();
    // Local copied to world at the top of a chain, else the parent's world
    // times the local.
    void BringWorldUpToDate();
};

// Removes a leaf from a singly linked list of leaves and clears its link;
// false (list unchanged) when it is not there.
bool UnlinkSceneLeaf(CSGLeaf** a_ppHead, CSGLeaf* a_pLeaf);

// The legacy frame counter: 1-65534, advanced by the graphics module once a
// legacy frame (0 before the first frame).
extern std::uint16_t g_uSceneFrameCounter;
inline std::uint16_t& KSceneFrameCounter()
{
    return g_uSceneFrameCounter;
}
