#pragma once

#include "Kernel/Containers/oCTPooledNodeList.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Threads/oSCallback.h"
#include "Kernel/Threads/oSDeferredCall.h"

#include <cstdint>
#include <new>

// A receiver of queued messages. Messages for relays wait in a pooled
// message list (kept by the scene's context); each is a deferred call whose
// target is the receiving relay, and delivering it calls the relay's
// callback with its user data and the address of the message value. Objects
// that stop or unload remove their relay's messages with RemoveReceiver, so
// nothing is delivered to them afterwards; a relay that goes takes its own
// messages out of every list it sent to that still stands.
//
// The relay's target and handler are its callback pair {object; function},
// which directly follows the object's first word (its virtual table):
// oSCallback::Call on a relay calls the relay's callback. An unbound relay
// (no handler) takes its messages and does nothing with them. Copying an
// owner copies the pair (not the lists sent to: the messages are addressed to
// the original).
class oCMessageRelay
{
public:
    // One queued message: {next; previous; list; one word; the deferred call,
    // whose argument block holds the 16-byte message value}.
    struct oSMessage : public oCTNodeListNode<oSMessage, 0>
    {
        uintptr_t m_uWord = 0;
        oSDeferredCall m_oCall;
    };
    // The queue: a pooled node list that keeps spare nodes of its own (fewer
    // than 2 x SpareBatch), taken from and given back to the node pool
    // SpareBatch at a time, so a burst of messages takes the pools' lock
    // once per batch instead of once per message. The spares are two
    // chains whose ends are known, the one in use (at most SpareBatch) and
    // at most one full batch in reserve, so a batch moves to and from the
    // pool without a walk over its nodes; a full chain in use moves to the
    // reserve only when one more node comes back or a reserve is there. The spares go back to the pool when the list is
    // destroyed; queued messages do not (their owner deletes them). One
    // thread at a time, like every pooled list.
    class oCMessageList : public oCTPooledNodeList<oSMessage>
    {
    public:
        static constexpr uint32_t SpareBatch = 64;

        oCMessageList() = default;
        ~oCMessageList();

        // A default message, not yet linked.
        oSMessage* NewNode()
        {
            if (m_uSpareCount == 0)
                TakeBatch();
            void* pNode = m_pSpares;
            m_pSpares = *static_cast<void**>(pNode);
            --m_uSpareCount;
            return ::new (pNode) oSMessage();
        }
        // Destroys an unlinked message and keeps its node as a spare.
        void DeleteNode(oSMessage* a_pNode)
        {
            a_pNode->~oSMessage();
            void* pNode = a_pNode;
            if (m_uSpareCount == 0)
                m_pSparesLast = pNode;
            *static_cast<void**>(pNode) = m_pSpares;
            m_pSpares = pNode;
            // Without a reserve a full chain stays in use, so that a message
            // taken and given back at a time does not move a batch each time.
            if (++m_uSpareCount >= SpareBatch && (m_uSpareCount > SpareBatch || m_pReserve))
                KeepBatch();
        }
        uint32_t GetSpareCount() const { return m_uSpareCount + (m_pReserve ? SpareBatch : 0); }
        // Ends with the list: a dispatch learns through it that a call
        // destroyed the list (or its owner).
        const oCLifeAnchor& GetLife() const { return m_oLife; }

    private:
        // The chain in use is empty: the reserve, or a batch from the pool.
        void TakeBatch();
        // A full batch becomes the reserve, the old one goes back to the pool.
        void KeepBatch();

        // Spares in use, chained through their first word (at most
        // SpareBatch between calls, fewer while a reserve is kept), and
        // their last node.
        void* m_pSpares = nullptr;
        void* m_pSparesLast = nullptr;
        uint32_t m_uSpareCount = 0;
        // A full batch of SpareBatch spares, or null.
        void* m_pReserve = nullptr;
        void* m_pReserveLast = nullptr;
        oCLifeAnchor m_oLife;
    };

    oCMessageRelay() = default;
    // Bound to a_pfnHandler(a_pTarget, argument block).
    oCMessageRelay(void* a_pTarget, oFnCallback a_pfnHandler) { m_oCallback.Set(a_pTarget, a_pfnHandler); }
    oCMessageRelay(const oCMessageRelay& a_rOther) : m_oCallback(a_rOther.m_oCallback) {}
    oCMessageRelay& operator=(const oCMessageRelay& a_rOther)
    {
        m_oCallback = a_rOther.m_oCallback;
        return *this;
    }
    // Takes this relay's messages out of every list it sent to that still
    // stands (a list destroyed, or another built in its storage, is not
    // touched).
    virtual ~oCMessageRelay();

    // The handler on the target with the argument block; nothing unbound.
    void Invoke(void* a_pArguments) const { m_oCallback.Invoke(a_pArguments); }
    bool IsBound() const { return m_oCallback.m_pfnFunction != nullptr; }

    // The callback: a_pfnFunction(a_pUserData, address of the message value).
    void SetCallback(void* a_pUserData, oFnCallback a_pfnFunction) { m_oCallback.Set(a_pUserData, a_pfnFunction); }

    // Appends a message for this relay (the value is the default block 0, 0,
    // 13; the sender may fill it) and returns it. The relay remembers the
    // list while it stands.
    oSMessage* Send(oCMessageList& a_rList);
    // The same with the three argument words given.
    oSMessage* Send(oCMessageList& a_rList, const uint32_t a_auArguments[3]);

    // Delivers every queued message, oldest first, until the list is empty
    // (messages queued meanwhile are delivered too). Each message leaves the
    // list before it is delivered, so a callback that removes receivers never
    // takes the message being delivered, nor loses another. A callback may
    // destroy its own relay (or functor) or another one, also building
    // another in its storage: the one that goes takes its messages with it,
    // so none reaches the new one. A callback that destroys the list
    // (or its owner), also building another list in its storage, ends the
    // dispatch at once, touching nothing of the list: false.
    [[nodiscard]] static bool Dispatch(oCMessageList& a_rList);

    // Removes every queued message whose receiver is a_pReceiver and gives
    // its node back to the pool; the others keep their order.
    static void RemoveReceiver(oCMessageList& a_rList, const void* a_pReceiver);

    oSCallback m_oCallback; // {user data; function}

    // The lists a receiver sent to, each under a guard on the list's life,
    // the newest first: the receiver notes each list it sends to and, when it
    // goes, takes its messages out of those that still stand (a list
    // destroyed, or another built in its storage, is not touched). A copy
    // starts empty: the messages are addressed to the original.
    class oCSentLists
    {
    public:
        oCSentLists() = default;
        oCSentLists(const oCSentLists&) {}
        oCSentLists& operator=(const oCSentLists&) { return *this; }
        ~oCSentLists();

        // Remembers the list (one compare when it is the newest one).
        void Note(oCMessageList& a_rList)
        {
            if (!m_pFirst || m_pFirst->m_pList != &a_rList || !m_pFirst->m_oAlive.IsAlive())
                NoteAnew(a_rList);
        }
        // RemoveReceiver(list, a_pReceiver) on every list that still stands,
        // and forgets them all.
        void TakeOut(const void* a_pReceiver);

    private:
        struct oSSentList
        {
            oSSentList(oCMessageList& a_rList, oSSentList* a_pNext) : m_pList(&a_rList), m_oAlive(a_rList.GetLife()), m_pNext(a_pNext) {}
            oCMessageList* m_pList;
            oCLifeGuard m_oAlive;
            oSSentList* m_pNext;
        };
        // Puts the list first (forgetting the gone ones).
        void NoteAnew(oCMessageList& a_rList);

        oSSentList* m_pFirst = nullptr;
    };

private:
    oCSentLists m_oSentLists;
};
