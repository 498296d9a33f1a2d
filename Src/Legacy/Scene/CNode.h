#pragma once

#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Scene/CSGBranch.h"

class CGeometry;

// A node of the legacy scene graph (11, 3; class word 203): a branch with a
// name and a list of geometries drawn at its frame (each geometry's atomic
// hangs on the node's frame). A node does not own its geometries.
//
// Culling mode (flags bits 3-4): 0 dynamic (world bounds every frame), 1
// static (bounds once after load), 2 and 3 never culled. The traversal
// stamps a node only when one of its geometries is visible; its children are
// traversed either way. In the dynamic mode a node with one plain or skinned
// geometry keeps a copy of its world sphere beside its own fields, taken at
// the library's bounds epoch: while the epoch has not moved (nothing was
// moved, hung, unhung or re-bounded anywhere) the traversal tests the copy
// and reads neither the geometry, the atomic nor the frame.
class CNode : public CSGBranch
{
public:
    static constexpr int ClassId = 3;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int NameCapacity = 150;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CSGBranch::IsKindOf(a_uClassWord);
    }
    // Forgets the geometries (not detached), then the branch's release.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int) override { return 1; }
    // Writes nothing. 1.
    int Save(IKFile*, int) override { return 1; }
    // The node record: leaf record, first child, first geometry, a signed
    // 16-bit name length and the name. 1; 0 when the file ends inside it or
    // the name is longer than 149 characters.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The branch's linking, then each geometry's atomic onto the frame; 0
    // also when the geometry list loops.
    int Prepare(int a_iKind) override;

    void Traverse(void* a_pAccumulators, IKTime* a_pTime) override;
    bool IsNode() const override { return true; }
    // Slots 10-12.
    virtual void SetCloneValue(std::int16_t a_iValue) { (void)a_iValue; }
    virtual std::int16_t GetCloneValue() const { return 0; }
    virtual const char* GetName() const { return m_acName; }

    void AddGeometry(CGeometry* a_pGeometry);
    void RemoveGeometry(CGeometry* a_pGeometry);
    void RemoveAllGeometries();
    // Whether a geometry is inside the view planes, by the culling mode.
    bool UpdateGeometryVisibility();
    void SetName(const char* a_pName);

    CGeometry* m_pGeometries = nullptr;
    // The traversal's copy of the world sphere of m_pBoundsGeometry (the
    // whole geometry list when it was taken), valid while the bounds epoch is
    // m_uBoundsEpoch (0: no copy).
    GfxSphere m_oBoundsCopy{};
    std::uint64_t m_uBoundsEpoch = 0;
    const CGeometry* m_pBoundsGeometry = nullptr;
    char m_acName[NameCapacity] = {};

protected:
    int LoadNodeRecord(IKFile* a_pFile);
    int PrepareNode();
};
