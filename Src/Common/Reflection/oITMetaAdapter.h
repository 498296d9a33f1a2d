#pragma once

#include "Common/Reflection/oIMetaAdapter.h"

// The adapter layer that names the access interface I: its interface meta
// class is I's static meta class, the same pointer I's GetMetaClass answers.
template<class I>
class oITMetaAdapter : public oIMetaAdapter
{
public:
    oIMetaClass* GetInterfaceMetaClass() override { return I::GetStaticMetaClass(); }
};
