/*
 * Registers the door class under 8 and its ClassId during static initialisation.
 */
#include "Legacy/Cinematics/CKRandLogicalDoor.h"

#include "Legacy/Core/CKTClassRegistration.h"

namespace
{
const CKTClassRegistration<CKRandLogicalDoor> s_oCKRandLogicalDoorRegistration(8, CKRandLogicalDoor::ClassId);
} // namespace
