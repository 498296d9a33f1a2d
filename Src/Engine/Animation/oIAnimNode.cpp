#include "Engine/Animation/oIAnimNode.h"

#include "Common/Reflection/oMetaRegistry.h"

oIMetaClass* oIAnimNode::GetMetaClass() const { return oFindMetaClassById(GetClassId()); }
