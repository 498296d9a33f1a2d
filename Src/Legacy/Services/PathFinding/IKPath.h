#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KMath.h"

#include <cstdint>
#include <vector>

// A path through the level evaluated by distance along it: a point and, on
// request, the unit tangent there (a zero tangent where the path does not
// move). Paths are level objects (category 12) that are never saved.
class IKPath : public IKSerializable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 28);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }

    // ComputePoint, answering the point.
    virtual KV3d GetPoint(KV3d& a_rPoint, float a_fDistance, KV3d* a_pTangent)
    {
        ComputePoint(a_rPoint, a_fDistance, a_pTangent);
        return a_rPoint;
    }
    // The point at a distance from the start and, when a_pTangent is not
    // null, the unit tangent there.
    virtual void ComputePoint(KV3d& a_rPoint, float a_fDistance, KV3d* a_pTangent) = 0;
    virtual float GetLength() const = 0;
    // The points the path is built on, in order, and their count (none for
    // a path without them).
    virtual const KV3d* GetControlPoints(std::uint32_t& a_ruCount) const
    {
        a_ruCount = 0;
        return nullptr;
    }
};

// Path helpers of the legacy code, through the table square root.
float Length2(float a_fX, float a_fY);
void V3dZero(KV3d& a_rV);

// Whether the record still holds a_uCount stored elements of a_uSize bytes
// (without a known end: at most 65536 of them), so that no count from a
// file claims more memory than the file can fill.
bool KPathCountFits(IKFile* a_pFile, std::uint32_t a_uCount, std::uint32_t a_uSize);

// A 32-bit count and that many raw elements of T's size. False, the array
// empty, when the count does not fit the record or the file ends early.
template<class T>
bool KReadPathArray(IKFile* a_pFile, std::vector<T>& a_rArray)
{
    a_rArray.clear();
    std::uint32_t uCount = 0;
    if (a_pFile->ReadValues(&uCount, 4, 1) != 4 || !KPathCountFits(a_pFile, uCount, sizeof(T)))
        return false;
    a_rArray.resize(uCount);
    if (uCount != 0 && a_pFile->ReadValues(a_rArray.data(), int(sizeof(T)), int(uCount)) != int(uCount * sizeof(T)))
    {
        a_rArray.clear();
        return false;
    }
    return true;
}

// The index of the sample (or segment) a distance falls in: the integer part
// of a_fDistance / a_fStep, limited to 0 .. a_uLast; 0 for a distance or a
// step that gives no number.
std::uint32_t KPathStepIndex(float a_fDistance, float a_fStep, std::uint32_t a_uLast);
