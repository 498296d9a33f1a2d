#pragma once

#include "Legacy/Scene/CGeometry.h"

struct GfxMaterial;
struct GfxTexture;

// A geometry whose atomic is a particle block of the graphics library (a
// particle tank; 10, 1; class word 74). The block is either stored whole as
// an atomic, or (flag bit 7) described field by field after the common
// fields: stored format word, active count, capacity, the local bounding
// sphere, then for flag bits 12-20 the per-particle arrays (capacity
// entries each), for bits 21-27 the whole-block values and for bit 29 the
// block's texture, by name (the file's texture reader and writer; none when
// no texture of that name is loaded).
//
// Load refuses a block whose arrays, values and texture name are larger than
// the record holds, or whose active count exceeds its capacity.
class CParticleGeometry : public CGeometry
{
public:
    static constexpr int ClassId = 1;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CGeometry::IsKindOf(a_uClassWord);
    }
    // Destroys the atomic (a particle geometry is not on the bridge).
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    // With flag bit 7: the block's fields as Load reads them. 1.
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The draw list. 1.
    int Prepare(int a_iKind) override;

    // World-space particles: the world sphere is the local one.
    const GfxSphere& GetWorldBoundingSphere() override;
    // 7 (13 with the late lists) unless fixed; the world-space bit is set.
    void UpdateRenderList() override;
    // Slot 15: the arrays changed. False without an atomic.
    virtual bool CommitParticles();

    // The texture of the particle block's material; null without a block or
    // without a material (a block of capacity 0).
    GfxTexture* GetTexture() const;
    // Installs the texture (or none) on the block's material: the new one's
    // count is raised before the old one's is lowered (the old one goes when
    // it falls to 0), so installing the texture already there keeps it.
    // Nothing without a material.
    void SetTexture(GfxTexture* a_pTexture);

    std::int32_t GetCapacity() const;
    std::int32_t GetActiveCount() const;
    // The local sphere from the active particles' positions (or matrix
    // positions): the box's middle, the largest distance + 1, times 1.1.
    void RecomputeBoundsFromPositions();
    void RecomputeBoundsFromMatrices();

    // The block's material; null without a block or a material.
    GfxMaterial* BlockMaterial() const;

private:
    int LoadBlock(IKFile* a_pFile);
    void RecomputeBounds(std::uint32_t a_uChannel, int a_iOffset);
};
