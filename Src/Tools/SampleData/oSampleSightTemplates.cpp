// The sample pillar, sight area and grass templates, saved as text object files under "Entities".
#include "oSampleSightTemplates.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Entities/Action/oCEntityCpntGrassField.h"
#include "Engine/Entities/Perception/oCEntityCpntLineOfSight.h"
#include "Engine/Entities/Perception/oCEntityCpntLosOccluder.h"
#include "Engine/Entities/oCEntitySettings.h"

namespace
{
// Creates component settings of type T in the template, names them and has them start active.
// Returns null when the creation fails, so callers check before they set values.
template <class T> T* SampleSightCpnt(oCEntitySettings& a_rTemplate, const char* a_pName)
{
    // The cast holds because the settings are created from T's own meta class.
    auto* p = static_cast<T*>(a_rTemplate.CreateCpntSettings(T::GetStaticMetaClass()));
    if (p != nullptr)
    {
        p->SetUniqueName(oCString(a_pName));
        p->m_bActivatedOnStart = true;
    }
    return p;
}
} // namespace

void oSampleBuildPillarTemplate(oCEntitySettings& a_rTemplate)
{
    auto* p = SampleSightCpnt<oCEntityCpntLosOccluderSettings>(a_rTemplate, "Occluder");
    if (p == nullptr)
        return;
    p->m_eShape = oELosOccluderShape::Circle;
    p->m_fRadius = 0.6f;
    // Twelve segments make each edge span 30 degrees of the circle.
    p->m_uSegments = 12;
    // Comes after the shape, radius and segments, from which the edges are derived; changing one
    // of them later calls for another rebuild.
    p->RebuildEdgeMesh();
}

void oSampleBuildSightAreaTemplate(oCEntitySettings& a_rTemplate)
{
    auto* p = SampleSightCpnt<oCEntityCpntLineOfSightSettings>(a_rTemplate, "Sight");
    if (p != nullptr)
        p->m_oRadius.m_oDefaultValue.SetFloat(8.0f);
}

void oSampleBuildGrassTemplate(oCEntitySettings& a_rTemplate)
{
    auto* p = SampleSightCpnt<oCEntityCpntGrassFieldSettings>(a_rTemplate, "Grass");
    if (p == nullptr)
        return;
    p->m_oGrass.m_v2AreaMin = oCVec2(-3.0f, -3.0f);
    p->m_oGrass.m_v2AreaMax = oCVec2(3.0f, 3.0f);
    // Over the 6 by 6 area this comes to 36 * 8 = 288 blades before the thinning.
    p->m_oGrass.m_fDensity = 8.0f;
    p->m_oGrass.m_eFalloff = oEGrassFieldFalloff::DistanceFromEdge;
    p->m_fGrassHeight = 0.6f;
    p->m_bFollowWind = true;
}

bool oSampleWriteSightTemplates(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Entities\\"), false))
        return false;
    // Each file gets a template of its own, so no component of one ends up in another.
    oCEntitySettings oPillar, oSight, oGrass;
    oSampleBuildPillarTemplate(oPillar);
    oSampleBuildSightAreaTemplate(oSight);
    oSampleBuildGrassTemplate(oGrass);
    // The first failed save stops the rest; files already written stay on disk.
    return SaveObjectFile(&oPillar, oCString(oSStringRef(a_sRoot + "Entities\\Pillar.ot")), false) &&
           SaveObjectFile(&oSight, oCString(oSStringRef(a_sRoot + "Entities\\SightArea.ot")), false) &&
           SaveObjectFile(&oGrass, oCString(oSStringRef(a_sRoot + "Entities\\Grass.ot")), false);
}
