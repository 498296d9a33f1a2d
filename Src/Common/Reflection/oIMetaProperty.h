#pragma once

#include "Common/Reflection/oIMetaField.h"

// A member reached through accessor functions. Registrations name accessor
// pairs "Getter/Setter" ("GetSpeed/UiSetSpeed"), a read-only property by its
// getter alone. Properties are not saved by the field-by-id serialisation.
class oIMetaProperty : public oIMetaField
{
public:
    oIMetaProperty() : oIMetaField(true, true)
    {
        SetFlag(oEMetaItemFlag::Const, false);
        SetFlag(oEMetaItemFlag::DefaultAspectReady, false);
        SetFlag(oEMetaItemFlag::Native, false);
    }

    oEMetaItemKind GetKind() const override { return oEMetaItemKind::Property; }
    // Whether the property can be read; every accessor property can.
    virtual bool HasGetter() const = 0;
    // Whether the property's type has a setter: false only for the read-only
    // form. IsWritable also tells whether a setter is bound.
    virtual bool HasSetter() const = 0;
};
