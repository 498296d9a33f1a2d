#pragma once

#include "Common/Reflection/oIValuesUiAccess.h"

// The values-UI access that calls a function; a reflected value of its own
// (it answers its own meta class and identifier). The function must be set
// before the operation is used.
class oCFuncValuesUiAccess : public oIValuesUiAccess
{
    oMETA_CLASS_DECLARE(oCFuncValuesUiAccess);

public:
    using oFnValuesUi = std::int32_t (*)(std::int32_t a_iArgument);

    oCFuncValuesUiAccess() = default;
    explicit oCFuncValuesUiAccess(oFnValuesUi a_pfnValuesUi) : m_pfnValuesUi(a_pfnValuesUi) {}
    oCFuncValuesUiAccess(const oCFuncValuesUiAccess&) = default;
    oCFuncValuesUiAccess& operator=(const oCFuncValuesUiAccess&) = default;
    oMETA_CLASS_VIRTUALS()

    // The function's answer; the trap when no function is set.
    std::int32_t HandleValuesUi(std::int32_t a_iArgument) override;

    oFnValuesUi m_pfnValuesUi = nullptr;
};
