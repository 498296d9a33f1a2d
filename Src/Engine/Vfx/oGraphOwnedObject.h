#pragma once

#include <utility>

// A scene object that an effect (or renderer) keeps on the heap while a node
// may delete it too (with its graph's root). The object tells its owner from
// its destructor, through the hook; the owner's callback forgets its pointer,
// so that the owner neither uses nor deletes it again.
//
// The object holds the hook as a member: it stays out of the object's
// reflected class chain and adds nothing but the two words it replaces.
struct oSGraphDeletedHook
{
    void Set(void* a_pOwner, void (*a_pfnDeleted)(void*))
    {
        m_pOwner = a_pOwner;
        m_pfnDeleted = a_pfnDeleted;
    }
    // Called from the object's destructor, before it frees anything.
    void Fire() const
    {
        if (m_pfnDeleted)
            m_pfnDeleted(m_pOwner);
    }

    void* m_pOwner = nullptr;
    void (*m_pfnDeleted)(void*) = nullptr;
};

// The owner's object, made on first use with the owner's callback hooked;
// a_Setup runs on a new object only.
template <class TObject, class TSetup>
TObject& oMakeGraphOwned(TObject*& a_rpObject, void* a_pOwner, void (*a_pfnDeleted)(void*), TSetup&& a_Setup)
{
    if (!a_rpObject)
    {
        a_rpObject = new TObject();
        std::forward<TSetup>(a_Setup)(*a_rpObject);
        a_rpObject->SetDeletedCallback(a_pOwner, a_pfnDeleted);
    }
    return *a_rpObject;
}

template <class TObject>
TObject& oMakeGraphOwned(TObject*& a_rpObject, void* a_pOwner, void (*a_pfnDeleted)(void*))
{
    return oMakeGraphOwned(a_rpObject, a_pOwner, a_pfnDeleted, [](TObject&) {});
}

// The owner's end: the object (if a node has not deleted it already) is
// unhooked first, so that its destructor does not call back into an owner
// being destroyed, then deleted.
template <class TObject>
void oDeleteGraphOwned(TObject*& a_rpObject)
{
    if (!a_rpObject)
        return;
    a_rpObject->SetDeletedCallback(nullptr, nullptr);
    delete a_rpObject;
    a_rpObject = nullptr;
}
