#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The legacy game's data files, built from plain descriptions: level and
// sector files (a class table, then category blocks of class blocks of
// object records, every block led by the offset of its end), the game file,
// localisation files and saved object lists; plus the object data of the
// core's own classes (level, sector, SAS, the service manager's run list,
// the core manager, the game manager's next level).

// A legacy reference word: identifier * 64 + category, the object's index
// in bits 17-31.
constexpr std::uint32_t oLegacyRef(std::uint32_t a_uCategory, std::uint32_t a_uClassId, std::uint32_t a_uIndex = 0)
{
    return (a_uIndex << 17) | (a_uClassId << 6) | a_uCategory;
}
constexpr std::uint32_t oLegacyNoRef = 0xFFFFFFFFu;

// One class of a level's class table, with its objects in the file (level
// file: the level-wide objects; sector file: the sector's objects from the
// first index on).
struct oSLegacyClassRecords
{
    std::uint8_t m_uCategory = 0;
    std::uint16_t m_uClassId = 0;
    std::uint16_t m_uCapacity = 0;   // level files
    std::uint8_t m_uMode = 1;
    std::uint16_t m_uFirstIndex = 0; // the sector's first slot (sector files; 0 in level files)
    std::vector<std::vector<std::uint8_t>> m_vObjects;
};

// Appends an object to a level's class (listed with the mode when it is not
// yet; classes found by query list no capacity); answers its reference.
std::uint32_t oLegacyAddClassObject(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint8_t a_uCategory,
                                    std::uint16_t a_uClassId, std::uint8_t a_uMode, std::vector<std::uint8_t> a_vData);
// The reference the next object appended to a level's class gets (index 0
// when the class is not listed yet), for records that name each other.
std::uint32_t oLegacyNextClassRef(const std::vector<oSLegacyClassRecords>& a_rLevel, std::uint8_t a_uCategory,
                                  std::uint16_t a_uClassId);
// Object a_uIndex of a level's class, or null.
std::vector<std::uint8_t>* oLegacyClassObject(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint8_t a_uCategory,
                                              std::uint16_t a_uClassId, std::size_t a_uIndex = 0);
// The object a reference names, or null (none, or not in the level).
std::vector<std::uint8_t>* oLegacyRefObject(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uRef);
// Appends the object a_uRef to a list of records linked by their word at
// a_uLinkAt whose head is the word at a_uHeadAt of a_rHolder (a record of
// the level or not): the last record's link, or the head of an empty list,
// becomes a_uRef. At most 4096 records are followed.
void oLegacyAppendToList(std::vector<oSLegacyClassRecords>& a_rLevel, std::vector<std::uint8_t>& a_rHolder,
                         std::size_t a_uHeadAt, std::size_t a_uLinkAt, std::uint32_t a_uRef);
// A 32-bit word of a record (a reference, a count) read and written in
// place; oLegacyNoRef when the record is shorter, and no write.
std::uint32_t oLegacyRecordWord(const std::vector<std::uint8_t>& a_rData, std::size_t a_uAt);
void oLegacySetRecordWord(std::vector<std::uint8_t>& a_rData, std::size_t a_uAt, std::uint32_t a_uWord);
// Appends a service to a level's run list (0, 1), when it has one whose
// count matches its size.
void oLegacyAddToRunList(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uService);

// A level file: stamp, sector count, the class table (each category's
// classes 0 to its highest listed identifier; unlisted ones empty), two
// reserved words, the category blocks.
std::vector<std::uint8_t> oBuildLegacyLevelFile(std::uint32_t a_uStamp, std::uint8_t a_uSectorCount,
                                                const std::vector<oSLegacyClassRecords>& a_rClasses);
// A sector file: per category the sector count of each class (0 to its
// highest listed identifier), then the category blocks.
std::vector<std::uint8_t> oBuildLegacySectorFile(const std::vector<oSLegacyClassRecords>& a_rClasses);

struct oSLegacyObjectRecord
{
    std::uint32_t m_uCategory = 0;
    std::uint32_t m_uClassId = 0;
    std::vector<std::uint8_t> m_vData;
};
// GAME.KWN: the record count, the game manager's identifier (category 12),
// the records.
std::vector<std::uint8_t> oBuildLegacyGameFile(std::uint32_t a_uGameManagerId,
                                               const std::vector<oSLegacyObjectRecord>& a_rRecords);
// A localisation file: the record count and the records.
std::vector<std::uint8_t> oBuildLegacyLocFile(const std::vector<oSLegacyObjectRecord>& a_rRecords);

struct oSLegacySavedObject
{
    std::uint32_t m_uRef = 0;
    std::vector<std::uint8_t> m_vData;
};
// A saved object list as the saving manager writes it, at offset a_uBase
// of its file.
std::vector<std::uint8_t> oBuildLegacyObjectList(const std::vector<oSLegacySavedObject>& a_rObjects,
                                                 std::uint32_t a_uBase = 0);

// Object data of kind 0 (level files) of the core's classes.
struct oSLegacyBox
{
    float m_aMax[3] = {};
    float m_aMin[3] = {};
};
std::vector<std::uint8_t> oLegacySasData(std::int32_t a_iSectorA, std::int32_t a_iSectorB, const oSLegacyBox& a_rBoxA,
                                         const oSLegacyBox& a_rBoxB);
// The mesh-kluster head is the sector's second scene object; the bounds are
// zero without a box.
std::vector<std::uint8_t> oLegacySectorData(std::uint32_t a_uSceneRoot, std::uint16_t a_uNumber,
                                            const std::vector<std::uint32_t>& a_rSas, std::uint32_t a_uFirstHook,
                                            std::uint16_t a_uLoadingEvent, std::uint16_t a_uLoadedEvent,
                                            std::uint32_t a_uFirstMeshKluster = oLegacyNoRef,
                                            const oSLegacyBox* a_pBounds = nullptr,
                                            std::uint32_t a_uFirstBeaconKluster = oLegacyNoRef);
// The level: level word, sectors, notified objects, start sectors (20,
// missing ones 0), entry names (20, missing ones empty), first sector file
// number, trailing word.
std::vector<std::uint8_t> oLegacyLevelData(const std::vector<std::uint32_t>& a_rSectors,
                                           const std::vector<std::uint32_t>& a_rNotified,
                                           const std::vector<std::int32_t>& a_rStartSectors,
                                           const std::vector<std::string>& a_rEntryNames,
                                           std::uint8_t a_uFirstSectorFile);
// The service manager's run list: the count and the service references.
std::vector<std::uint8_t> oLegacyRunListData(const std::vector<std::uint32_t>& a_rServices);
// The core manager: the group root and the second object.
std::vector<std::uint8_t> oLegacyCoreManagerData(std::uint32_t a_uGroupRoot, std::uint32_t a_uSecond);
// The game manager's record of the game file (kind 1): the next level.
std::vector<std::uint8_t> oLegacyGameManagerData(std::int32_t a_iNextLevel);
