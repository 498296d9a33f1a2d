#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Common/Reflection/oIMetaMember.h"

class oIMetaAspect;
class oIMetaClass;

// Offers an access interface (collections, text serialisation, editor
// actions ...) for the values of a class under one aspect. A class lists its
// adapters newest first.
class oIMetaAdapter : public oIMetaMember, public oCTNodeListNode<oIMetaAdapter>
{
public:
    oIMetaAdapter() : oIMetaMember(true, false) {}

    oEMetaItemKind GetKind() const override { return oEMetaItemKind::Adapter; }
    void Reset() override
    {
        oIMetaMember::Reset();
        m_pAspect = nullptr;
    }
    // The access object.
    virtual void* GetAccess() = 0;
    // The meta class of the access interface.
    virtual oIMetaClass* GetInterfaceMetaClass() = 0;
    // A query with two arguments that no adapter of the engine answers
    // otherwise than false; its meaning is left to a future user.
    virtual bool Query(void* a_pFirst, void* a_pSecond)
    {
        (void)a_pFirst;
        (void)a_pSecond;
        return false;
    }

    oIMetaAspect* m_pAspect = nullptr;
};

using oCMetaAdapterList = oCTNodeList<oIMetaAdapter>;
