/*
 * Reads whole files through one template shared by the string and byte overloads, and tests
 * whether a path can be read.
 */
#include "platform/read_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace vindrel {

namespace {
template <class Bytes>
bool ReadInto(const std::string& path, Bytes& out) {
    out.clear();
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    char chunk[16384];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) out.insert(out.end(), chunk, chunk + n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart, and a partial
    // read is dropped.
    if (std::ferror(file.get())) {
        out.clear();
        return false;
    }
    return true;
}
}  // namespace

bool ReadFile(const std::string& path, std::string& out) {
    return ReadInto(path, out);
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    return ReadInto(path, out);
}

bool FileReadable(const std::string& path) {
    struct stat st {};
    // The type is checked first because fopen can succeed on a directory on some platforms.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

}  // namespace vindrel
