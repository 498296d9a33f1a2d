#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/KMath.h"

#include <cstdint>
#include <vector>

class IKPath;

// Flags (event ids) at distances along a path, with a cursor (12, 23; class
// word 1484): moving the cursor raises the event of every flag passed, in
// increasing flag order, either way along the path.
//
// Level record (kind 0; other kinds read nothing): path (reference), flag
// count F (32-bit), initial cursor, then when F > 0 the F distances and the
// F 16-bit event ids. A count the record cannot hold fails the load (0).
class CKFlaggedPath : public IKSerializable
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 23;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    // Event ids whose bits 3-15 are all set name no event.
    static constexpr std::uint16_t FirstNoEvent = 0xFFF8;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Frees the flags.
    void Clear() override;
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    // Takes every message and does nothing: 0.
    int OnMessage(int, void*) override { return 0; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    std::uint32_t GetFlagCount() const { return std::uint32_t(m_vFlagDistances.size()); }
    // 0 and null past the flags.
    float GetFlagDistance(std::uint32_t a_uIndex) const;
    std::uint16_t* GetFlagEvent(std::uint32_t a_uIndex);

    // Set the cursor and evaluate the path there (the point is left alone
    // without a path); raise nothing.
    void SetDistance(KV3d& a_rPoint, float a_fDistance, KV3d* a_pTangent);
    KV3d SetDistancePoint(KV3d& a_rPoint, float a_fDistance);
    // With e and d the highest flag indices whose distances lie below the
    // old cursor and below the new distance (-1 for none): raises flags e + 1
    // to d when moving forward, d + 1 to e otherwise, in increasing index
    // order, then as SetDistance.
    void MoveTo(KV3d& a_rPoint, float a_fDistance, KV3d* a_pTangent);
    KV3d MoveToPoint(KV3d& a_rPoint, float a_fDistance);

    IKPath* m_pPath = nullptr;
    float m_fCursor = 0.0f;
    std::vector<float> m_vFlagDistances;
    std::vector<std::uint16_t> m_vFlagEvents;
};
