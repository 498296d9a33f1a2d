#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/KMath.h"

// A passage between two sectors (12, 17; class word 1100): box A is the
// region that belongs to sector A, box B the region of sector B. Each box
// is {maximum x, y, z, minimum x, y, z}; a point on a face is inside.
class CKSas : public IKSerializable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 17);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 17; }
    // Kind 0: registers itself with the saving manager.
    int DeclareSave(int a_iKind) override;
    // Sectors A and B, then both boxes (56 bytes), for every kind.
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    static bool IsInside(const float (&a_rBox)[6], const KV3d& a_rPoint);

    std::int32_t m_iSectorA = 0;
    std::int32_t m_iSectorB = 0;
    float m_aBoxA[6] = {};
    float m_aBoxB[6] = {};
};
