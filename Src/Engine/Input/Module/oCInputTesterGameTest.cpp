/*
 * Asks the key table whether either of two keys shows one event kind, and writes the same
 * condition out as text. Evaluate does not apply the negate flag, so its answer is the condition
 * before negation.
 */
#include "Engine/Input/Module/oCInputTesterGameTest.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Engine/Input/oInputKeys.h"

oMETA_CLASS_DEFINE_CONCRETE(oCInputTesterGameTest, oCInputTesterGameTest::ClassId, oIGameTest, oEMetaRoute::Virtual)

void oCInputTesterGameTest::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Test Input"));
}

bool oCInputTesterGameTest::Serialize(oISerializer& a_rSerializer)
{
    // The order of the chain is the stored layout; a step that fails stops it, leaving the later
    // fields as they were.
    return oIGameTest::Serialize(a_rSerializer) && a_rSerializer.SerializeUInt32(&m_uFirstKey, nullptr) &&
           a_rSerializer.SerializeUInt32(&m_uSecondKey, nullptr) &&
           a_rSerializer.SerializeUInt32(&m_uEventKind, nullptr);
}

bool oCInputTesterGameTest::Evaluate(bool& a_rbResult)
{
    // Key 0 means none, so it is tested before the table is asked.
    a_rbResult = m_uFirstKey != 0 && oIsInputKeyEvent(m_uFirstKey, m_uEventKind);
    if (!a_rbResult && m_uSecondKey != 0)
        a_rbResult = oIsInputKeyEvent(m_uSecondKey, m_uEventKind);
    // The outcome travels in a_rbResult; a condition that does not hold still returns true.
    return true;
}

void oCInputTesterGameTest::AppendDescription(oCString& a_rsOut) const
{
    if (m_bNegate)
        a_rsOut.AppendCStr("NOT ");
    const bool bSecond = m_uSecondKey != 0;
    if (bSecond)
        a_rsOut.AppendChar('(');
    a_rsOut.AppendCStr(oGetInputKeyShortName(m_uFirstKey));
    if (bSecond)
    {
        a_rsOut.AppendCStr(" OR ");
        a_rsOut.AppendCStr(oGetInputKeyShortName(m_uSecondKey));
        a_rsOut.AppendChar(')');
    }
    a_rsOut.AppendCStr(oGetInputKeyEventLabel(m_uEventKind));
}
