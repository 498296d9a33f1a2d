#pragma once

#include "Common/Reflection/oIAccess.h"

// Hands values to a value editor: one operation, one 32-bit argument, one
// 32-bit answer; what they mean is the editor's. Calling it on an access
// that does not implement it is a programming error (the engine's
// not-implemented trap).
class oIValuesUiAccess : public oIAccess
{
    oMETA_CLASS_DECLARE(oIValuesUiAccess);

public:
    oMETA_CLASS_VIRTUALS()

    virtual std::int32_t HandleValuesUi(std::int32_t a_iArgument);
};
