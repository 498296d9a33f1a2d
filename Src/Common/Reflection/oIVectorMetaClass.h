#pragma once

#include "Common/Reflection/oCMetaClass.h"

class oIBufferMetaClass;

// The meta class of the growable vector oCTVector<T>: the vector's own size
// and alignment, copy and destroy operations. Its base is the buffer meta
// class of the same T, from which it takes its element meta type once
// linked.
//
// Every vector meta class has the id 17615500; instances are told apart by
// their type keys (oCTVectorMetaClass). Its name is the placeholder
// "oCTVectorr<>" until the name step (3700) generates "oCTVector<" element
// name ">" and the label "Vector of " element label (or name).
class oIVectorMetaClass : public oCMetaClass
{
public:
    static constexpr std::uint32_t ClassId = 17615500;
    // The second word of every vector key; it has no other use.
    static constexpr std::uint32_t KeyWord = 8456;

    oIVectorMetaClass();

    void BuildNames() override;
    void ClearNames() override;

    // The base buffer meta class's element meta type; null before linking.
    oIMetaType* GetElementMetaType();
    oIBufferMetaClass* GetBufferMetaClass();
};
