#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

class oISerializer;
class oISerializable;
template<typename T>
class oCTString;

// How one element of a saved container (vector, engine fixed array, plain
// fixed array) is serialised. The container serialisers are one routine
// driven by this descriptor, so each element type costs one small constant
// and a few one-line thunks instead of a copy of the whole routine.
//
// Kinds 1 to 3 are stored under the element name the container builds
// ("Vector[3]", "Array[3]", "<array>[3]"; the empty key when reading);
// kinds 4 and 5 choose their own keys and ignore it.
enum class oEContainerElementKind : uint8_t
{
    Scalar = 1,          ///< one typed serializer operation (see oEContainerScalar)
    ObjectPointer = 2,   ///< SerializeReference; the objects pointed to are never destroyed here
    EmbeddedObject = 3,  ///< SerializeObject on the object stored in the container
    InlineRecord = 4,    ///< a fixed run of keyless typed operations on the record's fields
    SelfSerializing = 5, ///< the element type's own Serialize (serializer)
};

// The serializer operation of a scalar element.
enum class oEContainerScalar : uint8_t
{
    None,
    Float,   ///< float
    UInt32,  ///< u32 and 32-bit enumerations
    Int32,   ///< i32
    Bool,    ///< bool
    String,  ///< oCTString<char>
    WString, ///< oCTString<char16_t>
};

struct oSContainerElement
{
    uint32_t m_uSize = 0;  ///< stride of the element in a container
    uint32_t m_uAlign = 0; ///< alignment of a stand-alone element
    oEContainerElementKind m_eKind = oEContainerElementKind::Scalar;
    oEContainerScalar m_eScalar = oEContainerScalar::None;
    // Kinds 4 and 5: serialises the element at the address.
    bool (*m_fnSerialize)(oISerializer&, void*) = nullptr;
    // Kind 2: the pointer the element holds; kind 3: the element itself.
    oISerializable* (*m_fnGetObject)(void*) = nullptr;
    // Kind 2: stores a pointer read back; false (element left null) when the
    // object is not of the element's class.
    bool (*m_fnSetObject)(void*, oISerializable*) = nullptr;
    // Builds the default state of a new element in raw storage.
    void (*m_fnConstruct)(void*) = nullptr;
    // Ends an element in place; null when there is nothing to end.
    void (*m_fnDestruct)(void*) = nullptr;
    // Kind 4, when not 0: the element is m_uPlainWords floats or 32-bit
    // integers with nothing between, and its serialise function stores each
    // in memory order without a key, so a serializer with plain words
    // (oISerializer::HasPlainWords) can move a run of elements at once.
    uint32_t m_uPlainWords = 0;
};

// The descriptor of element type T: specialised once per element type with
// one of the oCONTAINER_* lines below, next to the type or in
// oContainerElements.h. A container of a type without one does not compile.
template<class T>
struct oTContainerElement;

// --- Thunks the descriptors point to ------------------------------------------

// Default state: value-initialisation (0, false, null, the empty string, the
// class's default constructor).
template<class T>
void oTConstructElement(void* a_p)
{
    ::new (a_p) T();
}

// Default state of plain records whose constructor sets anything else (the
// identity of a matrix): every byte 0.
template<class T>
void oTZeroElement(void* a_p)
{
    static_assert(std::is_trivially_copyable_v<T>, "only plain records start as zero bytes");
    ::new (a_p) T();
    std::memset(a_p, 0, sizeof(T));
}

// Default state of an enumeration or number that does not start at 0.
template<class T, T Value>
void oTConstructValue(void* a_p)
{
    ::new (a_p) T(Value);
}

template<class T>
void oTDestructElement(void* a_p)
{
    static_cast<T*>(a_p)->~T();
}

template<class T>
constexpr void (*oTDestructorOf())(void*)
{
    if constexpr (std::is_trivially_destructible_v<T>)
        return nullptr;
    else
        return &oTDestructElement<T>;
}

template<class T, bool (*Fn)(oISerializer&, T&)>
bool oTSerializeRecordThunk(oISerializer& a_rSerializer, void* a_p)
{
    return Fn(a_rSerializer, *static_cast<T*>(a_p));
}

template<class T>
bool oTSerializeSelfThunk(oISerializer& a_rSerializer, void* a_p)
{
    return static_cast<T*>(a_p)->Serialize(a_rSerializer);
}

template<class T>
oISerializable* oTGetEmbeddedObject(void* a_p)
{
    return static_cast<T*>(a_p);
}

template<class T>
oISerializable* oTGetPointedObject(void* a_p)
{
    return *static_cast<T**>(a_p);
}

template<class T>
bool oTSetPointedObject(void* a_p, oISerializable* a_pObject)
{
    T* pTarget = nullptr;
    if constexpr (std::is_same_v<T, oISerializable>)
        pTarget = a_pObject;
    else if (a_pObject && !(pTarget = dynamic_cast<T*>(a_pObject)))
    {
        *static_cast<T**>(a_p) = nullptr;
        return false;
    }
    *static_cast<T**>(a_p) = pTarget;
    return true;
}

// --- Descriptor makers ----------------------------------------------------------

template<class T, void (*Construct)(void*) = &oTConstructElement<T>>
constexpr oSContainerElement oTScalarElement(oEContainerScalar a_eScalar)
{
    return {sizeof(T), alignof(T), oEContainerElementKind::Scalar, a_eScalar, nullptr, nullptr, nullptr, Construct,
            oTDestructorOf<T>()};
}

template<class T, bool (*Fn)(oISerializer&, T&), void (*Construct)(void*) = &oTConstructElement<T>>
constexpr oSContainerElement oTRecordElement()
{
    return {sizeof(T),        alignof(T), oEContainerElementKind::InlineRecord, oEContainerScalar::None,
            &oTSerializeRecordThunk<T, Fn>, nullptr, nullptr, Construct, oTDestructorOf<T>()};
}

// A record of plain words (see oSContainerElement::m_uPlainWords); FN must
// store them all, in memory order, each without a key.
template<class T, bool (*Fn)(oISerializer&, T&)>
constexpr oSContainerElement oTPlainRecordElement()
{
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % 4 == 0 && alignof(T) == 4,
                  "a record of 32-bit words with nothing between");
    return {sizeof(T),
            alignof(T),
            oEContainerElementKind::InlineRecord,
            oEContainerScalar::None,
            &oTSerializeRecordThunk<T, Fn>,
            nullptr,
            nullptr,
            &oTConstructElement<T>,
            oTDestructorOf<T>(),
            uint32_t(sizeof(T) / 4)};
}

template<class T, void (*Construct)(void*) = &oTConstructElement<T>>
constexpr oSContainerElement oTSelfElement()
{
    return {sizeof(T),     alignof(T), oEContainerElementKind::SelfSerializing, oEContainerScalar::None,
            &oTSerializeSelfThunk<T>, nullptr, nullptr, Construct, oTDestructorOf<T>()};
}

template<class T>
constexpr oSContainerElement oTEmbeddedObjectElement()
{
    return {sizeof(T), alignof(T), oEContainerElementKind::EmbeddedObject, oEContainerScalar::None, nullptr,
            &oTGetEmbeddedObject<T>, nullptr, &oTConstructElement<T>, oTDestructorOf<T>()};
}

// Elements of type T* (T is oISerializable or a class derived from it).
template<class T>
constexpr oSContainerElement oTObjectPointerElement()
{
    return {sizeof(T*), alignof(T*), oEContainerElementKind::ObjectPointer, oEContainerScalar::None, nullptr,
            &oTGetPointedObject<T>, &oTSetPointedObject<T>, &oTConstructElement<T*>, nullptr};
}

// --- One line per element type ------------------------------------------------------
// TYPE must be one token sequence without top-level commas (use an alias for
// templates of several arguments).

#define oCONTAINER_ELEMENT(TYPE, ...)                                                                                 \
    template<>                                                                                                         \
    struct oTContainerElement<TYPE>                                                                                    \
    {                                                                                                                  \
        static constexpr oSContainerElement s_oElement = __VA_ARGS__;                                                  \
    }

// Kind 1: oCONTAINER_SCALAR(float, Float).
#define oCONTAINER_SCALAR(TYPE, SCALAR) oCONTAINER_ELEMENT(TYPE, oTScalarElement<TYPE>(oEContainerScalar::SCALAR))
// Kind 1, a 32-bit enumeration saved as a u32 whose new elements hold
// DEFAULT: oCONTAINER_ENUM(oEMode, oEMode(2)).
#define oCONTAINER_ENUM(TYPE, DEFAULT)                                                                                \
    static_assert(sizeof(TYPE) == 4, "saved as a u32");                                                               \
    oCONTAINER_ELEMENT(TYPE, oTScalarElement<TYPE, oTConstructValue<TYPE, DEFAULT>>(oEContainerScalar::UInt32))
// Kind 2: vectors and arrays of CLASS*.
#define oCONTAINER_OBJECT_POINTER(CLASS) oCONTAINER_ELEMENT(CLASS*, oTObjectPointerElement<CLASS>())
// Kind 3: CLASS stored by value, an oISerializable.
#define oCONTAINER_EMBEDDED_OBJECT(CLASS) oCONTAINER_ELEMENT(CLASS, oTEmbeddedObjectElement<CLASS>())
// Kind 4: FN is bool (oISerializer&, TYPE&), keyless fields.
#define oCONTAINER_RECORD(TYPE, FN) oCONTAINER_ELEMENT(TYPE, oTRecordElement<TYPE, FN>())
// Kind 4, a record of plain words that FN stores in memory order.
#define oCONTAINER_PLAIN_RECORD(TYPE, FN) oCONTAINER_ELEMENT(TYPE, oTPlainRecordElement<TYPE, FN>())
// Kind 5: TYPE has bool Serialize(oISerializer&).
#define oCONTAINER_SELF(TYPE) oCONTAINER_ELEMENT(TYPE, oTSelfElement<TYPE>())
