#pragma once

#include <cstdint>
#include <type_traits>

// A bound callback: an object and a function called as function(object,
// argument). The object is already adjusted to the class that declares the
// member function (see Set and Bind). Two entries are the same entry when
// both words are equal; an entry with both words 0 is unset.
typedef intptr_t (*oFnCallback)(void* a_pObject, void* a_pArgument);

struct oSCallback
{
    void* m_pObject = nullptr;
    oFnCallback m_pfnFunction = nullptr;

    // Entry = {object + offset of the declaring class, function}.
    void Set(void* a_pObject, oFnCallback a_pfnFunction, intptr_t a_iOffset = 0)
    {
        m_pObject = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(a_pObject) + static_cast<uintptr_t>(a_iOffset));
        m_pfnFunction = a_pfnFunction;
    }

    bool IsSet() const { return m_pObject != nullptr || m_pfnFunction != nullptr; }
    bool operator==(const oSCallback& a_rOther) const
    {
        return m_pObject == a_rOther.m_pObject && m_pfnFunction == a_rOther.m_pfnFunction;
    }
    bool operator!=(const oSCallback& a_rOther) const { return !(*this == a_rOther); }

    // Calls the function with the object when the function is set; 0 otherwise.
    intptr_t Invoke(void* a_pArgument) const
    {
        return m_pfnFunction ? m_pfnFunction(m_pObject, a_pArgument) : 0;
    }

    // The calling form of a member function of C taking one pointer-sized
    // argument (its result, when it has one that converts, is passed on). A
    // member taking a reference receives the object the argument points at
    // (schedule steps pass the frame time this way).
    template <auto TMethod, class C>
    static intptr_t CallMethod(void* a_pObject, void* a_pArgument)
    {
        using TParameter = decltype(ArgumentOf(TMethod));
        C* pObject = static_cast<C*>(a_pObject);
        if constexpr (std::is_reference_v<TParameter>)
            return CallWith<TMethod>(pObject, *static_cast<std::remove_reference_t<TParameter>*>(a_pArgument));
        else
        {
            using TArgument = std::remove_cv_t<TParameter>;
            TArgument oArgument;
            if constexpr (std::is_pointer_v<TArgument>)
                oArgument = static_cast<TArgument>(a_pArgument);
            else
                oArgument = static_cast<TArgument>(reinterpret_cast<intptr_t>(a_pArgument));
            return CallWith<TMethod>(pObject, oArgument);
        }
    }

    // An entry for member function TMethod of a_pObject's class C.
    template <auto TMethod, class C>
    static oSCallback Bind(C* a_pObject)
    {
        oSCallback oEntry;
        oEntry.Set(a_pObject, &CallMethod<TMethod, C>);
        return oEntry;
    }

    // The callback of a holder, an object whose first word is followed by an
    // oSCallback (a message relay is one): calls its function with its object
    // and the argument when the function is set; returns what it returns.
    static intptr_t Call(void* a_pHolder, void* a_pArgument);

private:
    template <auto TMethod, class C, class A>
    static intptr_t CallWith(C* a_pObject, A& a_rArgument)
    {
        if constexpr (std::is_void_v<decltype((a_pObject->*TMethod)(a_rArgument))>)
        {
            (a_pObject->*TMethod)(a_rArgument);
            return 0;
        }
        else
            return static_cast<intptr_t>((a_pObject->*TMethod)(a_rArgument));
    }

    template <class C, class R, class A>
    static A ArgumentOf(R (C::*)(A));
    template <class C, class R, class A>
    static A ArgumentOf(R (C::*)(A) const);
};

// A plain function of one argument kept in an entry: {object = the function,
// function = oCallWithArg}.
typedef intptr_t (*oFnPlainCallback)(void* a_pArgument);
intptr_t oCallWithArg(void* a_pPlainFunction, void* a_pArgument);
oSCallback oMakePlainCallback(oFnPlainCallback a_pfnFunction);

// A plain holder: an object whose first word is followed by {user data;
// function(user data, argument)}. Calls only when both are non-zero.
typedef void (*oFnUserCallback)(void* a_pUserData, void* a_pArgument);
intptr_t oCallPlainCallback(void* a_pHolder, void* a_pArgument);
