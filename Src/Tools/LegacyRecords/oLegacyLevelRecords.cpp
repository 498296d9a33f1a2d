/*
 * Collects objects by category and class, hands out references to them, and writes the collection
 * as level or sector files; it also builds game and loc files and several single object records.
 * Objects are usually added with oLegacyAddClassObject, linked through the returned references,
 * and written last by the build functions. A reference holds an object's position in its class, so
 * objects must not be reordered or removed once a reference to them is stored.
 */
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstring>

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

#include <algorithm>

namespace
{
// The order of the category blocks, which differs from the count tables: those run from 0 to 14,
// while here category 9 comes directly after 0.
constexpr int s_aRecordsCategoryOrder[15] = {0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14};

// The classes of a category, in identifier order.
std::vector<const oSLegacyClassRecords*> RecordsOfCategory(const std::vector<oSLegacyClassRecords>& a_rClasses,
                                                           int a_iCategory)
{
    // The pointers lead into a_rClasses and hold only while that vector is unchanged.
    std::vector<const oSLegacyClassRecords*> v;
    for (const oSLegacyClassRecords& r : a_rClasses)
        if (r.m_uCategory == a_iCategory)
            v.push_back(&r);
    // RecordsClassCount relies on this order, as it takes the last element for the highest
    // identifier.
    std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->m_uClassId < b->m_uClassId; });
    return v;
}

// The length of the class table, not the number of classes present: identifiers 0 and 5 give 6,
// and the callers fill the holes 1 to 4 with zeros. An empty category gives 0.
std::uint16_t RecordsClassCount(const std::vector<const oSLegacyClassRecords*>& a_rCategory)
{
    return a_rCategory.empty() ? 0 : std::uint16_t(a_rCategory.back()->m_uClassId + 1);
}

// Writes three nested levels of blocks, category, class and object, each opened with Begin and
// closed with End once its content is written. Classes without objects are left out, so the count
// before a category can be lower than the length of its class table.
void RecordsCategoryBlocks(oCLegacyRecordBuilder& a_rOut, const std::vector<oSLegacyClassRecords>& a_rClasses,
                           bool a_bLevel)
{
    for (int iCategory : s_aRecordsCategoryOrder)
    {
        std::vector<const oSLegacyClassRecords*> vClasses;
        for (const oSLegacyClassRecords* p : RecordsOfCategory(a_rClasses, iCategory))
            if (!p->m_vObjects.empty())
                vClasses.push_back(p);
        a_rOut.U16(std::uint16_t(vClasses.size()));
        const std::size_t uCategoryEnd = a_rOut.Begin();
        for (const oSLegacyClassRecords* p : vClasses)
        {
            const std::size_t uClassEnd = a_rOut.Begin();
            // A class of mode 0 has no index word at all. For other modes a level file gets 0 and
            // a sector file the class's own first index.
            if (p->m_uMode != 0)
                a_rOut.U16(a_bLevel ? 0 : p->m_uFirstIndex);
            for (const std::vector<std::uint8_t>& rObject : p->m_vObjects)
            {
                const std::size_t uObjectEnd = a_rOut.Begin();
                a_rOut.Bytes(rObject);
                a_rOut.End(uObjectEnd);
            }
            a_rOut.End(uClassEnd);
        }
        a_rOut.End(uCategoryEnd);
    }
}

// Category and class take a full word each here, instead of being packed into one reference, and
// no object index is written.
void RecordsObjectRecords(oCLegacyRecordBuilder& a_rOut, const std::vector<oSLegacyObjectRecord>& a_rRecords)
{
    for (const oSLegacyObjectRecord& r : a_rRecords)
    {
        a_rOut.U32(r.m_uCategory).U32(r.m_uClassId);
        const std::size_t uEnd = a_rOut.Begin();
        a_rOut.Bytes(r.m_vData);
        a_rOut.End(uEnd);
    }
}
} // namespace

std::vector<std::uint8_t> oBuildLegacyLevelFile(std::uint32_t a_uStamp, std::uint8_t a_uSectorCount,
                                                const std::vector<oSLegacyClassRecords>& a_rClasses)
{
    oCLegacyRecordBuilder oOut;
    oOut.U32(a_uStamp).U8(a_uSectorCount);
    // The total stands before the tables, so it needs a pass of its own. It counts holes too:
    // identifiers 0 and 5 in one category and 1 in another give 6 + 2 = 8.
    std::uint32_t uClassCount = 0;
    for (int iCategory = 0; iCategory < 15; ++iCategory)
        uClassCount += RecordsClassCount(RecordsOfCategory(a_rClasses, iCategory));
    oOut.U32(uClassCount);
    for (int iCategory = 0; iCategory < 15; ++iCategory)
    {
        const std::vector<const oSLegacyClassRecords*> vClasses = RecordsOfCategory(a_rClasses, iCategory);
        const std::uint16_t uK = RecordsClassCount(vClasses);
        oOut.U16(uK);
        for (std::uint16_t j = 0; j < uK; ++j)
        {
            // Only the first match is described, while the blocks would hold every match, so a
            // category and class pair must occur once in a_rClasses. oLegacyAddClassObject keeps
            // to this by reusing an existing entry.
            auto it = std::find_if(vClasses.begin(), vClasses.end(), [j](auto* p) { return p->m_uClassId == j; });
            if (it == vClasses.end())
                oOut.U16(0).U16(0).U8(0);
            else
                oOut.U16((*it)->m_uCapacity).U16(std::uint16_t((*it)->m_vObjects.size())).U8((*it)->m_uMode);
        }
    }
    oOut.U32(0).U32(0);
    RecordsCategoryBlocks(oOut, a_rClasses, true);
    return oOut.Take();
}

// The tables carry object counts only. Capacity and mode are not written, although the mode still
// decides whether a class block starts with its first index.
std::vector<std::uint8_t> oBuildLegacySectorFile(const std::vector<oSLegacyClassRecords>& a_rClasses)
{
    oCLegacyRecordBuilder oOut;
    for (int iCategory = 0; iCategory < 15; ++iCategory)
    {
        const std::vector<const oSLegacyClassRecords*> vClasses = RecordsOfCategory(a_rClasses, iCategory);
        const std::uint16_t uK = RecordsClassCount(vClasses);
        oOut.U16(uK);
        for (std::uint16_t j = 0; j < uK; ++j)
        {
            auto it = std::find_if(vClasses.begin(), vClasses.end(), [j](auto* p) { return p->m_uClassId == j; });
            oOut.U16(it == vClasses.end() ? 0 : std::uint16_t((*it)->m_vObjects.size()));
        }
    }
    RecordsCategoryBlocks(oOut, a_rClasses, false);
    return oOut.Take();
}

std::vector<std::uint8_t> oBuildLegacyGameFile(std::uint32_t a_uGameManagerId,
                                               const std::vector<oSLegacyObjectRecord>& a_rRecords)
{
    oCLegacyRecordBuilder oOut;
    oOut.U32(std::uint32_t(a_rRecords.size())).U32(a_uGameManagerId);
    RecordsObjectRecords(oOut, a_rRecords);
    return oOut.Take();
}

std::vector<std::uint8_t> oBuildLegacyLocFile(const std::vector<oSLegacyObjectRecord>& a_rRecords)
{
    oCLegacyRecordBuilder oOut;
    oOut.U32(std::uint32_t(a_rRecords.size()));
    RecordsObjectRecords(oOut, a_rRecords);
    return oOut.Take();
}

std::vector<std::uint8_t> oBuildLegacyObjectList(const std::vector<oSLegacySavedObject>& a_rObjects,
                                                 std::uint32_t a_uBase)
{
    oCLegacyRecordBuilder oOut;
    oOut.U32(std::uint32_t(a_rObjects.size()));
    for (const oSLegacySavedObject& r : a_rObjects)
    {
        oOut.U32(r.m_uRef);
        const std::size_t uEnd = oOut.Begin();
        oOut.Bytes(r.m_vData);
        // The end position is counted from the start of the file that will contain the list, hence
        // the base. With base 100 and one object of 8 bytes, the list is 4 + 4 + 4 + 8 = 20 bytes
        // long and the word becomes 120.
        oOut.PatchU32(uEnd, std::uint32_t(oOut.Size()) + a_uBase);
    }
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacySasData(std::int32_t a_iSectorA, std::int32_t a_iSectorB, const oSLegacyBox& a_rBoxA,
                                         const oSLegacyBox& a_rBoxB)
{
    oCLegacyRecordBuilder oOut;
    oOut.I32(a_iSectorA).I32(a_iSectorB);
    // Each box is written with its whole maximum corner before the minimum one, as in
    // oLegacySectorData.
    for (const oSLegacyBox* p : {&a_rBoxA, &a_rBoxB})
    {
        for (float f : p->m_aMax)
            oOut.F32(f);
        for (float f : p->m_aMin)
            oOut.F32(f);
    }
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacySectorData(std::uint32_t a_uSceneRoot, std::uint16_t a_uNumber,
                                            const std::vector<std::uint32_t>& a_rSas, std::uint32_t a_uFirstHook,
                                            std::uint16_t a_uLoadingEvent, std::uint16_t a_uLoadedEvent,
                                            std::uint32_t a_uFirstMeshKluster, const oSLegacyBox* a_pBounds,
                                            std::uint32_t a_uFirstBeaconKluster)
{
    oCLegacyRecordBuilder oOut;
    oOut.U32(a_uSceneRoot).U16(a_uNumber).U16(2).U32(std::uint32_t(a_rSas.size()));
    for (std::uint32_t u : a_rSas)
        oOut.U32(u);
    oOut.U32(a_uFirstMeshKluster).U32(a_uFirstBeaconKluster).U32(a_uFirstHook);
    // Without bounds a default box is written, so the record keeps the same length.
    const oSLegacyBox oBounds = a_pBounds ? *a_pBounds : oSLegacyBox{};
    for (float f : oBounds.m_aMax)
        oOut.F32(f);
    for (float f : oBounds.m_aMin)
        oOut.F32(f);
    oOut.U16(a_uLoadingEvent).U16(a_uLoadedEvent);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyLevelData(const std::vector<std::uint32_t>& a_rSectors,
                                           const std::vector<std::uint32_t>& a_rNotified,
                                           const std::vector<std::int32_t>& a_rStartSectors,
                                           const std::vector<std::string>& a_rEntryNames,
                                           std::uint8_t a_uFirstSectorFile)
{
    oCLegacyRecordBuilder oOut;
    oOut.U32(0).U32(std::uint32_t(a_rSectors.size()));
    for (std::uint32_t u : a_rSectors)
        oOut.U32(u);
    oOut.U32(std::uint32_t(a_rNotified.size()));
    for (std::uint32_t u : a_rNotified)
        oOut.U32(u);
    // Both tables have exactly 20 entries: missing sectors become 0, missing names empty strings,
    // and entries past the twentieth are dropped.
    for (std::size_t i = 0; i < 20; ++i)
        oOut.I32(i < a_rStartSectors.size() ? a_rStartSectors[i] : 0);
    for (std::size_t i = 0; i < 20; ++i)
        oOut.String(i < a_rEntryNames.size() ? a_rEntryNames[i].c_str() : "");
    oOut.U8(a_uFirstSectorFile).U32(0);
    return oOut.Take();
}

// oLegacyAddToRunList edits this layout in place, so the two must change together.
std::vector<std::uint8_t> oLegacyRunListData(const std::vector<std::uint32_t>& a_rServices)
{
    oCLegacyRecordBuilder oOut;
    oOut.U32(std::uint32_t(a_rServices.size()));
    for (std::uint32_t u : a_rServices)
        oOut.U32(u);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyCoreManagerData(std::uint32_t a_uGroupRoot, std::uint32_t a_uSecond)
{
    oCLegacyRecordBuilder oOut;
    oOut.U32(a_uGroupRoot).U32(a_uSecond);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyGameManagerData(std::int32_t a_iNextLevel)
{
    oCLegacyRecordBuilder oOut;
    oOut.I32(a_iNextLevel);
    return oOut.Take();
}

// Adds the object to its class, creating the class on first use, and returns its reference.
// a_uMode counts only at creation; later calls keep the stored mode. Both vectors may reallocate,
// so pointers from oLegacyClassObject or oLegacyRefObject must be fetched again afterwards.
std::uint32_t oLegacyAddClassObject(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint8_t a_uCategory,
                                    std::uint16_t a_uClassId, std::uint8_t a_uMode, std::vector<std::uint8_t> a_vData)
{
    oSLegacyClassRecords* pClass = nullptr;
    for (oSLegacyClassRecords& r : a_rLevel)
        if (r.m_uCategory == a_uCategory && r.m_uClassId == a_uClassId)
            pClass = &r;
    if (!pClass)
    {
        a_rLevel.push_back({a_uCategory, a_uClassId, 0, a_uMode, 0, {}});
        pClass = &a_rLevel.back();
    }
    pClass->m_vObjects.push_back(std::move(a_vData));
    const std::uint32_t uIndex = std::uint32_t(pClass->m_vObjects.size() - 1);
    // With a mode other than 0 the capacity grows to at least the object count; a larger value set
    // beforehand stays.
    if (pClass->m_uMode != 0 && pClass->m_uCapacity < pClass->m_vObjects.size())
        pClass->m_uCapacity = std::uint16_t(pClass->m_vObjects.size());
    return oLegacyRef(a_uCategory, a_uClassId, uIndex);
}

// Gives the reference that the next oLegacyAddClassObject for this class will return, so that data
// can name an object before it is added. It holds only if no other object of the class is added in
// between.
std::uint32_t oLegacyNextClassRef(const std::vector<oSLegacyClassRecords>& a_rLevel, std::uint8_t a_uCategory,
                                  std::uint16_t a_uClassId)
{
    std::uint32_t uCount = 0;
    for (const oSLegacyClassRecords& r : a_rLevel)
        if (r.m_uCategory == a_uCategory && r.m_uClassId == a_uClassId)
            uCount = std::uint32_t(r.m_vObjects.size());
    return oLegacyRef(a_uCategory, a_uClassId, uCount);
}

std::vector<std::uint8_t>* oLegacyClassObject(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint8_t a_uCategory,
                                              std::uint16_t a_uClassId, std::size_t a_uIndex)
{
    for (oSLegacyClassRecords& r : a_rLevel)
        if (r.m_uCategory == a_uCategory && r.m_uClassId == a_uClassId && a_uIndex < r.m_vObjects.size())
            return &r.m_vObjects[a_uIndex];
    return nullptr;
}

std::vector<std::uint8_t>* oLegacyRefObject(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uRef)
{
    // This must be tested before unpacking, which would read the marker's bits as an ordinary
    // category, class and index.
    if (a_uRef == oLegacyNoRef)
        return nullptr;
    // Category is in the low 6 bits, class in the next 11, index in the rest: 139778 is category
    // 2, class 136, index 1.
    return oLegacyClassObject(a_rLevel, std::uint8_t(a_uRef & 0x3F), std::uint16_t((a_uRef >> 6) & 0x7FF), a_uRef >> 17);
}

// Appends to a chain whose head reference lies in the holder and whose links lie at a_uLinkAt in
// each member. A reference that finds no object ends the walk and is overwritten, so add each
// object to a_rLevel before appending the next. The new object's own link is not touched and
// should already hold oLegacyNoRef.
void oLegacyAppendToList(std::vector<oSLegacyClassRecords>& a_rLevel, std::vector<std::uint8_t>& a_rHolder,
                         std::size_t a_uHeadAt, std::size_t a_uLinkAt, std::uint32_t a_uRef)
{
    std::vector<std::uint8_t>* pLast = nullptr;
    // The bound ends the walk even if the links form a ring.
    for (int i = 0; i < 4096; ++i)
    {
        std::vector<std::uint8_t>* pNext =
            oLegacyRefObject(a_rLevel, pLast ? oLegacyRecordWord(*pLast, a_uLinkAt) : oLegacyRecordWord(a_rHolder, a_uHeadAt));
        if (!pNext)
            break;
        pLast = pNext;
    }
    if (pLast)
        oLegacySetRecordWord(*pLast, a_uLinkAt, a_uRef);
    else
        oLegacySetRecordWord(a_rHolder, a_uHeadAt, a_uRef);
}

std::uint32_t oLegacyRecordWord(const std::vector<std::uint8_t>& a_rData, std::size_t a_uAt)
{
    // A word that does not fit in the data reads as oLegacyNoRef, which the list walk takes as the
    // end of the chain.
    std::uint32_t u = oLegacyNoRef;
    if (a_uAt + 4 <= a_rData.size())
        std::memcpy(&u, a_rData.data() + a_uAt, 4);
    return u;
}

void oLegacySetRecordWord(std::vector<std::uint8_t>& a_rData, std::size_t a_uAt, std::uint32_t a_uWord)
{
    // Writing never enlarges the record; a word that does not fit is ignored.
    if (a_uAt + 4 <= a_rData.size())
        std::memcpy(a_rData.data() + a_uAt, &a_uWord, 4);
}

void oLegacyAddToRunList(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uService)
{
    std::vector<std::uint8_t>* pRunList = oLegacyClassObject(a_rLevel, 0, 1);
    if (!pRunList)
        return;
    const std::uint32_t uCount = oLegacyRecordWord(*pRunList, 0);
    // The list is changed only if its size matches its count, for example 16 bytes for 3 services.
    // The first test also covers a record too short to hold a count.
    if (uCount == oLegacyNoRef || pRunList->size() != 4 + std::size_t(uCount) * 4)
        return;
    oLegacySetRecordWord(*pRunList, 0, uCount + 1);
    const auto* p = reinterpret_cast<const std::uint8_t*>(&a_uService);
    pRunList->insert(pRunList->end(), p, p + 4);
}
