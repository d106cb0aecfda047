// Aligned text tables: a header row and data rows of UTF-8 cells, columns padded to the
// widest cell (by terminal width, so Chinese text lines up), two spaces between columns.
#ifndef ROVODIVUR_TOOL_TABLE_H
#define ROVODIVUR_TOOL_TABLE_H

#include <string>
#include <vector>

namespace tool {

class Table {
public:
    explicit Table(std::vector<std::string> header) : m_header(std::move(header)) {}
    void AddRow(std::vector<std::string> cells) { m_rows.push_back(std::move(cells)); }
    bool Empty() const { return m_rows.empty(); }
    // The table as text, every row ended by a line break; trailing blanks are dropped.
    std::string Render() const;

private:
    std::vector<std::string> m_header;
    std::vector<std::vector<std::string>> m_rows;
};

// Two-column "name  value" lines, the names padded to the longest.
class KeyValueList {
public:
    void Add(std::string name, std::string value) {
        m_items.emplace_back(std::move(name), std::move(value));
    }
    std::string Render() const;

private:
    std::vector<std::pair<std::string, std::string>> m_items;
};

}  // namespace tool

#endif  // ROVODIVUR_TOOL_TABLE_H
