/*
 * Gives the silent module its meta class, with one constant serving both registration and
 * GetClassId.
 */
#include "Engine/Audio/oCNullAudioModule.h"

oMETA_CLASS_DEFINE_CONCRETE(oCNullAudioModule, oCNullAudioModule::kuClassId, oIAudioModule, oEMetaRoute::Virtual)

oIMetaClass* oCNullAudioModule::GetMetaClass() const { return GetStaticMetaClass(); }
uint32_t oCNullAudioModule::GetClassId() const { return kuClassId; }
