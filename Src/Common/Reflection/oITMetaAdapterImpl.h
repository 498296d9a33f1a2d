#pragma once

#include "Common/Reflection/oITMetaAdapter.h"

// An adapter that embeds its access object: the adapter part comes first,
// the implementation C of interface I after it, in one allocation. C may be
// I itself, for adapters that implement the interface's operations in the
// adapter. Deleting through the access object (its virtual destructor)
// destroys and frees the whole adapter, as deleting the adapter does.
template<class I, class C>
class oITMetaAdapterImpl : public oITMetaAdapter<I>, public C
{
public:
    // The embedded access object, as an I.
    void* GetAccess() override { return static_cast<I*>(static_cast<C*>(this)); }

    // The adapter that embeds a_pAccess (an access taken from such an
    // adapter); null for null.
    static oITMetaAdapterImpl* FromAccess(I* a_pAccess)
    {
        return a_pAccess ? static_cast<oITMetaAdapterImpl*>(static_cast<C*>(a_pAccess)) : nullptr;
    }
};

// The access object of an adapter of interface I; null for a null adapter.
template<class I>
I* oGetAdapterAccess(oIMetaAdapter* a_pAdapter)
{
    return a_pAdapter ? static_cast<I*>(a_pAdapter->GetAccess()) : nullptr;
}
