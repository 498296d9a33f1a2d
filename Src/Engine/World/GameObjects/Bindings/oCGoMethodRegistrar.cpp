/*
 * Pairs the member functions a class binds in code with that class's rows of the method table. The
 * constructor finds the rows, each Register call consumes one through the cursor m_uNext, and the
 * destructor asserts that the cursor reached the end. Calls must therefore come in table order.
 */
#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"

#include "Kernel/Diagnostics/oAssertion.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

namespace oGoMethodRegistrarDetail
{
// Table texts have static storage: shared, never copied.
oSStringRef TableText(const char* a_szText)
{
    return oSStringRef(a_szText, true, true);
}

bool SignatureMatches(const oIMetaMethod& a_rMethod, const oSGoMethodRecord& a_rRow)
{
    // Comparing the argument counts first keeps the loop below within the arguments the method
    // really has.
    if (a_rMethod.IsConst() != a_rRow.m_bConst || a_rMethod.GetArgumentCount() != a_rRow.m_u8ArgumentCount)
        return false;
    if (a_rMethod.GetReturn().GetType() != oGetGoMethodMetaType(a_rRow.m_eResult))
        return false;
    for (std::uint32_t i = 0; i < a_rRow.m_u8ArgumentCount; ++i)
        if (a_rMethod.GetArgument(i).GetType() != oGetGoMethodMetaType(a_rRow.m_aArguments[i].m_eType))
            return false;
    return true;
}
} // namespace oGoMethodRegistrarDetail

oCGoMethodRegistrar::oCGoMethodRegistrar(oIMetaClass* a_pClass, const char* a_szClass) : m_pClass(a_pClass)
{
    m_pRows = oFindGoMethodRows(a_szClass, m_uCount);
}

oCGoMethodRegistrar::~oCGoMethodRegistrar()
{
    oASSERT(m_uNext == m_uCount, "a class left rows of the method table unregistered");
}

void oCGoMethodRegistrar::Register(oIMetaMethod* a_pMethod)
{
    using oGoMethodRegistrarDetail::TableText;
    oASSERT(m_uNext < m_uCount, "more methods than the class has rows in the method table");
    // The cursor moves on with every call, so a binding left out pairs all later methods with the
    // wrong rows.
    const oSGoMethodRecord& rRow = m_pRows[m_uNext++];
    oASSERT(oGoMethodRegistrarDetail::SignatureMatches(*a_pMethod, rRow),
            "a bound member function differs from its row of the method table");

    // Three slots match the three argument types Add accepts at most; slots past the row's count
    // are not filled.
    oSStringRef aNames[3];
    for (std::uint32_t i = 0; i < rRow.m_u8ArgumentCount; ++i)
        aNames[i] = TableText(rRow.m_aArguments[i].m_szName);
    oRegisterMetaMethod(m_pClass, a_pMethod, rRow.m_uId, TableText(rRow.m_szName), aNames,
                        rRow.m_u8ArgumentCount);

    for (std::uint32_t i = 0; i < rRow.m_u8ArgumentCount; ++i)
        if (rRow.m_aArguments[i].m_szLabel)
            a_pMethod->GetArgument(i).SetLabel(TableText(rRow.m_aArguments[i].m_szLabel));
    if (rRow.m_szLabel)
        a_pMethod->SetLabel(TableText(rRow.m_szLabel));
    if (rRow.m_szReturnLabel)
        a_pMethod->GetReturn().SetLabel(TableText(rRow.m_szReturnLabel));
    if (rRow.m_bEditor)
        a_pMethod->SetFlag(oEMetaItemFlag::UiVisible, true);
    // The second name is set last: the method has already been registered under m_szName.
    if (rRow.m_szRenamedTo)
        a_pMethod->SetName(TableText(rRow.m_szRenamedTo));
}
