#include "KeyFile.h"

#include "FieldKey.h"

namespace tool {

void UseKeyFile(const std::string& path) {
    model::SetFieldKeyFile(path);
}

}  // namespace tool
