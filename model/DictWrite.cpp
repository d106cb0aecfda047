#include "DictWrite.h"

#include "DictModel.h"
#include "DictXml.h"
#include "GrowingBuffer.h"
#include "ModelError.h"

namespace model {

namespace {

// No dictionary of the 16-bit counts comes near the limit.
constexpr std::size_t kMaxImageSize = std::size_t(1) << 26;

template <class Export>
std::string ExportImage(Export exportInto) {
    return WriteGrowing(std::size_t(1) << 16, kMaxImageSize,
                        "the image does not fit in " + std::to_string(kMaxImageSize) +
                            " bytes (or the dictionary has 65535 or more fields or structures)",
                        [&](std::string& buf) -> unsigned long {
                            unsigned long used = 0;
                            if (exportInto(buf.data(), buf.size(), used) != 1) throw BufferFull();
                            return used;
                        });
}

}  // namespace

std::string WriteDict(const LoadedDict& d, const std::string& to, unsigned short formatWord) {
    if (to == "xml") return WriteDictXml(BuildDictModel(d, false));
    if (to == "ix-image") {
        if (!d.ix) throw Error(d.path + ": a legacy dictionary cannot be written as an IX image");
        return ExportImage([&](char* buf, unsigned long size, unsigned long& used) {
            return d.ix->ExportToBuf(buf, size, formatWord, 0, used);
        });
    }
    if (to == "legacy-image") {
        if (!d.legacy)
            throw Error(d.path + ": an IX dictionary cannot be written as a legacy image");
        return ExportImage([&](char* buf, unsigned long size, unsigned long& used) {
            return d.legacy->ExportCommonAndGetUsed(buf, size, used);
        });
    }
    throw UsageError(to + " is not one of xml, legacy-image, ix-image");
}

}  // namespace model
