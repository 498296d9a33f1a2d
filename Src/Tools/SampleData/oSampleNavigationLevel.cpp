#include "oSampleNavigationLevel.h"

#include "Engine/Physics/Objects/oCPhysicStaticShapeListGo.h"
#include "Engine/Render/Resources/Meshes/oCStaticMeshGO.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oISerializable.h"
#include "Common/Kernel/Math/oCQuaternion.h"

namespace
{
void SampleNavBox(oCGameLevel& a_rLevel, const char* a_pName, const oCVec3& a_v3Position, const oCVec3& a_v3Half,
                  float a_fRollZ)
{
    auto* pBox = oTCreateSerializable<oCPhysicStaticShapeListGo>();
    pBox->SetName(oCString(a_pName));
    pBox->SetPosition(a_v3Position);
    oCQuaternion qRoll;
    qRoll.SetFromEuler(oCVec3(0.0f, 0.0f, a_fRollZ));
    pBox->SetRotation(qRoll);
    oCGoCptStaticShapeList& rShape = pBox->GetShapeList();
    rShape.m_eShape = oEPhysicShapeKind::ManualBox;
    rShape.m_v3HalfExtent = a_v3Half;
    a_rLevel.AddObject(pBox);
}

void SampleNavBlock(oCGameLevel& a_rLevel, const char* a_pName, const oCVec3& a_v3Position)
{
    auto* pBlock = oTCreateSerializable<oCStaticMeshGO>();
    pBlock->SetName(oCString(a_pName));
    pBlock->SetPosition(a_v3Position);
    pBlock->GetGeometry().m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Props\\Cube.fbx"));
    a_rLevel.AddObject(pBlock);
}
} // namespace

bool oSampleWriteNavigationLevel(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Levels\\"), false))
        return false;
    oCGameLevel oLevel;
    SampleNavBox(oLevel, "CollisionSol", oCVec3(0.0f, -0.25f, 0.0f), oCVec3(10.0f, 0.25f, 10.0f), 0.0f);
    // 15 degrees up towards +x, its low end on the floor's east half.
    SampleNavBox(oLevel, "CollisionSol", oCVec3(5.0f, 0.55f, -5.0f), oCVec3(3.0f, 0.25f, 1.5f), 0.2618f);
    SampleNavBlock(oLevel, "Detour_Flag 1", oCVec3(-5.0f, 0.0f, 5.0f));
    SampleNavBlock(oLevel, "Detour_Flag 2", oCVec3(5.0f, 0.0f, 5.0f));
    SampleNavBox(oLevel, "CollisionHole", oCVec3(-5.0f, 0.0f, -5.0f), oCVec3(1.5f, 1.0f, 1.5f), 0.0f);
    // Levels the level manager loads carry an identifier and links.
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return oLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + "Levels\\Navigation.level.ot")), 0, &oIdentifier,
                                &oLinks);
}
