#pragma once

#include <cstdint>

class oCBudgetQueue;

// The place of one owner in a budget queue, embedded in the owner. Ready
// while the owner may do its costly work this frame; done once it used its
// turn (TryConsume).
class oCBudgetQueueEntry
{
public:
    oCBudgetQueueEntry() = default;
    oCBudgetQueueEntry(const oCBudgetQueueEntry&) = delete;
    oCBudgetQueueEntry& operator=(const oCBudgetQueueEntry&) = delete;
    // Leaves its queue.
    ~oCBudgetQueueEntry();

    // False when not ready; else the turn is used (done) and true.
    bool TryConsume();
    bool IsReady() const { return m_bReady; }
    bool IsDone() const { return m_bDone; }
    bool IsLinked() const { return m_bLinked; }
    std::uint32_t GetAge() const { return m_uAge; }
    oCBudgetQueue* GetQueue() const { return m_pQueue; }

private:
    friend class oCBudgetQueue;
    oCBudgetQueueEntry* m_pNext = nullptr;
    oCBudgetQueueEntry* m_pPrevious = nullptr;
    oCBudgetQueue* m_pQueue = nullptr;
    bool m_bReady = false;
    bool m_bDone = false;
    bool m_bLinked = false;
    std::uint32_t m_uAge = 0;
};

// Spreads costly work over frames: each frame (Run) the first entries, up
// to the budget (0: all), become ready; an entry that used its turn, or that
// waited more than the maximum age of frames while ready, goes to the end.
// A queue of one entry never requeues it; its age only grows. Entries are
// not owned; an entry leaves its queue when it is destroyed, and a queue
// that goes first unlinks what it still holds. Main thread only.
class oCBudgetQueue
{
public:
    oCBudgetQueue() = default;
    oCBudgetQueue(const oCBudgetQueue&) = delete;
    oCBudgetQueue& operator=(const oCBudgetQueue&) = delete;
    ~oCBudgetQueue() { Clear(); }

    // Appends (leaving any queue it was in): age 0, not ready, not done.
    void Add(oCBudgetQueueEntry* a_pEntry);
    // Unlinks and clears the entry; nothing for an entry of another queue.
    void Remove(oCBudgetQueueEntry* a_pEntry);
    // Moves the entry to the end as Add does.
    void Requeue(oCBudgetQueueEntry* a_pEntry) { Add(a_pEntry); }
    void Clear();
    // The frame's turn: Advance(budget) when the budget is 1 to count, else
    // Advance(count); nothing when empty.
    void Run();
    void Advance(std::uint32_t a_uCount);

    void SetBudget(std::uint32_t a_uBudget) { m_uBudget = a_uBudget; }
    void SetMaxAge(std::uint32_t a_uMaxAge) { m_uMaxAge = a_uMaxAge; }
    std::uint32_t GetBudget() const { return m_uBudget; }
    std::uint32_t GetMaxAge() const { return m_uMaxAge; }
    std::uint32_t GetCount() const { return m_uCount; }
    oCBudgetQueueEntry* GetFirst() const { return m_pFirst; }
    std::uint32_t GetServedThisFrame() const { return m_uServed; }

private:
    friend class oCBudgetQueueEntry;
    void Unlink(oCBudgetQueueEntry* a_pEntry);
    void Append(oCBudgetQueueEntry* a_pEntry);

    std::uint32_t m_uBudget = 0;
    std::uint32_t m_uMaxAge = 1000;
    std::uint32_t m_uCount = 0;
    oCBudgetQueueEntry* m_pFirst = nullptr;
    oCBudgetQueueEntry* m_pLast = nullptr;
    std::uint32_t m_uServed = 0;
};
