#include "Engine/World/Scene/oISceneCameraView.h"

#include "Engine/World/Scene/oIGameScene.h"

const oISceneCameraView* oISceneCameraView::Find(const oIGameScene* a_pScene)
{
    if (a_pScene == nullptr)
        return nullptr;
    // The list ends at its end marker, not at null.
    for (oIGameSceneContext* pContext : a_pScene->GetContexts())
        if (const auto* pView = dynamic_cast<const oISceneCameraView*>(pContext))
            return pView;
    return nullptr;
}
