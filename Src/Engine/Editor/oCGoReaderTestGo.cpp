/*
 * Passes each stage of the object's life on to its one float reader. On the way up the base acts
 * first and the reader second; on the way down the order is reversed.
 */
#include "Engine/Editor/oCGoReaderTestGo.h"

#include "Common/Reflection/oTMetaTypeOf.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGoReaderTestGo, oCGoReaderTestGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

void oCGoReaderTestGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, 0);
    a_pClass->SetValueCallbacks(a_pClass->GetConstructCallback(), nullptr, a_pClass->GetDestroyCallback());
}

oCGoReaderTestGo::oCGoReaderTestGo()
{
    // Done at construction, so the reader knows its owner before loading or registration reaches
    // it.
    m_oReader.Init(this, oGetValueMetaType<float>());
}

bool oCGoReaderTestGo::Serialize(oISerializer& a_rSerializer)
{
    // A failure in the base part stops here and leaves the reader's part unread.
    return oIImmaterialGo::Serialize(a_rSerializer) && m_oReader.Serialize(a_rSerializer);
}

void oCGoReaderTestGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    m_oReader.Link();
}

void oCGoReaderTestGo::OnPostGameRegister()
{
    oIImmaterialGo::OnPostGameRegister();
    m_oReader.Resolve();
}

void oCGoReaderTestGo::GameUnregister()
{
    m_oReader.Unlink();
    oIImmaterialGo::GameUnregister();
}

void oCGoReaderTestGo::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oIImmaterialGo::CheckData(a_uLevel, a_rReport);
    m_oReader.CheckData(a_uLevel, a_rReport, this, oSStringRef("m_oReader"));
}
