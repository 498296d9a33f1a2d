#pragma once

#include "Common/Reflection/oCTMetaMethod.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/World/GameObjects/Bindings/oGoMethodTable.h"

class oIMetaClass;

// Registers a class's rows of the method table (oGoMethodTable.h) from its
// member registration: each Add takes the next row of the class, in table
// order, and supplies the member function bound to it. The row gives the
// identifier, the name and the argument names, the labels, the editor flag
// and a second name; the pointer's signature must be the row's (argument
// and result meta types, const), which is asserted, as is, when the
// registrar ends, that every row of the class was registered.
//
// C is the class that declares the member function, written const for a
// constant one: the registering class or one of its bases. The method is
// listed by the registering class's meta class whatever C is.
class oCGoMethodRegistrar
{
public:
    oCGoMethodRegistrar(oIMetaClass* a_pClass, const char* a_szClass);
    ~oCGoMethodRegistrar();
    oCGoMethodRegistrar(const oCGoMethodRegistrar&) = delete;
    oCGoMethodRegistrar& operator=(const oCGoMethodRegistrar&) = delete;

    template <class C, class R, class A1 = void, class A2 = void, class A3 = void>
    oCTMetaMethod<C, R, A1, A2, A3>* Add(typename oCTMetaMethod<C, R, A1, A2, A3>::Pointer a_pfnMethod)
    {
        auto* pMethod = oMetaNew<oCTMetaMethod<C, R, A1, A2, A3>>(a_pfnMethod);
        Register(pMethod);
        return pMethod;
    }

private:
    // Checks the signature against the next row, then registers it.
    void Register(oIMetaMethod* a_pMethod);

    oIMetaClass* m_pClass;
    const oSGoMethodRecord* m_pRows = nullptr;
    std::uint32_t m_uCount = 0;
    std::uint32_t m_uNext = 0;
};
