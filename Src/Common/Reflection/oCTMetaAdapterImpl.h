#pragma once

#include "Common/Reflection/oITMetaAdapterImpl.h"
#include "Common/Reflection/oMetaAlloc.h"

#include <cstring>
#include <new>

// The concrete adapter that registration code creates: access interface I
// implemented by C. Adapters live on the aligned heap and belong to the
// meta class (AddAdapter) or member (an owning user-data record) they are
// given to.
template<class I, class C>
class oCTMetaAdapterImpl final : public oITMetaAdapterImpl<I, C>
{
public:
    // A new adapter in zero-filled storage (alignment of the adapter).
    static oCTMetaAdapterImpl* Create()
    {
        void* pStorage = oAlignedMalloc(static_cast<std::uint32_t>(sizeof(oCTMetaAdapterImpl)),
                                        static_cast<std::uint32_t>(alignof(oCTMetaAdapterImpl)));
        std::memset(pStorage, 0, sizeof(oCTMetaAdapterImpl));
        try
        {
            return new (pStorage) oCTMetaAdapterImpl();
        }
        catch (...)
        {
            oAlignedFree(pStorage);
            throw;
        }
    }
    // Builds an adapter in given storage; nothing for null storage.
    static oCTMetaAdapterImpl* ConstructAt(void* a_pStorage)
    {
        return a_pStorage ? new (a_pStorage) oCTMetaAdapterImpl() : nullptr;
    }
};
