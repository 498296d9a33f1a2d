#pragma once

#include "Engine/Ui/oIUiCommand.h"

class oIMetaMethod;

// A command invoking a reflected method of an object, without arguments.
class oCUiReflexiveCommand : public oIUiCommand
{
public:
    void SetTarget(void* a_pObject, const char* a_pScriptName, oIMetaMethod* a_pMethod);
    void Execute() override;
    // "<script name>.<method>(<parameter>, <parameter>);" when a target is set.
    void WriteScript(oCString& a_rsOut) const override;

    // Not owned.
    oIMetaMethod* m_pMethod = nullptr;
    void* m_pObject = nullptr;
    oCString m_sScriptName;
};
