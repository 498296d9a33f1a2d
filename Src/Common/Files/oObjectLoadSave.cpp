#include "Common/Files/oObjectLoadSave.h"

#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCFileBinaryStream.h"
#include "Common/Files/oCFileTextStream.h"
#include "Common/Files/oCGameObjectVectorSerializable.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Common/Files/oISerializable.h"
#include "Kernel/Memory/oCLifeGuardArray.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace
{
constexpr const char* kRootKey = "Object";
constexpr const char* kVectorKey = "Object Vector";

bool SaveBinary(oISerializable* a_pRoot, oIWriteBinaryStream& a_rStream)
{
    oCBinarySaver oSaver;
    return a_pRoot && oSaver.WriteHeader(a_rStream) && oSaver.Process(a_pRoot, kRootKey);
}

bool SaveText(oISerializable* a_pRoot, oIWriteTextStream& a_rStream, const char* a_pKey)
{
    oCTextSaver oSaver;
    return a_pRoot && oSaver.WriteHeader(a_rStream) && oSaver.Process(a_pRoot, a_pKey);
}

bool LoadText(oISerializable* a_pRoot, oIReadTextStream& a_rStream, const char* a_pKey)
{
    oCTextLoader oLoader;
    return a_pRoot && oLoader.ReadHeader(a_rStream) && oLoader.Process(a_pRoot, a_pKey);
}

// Data still buffered by the C runtime must reach the file before a save
// reports success.
bool FlushFile(FILE* a_pFile)
{
    return a_pFile && std::fflush(a_pFile) == 0 && !std::ferror(a_pFile);
}

// Destroys every object of the list once (the list may name an object
// twice); null entries and a_pKeep are skipped. A destructor may destroy
// objects listed later (an owner taking its part with it), or build another
// object in one's storage: each is guarded (its load life) before the first
// goes, and only those still standing are destroyed.
void DestroyLoadedObjects(const oCTVector<oISerializable*>& a_rvpObjects, const oISerializable* a_pKeep)
{
    const uint32_t uCount = a_rvpObjects.Count();
    oCLifeGuardArray oAlive(uCount);
    for (uint32_t i = 0; i < uCount; ++i)
        if (a_rvpObjects[i] && a_rvpObjects[i] != a_pKeep)
            oAlive.Guard(i, oISerializer::LoadLife(*a_rvpObjects[i]));
    for (uint32_t i = 0; i < uCount; ++i)
        if (oAlive.IsAlive(i))
            oDestroySerializable(a_rvpObjects[i]);
}
} // namespace

bool LoadObjectFile(oISerializable* a_pRoot, const oCString& a_rsPath, bool a_bBinary)
{
    if (!a_pRoot)
        return false;
    if (a_bBinary)
    {
        oCFileBinaryStream oFile;
        return oFile.Open(a_rsPath.GetText()) && LoadFromBinaryStream(a_pRoot, oFile);
    }
    oCFileTextStream oFile;
    return oFile.Open(a_rsPath.GetText()) && LoadFromTextStream(a_pRoot, oFile);
}

bool SaveObjectFile(oISerializable* a_pRoot, const oCString& a_rsPath, bool a_bBinary)
{
    if (!a_pRoot)
        return false;
    if (a_bBinary)
    {
        oCFileBinaryStream oFile;
        return oFile.Create(a_rsPath.GetText()) && SaveToBinaryStream(a_pRoot, oFile) && FlushFile(oFile.File);
    }
    oCFileTextStream oFile;
    return oFile.Create(a_rsPath.GetText()) && SaveToTextStream(a_pRoot, oFile) && FlushFile(oFile.File);
}

bool LoadFromBinaryStream(oISerializable* a_pRoot, oIReadBinaryStream& a_rStream)
{
    oCBinaryLoader oLoader;
    return a_pRoot && oLoader.ReadHeader(a_rStream) && oLoader.Process(a_pRoot, kRootKey);
}

bool LoadFromTextStream(oISerializable* a_pRoot, oIReadTextStream& a_rStream)
{
    return LoadText(a_pRoot, a_rStream, kRootKey);
}

bool SaveToBinaryStream(oISerializable* a_pRoot, oIWriteBinaryStream& a_rStream)
{
    return SaveBinary(a_pRoot, a_rStream);
}

bool SaveToTextStream(oISerializable* a_pRoot, oIWriteTextStream& a_rStream)
{
    return SaveText(a_pRoot, a_rStream, kRootKey);
}

bool LoadFromBinaryBuffer(const oCTVector<uint8_t>& a_rvBytes, oISerializable* a_pRoot)
{
    oCMemoryBinaryStream oStream;
    // One block copy: the vector's copy assignment copies element by
    // element, a call per byte of the file.
    if (const uint32_t uCount = a_rvBytes.Count())
    {
        oStream.Bytes.SetCount(uCount);
        std::memcpy(oStream.Bytes.Data(), a_rvBytes.Data(), uCount);
    }
    // A refused header fails the load: reading on with whatever version the
    // header left would misread the rest.
    return LoadFromBinaryStream(a_pRoot, oStream);
}

bool LoadFromText(const oCString& a_rsText, oISerializable* a_pRoot)
{
    oCMemoryTextStream oStream;
    oStream.Text = a_rsText;
    return LoadText(a_pRoot, oStream, kRootKey);
}

bool SaveToBinaryBuffer(oISerializable* a_pRoot, oCTVector<uint8_t>& a_rvBytes)
{
    oCMemoryBinaryStream oStream;
    if (!SaveBinary(a_pRoot, oStream))
        return false;
    a_rvBytes = std::move(oStream.Bytes);
    return true;
}

bool SaveToText(oISerializable* a_pRoot, oCString& a_rsText)
{
    oCMemoryTextStream oStream;
    if (!SaveText(a_pRoot, oStream, kRootKey))
        return false;
    a_rsText = std::move(oStream.Text);
    return true;
}

bool SaveObjectVectorToText(const oCTVector<oISerializable*>& a_rvpObjects, oCString& a_rsText)
{
    if (a_rvpObjects.Count() == 0)
        return false;
    oCGameObjectVectorSerializable oVector;
    oVector.m_vpObjects = a_rvpObjects;
    oCMemoryTextStream oStream;
    if (!SaveText(&oVector, oStream, kVectorKey))
        return false;
    a_rsText = std::move(oStream.Text);
    return true;
}

bool SaveObjectToText(oISerializable* a_pObject, oCString& a_rsText)
{
    oCTVector<oISerializable*> vpObjects;
    vpObjects.Add(a_pObject);
    return SaveObjectVectorToText(vpObjects, a_rsText);
}

bool LoadObjectVectorFromText(const oCString& a_rsText, oCTVector<oISerializable*>& a_rvpObjects)
{
    oCGameObjectVectorSerializable oVector;
    oCMemoryTextStream oStream;
    oStream.Text = a_rsText;
    // The vector takes the objects it lists: a failed load has destroyed
    // the others, those it took go here.
    if (!LoadText(&oVector, oStream, kVectorKey))
    {
        DestroyLoadedObjects(oVector.m_vpObjects, &oVector);
        return false;
    }
    // A stored reference to the root would hand out the temporary vector
    // itself: such a text is refused, and what the load handed over goes.
    bool bLoaded = true;
    for (uint32_t i = 0; bLoaded && i < oVector.m_vpObjects.Count(); ++i)
        bLoaded = oVector.m_vpObjects[i] != &oVector;
    if (!bLoaded)
    {
        DestroyLoadedObjects(oVector.m_vpObjects, &oVector);
        return false;
    }
    for (uint32_t i = 0; i < oVector.m_vpObjects.Count(); ++i)
        a_rvpObjects.Add(oVector.m_vpObjects[i]);
    return true;
}

bool LoadObjectFromText(const oCString& a_rsText, oISerializable** a_ppObject)
{
    oCTVector<oISerializable*> vpObjects;
    if (!a_ppObject || !LoadObjectVectorFromText(a_rsText, vpObjects))
        return false;
    if (vpObjects.Count() != 1 || !vpObjects[0])
    {
        DestroyLoadedObjects(vpObjects, nullptr);
        return false;
    }
    *a_ppObject = vpObjects[0];
    return true;
}

bool CloneObject(oISerializable* a_pSource, oISerializable** a_ppClone)
{
    if (!a_ppClone)
        return false;
    *a_ppClone = nullptr;
    oCMemoryBinaryStream oStream;
    if (!SaveBinary(a_pSource, oStream))
        return false;
    oStream.Rewind();
    oCBinaryLoader oLoader;
    if (!oLoader.ReadHeader(oStream))
        return false;
    oISerializable* pClone = oCreateSerializable(a_pSource->GetMetaClass());
    if (!pClone)
        return false;
    *a_ppClone = pClone;
    // The clone's read may destroy it (the load fails then): it is not
    // destroyed again.
    const oCLifeGuard oClone(oISerializer::LoadLife(*pClone));
    if (!oLoader.Process(pClone, kRootKey))
    {
        // A half-read clone is of no use to anyone: it goes, with whatever
        // its fields took over from the load.
        *a_ppClone = nullptr;
        if (oClone.IsAlive())
            oDestroySerializable(pClone);
        return false;
    }
    return true;
}

oISerializable* DuplicateObject(oISerializable* a_pSource)
{
    oISerializable* pClone = nullptr;
    if (!CloneObject(a_pSource, &pClone))
        return nullptr;
    return pClone;
}

bool CopyObjectState(oISerializable* a_pTarget, oISerializable* a_pSource)
{
    if (!a_pTarget)
        return false;
    oCMemoryBinaryStream oStream;
    if (!SaveBinary(a_pSource, oStream))
        return false;
    oStream.Rewind();
    oCBinaryLoader oLoader;
    if (!oLoader.ReadHeader(oStream))
        return false;
    // The target's read may destroy it (the load fails then): nothing of it
    // is touched after.
    const oCLifeGuard oTarget(oISerializer::LoadLife(*a_pTarget));
    const bool bLoaded = oLoader.Process(a_pTarget, kRootKey);
    if (!oTarget.IsAlive())
        return false;
    if (a_pTarget->NeedsPostLoad())
        a_pTarget->OnPostLoad(oLoader);
    return bLoaded;
}
