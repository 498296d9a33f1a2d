#pragma once

#include <atomic>
#include <cstdint>

// A unit of parallel work: an index range [0, m_uCount) that a task
// scheduler (oSTaskScheduler) cuts into chunks, each handed to Execute on
// whichever thread took it. Execute runs on several threads at once for
// disjoint ranges: it may touch only what its indices own.
//
// Completion: the scheduler sets m_uPending to the number of chunks before
// any chunk can start, and each chunk decrements it once after its Execute
// returned, so a thread that reads 0 (IsComplete) may read everything the
// chunks wrote. The owner keeps the set alive until then; a complete set may
// be pushed again.
class oITaskSet
{
public:
    oITaskSet() = default;
    explicit oITaskSet(uint32_t a_uCount) : m_uCount(a_uCount) {}
    oITaskSet(const oITaskSet&) = delete;
    oITaskSet& operator=(const oITaskSet&) = delete;
    // Asserts that no chunk is outstanding.
    virtual ~oITaskSet();

    // Processes indices a_uBegin to a_uEnd - 1. a_iThreadIndex is 0 on a
    // thread that runs the chunk while it waits for a set, else the worker's
    // 1-based number.
    virtual void Execute(uint32_t a_uBegin, uint32_t a_uEnd, int32_t a_iThreadIndex) = 0;

    bool IsComplete() const { return m_uPending.load(std::memory_order_acquire) == 0; }

    uint32_t m_uCount = 1;                  // size of the index range
    std::atomic<uint32_t> m_uPending{0};    // chunks queued and not yet finished
};

// An owner plus an index range; oTakeChunk cuts it from the front, for sets
// that split their own ranges.
struct oSTaskRange
{
    void* m_pObject = nullptr;
    uint32_t m_uBegin = 0;
    uint32_t m_uEnd = 0;
};

// The next chunk of at most a_uMax indices: {object, begin, begin + min(max,
// end - begin)}; the range's begin moves to that chunk's end.
oSTaskRange oTakeChunk(oSTaskRange& a_rRange, uint32_t a_uMax);
