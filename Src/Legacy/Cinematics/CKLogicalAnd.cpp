/*
 * Registers CKLogicalAnd as class 1 of family 8 during static initialisation.
 */
#include "Legacy/Cinematics/CKLogicalAnd.h"

#include "Legacy/Core/CKTClassRegistration.h"

namespace
{
const CKTClassRegistration<CKLogicalAnd> s_oCKLogicalAndRegistration(8, CKLogicalAnd::ClassId);
} // namespace
