/*
 * Loads marker objects, including those stored in older layouts, and gives them a small box of
 * bounds. FixupClassName maps the stored class chain to the current one, and Serialize reads past
 * fields that are no longer kept.
 */
#include "Engine/World/GameObjects/Periphery/oCDummyGo.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"
#include "Engine/World/GameObjects/oIGameAtom.h"

oMETA_CLASS_DEFINE_CONCRETE(oCDummyGo, oCDummyGo::ClassId, oCDynPosRotGo, oEMetaRoute::Virtual)

void oCDummyGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterGoClassIdentity(a_pClass);
}

bool oCDummyGo::Serialize(oISerializer& a_rSerializer)
{
    if (!oCDynPosRotGo::Serialize(a_rSerializer))
        return false;
    if (a_rSerializer.IsWriting())
        return true;
    const std::uint32_t uMinor = a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (uMinor < 1 || uMinor > 3)
        return true;
    // The values go into locals and are dropped, but they must be read so that the serializer
    // stands at the data that follows.
    oCResourceRef oDroppedResource;
    float afDropped[5] = {};
    bool bDropped = false;
    if (!oDroppedResource.Serialize(a_rSerializer))
        return false;
    for (int i = 0; i < 4; ++i)
        if (!a_rSerializer.SerializeFloat(&afDropped[i], nullptr))
            return false;
    // Minor version 2 thus reads the reference and five floats, and version 3 a bool after them.
    if (uMinor >= 2 && !a_rSerializer.SerializeFloat(&afDropped[4], nullptr))
        return false;
    return uMinor < 3 || a_rSerializer.SerializeBool(&bDropped, nullptr);
}

bool oCDummyGo::FixupClassName(oSClassRenameContext& a_rContext)
{
    // The stored chain lacks the dynamic class: its "oCPosRotGo" stands for
    // it, and the current "oCPosRotGo" after it has nothing stored.
    return oGoReplaceStoredClass(a_rContext, "oCPosRotGo", "oCDynPosRotGo", "oCDynPosRotGo", 1) ||
           oCDynPosRotGo::FixupClassName(a_rContext);
}

void oCDummyGo::GetBounds(oCBox3& a_rOut) const
{
    oCMatrix4 m4Placed;
    m4Placed.SetRotationTranslation(GetPosition(), GetRotation());
    const oCVec3 v3Half(0.2f, 0.2f, 0.2f);
    // The box is emptied first because growing would otherwise keep the caller's old extent.
    a_rOut.SetEmpty();
    // Unrotated at (1, 2, 3), the result spans (0.8, 1.8, 2.8) to (1.2, 2.2, 3.2).
    a_rOut.GrowByTransformedBox(oCBox3{oCVec3() - v3Half, v3Half}, m4Placed);
}
