#pragma once

#include "Kernel/Memory/oCRefCountObject.h"

// A one-word holder that owns one reference of the object it points at
// (resources above all). Assigning drops the old object's reference, which
// may start its release, and adds one to the new object.
template <class T>
class oCTResourcePtr
{
public:
    oCTResourcePtr() = default;
    oCTResourcePtr(const oCTResourcePtr& a_rOther) : m_pObject(a_rOther.m_pObject) { AddRef(); }
    oCTResourcePtr& operator=(const oCTResourcePtr& a_rOther)
    {
        Assign(a_rOther.m_pObject);
        return *this;
    }
    ~oCTResourcePtr() { Release(); }

    T* Get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }

    // Adds a reference to the new object first, so assigning the held object
    // to itself keeps it alive.
    void Assign(T* a_pObject)
    {
        if (a_pObject)
            static_cast<oCRefCountObject*>(a_pObject)->AddReference();
        T* pOld = m_pObject;
        m_pObject = a_pObject;
        oCRefCountObject::ReleaseAndClear(&pOld);
    }
    // Drops the reference; the holder becomes null.
    void Release() { oCRefCountObject::ReleaseAndClear(&m_pObject); }
    // Lets go of an object being destroyed: the holder becomes null without
    // touching the object's count.
    void Forget() { m_pObject = nullptr; }

private:
    void AddRef()
    {
        if (m_pObject)
            static_cast<oCRefCountObject*>(m_pObject)->AddReference();
    }

    T* m_pObject = nullptr;
};
