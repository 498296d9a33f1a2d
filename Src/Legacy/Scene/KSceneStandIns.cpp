#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/CManager2d.h"
#include "Legacy/Scene/CRenderer.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/DODezedid.h"
#include "Legacy/Scene/KDebugCharset.h"

#include <algorithm>
#include <string>

namespace
{
const CKTClassRegistration<DODezedid> s_oSceneGraphicsRegistration(0, 2);
const CKTClassRegistration<CRenderer> s_oSceneRendererRegistration(13, 1);
const CKTClassRegistration<CManager2d> s_oSceneManager2dRegistration(13, 16);
const CKTClassRegistration<CLocManager> s_oSceneLocRegistration(12, 59);

void SceneRecord(const char* a_pWhat)
{
    KRecordCall(a_pWhat);
}
void SceneRecordKind(const char* a_pWhat, int a_iKind)
{
    if (KIsCallRecording())
        KRecordCall(std::string(a_pWhat) + "(" + std::to_string(a_iKind) + ")");
}
} // namespace

// ---------------------------------------------------------------- graphics module

DODezedid::~DODezedid()
{
    Shutdown();
}

bool DODezedid::QueryObject(int a_iCategory, int a_iClassId, int a_iCount, void* a_pOut)
{
    (void)a_iCount;
    if (a_iCategory != 13 || a_iClassId != 16 || !m_pRenderer || !m_pRenderer->GetManager2d())
        return false;
    if (a_pOut)
        *static_cast<IKBaseClass**>(a_pOut) = m_pRenderer->GetManager2d();
    return true;
}

int DODezedid::DeclareSave(int a_iKind)
{
    SceneRecordKind("Graphics.DeclareSave", a_iKind);
    return 1;
}
int DODezedid::Save(IKFile*, int)
{
    return 1;
}
int DODezedid::Load(IKFile*, int)
{
    return 1;
}
void DODezedid::Start()
{
    SceneRecord("Graphics.Start");
}
void DODezedid::Restart()
{
    SceneRecord("Graphics.Restart");
}
void DODezedid::Stop()
{
    SceneRecord("Graphics.Stop");
}
void DODezedid::Pause()
{
    SceneRecord("Graphics.Pause");
}
void DODezedid::Resume()
{
    SceneRecord("Graphics.Resume");
}
void DODezedid::Update(IKTime*)
{
    SceneRecord("Graphics.Update");
}
int DODezedid::Init(void*)
{
    SceneRecord("Graphics.Init");
    return s_bFailInit ? InitFailed : 1;
}
void DODezedid::Shutdown()
{
    if (!m_pRenderer)
        return;
    SceneRecord("Graphics.Shutdown");
    if (const CKCoreFactory* pFactory = oGetLegacyFactory())
        pFactory->Destroy(m_pRenderer);
    m_pRenderer = nullptr;
}
void DODezedid::BeginFrame(IKTime*)
{
    SceneRecord("Graphics.BeginFrame");
}
void DODezedid::EndFrame(IKTime*)
{
    SceneRecord("Graphics.EndFrame");
}
void DODezedid::ReleaseLevel()
{
    SceneRecord("Graphics.ReleaseLevel");
}
void DODezedid::RefreshScene()
{
    SceneRecord("Graphics.RefreshScene");
}
void DODezedid::BlankDisplay(std::uint32_t a_uColour)
{
    if (KIsCallRecording())
        KRecordCall("Graphics.BlankDisplay(" + std::to_string(a_uColour) + ")");
}

CRenderer* DODezedid::CreateRenderer(void* a_pStartParams)
{
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    CRenderer* pRenderer = pFactory ? dynamic_cast<CRenderer*>(pFactory->Create(13, 1)) : nullptr;
    if (!pRenderer)
        return nullptr;
    if (s_bFailRenderer || !pRenderer->Init(a_pStartParams))
    {
        pFactory->Destroy(pRenderer);
        return nullptr;
    }
    m_pRenderer = pRenderer;
    return pRenderer;
}

// ---------------------------------------------------------------- renderer

CRenderer::~CRenderer()
{
    CKYellowPages* pPages = oGetLegacyYellowPages();
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    if (pPages && pPages->GetManager2d() == m_pManager2d)
        pPages->SetManager2d(nullptr);
    if (pPages && pPages->GetSceneRoot() == m_pRootBranch)
        pPages->SetSceneRoot(nullptr);
    if (pFactory)
    {
        pFactory->Destroy(m_pManager2d);
        pFactory->Destroy(m_pRootBranch);
    }
}

bool CRenderer::Init(void*)
{
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    CKYellowPages* pPages = oGetLegacyYellowPages();
    if (!pFactory || !pPages)
        return false;
    m_pManager2d = dynamic_cast<CManager2d*>(pFactory->Create(13, 16));
    m_pRootBranch = dynamic_cast<CSGBranch*>(pFactory->Create(11, 9));
    if (!m_pManager2d || !m_pRootBranch)
        return false;
    pPages->SetManager2d(m_pManager2d);
    pPages->SetSceneRoot(m_pRootBranch);
    return true;
}

// ---------------------------------------------------------------- 2D manager

void CManager2d::ShowMessage(int a_iTextId, int a_iArgument, float a_fScale)
{
    m_vShown.push_back({a_iTextId, a_iArgument, a_fScale});
    if (KIsCallRecording())
        KRecordCall("Message.Show(" + std::to_string(a_iTextId) + ")");
}

void CManager2d::UpdateMessages()
{
    ++m_iUpdates;
    SceneRecord("Message.Update");
}

int CManager2d::AskQuestion(int a_iTextId, int a_iChoiceA, int a_iChoiceB, int a_iValue, oFnCheck a_pfnCheck,
                            void* a_pContext)
{
    m_vQuestions.push_back({a_iTextId, a_iChoiceA, a_iChoiceB, a_iValue, a_pfnCheck != nullptr});
    if (KIsCallRecording())
        KRecordCall("Message.Ask(" + std::to_string(a_iTextId) + ")");
    SetCheckCallback(a_pfnCheck, a_pContext);
    if (a_pfnCheck && a_pfnCheck(a_pContext))
        return 6;
    if (m_dAnswers.empty())
        return 0;
    const int iAnswer = m_dAnswers.front();
    m_dAnswers.pop_front();
    return iAnswer;
}

void CManager2d::CloseMessage()
{
    ++m_iCloses;
    SceneRecord("Message.Close");
}

// ---------------------------------------------------------------- localisation

void CLocManager::Clear()
{
    SceneRecord("Loc.Clear");
}
int CLocManager::DeclareSave(int a_iKind)
{
    SceneRecordKind("Loc.DeclareSave", a_iKind);
    return 1;
}
int CLocManager::Save(IKFile*, int)
{
    return 1;
}
int CLocManager::Load(IKFile*, int a_iKind)
{
    SceneRecordKind("Loc.Load", a_iKind);
    return 1;
}
void CLocManager::ReleaseLevelTexts()
{
    SceneRecord("Loc.ReleaseLevelTexts");
}
void CLocManager::SetParameter(const char* a_pName, int a_iValue)
{
    if (a_pName)
        m_oParameters[a_pName] = a_iValue;
}
int CLocManager::GetParameter(const char* a_pName) const
{
    const auto it = a_pName ? m_oParameters.find(a_pName) : m_oParameters.end();
    return it == m_oParameters.end() ? 0 : it->second;
}

// ---------------------------------------------------------------- debug character sets

bool g_bDebugCharsetFail = false;

bool DebugCharsetOpen()
{
    SceneRecord("Charset.Open");
    return !g_bDebugCharsetFail;
}
void DebugCharsetClose()
{
    SceneRecord("Charset.Close");
}
void* DebugCharsetCreate(std::uint32_t, std::uint32_t)
{
    static int s_iDebugCharset = 0;
    SceneRecord("Charset.Create");
    return &s_iDebugCharset;
}
void DebugCharsetDestroy(void* a_pCharset)
{
    if (a_pCharset)
        SceneRecord("Charset.Destroy");
}
int DrawQueuedText()
{
    SceneRecord("Charset.DrawQueuedText");
    return 1;
}
