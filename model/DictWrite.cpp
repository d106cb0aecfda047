/*
 * Turns a loaded dictionary into the bytes of the requested format. WriteDict picks the format:
 * XML goes through a DictModel, while an image goes through ExportImage, which allocates the size
 * the library asked for and runs the matching export into it.
 */
#include "DictWrite.h"

#include "DictModel.h"
#include "DictXml.h"
#include "ModelError.h"

namespace model {

namespace {

// The library tells the size an image needs (0: no buffer takes it), so the image is written
// once, into a buffer of exactly that size.
template <class Export>
std::string ExportImage(unsigned long needed, const std::string& what, Export exportInto) {
    if (needed == 0)
        throw Error(what + ": the dictionary has 65535 or more fields or structures, which an "
                           "image cannot hold");
    std::string buf(needed, '\0');
    unsigned long used = 0;
    // The count is checked besides the result, because a shorter image would leave zero bytes at
    // the end of the string: 968 bytes written into 1000 is an error.
    if (exportInto(buf.data(), buf.size(), used) != 1 || used != needed)
        throw Error(what + ": the library did not write the image in the size it gave for it");
    return buf;
}

}  // namespace

std::string WriteDict(const LoadedDict& d, const std::string& to, unsigned short formatWord) {
    // The model is built without the mapper, so the file gets the dictionary's own records even
    // when a mapper is loaded. The format word plays no part here.
    if (to == "xml") return WriteDictXml(BuildDictModel(d, false));
    if (to == "ix-image") {
        if (!d.ix) throw Error(d.path + ": a legacy dictionary cannot be written as an IX image");
        // The size query and the export must get the same format word, or the size check in
        // ExportImage compares different images.
        return ExportImage(d.ix->GetExportSize(formatWord), d.path,
                           [&](char* buf, unsigned long size, unsigned long& used) {
                               return d.ix->ExportToBuf(buf, size, formatWord, 0, used);
                           });
    }
    if (to == "legacy-image") {
        if (!d.legacy)
            throw Error(d.path + ": an IX dictionary cannot be written as a legacy image");
        return ExportImage(d.legacy->GetExportCommonSize(), d.path,
                           [&](char* buf, unsigned long size, unsigned long& used) {
                               return d.legacy->ExportCommonAndGetUsed(buf, size, used);
                           });
    }
    throw UsageError(to + " is not one of xml, legacy-image, ix-image");
}

}  // namespace model
