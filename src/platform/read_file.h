// Whole-file reads and a readability test with C stdio, for the readers of baked and saved
// files on every target. Not iostreams: those bring the C++ locale machinery along, a large
// part of the web build's download for no use of ours.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vindrel {

// The whole file, or false (out emptied) when it cannot be opened or read.
bool ReadFile(const std::string& path, std::string& out);
bool ReadFile(const std::string& path, std::vector<uint8_t>& out);
// A regular file that can be opened for reading.
bool FileReadable(const std::string& path);

}  // namespace vindrel
