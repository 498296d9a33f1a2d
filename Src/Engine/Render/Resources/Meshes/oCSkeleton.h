#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Text/oCTString.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oIResource.h"

#include <cstdint>

// The skeleton a geometry is skinned with, as far as geometries need it: a
// resource with named bones, stored inside its geometry as an object. The
// animation code grows it into the full skeleton (hierarchy, bind poses);
// until then its stored form is the bone names in the container form.
class oCSkeleton : public oIResource
{
    oMETA_CLASS_DECLARE(oCSkeleton);

public:
    static constexpr uint32_t ClassId = 0x1617;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    static oCTLibrary<oCSkeleton>& GetLibrary();

    bool Serialize(oISerializer& a_rSerializer) override;
    uint32_t GetBoneCount() const { return m_vsBoneNames.Count(); }
    // The index of the bone of that name (exact), or -1.
    int32_t FindBone(const oCString& a_rsName) const;

    oCTVector<oCString> m_vsBoneNames;
};
