/*
 * Lays out text in columns by first measuring every printed cell in terminal columns and then
 * padding with blanks. Widths come from DisplayWidth, not from byte counts, which would misalign
 * Chinese text.
 */
#include "Table.h"

#include <algorithm>

#include "Display.h"

namespace tool {

namespace {

void AppendRow(std::string& out, const std::vector<std::string>& cells,
               const std::vector<std::size_t>& widths) {
    std::string line;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (c > 0) line += "  ";
        line += cells[c];
        // The subtraction is unsigned, so the width must cover the cell; Render measures the same
        // cells beforehand. The last cell needs no padding.
        if (c + 1 < cells.size()) line.append(widths[c] - DisplayWidth(cells[c]), ' ');
    }
    // For a line of blanks only, npos + 1 is 0 and the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line;
    out += '\n';
}

}  // namespace

std::string Table::Render() const {
    std::vector<std::size_t> widths(m_header.size(), 0);
    auto measure = [&widths](const std::vector<std::string>& cells) {
        for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], DisplayWidth(cells[c]));
    };
    measure(m_header);
    for (const auto& row : m_rows) measure(row);
    std::string out;
    AppendRow(out, m_header, widths);
    for (auto row : m_rows) {
        // Short rows gain empty cells and surplus cells are dropped, on a copy of the row.
        row.resize(m_header.size());
        AppendRow(out, row, widths);
    }
    return out;
}

std::string KeyValueList::Render() const {
    std::size_t width = 0;
    for (const auto& item : m_items) width = std::max(width, DisplayWidth(item.first));
    std::string out;
    for (const auto& [name, value] : m_items) {
        std::string line = name;
        // With "attachment" (10) as the longest name, "return" gets 10 - 6 + 2 = 6 blanks.
        line.append(width - DisplayWidth(name) + 2, ' ');
        line += value;
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace tool
