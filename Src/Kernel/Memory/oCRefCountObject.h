#pragma once

#include <cassert>
#include <cstdint>

class oIRefCountOwner;

// Intrusive reference count, mixed into shared objects whose lifetime a
// container decides (resources above all). Users add and drop references;
// when the count drops to zero the object tells its owner instead of deleting
// itself. An object without owner simply stays at count 0.
//
// The count is a plain integer: counted objects belong to one thread (the main
// thread for resources) and other threads must hold an outside lock.
//
// There is no underflow check: releasing more references than were added
// takes the count below zero, and the owner is told again only when the count
// passes through exactly zero.
class oCRefCountObject
{
public:
    oCRefCountObject() = default;
    explicit oCRefCountObject(oIRefCountOwner* a_pOwner) : m_pOwner(a_pOwner) {}

    // A copy is a new object: it starts without references and without owner,
    // and assigning one object to another keeps the target's count and owner.
    oCRefCountObject(const oCRefCountObject&) {}
    oCRefCountObject& operator=(const oCRefCountObject&) { return *this; }

    int32_t GetRefCount() const { return m_iRefCount; }
    oIRefCountOwner* GetOwner() const { return m_pOwner; }
    void SetOwner(oIRefCountOwner* a_pOwner) { m_pOwner = a_pOwner; }

    // Adds one reference. Adding a reference to an object at count 0 makes it
    // referenced again; the owner is not told.
    void AddReference() { ++m_iRefCount; }

    // Tells the owner, when one is set, that this object has no reference left.
    void NotifyOwner();

    // Drops one reference of the object the holder points at and tells the
    // owner at zero. The holder keeps its pointer; it must not be null.
    template <class T> static void Release(T* const* a_ppHolder)
    {
        assert(a_ppHolder != nullptr && *a_ppHolder != nullptr);
        static_cast<oCRefCountObject*>(*a_ppHolder)->DropReference();
    }

    // The form holders use when they let go: does nothing for a null pointer,
    // otherwise drops one reference (telling the owner at zero) and then nulls
    // the holder's pointer.
    template <class T> static void ReleaseAndClear(T** a_ppHolder)
    {
        if (*a_ppHolder != nullptr)
        {
            T* pObject = *a_ppHolder;
            static_cast<oCRefCountObject*>(pObject)->DropReference();
            *a_ppHolder = nullptr;
        }
    }

private:
    void DropReference()
    {
        if (--m_iRefCount == 0)
        {
            NotifyOwner();
        }
    }

    int32_t m_iRefCount = 0;
    oIRefCountOwner* m_pOwner = nullptr;
};
