#pragma once

#include <vector>

class oIMetaClass;

// What the class registry held just before member registration (hook 4000):
// each class and whether its registration-list entry was set.
struct oSRegistrySnapshot
{
    bool m_bTaken = false;
    bool m_bListsParallel = false;
    std::vector<oIMetaClass*> m_vpClasses;
    std::vector<bool> m_vbHasRegistration;
};

const oSRegistrySnapshot& oGetRegistrySnapshot();
