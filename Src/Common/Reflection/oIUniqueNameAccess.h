#pragma once

#include "Common/Reflection/oIAccess.h"

// The access through which the tools keep a value's name unique among its
// siblings. Only its reflection identity is defined here; the game-object
// framework implements it.
class oIUniqueNameAccess : public oIAccess
{
    oMETA_CLASS_DECLARE(oIUniqueNameAccess);

public:
    oMETA_CLASS_VIRTUALS()
};
