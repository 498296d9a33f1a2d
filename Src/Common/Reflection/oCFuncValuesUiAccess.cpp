#include "Common/Reflection/oCFuncValuesUiAccess.h"

#include "Common/Reflection/oMetaTrap.h"

oMETA_CLASS_DEFINE_CONCRETE(oCFuncValuesUiAccess, 56095, oIValuesUiAccess, oEMetaRoute::Virtual)

std::int32_t oCFuncValuesUiAccess::HandleValuesUi(std::int32_t a_iArgument)
{
    if (!m_pfnValuesUi)
        oMetaNotImplemented("oCFuncValuesUiAccess without function");
    return m_pfnValuesUi(a_iArgument);
}
