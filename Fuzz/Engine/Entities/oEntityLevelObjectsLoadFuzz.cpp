// Fuzzes the entity game objects of levels through the object-file loaders:
// the first byte picks the class (0 spawner, 1 sector, 2 spawner state, 3
// settings game object, 4 retriever selector, 5 retrieved-entity event
// target settings, 6 transform picker; others modulo 7) and, with bit 0x80, the binary
// loader instead of the text one; the rest is the file. A loaded spawner is
// labelled, checked, asked for its persistent data, its scale and bounds,
// saves its state into a state that is copied, and is saved through both
// savers; a loaded sector gives its bounds and is switched without a scene;
// a loaded state is copied, assigned and saved; a loaded selector is
// labelled, copied, resolved without owner, asked, checked and saved; loaded
// event target settings resolve and release their references, bind a
// target of their kind without entity, send through it and save; a loaded
// transform picker is bound by a listener, copied, edited and saved.
#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/oCEntity3dTransformPicker.h"
#include "Engine/Entities/oCEntitySectorGo.h"
#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Engine/Entities/oCEntitySpawnerGo.h"
#include "Engine/Entities/oEntityEventTargets.h"
#include "Engine/Entities/oIEntityRetriever.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "../../Common/Files/oObjectBytesFuzz.h"

#include <cstddef>
#include <cstdint>

namespace
{
void LevelObjectsFuzzSave(oISerializable& a_rObject)
{
    oCMemoryTextStream oText;
    oCTextSaver oTextSaver;
    if (oTextSaver.WriteHeader(oText))
        oTextSaver.Process(&a_rObject, "Object");
    oCMemoryBinaryStream oBinary;
    oCBinarySaver oBinarySaver;
    if (oBinarySaver.WriteHeader(oBinary))
        oBinarySaver.Process(&a_rObject, "Object");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    const bool bBinary = (a_pData[0] & 0x80) != 0;
    const uint8_t* pFile = a_pData + 1;
    const size_t uFile = a_uSize - 1;
    switch ((a_pData[0] & 0x7F) % 7)
    {
    case 0:
    {
        oCEntitySpawnerGo oSpawner;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSpawner))
            break;
        oCString sLabel;
        oSpawner.AppendLabel(sLabel);
        oSCheckReport oReport;
        oSpawner.CheckData(0, oReport);
        oCTVector<std::uint32_t> vIds;
        oSpawner.ListPersistentDataIds(vIds);
        oSpawner.ScaleBy(oSpawner.GetScale());
        oCBox3 oBounds;
        oSpawner.GetBounds(oBounds);
        oCEntitySpawnerGoState oState;
        oSpawner.SaveState(&oState);
        oCEntitySpawnerGoState oCopy(oState);
        LevelObjectsFuzzSave(oCopy);
        LevelObjectsFuzzSave(oSpawner);
        break;
    }
    case 1:
    {
        oCEntitySectorGo oSector;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSector))
            break;
        oCBox3 oBounds;
        oSector.GetBounds(oBounds);
        oSector.Sc_SetEnabled();
        oSector.Sc_SetDisabled();
        LevelObjectsFuzzSave(oSector);
        break;
    }
    case 2:
    {
        oCEntitySpawnerGoState oState;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oState))
            break;
        oCEntitySpawnerGoState oCopy(oState);
        oCopy = oState;
        LevelObjectsFuzzSave(oCopy);
        break;
    }
    case 4:
    {
        oCEntityRetrieverSelector oSelector;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSelector))
            break;
        oCString sLabel;
        oSelector.AppendLabel(sLabel);
        oCEntityRetrieverSelector oCopy(oSelector);
        oCopy.Resolve(0);
        oCopy.Retrieve();
        oSCheckReport oReport;
        oCopy.CheckData(0, oReport, nullptr);
        oCopy.Unresolve();
        LevelObjectsFuzzSave(oSelector);
        break;
    }
    case 5:
    {
        oCEntityEventTargetRetrievedEntitySettings oSettings;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSettings))
            break;
        oSettings.ResolveRefs();
        oSettings.OnRefsResolved();
        oCEntityEventTargetRetrievedEntity oTarget;
        oTarget.Bind(nullptr, &oSettings);
        oTarget.Send(oCGameNamedEvent(oCString("Fuzz")));
        oTarget.Unbind();
        oSettings.ReleaseRefs();
        LevelObjectsFuzzSave(oSettings);
        break;
    }
    case 6:
    {
        oCEntity3dTransformPicker oPicker;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oPicker))
            break;
        oCEntity3dTransformListener oListener;
        oListener.Bind(nullptr, &oPicker);
        oCEntity3dTransformPicker oCopy(oPicker);
        oCopy.SetFromMatrix(oListener.GetMatrix());
        oCopy.AddPosition(1.0f, 2.0f, 3.0f);
        oCopy.MultiplyScale(2.0f, 3.0f, 4.0f);
        oListener.Unbind();
        LevelObjectsFuzzSave(oCopy);
        break;
    }
    default:
    {
        oCEntitySettingsGo oGo;
        if (oFuzzLoadObject(bBinary, pFile, uFile, oGo))
            LevelObjectsFuzzSave(oGo);
        break;
    }
    }
    return 0;
}
