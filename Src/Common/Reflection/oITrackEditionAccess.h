#pragma once

#include "Common/Reflection/oIAccess.h"

// The access under which an editor edits event tracks. Only its reflection
// identity is defined in the engine.
class oITrackEditionAccess : public oIAccess
{
    oMETA_CLASS_DECLARE(oITrackEditionAccess);

public:
    oMETA_CLASS_VIRTUALS()
};
