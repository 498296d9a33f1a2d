#pragma once

#include <cstdint>

// How the legacy engine names a class and an object in one 32-bit word.
//
// Class word: category in bits 0-5, class identifier in bits 6-16, zero above
// (identifier * 64 + category). Object reference word: the class word plus
// the object's index within its class in bits 17-31, so the first object of
// a class is named by the class word itself. All bits set names no object.

constexpr std::uint32_t KNoObjectRef = 0xFFFFFFFFu;
constexpr std::uint32_t KMaxObjectIndex = 32767;

// Factory categories 0-14 hold creatable classes; 62 holds the abstract
// interfaces that belong to no category.
constexpr std::uint32_t KInterfaceCategory = 62;

constexpr std::uint32_t KMakeClassWord(std::uint32_t a_uCategory, std::uint32_t a_uClassId)
{
    return ((a_uClassId & 0x7FFu) << 6) | (a_uCategory & 0x3Fu);
}

// The reference word of object a_uIndex (0-32767) of a class.
constexpr std::uint32_t KMakeObjectRef(std::uint32_t a_uCategory, std::uint32_t a_uClassId, std::uint32_t a_uIndex)
{
    return ((a_uIndex & KMaxObjectIndex) << 17) | KMakeClassWord(a_uCategory, a_uClassId);
}

constexpr std::uint32_t KRefCategory(std::uint32_t a_uWord)
{
    return a_uWord & 0x3Fu;
}
constexpr std::uint32_t KRefClassId(std::uint32_t a_uWord)
{
    return (a_uWord >> 6) & 0x7FFu;
}
constexpr std::uint32_t KRefIndex(std::uint32_t a_uWord)
{
    return a_uWord >> 17;
}
// The class word part of a reference word (its index dropped).
constexpr std::uint32_t KRefClassWord(std::uint32_t a_uWord)
{
    return a_uWord & 0x1FFFFu;
}

static_assert(KMakeObjectRef(12, 5, 3) == 393548u);
static_assert(KMakeClassWord(62, 15) == 1022u && KMakeClassWord(62, 12) == 830u);
