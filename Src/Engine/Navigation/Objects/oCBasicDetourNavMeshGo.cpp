#include "Engine/Navigation/Objects/oCBasicDetourNavMeshGo.h"

#include "Common/Kernel/Serialize/oISerializer.h"
#include "Common/Kernel/Time/oSTime.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oEMetaItemFlag.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Navigation/Objects/oCBasicDetourNavMeshByTilesGo.h"
#include "Engine/Navigation/oCDetourCrowd.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"

oMETA_CLASS_DEFINE_CONCRETE(oCBasicDetourNavMeshGo, oCBasicDetourNavMeshGo::ClassId, oCExtentGo,
                            oEMetaRoute::Virtual)

void oCBasicDetourNavMeshGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCBasicDetourNavMeshGo;
    oSetMetaClassCategory(a_pClass, oGetDetourGoMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Detour nav mesh"));
    a_pClass->SetFlag(oEMetaItemFlag::Hidden, true);
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<oCString, C>(0x00BC6362, oSStringRef("m_sGoSelect"), oMETA_OFFSETOF(C, m_sGoSelect))
        ->SetLabel("GO folder select");
    oCreateMetaAttribute<bool, C>(0x00BC6363, oSStringRef("m_bUseCollision"), oMETA_OFFSETOF(C, m_bUseCollision))
        ->SetLabel("Use collision");
    oCreateMetaMethod<C, void>(0x03476782, "Ui_Build", &C::Ui_Build)
        ->SetFlag(oEMetaItemFlag::UiVisible, true);
}

oCBasicDetourNavMeshGo::oCBasicDetourNavMeshGo()
{
    SetWantsGameUpdate(true);
}

oCBasicDetourNavMeshGo::~oCBasicDetourNavMeshGo()
{
    if (m_pCrowd == nullptr)
        return;
    // An object destroyed while registered gives its crowd back first: the
    // crowd queries this object's mesh.
    if (oCDetourSceneContext* pContext = oFindDetourSceneContext(*this))
    {
        oCDetourWorld& rWorld = pContext->GetWorld();
        rWorld.DestroyCrowd(m_pCrowd);
        if (rWorld.GetMainNavMesh() == &m_oNavMesh)
            rWorld.SetMainNavMesh(nullptr);
    }
    m_pCrowd = nullptr;
}

bool oCBasicDetourNavMeshGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? ~0u : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oCExtentGo::Serialize(a_rSerializer) || !a_rSerializer.SerializeObject(&m_oConfig, nullptr))
        return false;
    if (!bWriting && uMinor < 1)
        return true;
    // The crowd of the scene's mesh queries the Detour mesh as it was made:
    // a read must not replace it under the crowd.
    if (!bWriting && m_pCrowd != nullptr)
        return false;
    // As an embedded object, so that the mesh's own class version travels
    // with the file (it reads its older forms by it).
    if (!a_rSerializer.SerializeObject(&m_oNavMesh, nullptr))
        return false;
    if (!bWriting && uMinor < 2)
        return true;
    if (!a_rSerializer.SerializeObject(&m_oCrowdAgentSettings, nullptr) ||
        !a_rSerializer.SerializeBool(&m_bBuilt, nullptr))
        return false;
    if (!bWriting && uMinor < 3)
        return true;
    return a_rSerializer.SerializeString(&m_sGoSelect, nullptr) &&
           a_rSerializer.SerializeBool(&m_bUseCollision, nullptr);
}

void oCBasicDetourNavMeshGo::GameRegister()
{
    oCExtentGo::GameRegister();
    oCDetourSceneContext* pContext = oFindDetourSceneContext(*this);
    if (pContext == nullptr)
        return;
    oCDetourWorld& rWorld = pContext->GetWorld();
    if (rWorld.GetMainNavMesh() != nullptr)
        return;
    rWorld.SetMainNavMesh(&m_oNavMesh);
    m_pCrowd = rWorld.CreateCrowd(&m_oCrowdAgentSettings);
}

void oCBasicDetourNavMeshGo::GameUnregister()
{
    oCExtentGo::GameUnregister();
    oCDetourSceneContext* pContext = oFindDetourSceneContext(*this);
    if (pContext == nullptr)
        return;
    oCDetourWorld& rWorld = pContext->GetWorld();
    if (rWorld.GetMainNavMesh() != &m_oNavMesh)
        return;
    rWorld.DestroyCrowd(m_pCrowd);
    m_pCrowd = nullptr;
    rWorld.SetMainNavMesh(nullptr);
}

void oCBasicDetourNavMeshGo::GameUpdate(const oSTime& a_rTime)
{
    oCExtentGo::GameUpdate(a_rTime);
    if (m_pCrowd != nullptr)
        m_pCrowd->Update(a_rTime.m_fDelta);
}

void oCBasicDetourNavMeshGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSGoDrawOptions& a_rOptions)
{
    if (a_rOptions.m_u8Edited != 0 && !m_bBuilt)
        return;
    oSGoDrawOptions oRed = a_rOptions;
    oRed.m_cColor = oCColor(1, 0, 0, 1);
    oRed.m_u8DrawBounds = 1;
    oCExtentGo::DebugDraw(a_rDrawer, oRed);
}

void oCBasicDetourNavMeshGo::Ui_Build()
{
    m_bBuilt = true;
}
