#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/KDebugCharset.h"

#include <algorithm>
#include <string>

namespace
{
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
