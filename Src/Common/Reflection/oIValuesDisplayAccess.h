#pragma once

#include "Common/Reflection/oIAccess.h"

// An access interface known by its reflected identity only; nothing in the
// engine implements it.
class oIValuesDisplayAccess : public oIAccess
{
    oMETA_CLASS_DECLARE(oIValuesDisplayAccess);

public:
    oMETA_CLASS_VIRTUALS()
};
