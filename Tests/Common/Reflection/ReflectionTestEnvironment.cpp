// Every test process starts the start-up hooks before its tests and stops
// them afterwards, as the application does around its run.

#include "ReflectionTestEnvironment.h"

#include "Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <gtest/gtest.h>

namespace
{
oSRegistrySnapshot s_oSnapshot;

void oTakeRegistrySnapshot(bool a_bStart)
{
    // Hooks are also called on stopping; returning here keeps the snapshot taken at the start.
    if (!a_bStart)
        return;
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    const oCTVector<oFnRegisterMembers>* pRegistrations = oGetMetaRegistrationList();
    s_oSnapshot.m_bTaken = true;
    // False if either list is absent or their lengths differ.
    s_oSnapshot.m_bListsParallel = pClasses && pRegistrations && pClasses->Count() == pRegistrations->Count();
    // The null test in the condition makes a missing class list record no entries. A class beyond
    // the end of the registration list is recorded as having none.
    for (std::uint32_t i = 0; pClasses && i < pClasses->Count(); ++i)
    {
        s_oSnapshot.m_vpClasses.push_back((*pClasses)[i]);
        s_oSnapshot.m_vbHasRegistration.push_back(pRegistrations && i < pRegistrations->Count() &&
                                                  (*pRegistrations)[i] != nullptr);
    }
}

// Between class creation (7000) and member registration (4000).
oSInitHook s_oSnapshotHook(&oTakeRegistrySnapshot, 4001);

// GoogleTest owns the environment once it is added and deletes it itself, so no code here does.
class oCReflectionEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Sorting comes first because the snapshot relies on its hook running at its place in the
        // order.
        oSortInitHooks();
        oRunInitHooks(true);
    }
    void TearDown() override { oRunInitHooks(false); }
};

::testing::Environment* const s_pEnvironment = ::testing::AddGlobalTestEnvironment(new oCReflectionEnvironment);
} // namespace

const oSRegistrySnapshot& oGetRegistrySnapshot()
{
    return s_oSnapshot;
}
