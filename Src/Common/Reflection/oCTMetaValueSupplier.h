#pragma once

#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

// Value suppliers: objects an editor asks for the values it may offer for a
// field (a field keeps a pair of them, oIMetaField::m_oValueSuppliers). A
// supplier is asked about one value at a time, with a context word, and
// answers a byte (non-zero: the value is offered).

// One supply request: the value word and the context word.
struct oSMetaSupplyRecord
{
    std::uintptr_t m_uFirst = 0;
    std::uintptr_t m_uSecond = 0;
};

// Base of the suppliers, so a field can hold any of them.
class oIMetaValueSupplier
{
public:
    virtual ~oIMetaValueSupplier() = default;
};

// The two suppliers of a field; empty when both are null.
struct oSMetaValueSupplierPair
{
    oIMetaValueSupplier* m_pFirst = nullptr;
    oIMetaValueSupplier* m_pSecond = nullptr;

    bool IsEmpty() const { return !m_pFirst && !m_pSecond; }
};

// The supplier of values of type T. m_pfnSupply is the entry callers go
// through; it starts as the default thunk, which asks Supply with the value
// and the record's context word and answers the value unchanged (for bool:
// answers Supply's verdict).
template<class T>
class oCTMetaValueSupplier : public oIMetaValueSupplier
{
public:
    using oFnSupply = T (*)(oCTMetaValueSupplier* a_pSupplier, T a_Value, const oSMetaSupplyRecord& a_rRecord);

    oCTMetaValueSupplier() : m_pfnSupply(&DefaultSupply) {}

    // Whether the value is offered in the context word's situation.
    virtual std::uint8_t Supply(const T& a_rValue, std::uintptr_t a_uContext) = 0;

    static T DefaultSupply(oCTMetaValueSupplier* a_pSupplier, T a_Value, const oSMetaSupplyRecord& a_rRecord)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            return a_pSupplier->Supply(a_Value, a_rRecord.m_uSecond) != 0;
        }
        else
        {
            a_pSupplier->Supply(a_Value, a_rRecord.m_uSecond);
            return a_Value;
        }
    }

    // True when Supply answers a_u8Wanted for every entry in order (context
    // 0); false at the first other answer. True for no entries.
    bool AllEntriesAnswer(const oCTVector<T>& a_rEntries, std::uint8_t a_u8Wanted)
    {
        for (std::uint32_t i = 0; i < a_rEntries.Count(); ++i)
            if (Supply(a_rEntries[i], 0) != a_u8Wanted)
                return false;
        return true;
    }

    oFnSupply m_pfnSupply;
};
