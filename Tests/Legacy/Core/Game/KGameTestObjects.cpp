/*
 * Registers the header's four test classes during static initialisation, from one source file so
 * that several includers don't repeat it.
 */
#include "KGameTestHelpers.h"

#include "Legacy/Core/CKTClassRegistration.h"

namespace
{
const CKTClassRegistration<KTestGameManager> s_oTestGameManagerRegistration(12, 60);
const CKTClassRegistration<KTestNotified> s_oTestNotifiedRegistration(12, 70);
const CKTClassRegistration<KTestSlowObject> s_oTestSlowRegistration(12, 71);
const CKTClassRegistration<KTestHook> s_oTestHookRegistration(2, 250);
} // namespace
