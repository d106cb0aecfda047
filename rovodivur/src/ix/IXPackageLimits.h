// Fixed texts and limits of the IX package text: the version tag, the field tag, the number
// and value areas, and the field IDs of the standard nested-package form. Peers parse these
// bytes, so they live here once.
#ifndef ROVODIVUR_IX_IXPACKAGELIMITS_H
#define ROVODIVUR_IX_IXPACKAGELIMITS_H

#include <climits>
#include <cstddef>

namespace rovodivur {

// Version tag: "IX,SPEC=<format word>,STRUCT=<structure ID>" and CR LF, line 0 of every
// version 2 package. The prefix alone tells a reader that the package is tagged.
constexpr char kIXTagPrefix[] = "IX,";
constexpr std::size_t kIXTagPrefixLen = 3;
constexpr char kIXVersionTagFormat[] = "%sSPEC=%d,STRUCT=%d\r\n";
constexpr char kIXTagNameSpec[] = "SPEC";
constexpr char kIXTagNameStruct[] = "STRUCT";
constexpr char kIXTagListSeparator = ',';
constexpr char kIXTagValueMark = '=';
// Header tokens of this length or longer are ignored.
constexpr std::size_t kIXTagTokenMax = 32;

// Formatting area of the version tag and of one field tag item (at most 259 characters).
constexpr std::size_t kIXItemArea = 260;
// The whole field tag line, CR LF included, stays below this size.
constexpr std::size_t kIXFieldTagLineArea = 4096;
// A field tag item has at most this many comma-separated columns.
constexpr std::size_t kIXFieldTagMaxColumns = 32;
// Column positions of a field tag item; the key and descriptor columns are read only when
// the package's options say they are there.
enum IXFieldTagColumn : std::size_t {
    kColID = 0,
    kColKey,
    kColDesc,
    kColType,
    kColAlign,
    kColWidth,
    kColHidden,
    kColCache,
};
// Descriptor values of columns a field tag item leaves out.
constexpr unsigned char kIXDefaultType = 10;
constexpr unsigned char kIXDefaultAlign = 2;

// Areas of the typed items: numbers are formatted into kIXNumberArea bytes, 4X digits into
// kIX4XArea bytes (so at most 341 text bytes travel as 4X).
constexpr std::size_t kIXNumberArea = 260;
constexpr std::size_t kIX4XArea = 1024;

// Text values and nested package texts must be shorter than this.
constexpr unsigned long kIXMaxValueLen = 65535;

// The standard form of a nested package: its structure ID, its field ID list (two bytes per
// field, Base64) and its text (escaped only).
constexpr unsigned short kIXNestedStructIDField = 1240;
constexpr unsigned short kIXNestedFieldListField = 1241;
constexpr unsigned short kIXNestedTextField = 1242;
// The external index that selects the standard nested form.
constexpr unsigned short kIXNestedStandardIndex = 0xFFFF;
// Room for the decoded field ID list of a nested package (128 fields of two bytes).
constexpr unsigned short kIXNestedFieldListArea = 256;

// "Not found" of the 16-bit index lookups, and "no external index" in the reverse table.
constexpr unsigned short kIXNoIndex = 0xFFFF;
// The line offset argument that names the current line, and the "absent" line offset.
constexpr unsigned long kIXCurrentLine = ULONG_MAX;
constexpr unsigned long kIXNoOffset = ULONG_MAX;

}  // namespace rovodivur

#endif  // ROVODIVUR_IX_IXPACKAGELIMITS_H
