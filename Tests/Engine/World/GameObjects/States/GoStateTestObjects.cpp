/*
 * Gives scene tests a game object whose one number travels through a state: SaveState copies it
 * in, Serialize streams it, LoadState copies it back. Each load is also logged and counted, so
 * tests can check order and repetition.
 */
#include "GoStateTestObjects.h"

#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGoTestState, oCGoTestState::ClassId, oIGoState, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGoTestOtherState, oCGoTestOtherState::ClassId, oCGoTestState, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGoTestStateObject, oCGoTestStateObject::ClassId, oCGameObject, oEMetaRoute::Virtual)

bool oCGoTestState::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeInt32(&m_iValue, nullptr);
}

oCGoTestStateObject::oCGoTestStateObject() : m_pStateClass(oCGoTestState::GetStaticMetaClass()) {}

void oCGoTestStateObject::SaveState(oIGoState* a_pState)
{
    // The cast is unchecked, so m_pStateClass must name oCGoTestState or a class derived from it.
    static_cast<oCGoTestState*>(a_pState)->m_iValue = m_iValue;
}

std::string& GoStateLoadLog()
{
    // Shared by all objects and kept between tests; the returned reference lets a caller clear it.
    static std::string s_sLog;
    return s_sLog;
}

void oCGoTestStateObject::LoadState(oIGoState* a_pState)
{
    GoStateLoadLog() += std::string(GetName().GetText()) + " ";
    m_iValue = static_cast<oCGoTestState*>(a_pState)->m_iValue;
    ++m_iLoads;
    if (m_fnOnLoad)
    {
        // The callback may destroy this object and m_fnOnLoad with it, so a local copy runs and no
        // member is touched afterwards.
        const std::function<void(oCGoTestStateObject&)> fnOnLoad = m_fnOnLoad;
        fnOnLoad(*this);
    }
}

oSLoadedLevel* oCGoStateTestScene::NewLevel(const char* a_pszShortId)
{
    oSLoadedLevel* pRecord = m_oScene.GetLevelManager().CreateEmptyLevel();
    pRecord->m_oIdentifier.UiSetShortId(oCString(a_pszShortId));
    return pRecord;
}

oCGoTestStateObject* oCGoStateTestScene::AddValue(oSLoadedLevel* a_pRecord, const char* a_pszName,
                                                  std::int32_t a_iValue)
{
    oCGoTestStateObject* pObject = Add<oCGoTestStateObject>(a_pRecord, a_pszName);
    // Set after Add, so the object joins the level still holding 0.
    pObject->m_iValue = a_iValue;
    return pObject;
}
