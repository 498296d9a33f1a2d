/*
 * Sets up two editor test objects, one holding a float ramp and one a colour ramp: each registers
 * its label, version and callbacks, fills its ramp with two starting keys, and serializes the base
 * object's part followed by the ramp.
 */
#include "Engine/Editor/oCRampTestGo.h"

#include <cfloat>

oMETA_CLASS_DEFINE_CONCRETE(oCFloatRampTestGo, oCFloatRampTestGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCColorRampTestGo, oCColorRampTestGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

void oCFloatRampTestGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Float ramp test"));
    a_pClass->SetVersion(1, 0);
    // Test objects are not copyable.
    a_pClass->SetValueCallbacks(a_pClass->GetConstructCallback(), nullptr, a_pClass->GetDestroyCallback());
}

oCFloatRampTestGo::oCFloatRampTestGo()
{
    // The lower bound is -FLT_MAX because FLT_MIN is the smallest positive normal float, not the
    // most negative one.
    m_oRamp.SetRange(-FLT_MAX, FLT_MAX);
    m_oRamp.SetKey(0.0f, 0.2f);
    m_oRamp.SetKey(1.0f, 0.9f);
}

bool oCFloatRampTestGo::Serialize(oISerializer& a_rSerializer)
{
    // The ramp is not touched once the base part has failed.
    return oIImmaterialGo::Serialize(a_rSerializer) && m_oRamp.Serialize(a_rSerializer);
}

void oCColorRampTestGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Color ramp test"));
    a_pClass->SetVersion(1, 0);
    a_pClass->SetValueCallbacks(a_pClass->GetConstructCallback(), nullptr, a_pClass->GetDestroyCallback());
}

oCColorRampTestGo::oCColorRampTestGo()
{
    // No SetRange here, so this ramp keeps its own default range.
    m_oRamp.SetKey(0.0f, oCColor(0.0f, 0.0f, 0.5f, 1.0f));
    m_oRamp.SetKey(1.0f, oCColor(1.0f, 0.6f, 0.0f, 1.0f));
}

bool oCColorRampTestGo::Serialize(oISerializer& a_rSerializer)
{
    return oIImmaterialGo::Serialize(a_rSerializer) && m_oRamp.Serialize(a_rSerializer);
}
