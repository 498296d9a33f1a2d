/*
 * Registers CKEndDoor under the pair (8, 31) during static initialisation.
 */
#include "Legacy/Cinematics/CKEndDoor.h"

#include "Legacy/Core/CKTClassRegistration.h"

namespace
{
const CKTClassRegistration<CKEndDoor> s_oCKEndDoorRegistration(8, CKEndDoor::ClassId);
} // namespace
