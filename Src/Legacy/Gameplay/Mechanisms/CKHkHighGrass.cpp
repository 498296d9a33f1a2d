/*
 * Registers the high grass class under category 2, id 183.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkHighGrass.h"

#include "Legacy/Core/CKTClassRegistration.h"

namespace
{
const CKTClassRegistration<CKHkHighGrass> s_oHighGrassRegistration(2, 183);
} // namespace
