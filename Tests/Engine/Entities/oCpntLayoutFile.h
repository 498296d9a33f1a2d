#pragma once

// Binary object files of component settings at older class versions, spelled
// out value by value with oCBinaryFileBuilder: the layouts no saver writes
// any more. The class table is that of a current save of the same class,
// rewritten entry by entry with the versions a test names; the root record is
// written field by field by the test. Embedded objects whose own layout did
// not change (value pickers, locators) may be copied from the current save in
// turn, so that a test spells out only the fields its class version moved.

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Files/oISerializable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

class oCCpntLayoutFile
{
public:
    static constexpr std::uint32_t kBegin = 0xAABB1111u;
    static constexpr std::uint32_t kEnd = 0xAABB2222u;

    struct oSEntry
    {
        std::string m_sName;
        std::uint32_t m_uId = 0;
        std::uint32_t m_uMajor = 0;
        std::uint32_t m_uMinor = 0;
        std::uint32_t m_uParent = 0;
    };

    // a_rCurrent is saved now (binary) for its class table and its embedded
    // records.
    explicit oCCpntLayoutFile(oISerializable& a_rCurrent) : m_vCurrent(oSaveBinary(&a_rCurrent))
    {
        Parse();
    }

    bool IsValid() const { return m_bValid; }

    // The class table gives the class a_uClassId the minor version a_uMinor.
    oCCpntLayoutFile& Version(std::uint32_t a_uClassId, std::uint32_t a_uMinor)
    {
        bool bFound = false;
        for (oSEntry& r : m_vEntries)
            if (r.m_uId == a_uClassId)
            {
                r.m_uMinor = a_uMinor;
                bFound = true;
            }
        EXPECT_TRUE(bFound) << "class " << a_uClassId << " is not in the current save's table";
        return *this;
    }

    // The class table names the class a_uClassId a_sName (a former name).
    oCCpntLayoutFile& Rename(std::uint32_t a_uClassId, const std::string& a_sName)
    {
        bool bFound = false;
        for (oSEntry& r : m_vEntries)
            if (r.m_uId == a_uClassId)
            {
                r.m_sName = a_sName;
                bFound = true;
            }
        EXPECT_TRUE(bFound) << "class " << a_uClassId << " is not in the current save's table";
        return *this;
    }
    // The table index of a class (by name); fails the test when absent.
    std::uint32_t ClassIndex(const std::string& a_sName) const
    {
        for (std::size_t i = 0; i < m_vEntries.size(); ++i)
            if (m_vEntries[i].m_sName == a_sName)
                return std::uint32_t(i);
        ADD_FAILURE() << a_sName << " is not in the current save's table";
        return 0xFFFFFFFFu;
    }

    // The root record's fields, as the test writes them.
    oCBinaryFileBuilder& Fields() { return m_oFields; }

    // Appends, in the root record, the a_uIndex-th object the current save's
    // root record embeds (counted from 0, direct children only).
    oCCpntLayoutFile& CurrentChild(std::size_t a_uIndex)
    {
        EXPECT_LT(a_uIndex, m_vChildren.size()) << "the current save embeds " << m_vChildren.size() << " objects";
        if (a_uIndex < m_vChildren.size())
            m_oFields.Raw(m_vCurrent.data() + m_vChildren[a_uIndex].first,
                          m_vChildren[a_uIndex].second - m_vChildren[a_uIndex].first);
        return *this;
    }
    std::size_t CurrentChildCount() const { return m_vChildren.size(); }

    // Appends, in the root record, the a_uIndex-th object another current
    // save's root record embeds: for classes this file's current save does
    // not hold. The class indices of the object and of those it embeds are
    // carried over to this file's table, which gains the classes it lacks
    // (with their parents).
    oCCpntLayoutFile& Graft(const oCCpntLayoutFile& a_rDonor, std::size_t a_uIndex)
    {
        EXPECT_LT(a_uIndex, a_rDonor.m_vChildren.size());
        if (a_uIndex >= a_rDonor.m_vChildren.size())
            return *this;
        const auto& rSpan = a_rDonor.m_vChildren[a_uIndex];
        std::vector<std::uint8_t> v(a_rDonor.m_vCurrent.begin() + std::ptrdiff_t(rSpan.first),
                                    a_rDonor.m_vCurrent.begin() + std::ptrdiff_t(rSpan.second));
        for (std::size_t u = 0; u + 8 <= v.size();)
        {
            std::uint32_t uWord = 0;
            std::memcpy(&uWord, v.data() + u, 4);
            if (uWord != kBegin)
            {
                u += uWord == kEnd ? 4 : 1;
                continue;
            }
            std::uint32_t uDonorIndex = 0;
            std::memcpy(&uDonorIndex, v.data() + u + 4, 4);
            const std::uint32_t uIndex =
                uDonorIndex < a_rDonor.m_vEntries.size() ? TakeClass(a_rDonor, a_rDonor.m_vEntries[uDonorIndex].m_uId)
                                                         : 0xFFFFFFFFu;
            std::memcpy(v.data() + u + 4, &uIndex, 4);
            u += 8;
        }
        m_oFields.Raw(v.data(), v.size());
        return *this;
    }

    // Appends the bytes the current save's root record stores inline after
    // its a_uChild-th embedded object (up to the next embedded object or the
    // record's end marker), from a_uFrom and without the last a_uDropLast:
    // values that are no objects and whose bytes a test need not spell out
    // (flag sets, resource references).
    oCCpntLayoutFile& CurrentGap(std::size_t a_uChild, std::size_t a_uFrom = 0, std::size_t a_uDropLast = 0)
    {
        EXPECT_LT(a_uChild, m_vChildren.size());
        if (a_uChild >= m_vChildren.size())
            return *this;
        const std::size_t uStart = m_vChildren[a_uChild].second;
        const std::size_t uEnd = a_uChild + 1 < m_vChildren.size() ? m_vChildren[a_uChild + 1].first : RecordEnd(m_uRootAt) - 4;
        EXPECT_LE(uStart + a_uFrom + a_uDropLast, uEnd) << "the gap holds " << uEnd - uStart << " bytes";
        if (uStart + a_uFrom + a_uDropLast <= uEnd)
            m_oFields.Raw(m_vCurrent.data() + uStart + a_uFrom, uEnd - uStart - a_uFrom - a_uDropLast);
        return *this;
    }

    // A component picker (selection name, manual name) written by hand.
    oCCpntLayoutFile& CpntPicker(const std::string& a_sSelection, const std::string& a_sManual = "")
    {
        m_oFields.Begin().Word(ClassIndex("oCEntityCpntPicker")).String(a_sSelection).String(a_sManual).End();
        return *this;
    }

    // The common settings of every component at base version a_uBaseMinor:
    // the name, enabled, activated on start, [auto-deactivate from 5],
    // [dropped flags below 3, two below 2], persistent, spare flag, [folder
    // from 1], the three activation pickers (copied as the current save has
    // them: the current save's first three embedded objects), [the four aux
    // floats from 4].
    struct oSBase
    {
        std::string m_sName = "Old";
        bool m_bEnabled = true;
        bool m_bActivatedOnStart = false;
        bool m_bAutoDeactivate = false;
        bool m_bPersistent = true;
        bool m_bSpare = true;
        std::string m_sFolder = "Folder";
        float m_afAux[4] = {0.5f, 1.5f, 2.5f, 3.5f};
    };
    oCCpntLayoutFile& Base(std::uint32_t a_uBaseMinor, const oSBase& a_rBase)
    {
        oCBinaryFileBuilder& f = m_oFields;
        f.String(a_rBase.m_sName).Byte(a_rBase.m_bEnabled ? 1 : 0).Byte(a_rBase.m_bActivatedOnStart ? 1 : 0);
        if (a_uBaseMinor > 4)
            f.Byte(a_rBase.m_bAutoDeactivate ? 1 : 0);
        if (a_uBaseMinor <= 2)
            f.Byte(1);
        if (a_uBaseMinor < 2)
            f.Byte(1);
        f.Byte(a_rBase.m_bPersistent ? 1 : 0).Byte(a_rBase.m_bSpare ? 1 : 0);
        if (a_uBaseMinor >= 1)
            f.String(a_rBase.m_sFolder);
        CurrentChild(0).CurrentChild(1).CurrentChild(2);
        if (a_uBaseMinor >= 4)
            for (float fAux : a_rBase.m_afAux)
                f.Float(fAux);
        return *this;
    }

    // The records of the objects the root shares or owns through references
    // (the current save's object table names their classes), as the test
    // writes them in place of the current save's.
    oCBinaryFileBuilder& SharedRecords()
    {
        m_bHandShared = true;
        return m_oShared;
    }
    // The current save's a_uIndex-th shared record, in the hand-written ones.
    oCCpntLayoutFile& CurrentShared(std::size_t a_uIndex)
    {
        EXPECT_LT(a_uIndex, m_vShared.size());
        m_bHandShared = true;
        if (a_uIndex < m_vShared.size())
            m_oShared.Raw(m_vCurrent.data() + m_vShared[a_uIndex].first,
                          m_vShared[a_uIndex].second - m_vShared[a_uIndex].first);
        return *this;
    }
    // The current save's shared record a_uIndex's a_uChild-th embedded object.
    oCCpntLayoutFile& CurrentSharedChild(std::size_t a_uIndex, std::size_t a_uChild)
    {
        std::vector<std::pair<std::size_t, std::size_t>> vChildren;
        if (a_uIndex < m_vShared.size())
            vChildren = Children(m_vShared[a_uIndex].first);
        EXPECT_LT(a_uChild, vChildren.size());
        if (a_uChild < vChildren.size())
            m_oShared.Raw(m_vCurrent.data() + vChildren[a_uChild].first,
                          vChildren[a_uChild].second - vChildren[a_uChild].first);
        return *this;
    }
    std::uint32_t SharedClass(std::size_t a_uIndex) const
    {
        return a_uIndex < m_vShared.size() ? WordAt(m_vShared[a_uIndex].first + 4) : 0xFFFFFFFFu;
    }

    // The whole file: header, the class table entry by entry, the current
    // save's object table, the shared records (the current save's or the
    // test's), then the root record.
    std::vector<std::uint8_t> Bytes() const
    {
        oCBinaryFileBuilder oFile;
        oFile.Word(16).Word(0).Begin().Word(std::uint32_t(m_vEntries.size()));
        for (const oSEntry& r : m_vEntries)
            oFile.Class(r.m_sName, r.m_uId, r.m_uMajor, r.m_uMinor, r.m_uParent);
        oFile.End();
        if (m_bHandShared)
        {
            oFile.Raw(m_vCurrent.data() + m_uObjectsAt, m_uSharedAt - m_uObjectsAt);
            oFile.Raw(m_oShared.Bytes().data(), m_oShared.Bytes().size());
        }
        else
            oFile.Raw(m_vCurrent.data() + m_uObjectsAt, m_uRootAt - m_uObjectsAt);
        oFile.Begin().Word(m_uRootClass).Raw(m_oFields.Bytes().data(), m_oFields.Bytes().size()).End();
        return oFile.Bytes();
    }

private:
    // This table's index of the class a_uId, added (after its parents) from
    // a_rDonor's table when missing.
    std::uint32_t TakeClass(const oCCpntLayoutFile& a_rDonor, std::uint32_t a_uId)
    {
        for (std::size_t i = 0; i < m_vEntries.size(); ++i)
            if (m_vEntries[i].m_uId == a_uId)
                return std::uint32_t(i);
        for (const oSEntry& r : a_rDonor.m_vEntries)
            if (r.m_uId == a_uId)
            {
                if (r.m_uParent != 0 && r.m_uParent != a_uId)
                    TakeClass(a_rDonor, r.m_uParent);
                m_vEntries.push_back(r);
                return std::uint32_t(m_vEntries.size() - 1);
            }
        ADD_FAILURE() << "class " << a_uId << " is in neither table";
        return 0xFFFFFFFFu;
    }

    std::uint32_t WordAt(std::size_t a_u) const
    {
        std::uint32_t u = 0;
        if (a_u + 4 <= m_vCurrent.size())
            std::memcpy(&u, m_vCurrent.data() + a_u, 4);
        return u;
    }

    // One past the end marker of the record starting at a_uAt (a begin
    // marker), or 0.
    std::size_t RecordEnd(std::size_t a_uAt) const
    {
        int iDepth = 0;
        for (std::size_t u = a_uAt; u + 4 <= m_vCurrent.size();)
        {
            const std::uint32_t uWord = WordAt(u);
            if (uWord == kBegin)
                ++iDepth;
            else if (uWord == kEnd && --iDepth == 0)
                return u + 4;
            u += (uWord == kBegin || uWord == kEnd) ? 4 : 1;
        }
        return 0;
    }

    void Parse()
    {
        // Version word, flags word (not cooked: no flags follow).
        if (m_vCurrent.size() < 16 || WordAt(0) != 16 || WordAt(4) != 0 || WordAt(8) != kBegin)
        {
            ADD_FAILURE() << "the current save is not an uncooked binary object file";
            return;
        }
        const std::uint32_t uCount = WordAt(12);
        std::size_t u = 16;
        for (std::uint32_t i = 0; i < uCount; ++i)
        {
            oSEntry r;
            const std::uint32_t uLength = WordAt(u);
            r.m_sName.assign(reinterpret_cast<const char*>(m_vCurrent.data() + u + 4), uLength);
            u += 4 + uLength;
            r.m_uId = WordAt(u);
            r.m_uMajor = WordAt(u + 4);
            r.m_uMinor = WordAt(u + 8);
            r.m_uParent = WordAt(u + 12);
            u += 16;
            m_vEntries.push_back(r);
        }
        if (WordAt(u) != kEnd)
        {
            ADD_FAILURE() << "no end of the class table";
            return;
        }
        u += 4;
        m_uObjectsAt = u;
        // The object table: begin, count, one class index an object, end;
        // then the shared objects' records, then the root's.
        const std::uint32_t uObjects = WordAt(u + 4);
        u += 8 + 4 * std::size_t(uObjects) + 4;
        m_uSharedAt = u;
        for (std::uint32_t i = 0; i < uObjects && u != 0; ++i)
        {
            const std::size_t uStart = u;
            u = RecordEnd(u);
            m_vShared.emplace_back(uStart, u);
        }
        m_uRootAt = u;
        if (u == 0 || WordAt(u) != kBegin)
        {
            ADD_FAILURE() << "no root record";
            return;
        }
        m_uRootClass = WordAt(u + 4);
        const std::size_t uRootEnd = RecordEnd(u);
        m_vChildren = Children(u);
        m_bValid = uRootEnd != 0;
    }

    // The records a record (at a_uAt) embeds directly, as [start, end).
    std::vector<std::pair<std::size_t, std::size_t>> Children(std::size_t a_uAt) const
    {
        std::vector<std::pair<std::size_t, std::size_t>> v;
        const std::size_t uEnd = RecordEnd(a_uAt);
        for (std::size_t u = a_uAt + 8; u + 4 < uEnd;)
        {
            if (WordAt(u) == kBegin)
            {
                const std::size_t uChildEnd = RecordEnd(u);
                if (uChildEnd == 0)
                    break;
                v.emplace_back(u, uChildEnd);
                u = uChildEnd;
            }
            else
                ++u;
        }
        return v;
    }

    std::vector<std::uint8_t> m_vCurrent;
    std::vector<oSEntry> m_vEntries;
    std::vector<std::pair<std::size_t, std::size_t>> m_vChildren;
    std::vector<std::pair<std::size_t, std::size_t>> m_vShared;
    std::size_t m_uObjectsAt = 0;
    std::size_t m_uSharedAt = 0;
    std::size_t m_uRootAt = 0;
    std::uint32_t m_uRootClass = 0;
    oCBinaryFileBuilder m_oFields;
    oCBinaryFileBuilder m_oShared;
    bool m_bHandShared = false;
    bool m_bValid = false;
};

// With KORVEL_LAYOUT_SEEDS=<folder> in the environment, a file is also
// written as <folder>/<a_sTarget>/<a_sName>, behind the byte a_u8Selector
// with which the object-file fuzz target a_sTarget picks its loader and root:
// the seeds of the older layouts.
inline void oWriteLayoutSeed(const std::vector<std::uint8_t>& a_rvBytes, std::uint8_t a_u8Selector,
                             const std::string& a_sTarget, const std::string& a_sName)
{
    const char* pFolder = std::getenv("KORVEL_LAYOUT_SEEDS");
    if (pFolder == nullptr || *pFolder == '\0')
        return;
    const std::filesystem::path oFolder = std::filesystem::path(pFolder) / a_sTarget;
    std::filesystem::create_directories(oFolder);
    std::ofstream oOut(oFolder / a_sName, std::ios::binary);
    oOut.put(char(a_u8Selector));
    oOut.write(reinterpret_cast<const char*>(a_rvBytes.data()), std::streamsize(a_rvBytes.size()));
    EXPECT_TRUE(oOut.good()) << (oFolder / a_sName).string();
}
