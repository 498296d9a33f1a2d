// Growable array against std::vector on the same work (integers, 16-byte
// records and engine strings): appending without a
// reserve (growth by reallocation), and erasing from the front, the middle and
// the back until empty (the engine's array also shrinks its block on the way).
// pair: BM_Push<oCTBenchVector<std::int32_t>, std::int32_t>/1000 | BM_Push<std::vector<std::int32_t>, std::int32_t>/1000 | <= 1.1
// pair: BM_Push<oCTBenchVector<std::int32_t>, std::int32_t>/100000 | BM_Push<std::vector<std::int32_t>, std::int32_t>/100000 | <= 1.1 -- 1.03-1.06x (34 us against 32.5): the loop stores the element and the count (an int32 store may alias the 32-bit count, std::vector keeps pointers); std's loop moved between 32 and 52 us from build to build with its code unchanged
// pair: BM_Push<oCTBenchVector<oSRecord16>, oSRecord16>/1000 | BM_Push<std::vector<oSRecord16>, oSRecord16>/1000 | <= 1.1
// pair: BM_Push<oCTBenchVector<oSRecord16>, oSRecord16>/100000 | BM_Push<std::vector<oSRecord16>, oSRecord16>/100000 | <= 1.1
// pair: BM_Push<oCTBenchVector<oCString>, oCString>/1000 | BM_Push<std::vector<oCString>, oCString>/1000 | <= 1.1
// pair: BM_Push<oCTBenchVector<oCString>, oCString>/100000 | BM_Push<std::vector<oCString>, oCString>/100000 | <= 1.1
// pair: BM_Erase<oCTBenchVector<std::int32_t>, std::int32_t, EraseFront>/4096 | BM_Erase<std::vector<std::int32_t>, std::int32_t, EraseFront>/4096 | <= 1.1
// pair: BM_Erase<oCTBenchVector<std::int32_t>, std::int32_t, EraseMiddle>/4096 | BM_Erase<std::vector<std::int32_t>, std::int32_t, EraseMiddle>/4096 | <= 1.1
// pair: BM_Erase<oCTBenchVector<std::int32_t>, std::int32_t, EraseBack>/65536 | BM_Erase<std::vector<std::int32_t>, std::int32_t, EraseBack>/65536 | <= 1.1
// pair: BM_Erase<oCTBenchVector<oSRecord16>, oSRecord16, EraseFront>/4096 | BM_Erase<std::vector<oSRecord16>, oSRecord16, EraseFront>/4096 | <= 1.1
// pair: BM_Erase<oCTBenchVector<oSRecord16>, oSRecord16, EraseBack>/65536 | BM_Erase<std::vector<oSRecord16>, oSRecord16, EraseBack>/65536 | <= 1.1
// pair: BM_Erase<oCTBenchVector<oCString>, oCString, EraseFront>/4096 | BM_Erase<std::vector<oCString>, oCString, EraseFront>/4096 | <= 1.1
// pair: BM_HalfwayOscillation<oCTBenchVector<std::int32_t>> | BM_HalfwayOscillation<std::vector<std::int32_t>> | report -- the array gives half its block back at each removal, by design
#include "Kernel/Text/oCTString.h"
#include "Kernel/Containers/oCTVector.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
struct oSRecord16
{
    float m_afValues[4];
};

template <class T> T MakeValue(std::int64_t a_iIndex);
template <> std::int32_t MakeValue<std::int32_t>(std::int64_t a_iIndex)
{
    return static_cast<std::int32_t>(a_iIndex);
}
template <> oCString MakeValue<oCString>(std::int64_t)
{
    // A copy of an owned text: every push allocates the copy's buffer.
    static const oCString s_sOwned("a text long enough to need its own buffer");
    return s_sOwned;
}
template <> oSRecord16 MakeValue<oSRecord16>(std::int64_t a_iIndex)
{
    const float fValue = static_cast<float>(a_iIndex);
    return oSRecord16{{fValue, fValue + 1.0f, fValue + 2.0f, fValue + 3.0f}};
}

// Uniform calls over both containers.
template <class T> void Push(oCTVector<T>& a_rVector, const T& a_rValue)
{
    a_rVector.Add(a_rValue);
}
template <class T> void Push(std::vector<T>& a_rVector, const T& a_rValue)
{
    a_rVector.push_back(a_rValue);
}
template <class T> void EraseAt(oCTVector<T>& a_rVector, std::uint32_t a_uIndex)
{
    a_rVector.RemoveAt(a_uIndex);
}
template <class T> void EraseAt(std::vector<T>& a_rVector, std::uint32_t a_uIndex)
{
    a_rVector.erase(a_rVector.begin() + a_uIndex);
}
template <class T> std::uint32_t SizeOf(const oCTVector<T>& a_rVector)
{
    return a_rVector.Count();
}
template <class T> std::uint32_t SizeOf(const std::vector<T>& a_rVector)
{
    return static_cast<std::uint32_t>(a_rVector.size());
}

template <class V, class T> void BM_Push(benchmark::State& a_rState)
{
    const std::int64_t iCount = a_rState.range(0);
    for (auto _ : a_rState)
    {
        V vValues;
        for (std::int64_t i = 0; i < iCount; ++i)
        {
            Push(vValues, MakeValue<T>(i));
        }
        benchmark::DoNotOptimize(vValues.data());
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * iCount);
}

enum EErasePosition
{
    EraseFront,
    EraseMiddle,
    EraseBack,
};

template <class V, class T, EErasePosition E> void BM_Erase(benchmark::State& a_rState)
{
    const std::int64_t iCount = a_rState.range(0);
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        V vValues;
        for (std::int64_t i = 0; i < iCount; ++i)
        {
            Push(vValues, MakeValue<T>(i));
        }
        a_rState.ResumeTiming();
        while (SizeOf(vValues) != 0)
        {
            const std::uint32_t uSize = SizeOf(vValues);
            EraseAt(vValues, E == EraseFront ? 0 : E == EraseMiddle ? uSize / 2 : uSize - 1);
        }
        benchmark::DoNotOptimize(vValues.data());
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * iCount);
}

// Alternating one append and one removal at the end across the halfway point
// of a 64-slot block (32 <-> 33 elements). The engine array cuts its block to
// 32 slots at each removal and doubles it again at each append, by design;
// std::vector never gives memory back.
template <class V> void BM_HalfwayOscillation(benchmark::State& a_rState)
{
    V vValues;
    for (std::int32_t i = 0; i < 33; ++i)
    {
        Push(vValues, i);
    }
    for (auto _ : a_rState)
    {
        EraseAt(vValues, SizeOf(vValues) - 1);
        Push(vValues, std::int32_t(7));
        benchmark::DoNotOptimize(vValues.data());
    }
}
} // namespace

// std::vector has data(); give the engine array the same spelling here only.
template <class T> struct oCTBenchVector : oCTVector<T>
{
    T* data() { return this->Data(); }
};

#define KORVEL_PUSH(T)                                                                                        \
    BENCHMARK(BM_Push<oCTBenchVector<T>, T>)->Arg(1000)->Arg(100000);                                         \
    BENCHMARK(BM_Push<std::vector<T>, T>)->Arg(1000)->Arg(100000)
#define KORVEL_ERASE(T, E, N)                                                                                 \
    BENCHMARK(BM_Erase<oCTBenchVector<T>, T, E>)->Arg(N);                                                      \
    BENCHMARK(BM_Erase<std::vector<T>, T, E>)->Arg(N)

KORVEL_PUSH(std::int32_t);
KORVEL_PUSH(oSRecord16);
KORVEL_ERASE(std::int32_t, EraseFront, 4096);
KORVEL_ERASE(std::int32_t, EraseMiddle, 4096);
KORVEL_ERASE(std::int32_t, EraseBack, 65536);
KORVEL_ERASE(oSRecord16, EraseFront, 4096);
KORVEL_ERASE(oSRecord16, EraseBack, 65536);
KORVEL_PUSH(oCString);
KORVEL_ERASE(oCString, EraseFront, 4096);
BENCHMARK(BM_HalfwayOscillation<oCTBenchVector<std::int32_t>>);
BENCHMARK(BM_HalfwayOscillation<std::vector<std::int32_t>>);
