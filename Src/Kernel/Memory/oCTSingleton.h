#pragma once

// Data-less base of every once-per-process service. T derives from
// oCTSingleton<T> publicly (alone or beside other bases, at any position) and
// the base keeps one process-wide pointer to the complete T object:
//
// - construction registers the object, replacing any previous instance
//   without a check: the last constructed object wins (the constructor taking
//   false registers nothing and leaves the pointer as it was);
// - destruction clears the pointer only when it still designates the object
//   being destroyed, so destroying an older object leaves a newer instance
//   registered, and destroying the instance does not bring an older one back.
//
// The base is constructed before T's members and constructor body, so code
// inside T's constructor already finds the object through GetInstance; when T's
// construction throws, the base's destructor clears the pointer again.
//
// A class derived from T shares T's pointer. Every access is a plain read or
// write of one pointer: no lock, no atomic.
//
// The second argument is always 0; it is kept so that every service names the
// same instance.
template <class T, int N = 0> class oCTSingleton
{
public:
    static T* GetInstance() { return s_pInstance; }
    static bool HasInstance() { return s_pInstance != nullptr; }

    // The address of the instance pointer itself.
    static T** GetInstanceSlot() { return &s_pInstance; }

    // Forgets the instance without touching the object.
    static void ClearInstance() { s_pInstance = nullptr; }
    // Forgets the instance only when it is a_pObject (null changes nothing).
    static void ClearInstanceIf(const T* a_pObject)
    {
        if (a_pObject != nullptr && s_pInstance == a_pObject)
            s_pInstance = nullptr;
    }

    // True when the instance pointer designates this object (false while the
    // pointer is null).
    bool IsInstance() const { return s_pInstance != nullptr && AsBase(s_pInstance) == this; }

    // Registers an object that already exists, as its constructor did (a static
    // instance re-registering itself, for example).
    // The sanitizer's dynamic-type check is off for the conversion to T: the
    // base is registered while T's own construction has not reached its
    // virtual table yet, and the pointer designates the T object all the same.
    __attribute__((no_sanitize("vptr"))) void SetInstance() { s_pInstance = static_cast<T*>(this); }

protected:
    __attribute__((no_sanitize("vptr"))) oCTSingleton() { s_pInstance = static_cast<T*>(this); }
    // Registers only when a_bRegister is true; otherwise the pointer is left
    // as it was (services built in reserve, installed later by SetInstance).
    __attribute__((no_sanitize("vptr"))) explicit oCTSingleton(bool a_bRegister)
    {
        if (a_bRegister)
            s_pInstance = static_cast<T*>(this);
    }
    oCTSingleton(const oCTSingleton&) : oCTSingleton() {}
    oCTSingleton& operator=(const oCTSingleton&) { return *this; }

    ~oCTSingleton()
    {
        if (s_pInstance != nullptr && AsBase(s_pInstance) == this)
        {
            s_pInstance = nullptr;
        }
    }

private:
    static const oCTSingleton* AsBase(const T* a_pObject) { return a_pObject; }

    static inline T* s_pInstance = nullptr;
};
