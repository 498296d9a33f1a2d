#pragma once

#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Common/Reflection/oTMetaTypeOf.h"

#include <tuple>
#include <type_traits>
#include <utility>

// The member-function pointer type of a reflected method: C is written
// const for a constant member function; void fills the argument positions
// after the last argument.
template<class C, class R, class... A>
struct oTMetaMethodPointer
{
    using Type = R (C::*)(A...);
};

template<class C, class R, class... A>
struct oTMetaMethodPointer<const C, R, A...>
{
    using Type = R (C::*)(A...) const;
};

// The argument types of a signature written with up to four positions,
// without the void fillers.
template<class... A>
struct oTMetaArgumentList;

template<>
struct oTMetaArgumentList<>
{
    using Type = std::tuple<>;
};

template<class A0, class... A>
struct oTMetaArgumentList<A0, A...>
{
    using Type = std::conditional_t<std::is_void_v<A0>, std::tuple<>,
                                    decltype(std::tuple_cat(std::declval<std::tuple<A0>>(),
                                                            std::declval<typename oTMetaArgumentList<A...>::Type>()))>;
};

template<class C, class R, class Tuple>
struct oTMetaMethodSignature;

template<class C, class R, class... A>
struct oTMetaMethodSignature<C, R, std::tuple<A...>>
{
    using Pointer = typename oTMetaMethodPointer<C, R, A...>::Type;
    static constexpr std::uint32_t Count = sizeof...(A);

    static void FillTypes(oCMetaArgument* a_pArguments)
    {
        std::uint32_t i = 0;
        ((a_pArguments[i++].SetType(oTMetaTypeOf<A>::Get())), ...);
        (void)i;
        (void)a_pArguments;
    }

    // Argument i is the value variant i holds: a copy for a by-value
    // argument, the value itself for a constant reference.
    template<std::size_t... I>
    static R Call(C* a_pObject, Pointer a_pfnMethod, const oCVariant* a_pArguments, std::index_sequence<I...>)
    {
        (void)a_pArguments;
        return (a_pObject->*a_pfnMethod)(
            *static_cast<const std::remove_cvref_t<A>*>(a_pArguments[I].GetValue())...);
    }
};

// A reflected method of class C with result R and up to four arguments.
// The signature is filled when the method is built: argument i typed with
// the meta type of Ai, the result argument with that of R ("oCNullClass"
// for void). Build methods only once every meta class exists.
//
// Invoke passes argument i from entry i of the argument array (by-value
// arguments copied, constant references passed as the held value; count
// and types unchecked). A void method leaves the result variant alone; a
// null result variant discards the value; otherwise the variant is released
// and then owns a copy typed with R's meta type (for a constant-reference
// result the copy is the address: the variant then designates the object's
// own value, valid while the object lives).
template<class C, class R, class A1 = void, class A2 = void, class A3 = void, class A4 = void>
class oCTMetaMethod : public oIMetaMethod
{
    using Signature = oTMetaMethodSignature<C, R, typename oTMetaArgumentList<A1, A2, A3, A4>::Type>;

public:
    using Pointer = typename Signature::Pointer;

    explicit oCTMetaMethod(Pointer a_pfnMethod) : m_pfnMethod(a_pfnMethod)
    {
        ResizeArguments(Signature::Count);
        Signature::FillTypes(m_pArguments);
        m_oReturn.SetType(oTMetaTypeOf<R>::Get());
    }

    bool IsConst() const override { return std::is_const_v<C>; }

    void Invoke(void* a_pObject, const oCTVector<oCVariant>* a_pArguments, oCVariant* a_pResult) override
    {
        const oCVariant* pArguments = Signature::Count ? &(*a_pArguments)[0] : nullptr;
        C* pObject = static_cast<C*>(a_pObject);
        constexpr auto Indices = std::make_index_sequence<Signature::Count>();
        if constexpr (std::is_void_v<R>)
        {
            Signature::Call(pObject, m_pfnMethod, pArguments, Indices);
        }
        else if constexpr (std::is_reference_v<R>)
        {
            const void* pAddress = &Signature::Call(pObject, m_pfnMethod, pArguments, Indices);
            if (a_pResult)
                a_pResult->SetCopy(&pAddress, m_oReturn.GetType());
        }
        else
        {
            if (!a_pResult)
            {
                Signature::Call(pObject, m_pfnMethod, pArguments, Indices);
                return;
            }
            const R oResult = Signature::Call(pObject, m_pfnMethod, pArguments, Indices);
            a_pResult->SetCopy(&oResult, m_oReturn.GetType());
        }
    }

    Pointer m_pfnMethod;
};
