#pragma once

// The older stored forms of an entity spawner's settings (versions 0 to 8),
// built from the parts of a text the current version saved.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Pieces of a saved spawner text: its head (up to the body's brace), the
// base part and template path, and the values the older layouts reuse.
struct oSSpawnerStoredForm
{
    // The base part's values, then the template path's two.
    static constexpr std::size_t FrontValues = 16;

    explicit oSSpawnerStoredForm(const std::string& a_rsText)
    {
        const std::vector<std::string> vFields = Fields(a_rsText);
        if (vFields.size() != FrontValues + 5)
            return;
        for (std::size_t i = 0; i < FrontValues; ++i)
            m_sFront += vFields[i];
        m_sLocator = vFields[FrontValues];
        m_sSpeed = vFields[FrontValues + 4];
        m_sNodeLocator = Nested(m_sLocator);
        m_sClassTag = "[267629483](1.";
    }
    bool IsValid() const { return !m_sNodeLocator.empty(); }

    // The head with the spawner's class stored at that version.
    std::string Head(std::uint32_t a_uVersion) const
    {
        std::string s = m_sHead;
        const std::size_t u = s.find(m_sClassTag + "9)");
        if (u != std::string::npos)
            s.replace(u, m_sClassTag.size() + 2, m_sClassTag + std::to_string(a_uVersion) + ")");
        return s;
    }
    // The layout's values after the template path, one string each: the
    // local and keep flags as given, dropped numbers 0.5 and 7, a sphere of
    // radius 2, the node locator and the pickers of the saved text.
    std::vector<std::string> Layout(std::uint32_t a_uVersion, bool a_bLocal, bool a_bKeep) const
    {
        auto B = [](bool a_b) { return std::string("b|(null)=") + (a_b ? "1" : "0") + "\n"; };
        const std::string F = "f|(null)=0.5\n";
        const std::string U = "u|(null)=7\n";
        const std::string sShape = "i|(null)=1\nf|(null)=2\n";
        std::vector<std::string> v;
        if (a_uVersion <= 4)
        {
            v = {m_sNodeLocator};
            if (a_uVersion == 2)
                v.insert(v.end(), {B(true), F, F, F});
            v.insert(v.end(), {F, F, U});
            if (a_uVersion == 1 || a_uVersion == 2)
                v.push_back(F);
            v.insert(v.end(), {B(a_bLocal), B(true)});
        }
        else if (a_uVersion <= 6)
        {
            if (a_uVersion == 5)
                v.push_back(U);
            v.insert(v.end(), {m_sNodeLocator, sShape, B(a_bLocal), B(a_bKeep), U, m_sSpeed, m_sSpeed, m_sSpeed,
                               m_sSpeed, F, F});
            if (a_uVersion == 6)
                v.push_back(m_sSpeed);
        }
        else
        {
            v = {m_sLocator, B(a_bLocal)};
            if (a_uVersion == 8)
                v.insert(v.end(), {m_sLocator, m_sSpeed});
            else
                v.insert(v.end(), {U, m_sSpeed, m_sSpeed, m_sSpeed, m_sSpeed, F, F});
        }
        return v;
    }
    // The whole older text.
    std::string Text(std::uint32_t a_uVersion, bool a_bLocal, bool a_bKeep = true) const
    {
        std::string s = Head(a_uVersion) + m_sFront;
        for (const std::string& r : Layout(a_uVersion, a_bLocal, a_bKeep))
            s += r;
        return s + "}\n";
    }

    std::string m_sHead;
    std::string m_sFront;
    std::string m_sLocator;
    std::string m_sSpeed;
    std::string m_sNodeLocator;
    std::string m_sClassTag;

private:
    // The top-level fields of the first object's body, each with its nested
    // braces; the text before them becomes the head.
    std::vector<std::string> Fields(const std::string& a_rsText)
    {
        const std::size_t uOpen = a_rsText.find("{\n", a_rsText.find("\nObject="));
        if (uOpen == std::string::npos)
            return {};
        m_sHead = a_rsText.substr(0, uOpen + 2);
        std::vector<std::string> v;
        std::string sField;
        int iDepth = 0;
        std::size_t u = uOpen + 2;
        while (u < a_rsText.size())
        {
            const std::size_t uEnd = a_rsText.find('\n', u);
            const std::string sLine = a_rsText.substr(u, uEnd - u + 1);
            u = uEnd + 1;
            if (iDepth == 0 && sLine == "}\n")
                break;
            sField += sLine;
            if (sLine == "{\n")
                ++iDepth;
            else if (sLine == "}\n")
                --iDepth;
            if (iDepth == 0 && sLine != "{\n" && (u >= a_rsText.size() || a_rsText.compare(u, 2, "{\n") != 0))
            {
                v.push_back(sField);
                sField.clear();
            }
        }
        return v;
    }
    // The first object nested in the locator (its node-component locator),
    // braces included.
    static std::string Nested(const std::string& a_rsField)
    {
        const std::size_t uFirst = a_rsField.find("\n{\n");
        const std::size_t uStart = uFirst == std::string::npos ? uFirst : a_rsField.find("(null)=C", uFirst);
        if (uStart == std::string::npos)
            return std::string();
        int iDepth = 0;
        for (std::size_t u = a_rsField.find('\n', uStart) + 1; u < a_rsField.size();)
        {
            const std::size_t uEnd = a_rsField.find('\n', u);
            const std::string sLine = a_rsField.substr(u, uEnd - u + 1);
            u = uEnd + 1;
            if (sLine == "{\n")
                ++iDepth;
            else if (sLine == "}\n" && --iDepth == 0)
                return a_rsField.substr(uStart, u - uStart);
        }
        return std::string();
    }
};
