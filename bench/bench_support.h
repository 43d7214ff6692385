// What the benchmarks share: where the baked assets of their build tree are.
#pragma once
#include <filesystem>
#include <string>

namespace vindrel::bench {

// The build tree's baked assets: bench/<binary> -> ../assets.
inline std::string Assets() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path().parent_path() / "assets").string();
}

}  // namespace vindrel::bench
