/*
 * Registers CKLogicalOr as class 2 of family 8 during static initialisation.
 */
#include "Legacy/Cinematics/CKLogicalOr.h"

#include "Legacy/Core/CKTClassRegistration.h"

namespace
{
const CKTClassRegistration<CKLogicalOr> s_oCKLogicalOrRegistration(8, CKLogicalOr::ClassId);
} // namespace
