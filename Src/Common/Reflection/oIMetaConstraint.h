#pragma once

#include "Kernel/Text/oCTString.h"

class oCVariant;

// A limit on the values a field accepts: a minimum, a maximum or a range.
// Constraints never refuse a value, they bring it into bounds: the field's
// constrained store (oIMetaField::SetValueConstrained) lets each constraint
// adjust a copy of the value, in the order they were added, before storing
// it. The field owns its constraints.
class oIMetaConstraint
{
public:
    virtual ~oIMetaConstraint() = default;
    // Called by the field's reset before the constraint is deleted.
    virtual void Reset() {}
    // Whether the constraint accepts the value; every constraint here does.
    virtual bool Accepts(const void* a_pValue) const = 0;
    // Adjusts the value a_rValue holds in place (the value must be of the
    // constraint's type; not checked). True: the next constraint may run.
    virtual bool Apply(oCVariant& a_rValue) = 0;
    // Appends a short description ("minimum 0", "clamp to range [1..8]").
    virtual void Describe(oCTString<char>& a_rText) const = 0;
};
