#pragma once

#include "Engine/Graphs/oI2dGraphPlug.h"

// A plug carrying a value of T: the value passed when nothing is connected.
// The concrete plugs add only their virtual operations.
template <typename T>
class oCT2dGraphPlug : public oI2dGraphPlug
{
public:
    explicit oCT2dGraphPlug(const T& a_tDefaultValue = T()) : m_tDefaultValue(a_tDefaultValue) {}

    T m_tDefaultValue;
};
