#pragma once

#include "Legacy/Core/KClassWord.h"

#include <cstdint>
#include <typeinfo>

class IKBaseClass;

// What resolving a reference word reads, which the loading manager makes
// with a level's class table: per class the objects its words may name, as
// a class array (its first element and element size) or as one table of
// pointers (a storage-mode-0 table, or a class's one storage-mode-0 object,
// which every index names: mask 0). A class that cannot be resolved has a
// limit of 0. Files being read hold the table of their reader, so that a
// reference resolves where it is read.
struct KSRefClass
{
    // A class array: its first element and element size (0 for a table).
    unsigned char* m_pFirst = nullptr;
    std::uint32_t m_uElementSize = 0;
    std::uint32_t m_uLimit = 0;
    std::uint32_t m_uMask = 0;
    IKBaseClass* const* m_ppObjects = nullptr;
    // The class of every object the words name when they are all of one (a
    // class array, made of one class): a kind check can then be answered
    // for the class without reading the object. Null otherwise.
    const std::type_info* m_pType = nullptr;
};

struct KSRefCategory
{
    const KSRefClass* m_pClasses = nullptr;
    std::uint32_t m_uClassCount = 0;
};

struct KSRefTable
{
    // Indexed by a reference word's 6 category bits: the entries past the
    // factory's categories, and all of them while no level is loaded, hold
    // no class.
    KSRefCategory m_aCategories[64]{};

    // The object a word names (null for -1, for a class the table does not
    // hold and for an index past the class's objects) and, when it names
    // one, the class all of its class's objects are of (or null).
    __attribute__((always_inline)) IKBaseClass* Resolve(std::uint32_t a_uWord, const std::type_info*& a_rpType) const
    {
        // -1 names category 63, which holds no class.
        a_rpType = nullptr;
        const KSRefCategory& rCategory = m_aCategories[KRefCategory(a_uWord)];
        const std::uint32_t uClassId = KRefClassId(a_uWord);
        if (uClassId >= rCategory.m_uClassCount)
            return nullptr;
        const KSRefClass& rClass = rCategory.m_pClasses[uClassId];
        const std::uint32_t uIndex = KRefIndex(a_uWord);
        if (uIndex >= rClass.m_uLimit)
            return nullptr;
        if (rClass.m_uElementSize != 0)
        {
            a_rpType = rClass.m_pType;
            return reinterpret_cast<IKBaseClass*>(rClass.m_pFirst + std::size_t(uIndex) * rClass.m_uElementSize);
        }
        IKBaseClass* pObject = rClass.m_ppObjects[uIndex & rClass.m_uMask];
        if (pObject)
            a_rpType = rClass.m_pType;
        return pObject;
    }
    IKBaseClass* Resolve(std::uint32_t a_uWord) const
    {
        const std::type_info* pType = nullptr;
        return Resolve(a_uWord, pType);
    }
};
