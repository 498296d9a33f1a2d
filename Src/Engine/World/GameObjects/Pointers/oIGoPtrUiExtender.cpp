/*
 * The default lists no objects and leaves the caller's entries untouched.
 */
#include "Engine/World/GameObjects/Pointers/oIGoPtrUiExtender.h"

void oIGoPtrUiExtender::ListObjects(const oSStringRef& /*a_rScope*/, oCTVector<oSEntry>& /*a_rvEntries*/)
{
}
