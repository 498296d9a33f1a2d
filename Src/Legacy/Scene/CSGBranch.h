#pragma once

#include "Legacy/Scene/CSGLeaf.h"

// A branch of the legacy scene graph (11, 9; class word 587): a leaf with a
// list of children (singly linked through each child's next, newest first).
// A branch does not own its children; the level owns every scene object.
class CSGBranch : public CSGLeaf
{
public:
    static constexpr int ClassId = 9;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int BranchRecordSize = 79;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CSGLeaf::IsKindOf(a_uClassWord);
    }
    // Forgets the children (each detached: no parent, bone 255; their frames
    // stay hung until the orphaning), then the leaf's release.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    // Kind 0: registers itself, then every child in list order. 1.
    int DeclareSave(int a_iKind) override;
    // The leaf record and the first child (79 bytes). 1.
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The leaf's linking; 0 when the children list loops, is longer than the
    // level can hold or names a leaf whose parent is another.
    int Prepare(int a_iKind) override;

    // Stamps itself, then traverses the children in list order.
    void Traverse(void* a_pAccumulators, IKTime* a_pTime) override;
    int CollectMarkedChildren(CSGLeaf** a_ppOut, int a_iCapacity) override;
    bool IsBranch() const override { return true; }
    // Slots 8-9. AddChild takes a detached leaf (no parent, bone 255) and
    // puts it at the head of the children, its frame under this frame.
    virtual void AddChild(CSGLeaf* a_pLeaf);
    // Nothing for a leaf that is not a child.
    virtual void RemoveChild(CSGLeaf* a_pLeaf);
    void DetachAllChildren();

    CSGLeaf* m_pFirstChild = nullptr;

protected:
    int LoadBranchRecord(IKFile* a_pFile);
    void TraverseChildren(void* a_pAccumulators, IKTime* a_pTime);
    int PrepareChildren();
};
