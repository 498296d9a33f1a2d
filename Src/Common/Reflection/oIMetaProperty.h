#pragma once

#include "Common/Reflection/oIMetaField.h"

// A member reached through accessor functions. Registrations name accessor
// pairs "Getter/Setter" ("GetSpeed/UiSetSpeed").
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
    virtual bool HasGetter() const = 0;
    virtual bool HasSetter() const = 0;
};
