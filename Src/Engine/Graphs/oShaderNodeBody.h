#pragma once

#include <cstdint>
#include <initializer_list>

class oI2dGraphNode;
struct oSShaderGenContext;

// A plug by its place: input i, or output i (stored as ~i).
constexpr std::int32_t oShaderNodeInput(std::int32_t a_iIndex)
{
    return a_iIndex;
}
constexpr std::int32_t oShaderNodeOutput(std::int32_t a_iIndex)
{
    return ~a_iIndex;
}

// Appends the format to the code text with each "%s", in turn, replaced by
// the current name of the plug at the next place; a place the node has no
// plug at (its plugs were read from a file) gives an empty name. No other
// "%" sequence is read.
void oAppendShaderNodeBody(const oI2dGraphNode& a_rNode, oSShaderGenContext& a_rContext,
                           const char* a_pFormat, std::initializer_list<std::int32_t> a_lPlaces);
