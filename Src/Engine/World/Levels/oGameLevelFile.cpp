/*
 * Reads and writes a level together with its optional identifier and links, as text, as a binary
 * file or as bytes in memory. oSerializeLevelFile defines the layout: a version, three presence
 * flags, then the identifier, the links and the level. The oCGameLevel methods wrap the three
 * pointers in an oCGameLevelFile root and hand it to the matching loader or saver. Each direct
 * read first takes a progress step and finishes in oFinishLevelRead, while ReadLevelFromStream
 * only chooses between the memory and file readers.
 */
#include "Engine/World/Levels/oGameLevelFile.h"

#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Application/oProgress.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Engine/World/Levels/oCGameStream.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGameLevelFile, oCGameLevelFile::ClassId, oISerializable, oEMetaRoute::Virtual)

namespace
{
// One stored part: written when given; read into the given object or, when
// none is wanted, into a temporary that is dropped.
template <class T>
bool oLevelFilePart(oISerializer& a_rSerializer, bool a_bStored, T* a_pPart, const char* a_pKey)
{
    // A part that is not given writes nothing and succeeds; its flag, written earlier, already
    // says that it is absent.
    if (a_rSerializer.IsWriting())
        return !a_pPart || a_rSerializer.SerializeObject(a_pPart, a_pKey);
    // A missing part is an error only for a caller who asked for it: wanting links from a file
    // whose bLinks is false fails the read.
    if (!a_bStored)
        return a_pPart == nullptr;
    if (a_pPart)
        return a_rSerializer.SerializeObject(a_pPart, a_pKey);
    // The unwanted part still has to be consumed, because the next one starts right behind it.
    T oDummy;
    return a_rSerializer.SerializeObject(&oDummy, a_pKey);
}
} // namespace

bool oSerializeLevelFile(oISerializer& a_rSerializer, oCGameLevel* a_pLevel, oCGameLevelIdentifier* a_pIdentifier,
                         oCGameLevelLinks* a_pLinks)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Format minor versions up to 3 hold the bare level without version or flags. The identifier
    // and links are then left untouched, and a caller who wants no level succeeds without reading.
    if (!bWriting && a_rSerializer.GetFormatVersion().m_u16Minor <= 3)
        return !a_pLevel || a_rSerializer.SerializeObject(a_pLevel, "*a_pLevel");

    std::int32_t iVersion = 1;
    // When writing, the flags announce which parts follow. When reading, they are overwritten with
    // what the file holds, while the pointers still tell what the caller wants.
    bool bIdentifier = a_pIdentifier != nullptr;
    bool bLinks = a_pLinks != nullptr;
    bool bLevel = a_pLevel != nullptr;
    if (!a_rSerializer.SerializeInt32(&iVersion, "Version") || !a_rSerializer.SerializeBool(&bIdentifier, "bLvlId")
        || !a_rSerializer.SerializeBool(&bLinks, "bLinks") || !a_rSerializer.SerializeBool(&bLevel, "bLevel"))
        return false;
    if (!oLevelFilePart(a_rSerializer, bIdentifier, a_pIdentifier, "*a_pLvlId"))
        return false;
    // A caller who wants just the identifier is done here, which spares reading the links and the
    // whole level.
    if (!bWriting && !a_pLevel && !a_pLinks)
        return true;
    if (!oLevelFilePart(a_rSerializer, bLinks, a_pLinks, "*a_pLinks"))
        return false;
    // The level is the last part, so an unwanted one needs no dummy to skip it.
    if (!a_pLevel)
        return true;
    if (!bWriting && !bLevel)
        return false;
    return a_rSerializer.SerializeObject(a_pLevel, "*a_pLevel");
}

namespace
{
// A read step of the loading progress: false when the callback answers 2.
bool oLevelReadStep()
{
    return oProgressStep(1.0f) != oProgressAnswerStop;
}

// After a read of the level: OnLoaded on success; the level emptied on
// failure (what it took from the file goes with it).
bool oFinishLevelRead(oCGameLevel& a_rLevel, bool a_bRead)
{
    // Reached only once a read was attempted. A stop at the progress step returns earlier, leaving
    // the level as it was, neither emptied nor given OnLoaded.
    if (a_bRead)
        a_rLevel.OnLoaded();
    else
        a_rLevel.DestroyObjects();
    return a_bRead;
}
} // namespace

bool oCGameLevel::ReadLevelFromFile(const oCString& a_rsPath, oCGameLevelIdentifier* a_pIdentifier,
                                    oCGameLevelLinks* a_pLinks)
{
    if (!oLevelReadStep())
        return false;
    // The root only carries the pointers for this call; the objects stay with the caller.
    oCGameLevelFile oRoot(this, a_pIdentifier, a_pLinks);
    return oFinishLevelRead(*this, LoadObjectFile(&oRoot, a_rsPath, false));
}

bool oCGameLevel::ReadLevelFromBinaryFile(const oCString& a_rsPath, oCGameLevelIdentifier* a_pIdentifier,
                                          oCGameLevelLinks* a_pLinks)
{
    if (!oLevelReadStep())
        return false;
    oCGameLevelFile oRoot(this, a_pIdentifier, a_pLinks);
    return oFinishLevelRead(*this, LoadObjectFile(&oRoot, a_rsPath, true));
}

bool oCGameLevel::ReadLevelFromMemory(oCMemoryBinaryStream& a_rStream, oCGameLevelIdentifier* a_pIdentifier,
                                      oCGameLevelLinks* a_pLinks)
{
    if (!oLevelReadStep())
        return false;
    oCGameLevelFile oRoot(this, a_pIdentifier, a_pLinks);
    std::uint32_t uWord = 0;
    // The leading word has to be taken off first, since the object data begins behind it. A short
    // read or a different word skips the loader and counts as a failed read, so the level is
    // emptied.
    const bool bRead = a_rStream.Read(&uWord, sizeof(uWord)) && uWord == oLEVEL_STREAM_WORD
        && LoadFromBinaryStream(&oRoot, a_rStream);
    return oFinishLevelRead(*this, bRead);
}

bool oCGameLevel::ReadLevelFromStream(oCGameStream& a_rStream, oCGameLevelIdentifier* a_pIdentifier,
                                      oCGameLevelLinks* a_pLinks)
{
    // The binary copy takes precedence; the source path is used only when the copy is empty. A
    // stream with neither returns true and leaves the level untouched, without OnLoaded.
    if (a_rStream.GetBinaryCopy().Bytes.Count() != 0)
    {
        // Reads from a copy of the position so that the stream stays shared.
        oCMemoryBinaryStream& rCopy = a_rStream.GetBinaryCopy();
        // rCopy is a reference, so reading moves the stream's own position. Rewinding before and
        // after lets each read begin at the leading word, even when the previous one failed
        // halfway.
        rCopy.Rewind();
        const bool bRead = ReadLevelFromMemory(rCopy, a_pIdentifier, a_pLinks);
        rCopy.Rewind();
        return bRead;
    }
    if (!a_rStream.GetSourcePath().IsEmpty())
        return ReadLevelFromFile(a_rStream.GetSourcePath(), a_pIdentifier, a_pLinks);
    return true;
}

bool oCGameLevel::SaveLevelText(const oCString& a_rsPath, std::uint32_t /*a_uFlags*/,
                                oCGameLevelIdentifier* a_pIdentifier, oCGameLevelLinks* a_pLinks)
{
    oCGameLevelFile oRoot(this, a_pIdentifier, a_pLinks);
    return SaveObjectFile(&oRoot, a_rsPath, false);
}

bool oCGameLevel::SaveLevelBinary(const oCString& a_rsPath, std::uint32_t /*a_uFlags*/,
                                  oCGameLevelIdentifier* a_pIdentifier, oCGameLevelLinks* a_pLinks)
{
    oCGameLevelFile oRoot(this, a_pIdentifier, a_pLinks);
    return SaveObjectFile(&oRoot, a_rsPath, true);
}

bool oCGameLevel::SaveLevelToStream(oIWriteBinaryStream& a_rStream, std::uint32_t /*a_uFlags*/,
                                    oCGameLevelIdentifier* a_pIdentifier, oCGameLevelLinks* a_pLinks)
{
    const std::uint32_t uWord = oLEVEL_STREAM_WORD;
    // Write reports the number of bytes written, so anything but 4 fails before object data
    // follows. ReadLevelFromMemory expects this same word. A failed save can leave a partial
    // stream, which the caller has to discard as ConvertFile does.
    if (a_rStream.Write(&uWord, sizeof(uWord)) != static_cast<int>(sizeof(uWord)))
        return false;
    oCGameLevelFile oRoot(this, a_pIdentifier, a_pLinks);
    return SaveToBinaryStream(&oRoot, a_rStream);
}
