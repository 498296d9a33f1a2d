#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/KMath.h"

#include <cfloat>
#include <cstdint>
#include <vector>

class IKFile;

// One step of a squad's choreography (12, 15; class words 972 and 12): a
// formation of places (each a place, a direction and a byte), the time range
// the step lasts, the ratio it waits for before it may end, and three
// settings packed in a word (bits 0-2, 3-5 and 6-7).
//
// Record (kinds 0-3; kinds 4-6 read and write nothing): the place count n,
// n places of 25 bytes (place, direction, byte), the shortest and longest
// times, the end ratio and the flag word. The count is checked against the
// bytes the record holds before room is claimed: exactly n places (10 for
// none).
class CKChoreoKey : public IKSerializable
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 15;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int PlaceSize = 25;
    static constexpr std::uint32_t FirstCapacity = 10;

    struct SPlace
    {
        KV3d m_v3Place{};
        KV3d m_v3Direction{};
        std::uint8_t m_u8Byte = 0;
    };

    CKChoreoKey() { m_vPlaces.reserve(FirstCapacity); }

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    void Clear() override { std::vector<SPlace>().swap(m_vPlaces); }
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    // Kinds 0-3 register the key with the saving manager. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // 0 when the record is cut short (the key then holds no place).
    int Load(IKFile* a_pFile, int a_iKind) override;

    std::vector<SPlace> m_vPlaces;
    float m_fMinTime = 0.0f;
    float m_fMaxTime = 0.0f;
    float m_fEndRatio = 0.0f;
    std::uint16_t m_u16KeyFlags = 0;
};

// A squad's choreography (12, 27; class words 1740 and 12): the step it is
// at (negative: stopped), the seconds spent in it and its number of steps.
// Its keys are held by the squad, in choreography order.
//
// Record (kinds 0-3; kinds 4-6 read and write nothing), 6 bytes: the clock,
// the step (signed byte), the step count. A count above 127 cannot be
// reached by the signed step and fails the load; a refused record leaves
// the choreography as it was. A step at or past the count is kept as read
// (the squad's level check refuses it) and names no key.
class CKChoreography : public IKSerializable
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 27;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int RecordSize = 6;
    static constexpr std::uint8_t MaxSteps = 127;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    // Back to its first step, clock 0.
    void Play()
    {
        m_i8Step = 0;
        m_fClock = 0.0f;
        m_dClock = 0.0;
    }
    // One frame of a_fDelta in step key a_rKey: the clock runs and is
    // compared with a threshold drawn anew each call between the key's
    // shortest and longest times; reaching it moves to the next step
    // (wrapping to the first) with the clock at 0, and answers true.
    // Stopped, without steps, or with the longest time below the shortest:
    // nothing, false.
    //
    // The clock is summed in double and a threshold counts as reached when
    // the clock is within ClockTolerance of it, relative to the threshold:
    // frame times rounded to float (1/60, 0.02) fall a hair short of a step
    // time that is a whole number of frames (at most the float rounding of
    // one frame time, a relative 6e-8, whatever the count) and would add one
    // frame to it. So equal shortest and longest times last exactly that
    // long, to the frame (1 s at 1/60 s: 60 frames; 2 s at 0.02 s: 100),
    // and a time a little longer than a whole number of frames takes the
    // next frame (1.00001 s at 1/60 s: 61).
    static constexpr double ClockTolerance = 4.0 * double(FLT_EPSILON);
    bool Advance(const CKChoreoKey& a_rKey, float a_fDelta);

    // The stored clock; the running sum is m_dClock, taken again from this
    // whenever the two differ (after a load or a write of the member).
    float m_fClock = 0.0f;
    std::int8_t m_i8Step = -1;
    std::uint8_t m_u8StepCount = 0;

private:
    double m_dClock = 0.0;
};

// The key of choreography a_iChoreo's current step in a squad's key list
// (choreography j owning the m_u8StepCount keys after those of 0 to j - 1).
// None for a negative or absent choreography, a stopped one, a step at or
// past its own step count (it would name the next choreography's key), or
// an index past the keys.
template<class TChoreoList, class TKeyList>
CKChoreoKey* KCurrentChoreoKey(const TChoreoList& a_rChoreos, const TKeyList& a_rKeys, std::int64_t a_iChoreo)
{
    if (a_iChoreo < 0 || std::uint64_t(a_iChoreo) >= std::uint64_t(a_rChoreos.size()))
        return nullptr;
    std::uint64_t uIndex = 0;
    for (std::int64_t j = 0; j < a_iChoreo; ++j)
        uIndex += a_rChoreos[std::size_t(j)] ? a_rChoreos[std::size_t(j)]->m_u8StepCount : 0u;
    const CKChoreography* pChoreo = a_rChoreos[std::size_t(a_iChoreo)];
    if (!pChoreo || pChoreo->m_i8Step < 0 || std::uint32_t(pChoreo->m_i8Step) >= pChoreo->m_u8StepCount)
        return nullptr;
    uIndex += std::uint64_t(pChoreo->m_i8Step);
    return uIndex < std::uint64_t(a_rKeys.size()) ? a_rKeys[std::size_t(uIndex)] : nullptr;
}

static_assert(CKChoreoKey::ClassWord == 972u && CKChoreography::ClassWord == 1740u);
