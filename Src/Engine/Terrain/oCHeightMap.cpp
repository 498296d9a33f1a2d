#include "Engine/Terrain/oCHeightMap.h"

oCHeightMap::~oCHeightMap()
{
    LeaveScene();
}

oIHmGenerator* oCHeightMap::AddGenerator(std::unique_ptr<oIHmGenerator> a_pGenerator)
{
    if (!a_pGenerator)
        return nullptr;
    a_pGenerator->m_pHeightMap = &m_oPlacement;
    m_vpGenerators.push_back(std::move(a_pGenerator));
    oIHmGenerator* pGenerator = m_vpGenerators.back().get();
    if (m_pScene)
        pGenerator->OnAttach(m_pScene);
    return pGenerator;
}

void oCHeightMap::EnterScene(oIGameScene* a_pScene)
{
    if (a_pScene == m_pScene)
        return;
    LeaveScene();
    if (!a_pScene)
        return;
    m_pScene = a_pScene;
    for (auto& rpGenerator : m_vpGenerators)
        rpGenerator->OnAttach(a_pScene);
}

void oCHeightMap::LeaveScene()
{
    if (!m_pScene)
        return;
    oIGameScene* pScene = m_pScene;
    m_pScene = nullptr;
    for (auto it = m_vpGenerators.rbegin(); it != m_vpGenerators.rend(); ++it)
        (*it)->OnDetach(pScene);
}
