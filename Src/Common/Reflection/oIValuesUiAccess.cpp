/*
 * Defines the interface's meta class and a default operation that traps when not overridden.
 */
#include "Common/Reflection/oIValuesUiAccess.h"

#include "Common/Reflection/oMetaTrap.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIValuesUiAccess, 56092, oIAccess, oEMetaRoute::Virtual)

std::int32_t oIValuesUiAccess::HandleValuesUi(std::int32_t)
{
    oMetaNotImplemented("oIValuesUiAccess::HandleValuesUi");
}
