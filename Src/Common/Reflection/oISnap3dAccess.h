#pragma once

#include "Common/Reflection/oIAccess.h"

// The access a value gives the 3D view for snapping it to the scene while it
// is moved with a handle. Only its reflection identity is defined here; the
// editor tools implement it.
class oISnap3dAccess : public oIAccess
{
    oMETA_CLASS_DECLARE(oISnap3dAccess);

public:
    oMETA_CLASS_VIRTUALS()
};
