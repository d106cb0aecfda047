/*
 * Reads and writes whole files or the standard streams in one go, turning failures into Error with
 * the system's reason.
 */
#include "Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ModelError.h"

namespace model {

namespace {

std::string ReadAll(std::FILE* f, const std::string& name) {
    std::string bytes;
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), f)) > 0) bytes.append(chunk, n);
    // fread returns 0 at the end of input and on failure alike; ferror tells them apart.
    if (std::ferror(f)) throw Error(name + ": read error: " + std::strerror(errno));
    return bytes;
}

}  // namespace

std::string ReadInput(const std::string& path) {
    if (path.empty() || path == "-") return ReadAll(stdin, "standard input");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw Error(path + ": cannot open: " + std::strerror(errno));
    try {
        std::string bytes = ReadAll(f, path);
        std::fclose(f);
        return bytes;
    } catch (...) {
        std::fclose(f);
        throw;
    }
}

void WriteStdout(std::string_view bytes) {
    // The flush brings out errors that buffering would otherwise hide until exit.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0)
        throw Error(std::string("standard output: write error: ") + std::strerror(errno));
}

void WriteOutput(const std::string& path, std::string_view bytes) {
    if (path == "-") return WriteStdout(bytes);
    // An existing file is emptied here, so a write that fails later does not leave the old
    // content.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw Error(path + ": cannot create: " + std::strerror(errno));
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that it runs even after a short write; it also writes out buffered
    // bytes, so its failure counts as a write error.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) throw Error(path + ": write error: " + std::strerror(errno));
}

}  // namespace model
