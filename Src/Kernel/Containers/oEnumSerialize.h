#pragma once

#include <cstdint>
#include <type_traits>

class oISerializer;

// Saved form of a 32-bit enumeration with a fixed number of values: one
// SerializeInt32 without a key. The value travels through a copy: a read
// value whose unsigned form is above a_uLast fails and leaves a_piValue
// unchanged; writing checks nothing.
bool oSerializeBoundedInt32(oISerializer& a_rSerializer, int32_t* a_piValue, uint32_t a_uLast);

template<class E>
bool oTSerializeBoundedEnum(oISerializer& a_rSerializer, E& a_reValue, uint32_t a_uLast)
{
    static_assert(sizeof(E) == 4 && (std::is_enum_v<E> || std::is_integral_v<E>), "a 32-bit enumeration");
    int32_t iValue = static_cast<int32_t>(a_reValue);
    if (!oSerializeBoundedInt32(a_rSerializer, &iValue, a_uLast))
        return false;
    a_reValue = static_cast<E>(iValue);
    return true;
}

// Two-valued enumeration (0 or 1).
template<class E>
bool oSerializeBool(oISerializer& a_rSerializer, E& a_reValue)
{
    return oTSerializeBoundedEnum(a_rSerializer, a_reValue, 1);
}
// Three values (0 to 2).
template<class E>
bool oSerializeEnum3(oISerializer& a_rSerializer, E& a_reValue)
{
    return oTSerializeBoundedEnum(a_rSerializer, a_reValue, 2);
}
// Four values (0 to 3).
template<class E>
bool oSerializeEnum4(oISerializer& a_rSerializer, E& a_reValue)
{
    return oTSerializeBoundedEnum(a_rSerializer, a_reValue, 3);
}
// Five values (0 to 4): the orientation type of billboard particle renderers,
// the parameter type of entity shader-parameter components.
template<class E>
bool oSerializeEnum5(oISerializer& a_rSerializer, E& a_reValue)
{
    return oTSerializeBoundedEnum(a_rSerializer, a_reValue, 4);
}
