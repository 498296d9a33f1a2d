#pragma once

#include "Common/Reflection/oIAccess.h"

// The access the resources subsystem implements for resource values; its
// operations are declared by the implementations that subsystem brings.
class oIResourceAccess : public oIAccess
{
    oMETA_CLASS_DECLARE(oIResourceAccess);

public:
    oMETA_CLASS_VIRTUALS()
};
