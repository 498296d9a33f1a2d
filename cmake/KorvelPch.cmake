# Precompiled-header lists (see the top of KorvelTargets.cmake).
#
# KORVEL_PCH_TESTS is compiled once and shared by every test executable, so it
# holds only headers every test target can use: GoogleTest and the standard
# library. KORVEL_PCH_<Library> is precompiled per library and force-included
# in each of its sources: the headers most of them include, from the library
# itself or from libraries it depends on. A header listed here must compile on
# its own and must not change meaning with the order of includes.

set(KORVEL_PCH_STD <cstdint> <cstddef> <cstring> <cstdlib> <cstdio> <cmath> <new>
    <type_traits> <utility> <algorithm> <string> <vector> <memory>)

set(KORVEL_PCH_TESTS <gtest/gtest.h> ${KORVEL_PCH_STD})

set(KORVEL_PCH_Kernel ${KORVEL_PCH_STD}
    [["Kernel/Text/oSStringRef.h"]]
    [["Kernel/Text/oCTString.h"]]
    [["Kernel/Containers/oCTVector.h"]]
    [["Kernel/Math/oCVec3.h"]])

set(KORVEL_PCH_Reflection ${KORVEL_PCH_Kernel}
    [["Common/Reflection/oMetaAlloc.h"]]
    [["Common/Reflection/oCVariant.h"]]
    [["Common/Reflection/oMetaRegistry.h"]]
    [["Common/Reflection/oIMetaClass.h"]])

set(KORVEL_PCH_Files ${KORVEL_PCH_Kernel}
    [["Common/Files/oISerializable.h"]]
    [["Kernel/Serialize/oISerializer.h"]]
    [["Common/Reflection/oIMetaClass.h"]])
