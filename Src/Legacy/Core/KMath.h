#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

// The legacy engine's small math and array helpers: lookup-table roots (the
// graphics library's tables, about 12 significant bits), 3-vector helpers,
// movers that approach a target at a fixed speed, swap removal from pointer
// arrays and arrays grown by granules.

struct KV3d
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// 0 for a value whose bit pattern is 0.
float TableSqrt(float a_fValue);
float TableInvSqrt(float a_fValue);

float V3dLength(const KV3d& a_rV);
float V3dDistance(const KV3d& a_rA, const KV3d& a_rB);
// Normalises in place and answers the length before; a zero length leaves
// the vector as it is and answers 0.
float V3dNormalize(KV3d& a_rV);
void V3dSub(KV3d& a_rA, const KV3d& a_rB);                    // a -= b
void V3dAdd(KV3d& a_rOut, const KV3d& a_rA, const KV3d& a_rB); // out = a + b
void V3dScaleInv(KV3d& a_rV, float a_fScale);                 // v *= 1 / s

// Moves current towards target by speed (units per second) * dt, landing on
// the target when the step would pass it.
struct KPointMover
{
    KV3d m_vTarget;
    KV3d m_vCurrent;
    float m_fSpeed = 0.0f;
};
const KV3d& MovePointTowards(KPointMover& a_rMover, float a_fDt);

// Colours are four 8-bit channels, least significant byte first. The speed
// is a fraction of the full channel range per second; the fractional part
// of each step carries to the next call.
struct CKColourFader
{
    std::uint32_t m_uTarget = 0xFFFFFFFFu;
    std::uint32_t m_uCurrent = 0xFFFFFFFFu;
    float m_fSpeed = 0.0f;
    float m_fRemainder = 0.0f;
};
std::uint32_t MoveColorTowards(CKColourFader& a_rMover, float a_fDt);
void SetCurrentColor(CKColourFader& a_rMover, std::uint32_t a_uColor);

struct KPointerArray
{
    void** m_ppItems = nullptr;
    std::int32_t m_iCount = 0;
};
// Removes the first occurrence, moving the last item into its slot: (found,
// its index), or (not found, count) — (not found, 0) for an empty array.
std::pair<bool, std::int32_t> RemoveSwapPointer(KPointerArray& a_rArray, const void* a_pItem);

// A block of elements of a fixed size grown by a fixed granule. The legacy
// code uses the element sizes and granules 12/4, 1/16, 4/16 and 12/16; a new
// array's capacity is its granule.
class KGranuleArray
{
public:
    KGranuleArray(std::uint32_t a_uElementSize, std::uint32_t a_uGranule);
    KGranuleArray(const KGranuleArray&) = delete;
    KGranuleArray& operator=(const KGranuleArray&) = delete;
    ~KGranuleArray() { Free(); }

    // For an array without a block: a block of n elements (n not 0) or of the
    // kept capacity (n = 0); the count is unchanged. False when the array has
    // a block already or the allocation fails.
    bool Allocate(std::uint32_t a_uCount);
    // Grows the block (kept content) to n rounded down to the granule plus
    // one granule when it has fewer than n elements or there is no block;
    // the count becomes n. False, with nothing changed, when that capacity
    // passes the 32-bit range or cannot be allocated.
    bool Resize(std::uint32_t a_uCount);
    void* ElementAt(std::uint32_t a_uIndex) const
    {
        return static_cast<std::uint8_t*>(m_pItems) + std::size_t(a_uIndex) * m_uElementSize;
    }
    // Releases the block; the count becomes 0, the capacity stays.
    void Free();

    void* GetItems() const { return m_pItems; }
    std::uint32_t GetCapacity() const { return m_uCapacity; }
    std::uint32_t GetCount() const { return m_uCount; }

private:
    void* m_pItems = nullptr;
    std::uint32_t m_uCapacity = 0;
    std::uint32_t m_uCount = 0;
    std::uint32_t m_uElementSize;
    std::uint32_t m_uGranule;
};
