#pragma once

#include "Common/Reflection/oIMetaField.h"

struct oSUnit;

// Attaches a unit of measure to a field: the field's unit becomes a_pUnit,
// and the unit its category is shown in (the category's selected display
// unit, else its base unit) becomes the field's display unit when it is
// another unit; otherwise the field has no display unit. Null clears both.
void oSetMetaFieldUnit(oIMetaField* a_pField, const oSUnit* a_pUnit);
