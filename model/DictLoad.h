// Loading a dictionary of either generation: an XML dictionary file, a legacy image
// (CKzDict2) or an IX image (CIXDict). Without a given format the content decides: XML starts
// with '<'; an image is the kind whose import consumes exactly the whole input. The library
// imports XML from a file only, so XML comes by path; images come by path or as bytes.
#ifndef ROVODIVUR_MODEL_DICTLOAD_H
#define ROVODIVUR_MODEL_DICTLOAD_H

#include <memory>
#include <string>

#include "ROVodiVur.h"

namespace model {

// The model's dictionaries: the library classes with a count of their own field records,
// which the public lookups do not offer.
class ToolKzDict : public CKzDict2 {
public:
    unsigned short OwnFieldNum() const { return m_wFieldInfoNum; }
    const tagFIELDINFO& OwnField(unsigned short i) const { return m_pFieldInfos[i]; }
};

class ToolIXDict : public CIXDict {
public:
    long BuildinFieldNum() const { return m_aBuildinFields.GetCount(); }
};

enum class DictFormat { Auto, Xml, LegacyImage, IxImage, IxImageNoFormatWord };

// How to read the input; Auto tells the kinds apart by content.
// "xml", "legacy-image", "ix-image", "ix-image:0", "ix-image:1" (the IX image has no format
// word), or empty for Auto; UsageError, naming the caller's argument `what`, for anything else.
DictFormat ParseDictFormat(const std::string& text, const std::string& what);

struct LoadedDict {
    std::unique_ptr<ToolKzDict> legacy;  // exactly one of the two is set
    std::unique_ptr<ToolIXDict> ix;
    std::string kind;  // "XML file", "legacy image" or "IX image"
    std::string path;
};

// Error naming the file when it cannot be read or is not a dictionary of that format.
// `ixXml` reads an XML file as an IX dictionary (and prefers IX when an image reads as both).
LoadedDict LoadDict(const std::string& path, DictFormat format, bool ixXml);

// The same for an image held in memory; `what` names it in errors and becomes the path. XML
// is refused here (Error): the caller saves it to a file and loads that.
LoadedDict LoadDictImage(std::string bytes, DictFormat format, bool preferIx,
                         const std::string& what);

// Whether the bytes start (after a UTF-8 byte order mark and blanks) with '<'.
bool LooksLikeXml(const std::string& bytes);

// The dictionary's user code page: the one values are handed in and out in.
unsigned UserCodePage(const LoadedDict& dict);

// Loads and enables a mapper file for the dictionary; Error when the file is refused.
void LoadMapperFile(LoadedDict& dict, const std::string& path);

}  // namespace model

#endif  // ROVODIVUR_MODEL_DICTLOAD_H
