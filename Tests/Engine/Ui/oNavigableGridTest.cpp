#include "Engine/Ui/oCUINavigableDesc.h"
#include "Engine/Ui/oNavigableGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Elements named "0", "1", ... with stale links that the call must clear.
struct oSNavigableList
{
    explicit oSNavigableList(std::uint32_t a_uCount) : m_vElements(a_uCount)
    {
        for (std::uint32_t i = 0; i < a_uCount; ++i)
        {
            m_vElements[i].m_sName = oCString(std::to_string(i).c_str());
            for (oCString* p : {&m_vElements[i].m_sUp, &m_vElements[i].m_sDown, &m_vElements[i].m_sLeft,
                                &m_vElements[i].m_sRight})
                *p = oCString("stale");
            m_vpElements.Add(&m_vElements[i]);
        }
    }
    // "up,down,left,right" of element i.
    std::string Links(std::uint32_t i) const
    {
        const oCUINavigableDesc& r = m_vElements[i];
        return std::string(r.m_sUp.GetText()) + "," + r.m_sDown.GetText() + "," + r.m_sLeft.GetText() + "," +
               r.m_sRight.GetText();
    }
    std::vector<oCUINavigableDesc> m_vElements;
    oCTVector<oCUINavigableDesc*> m_vpElements;
};
} // namespace

TEST(NavigableGrid, LinksRowsAndColumnsWithoutWrapping)
{
    struct oSCase
    {
        std::uint32_t m_uCount;
        std::uint32_t m_uColumns;
        std::uint32_t m_uRows;
        std::vector<std::string> m_vLinks; // up,down,left,right per element
    };
    const oSCase aCases[] = {
        // Seven in three columns: the last row holds one element.
        {7, 3, 2, {",3,,1", ",4,0,2", ",5,1,", "0,6,,4", "1,,3,5", "2,,4,", "3,,,"}},
        // One column: up and down only.
        {3, 1, 3, {",1,,", "0,2,,", "1,,,"}},
        // No column count: no row completes, left and right along the list.
        {4, 0, 0, {",,,1", ",,0,2", ",,1,3", ",,2,"}},
        // A single full row.
        {2, 2, 1, {",,,1", ",,0,"}},
        {0, 3, 0, {}},
    };
    for (const oSCase& rCase : aCases)
    {
        oSNavigableList oList(rCase.m_uCount);
        EXPECT_EQ(rCase.m_uRows, oLinkNavigableGrid(oList.m_vpElements, rCase.m_uColumns))
            << rCase.m_uCount << " in " << rCase.m_uColumns;
        for (std::uint32_t i = 0; i < rCase.m_uCount; ++i)
            EXPECT_EQ(rCase.m_vLinks[i], oList.Links(i))
                << "element " << i << " of " << rCase.m_uCount << " in " << rCase.m_uColumns;
    }
}

TEST(NavigableGrid, RowLinksEveryElementSideBySide)
{
    oSNavigableList oList(3);
    EXPECT_EQ(1u, oLinkNavigableRow(oList.m_vpElements));
    EXPECT_EQ(",,,1", oList.Links(0));
    EXPECT_EQ(",,0,2", oList.Links(1));
    EXPECT_EQ(",,1,", oList.Links(2));
}
