#pragma once

#include "Kernel/Containers/oCTGlobalListNode.h"
#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Text/oSStringRef.h"

#include <cstdint>

struct oSUnit;

// A physical dimension ("Distance", "Angle", ...) and its units in
// registration order; the first unit is the base unit in which values are
// stored. Categories are static objects: each links itself at the front of
// the process-wide category list when constructed and leaves it when
// destroyed. The name is a shared text (a literal).
struct oSUnitCategory : public oCTGlobalListNode<oSUnitCategory>
{
    explicit oSUnitCategory(oSStringRef a_sName);
    // Unlinks every unit (their links become empty) and clears the default.
    ~oSUnitCategory();
    oSUnitCategory(const oSUnitCategory&) = delete;
    oSUnitCategory& operator=(const oSUnitCategory&) = delete;

    // The display unit chosen for the category, else its base unit (null
    // only for a category without units).
    const oSUnit* GetDefaultUnit() const;
    void SetDefaultUnit(const oSUnit* a_pUnit) { m_pDefaultUnit = a_pUnit; }
    const oSUnit* GetBaseUnit() const;
    bool IsBaseUnit(const oSUnit* a_pUnit) const { return a_pUnit && a_pUnit == GetBaseUnit(); }

    // The registered category of that name, null when none.
    static oSUnitCategory* Find(oSStringRef a_sName);

    oSStringRef m_sName;
    oCTNodeList<oSUnit> m_oUnits;
    const oSUnit* m_pDefaultUnit = nullptr;
};

// A unit of a category: value in this unit = value in the base unit x factor
// + offset. The base unit has factor 1 and offset 0. Units are static
// objects appended to their category's list when constructed.
struct oSUnit : public oCTNodeListNode<oSUnit>
{
    // An empty name takes the symbol.
    oSUnit(oSUnitCategory& a_rCategory, oSStringRef a_sSymbol, oSStringRef a_sName, float a_fFactor = 1.0f,
           float a_fOffset = 0.0f);
    // Leaves its category and stops being its default.
    ~oSUnit();
    oSUnit(const oSUnit&) = delete;
    oSUnit& operator=(const oSUnit&) = delete;

    // The unit of that symbol in the category of that name, null when none.
    static const oSUnit* Find(oSStringRef a_sCategory, oSStringRef a_sSymbol);

    oSStringRef m_sSymbol;
    oSStringRef m_sName;
    oSUnitCategory* m_pCategory;
    float m_fFactor;
    float m_fOffset;
};

// The base unit of "No dimension", the unit of values that have none.
const oSUnit* oGetNoUnit();

// 0 for the same unit, 1 for two units of one category, 2 otherwise.
uint32_t oCompareUnits(const oSUnit* a_pFirst, const oSUnit* a_pSecond);
bool oUnitsShareCategory(const oSUnit* a_pFirst, const oSUnit* a_pSecond);

// The unit a value is stored in and the unit chosen to show or enter it.
struct oSUnitChoice
{
    oSUnitChoice() = default;
    oSUnitChoice(const oSUnit* a_pValueUnit, const oSUnit* a_pDisplayUnit)
        : m_pValueUnit(a_pValueUnit), m_pDisplayUnit(a_pDisplayUnit)
    {
    }
    bool operator==(const oSUnitChoice&) const = default;
    void Clear() { m_pValueUnit = m_pDisplayUnit = nullptr; }

    // The display unit when set, else the value unit, else "No unit".
    const oSUnit* GetEffectiveUnit() const;
    // The effective unit's symbol and name, the empty text without units.
    oSStringRef GetEffectiveSymbol() const;
    oSStringRef GetEffectiveName() const;

    const oSUnit* m_pValueUnit = nullptr;
    const oSUnit* m_pDisplayUnit = nullptr;
};

// oCompareUnits of the two units; 3 when either is missing.
uint32_t oCompareUnits(const oSUnitChoice& a_rChoice);

// a_fValue given in the display unit, returned in the value unit; unchanged
// unless both units are set and differ.
float oConvertUnits(const oSUnitChoice& a_rChoice, float a_fValue);

// Makes the editor's usual display units the categories' defaults (seconds,
// meters, km/h, degrees, r/s, r/s2, percents, %/s, MB). Run by a start-up
// hook once every unit exists.
void oSetDefaultDisplayUnits();
