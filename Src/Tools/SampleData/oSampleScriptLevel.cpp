/*
 * Builds a small script test level in memory and saves it as text. Two script objects, three
 * counters, an integer value and a start signal are added to the level, and the scripts and the
 * signal reach the others by path. A name given with SetName must therefore equal the path used
 * elsewhere, or the link finds no target. Control runs from a script or the signal into a counter,
 * whose threshold then logs one line.
 */
#include "oSampleScriptLevel.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oISerializable.h"
#include "Engine/Script/Objects/oCGlobalScriptCall.h"
#include "Engine/Script/Objects/oCGlobalScriptGo.h"
#include "Engine/Script/Objects/oScriptParameters.h"
#include "Engine/World/GameObjects/Calls/oCLogGameCall.h"
#include "Engine/World/GameObjects/Standard/oCBasicSignalGo.h"
#include "Engine/World/GameObjects/Standard/oCCounterGo.h"
#include "Engine/World/GameObjects/Values/oCIntScriptValueGO.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"

namespace
{
// A counter at 0 whose threshold 1 logs the message when a script counts it
// up by one.
void AddLoggingCounter(oCGameLevel& a_rLevel, const char* a_pName, const char* a_pMessage)
{
    auto* pCounter = oTCreateSerializable<oCCounterGo>();
    pCounter->SetName(oCString(a_pName));
    pCounter->m_InitialValue = 0;
    pCounter->m_iThreshold = 1;
    auto* pLog = oTCreateSerializable<oCLogGameCall>();
    pLog->m_sMsg = a_pMessage;
    // The log call hangs on the threshold signal, so the message appears when the count reaches 1
    // and not when the level loads.
    pCounter->m_oThresholdSignal.AddCall(pLog, true);
    a_rLevel.AddObject(pCounter);
}

// Gives a script a pointer parameter: a_pName is the parameter's name, a_pPath the name of the
// level object it leads to. The target is kept as text here, so it need not be in the level yet.
void AddPointer(oCScriptGoCpt& a_rComponent, const char* a_pName, const char* a_pPath)
{
    auto* pParameter = oTCreateSerializable<oCScriptParameterGoPtr>();
    pParameter->m_sName = oCString(a_pName);
    pParameter->m_bOverride = true;
    pParameter->m_pValue.SetPath(oSStringRef(a_pPath));
    a_rComponent.AddParameter(pParameter);
}

// Returns the object after adding it to the level, so that the caller can still attach parameters
// to its component.
oCGlobalScriptGo* AddScript(oCGameLevel& a_rLevel, const char* a_pName, const char* a_pFile)
{
    auto* pGo = oTCreateSerializable<oCGlobalScriptGo>();
    pGo->SetName(oCString(a_pName));
    pGo->GetComponent().m_oScript.Set(oSStringRef("Scripts"), oSStringRef(a_pFile));
    a_rLevel.AddObject(pGo);
    return pGo;
}
} // namespace

bool oSampleWriteScriptLevel(const std::string& a_sRoot)
{
    // The save at the end writes into this folder, so it has to exist first.
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\"), false))
        return false;
    oCGameLevel oLevel;
    auto* pFrames = oTCreateSerializable<oCIntScriptValueGO>();
    pFrames->SetName(oCString("ScriptFrames"));
    oLevel.AddObject(pFrames);
    AddLoggingCounter(oLevel, "ScriptFramesCounted", "Global script counted 30 frames");
    AddLoggingCounter(oLevel, "ScriptParameterRead", "Component script read its parameter 7");
    AddLoggingCounter(oLevel, "ScriptSignalCalled", "Signal called a script function");

    oCGlobalScriptGo* pCounter = AddScript(oLevel, "FrameCounter", "Sample\\FrameCounter.gm");
    AddPointer(pCounter->GetComponent(), "frames", "ScriptFrames");
    // A script that counts "counted" up by one reaches ScriptFramesCounted, moves it from 0 to its
    // threshold 1 and so logs the 30 frames message.
    AddPointer(pCounter->GetComponent(), "counted", "ScriptFramesCounted");
    AddPointer(pCounter->GetComponent(), "signalled", "ScriptSignalCalled");

    oCGlobalScriptGo* pGreeter = AddScript(oLevel, "Greeter", "Sample\\Greeter.gm");
    auto* pSpeed = oTCreateSerializable<oCScriptParameterInt>();
    pSpeed->m_sName = oCString("speed");
    pSpeed->m_iValue = 7;
    pSpeed->m_bOverride = true;
    pGreeter->GetComponent().AddParameter(pSpeed);
    AddPointer(pGreeter->GetComponent(), "read", "ScriptParameterRead");

    auto* pSignal = oTCreateSerializable<oCBasicSignalGo>();
    pSignal->SetName(oCString("ScriptSignal"));
    pSignal->m_bTriggerSignalOnStart = true;
    auto* pCall = oTCreateSerializable<oCGlobalScriptCall>();
    // The object is found by path and the function by name, so renaming FrameCounter or its
    // OnSignal must be repeated here.
    pCall->m_oDelegate.m_pGo.SetPath(oSStringRef("FrameCounter"));
    pCall->m_oDelegate.m_sFunction = oCString("OnSignal");
    pSignal->m_oSignal.AddCall(pCall, true);
    oLevel.AddObject(pSignal);

    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return oLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\LVL01_Script.level.ot")), 0,
                                &oIdentifier, &oLinks);
}
