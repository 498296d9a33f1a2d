#include "Engine/Render/Resources/Meshes/oCSkeleton.h"

#include "Common/Kernel/Serialize/oTSerializeVector.h"

oMETA_CLASS_DEFINE_CONCRETE(oCSkeleton, oCSkeleton::ClassId, oIResource, oEMetaRoute::Virtual)

namespace
{
oCTLibrary<oCSkeleton> s_oSkeletonLibrary;
} // namespace

void oCSkeleton::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Skeleton"));
}

oCTLibrary<oCSkeleton>& oCSkeleton::GetLibrary()
{
    return s_oSkeletonLibrary;
}

bool oCSkeleton::Serialize(oISerializer& a_rSerializer)
{
    return oTSerializeVector(a_rSerializer, m_vsBoneNames, nullptr);
}

int32_t oCSkeleton::FindBone(const oCString& a_rsName) const
{
    for (uint32_t i = 0; i < m_vsBoneNames.Count(); ++i)
        if (m_vsBoneNames[i] == a_rsName)
            return int32_t(i);
    return -1;
}
