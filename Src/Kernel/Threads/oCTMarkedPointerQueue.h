#pragma once

#include "Kernel/Containers/oCTVector.h"

#include <atomic>
#include <cassert>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <pthread.h>

// A queue of object pointers that any thread may fill and one thread drains
// in small batches, newest first. Each object is queued at most once: a mark
// byte of the object itself (the member given as Mark) says whether it is
// queued, so pushing and removing never search the queue of a thread that
// is not queued. The mark belongs to the queue: it is read and written only
// under the queue's lock, and an object must be removed before it is
// destroyed.
//
// A taken object stays in the drainer's hands until the drainer calls
// Finish for it: Remove (which the owner of an object calls before it
// destroys it, on any thread) waits while the object is in hand, so that
// no object is destroyed while the drainer works on it outside the lock.
// The drainer itself must finish its objects before it removes one of them.
//
// One lock guards the array and the marks; Take holds it only while it moves
// at most the asked number of pointers out, so the drainer's work on them
// happens outside it and a pusher waits for no more than that move; a Take
// of an empty queue does not take the lock at all (the count is mirrored in
// an atomic). A thread that finds the lock held spins briefly before it
// sleeps (see oCQueueLock); a waiting Remove blocks on a condition the
// drainer's Finish signals, and Finish signals only when one waits. The array is the engine's growable
// array: its storage is freed when the queue empties and shrunk by its
// shrink rule as it drains (once per Take).
// The queue's lock: its sections are a few stores long and a pusher and the
// drainer meet on it all the time, so a thread that finds it held spins a
// little (the C library's adaptive mutex) before it sleeps in the kernel.
class oCQueueLock
{
public:
    oCQueueLock()
    {
        pthread_mutexattr_t oAttributes;
        pthread_mutexattr_init(&oAttributes);
        pthread_mutexattr_settype(&oAttributes, PTHREAD_MUTEX_ADAPTIVE_NP);
        pthread_mutex_init(&m_oMutex, &oAttributes);
        pthread_mutexattr_destroy(&oAttributes);
    }
    ~oCQueueLock() { pthread_mutex_destroy(&m_oMutex); }
    oCQueueLock(const oCQueueLock&) = delete;
    oCQueueLock& operator=(const oCQueueLock&) = delete;
    void lock() { pthread_mutex_lock(&m_oMutex); }
    void unlock() { pthread_mutex_unlock(&m_oMutex); }
    bool try_lock() { return pthread_mutex_trylock(&m_oMutex) == 0; }

private:
    pthread_mutex_t m_oMutex;
};

template<class T, std::uint8_t T::*Mark>
class oCTMarkedPointerQueue
{
public:
    // The bits of the mark: waiting in the queue; taken and not finished.
    static constexpr std::uint8_t MarkQueued = 1u << 0;
    static constexpr std::uint8_t MarkInHand = 1u << 1;

    oCTMarkedPointerQueue() = default;
    oCTMarkedPointerQueue(const oCTMarkedPointerQueue&) = delete;
    oCTMarkedPointerQueue& operator=(const oCTMarkedPointerQueue&) = delete;

    // Appends the object unless it is queued already; false then (or for
    // null). An object in the drainer's hands may be queued again.
    bool Push(T* a_pObject)
    {
        if (a_pObject == nullptr)
            return false;
        const std::lock_guard<oCQueueLock> oLock(m_oLock);
        if ((a_pObject->*Mark & MarkQueued) != 0)
            return false;
        a_pObject->*Mark = static_cast<std::uint8_t>(a_pObject->*Mark | MarkQueued);
        m_vpQueued.Add(a_pObject);
        m_uCount.store(m_vpQueued.Count(), std::memory_order_release);
        return true;
    }

    // Waits while the drainer holds the object, then takes it out when it is
    // queued; false when it was not queued.
    bool Remove(T* a_pObject)
    {
        if (a_pObject == nullptr)
            return false;
        std::unique_lock<oCQueueLock> oLock(m_oLock);
        if ((a_pObject->*Mark & MarkInHand) != 0)
        {
            ++m_uWaiting;
            m_oFinished.wait(oLock, [a_pObject] { return (a_pObject->*Mark & MarkInHand) == 0; });
            --m_uWaiting;
        }
        if ((a_pObject->*Mark & MarkQueued) == 0)
            return false;
        a_pObject->*Mark = static_cast<std::uint8_t>(a_pObject->*Mark & ~MarkQueued);
        for (std::uint32_t i = m_vpQueued.Count(); i-- > 0;)
            if (m_vpQueued[i] == a_pObject)
            {
                m_vpQueued.RemoveAt(i);
                break;
            }
        m_uCount.store(m_vpQueued.Count(), std::memory_order_release);
        return true;
    }

    // Moves up to a_uMax objects, the last queued first, into a_ppOut (room
    // for a_uMax); they are no longer queued but in hand until Finish. The
    // number moved.
    std::uint32_t Take(T** a_ppOut, std::uint32_t a_uMax)
    {
        if (m_uCount.load(std::memory_order_acquire) == 0)
            return 0;
        const std::lock_guard<oCQueueLock> oLock(m_oLock);
        const std::uint32_t uCount = m_vpQueued.Count();
        const std::uint32_t uTaken = a_uMax < uCount ? a_uMax : uCount;
        for (std::uint32_t i = 0; i < uTaken; ++i)
        {
            T* pObject = m_vpQueued[uCount - 1 - i];
            assert((pObject->*Mark & MarkQueued) != 0);
            pObject->*Mark = static_cast<std::uint8_t>((pObject->*Mark & ~MarkQueued) | MarkInHand);
            a_ppOut[i] = pObject;
        }
        m_vpQueued.Truncate(uCount - uTaken);
        m_uCount.store(m_vpQueued.Count(), std::memory_order_release);
        return uTaken;
    }

    // The drainer is done with objects it took (a_ppObjects as Take filled
    // it): a Remove waiting for one of them goes on.
    void Finish(T* const* a_ppObjects, std::uint32_t a_uCount)
    {
        if (a_uCount == 0)
            return;
        bool bWaited = false;
        {
            const std::lock_guard<oCQueueLock> oLock(m_oLock);
            for (std::uint32_t i = 0; i < a_uCount; ++i)
                a_ppObjects[i]->*Mark = static_cast<std::uint8_t>(a_ppObjects[i]->*Mark & ~MarkInHand);
            bWaited = m_uWaiting != 0;
        }
        // Only a Remove blocked on an object in hand needs waking.
        if (bWaited)
            m_oFinished.notify_all();
    }

    // Drops every queued object (the ones in hand stay in hand).
    void Clear()
    {
        const std::lock_guard<oCQueueLock> oLock(m_oLock);
        for (std::uint32_t i = 0; i < m_vpQueued.Count(); ++i)
            m_vpQueued[i]->*Mark = static_cast<std::uint8_t>(m_vpQueued[i]->*Mark & ~MarkQueued);
        m_vpQueued.Clear();
        m_uCount.store(0, std::memory_order_release);
    }

    std::uint32_t Count() const { return m_uCount.load(std::memory_order_acquire); }

    // The array's capacity (tests of the shrink rule).
    std::uint32_t Capacity() const
    {
        const std::lock_guard<oCQueueLock> oLock(m_oLock);
        return m_vpQueued.Capacity();
    }

private:
    mutable oCQueueLock m_oLock;
    std::condition_variable_any m_oFinished;
    oCTVector<T*> m_vpQueued;
    // Removes blocked on an object in hand (under the lock).
    std::uint32_t m_uWaiting = 0;
    // The count, mirrored for a Take of an empty queue.
    std::atomic<std::uint32_t> m_uCount{0};
};
