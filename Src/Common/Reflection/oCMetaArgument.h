#pragma once

#include "Common/Reflection/oIMetaItem.h"

class oIMetaType;
struct oSUnit;

// One argument of a reflected call, or its result (named "return"): a name,
// a label and the meta type of the value. Built with an automatic member
// identifier and the UiVisible and ScriptExposed flags.
class oCMetaArgument : public oIMetaItem
{
public:
    oCMetaArgument();
    // A rebuilt copy of a_rKept (name, label, identifier, flags, type and
    // units) that takes no new identifier; used when argument storage moves.
    struct oSRebuild
    {
    };
    oCMetaArgument(const oCMetaArgument& a_rKept, oSRebuild);

    oEMetaItemKind GetKind() const override { return oEMetaItemKind::Argument; }

    oIMetaType* GetType() const { return m_pType; }
    void SetType(oIMetaType* a_pType) { m_pType = a_pType; }

    oIMetaType* m_pType = nullptr;
    // Unit in which the argument's value is expected and the unit a script
    // gives it in; both null without unit.
    const oSUnit* m_pUnit = nullptr;
    const oSUnit* m_pDisplayUnit = nullptr;
};
