#include "app/asset_root.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/paths.h"

namespace vindrel {
namespace {

// Sets VINDREL_ASSETS (or clears it) for one test and puts the old value back.
struct AssetsVariable {
    std::optional<std::string> saved;
    explicit AssetsVariable(const char* value) {
        if (const char* old = std::getenv("VINDREL_ASSETS")) saved = old;
        if (value)
            setenv("VINDREL_ASSETS", value, 1);
        else
            unsetenv("VINDREL_ASSETS");
    }
    ~AssetsVariable() {
        if (saved)
            setenv("VINDREL_ASSETS", saved->c_str(), 1);
        else
            unsetenv("VINDREL_ASSETS");
    }
};

TEST(AssetRoot, TheVariableWinsElseTheBuildTreeBesideTheBinary) {
    namespace fs = std::filesystem;
    {
        AssetsVariable set("/somewhere/else");
        EXPECT_EQ(FindAssetRoot(), "/somewhere/else");  // taken as given, checked by its users
    }
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        AssetsVariable cleared(unset);
        // The test binary lives in the build tree's tests/ folder, beside ../assets.
        EXPECT_EQ(fs::weakly_canonical(FindAssetRoot()), fs::weakly_canonical(test::ASSETS));
    }
}

}  // namespace
}  // namespace vindrel
