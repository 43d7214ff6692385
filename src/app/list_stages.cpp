/*
 * Joins the stage catalog with the stage id list that results from the remote config values, and
 * prints one row per catalog record. PlayOrder does the joining and sorting without any input or
 * output, and RunListStages loads the data and formats the rows.
 */
#include "app/list_stages.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "app/asset_root.h"
#include "app/remote_config_file.h"
#include "game/config/remote_config_data_store.h"

namespace vindrel {

namespace {

// Tabs and line breaks would split a line of the listing.
std::string OneField(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

}  // namespace

std::vector<PlayedStage> PlayOrder(const std::vector<StageRecord>& records,
                                   const std::vector<int>& stageIdList) {
    std::map<int, int> firstLevel;
    // emplace keeps the first entry for an id: the list 7, 3, 7 maps 7 to level 1 and 3 to level
    // 2.
    for (size_t i = 0; i < stageIdList.size(); ++i) firstLevel.emplace(stageIdList[i], int(i) + 1);
    std::vector<PlayedStage> out;
    for (const StageRecord& r : records) {
        auto it = firstLevel.find(r.id);
        // The result points into `records`, which must outlive it and not be resized. Listed ids
        // without a record produce no row, so level numbers can have gaps.
        out.push_back({it == firstLevel.end() ? 0 : it->second, &r});
    }
    std::sort(out.begin(), out.end(), [](const PlayedStage& a, const PlayedStage& b) {
        // Level 0 would sort first as a plain number, so unlisted records are moved to the end
        // before levels are compared.
        if ((a.level == 0) != (b.level == 0)) return b.level == 0;
        return a.level != b.level ? a.level < b.level : a.record->id < b.record->id;
    });
    return out;
}

int RunListStages(int argc, char** argv) {
    std::string assetRoot;
    if (!ParseAssetRootOption(argc, argv, "list-stages", assetRoot)) return 2;
    std::vector<StageRecord> records = LoadStageCatalog(assetRoot);
    if (records.empty()) {
        std::fprintf(stderr, "list-stages: no stages found under %s\n", assetRoot.c_str());
        return 1;
    }
    const RemoteConfigFile remote(assetRoot + "/remote_config.json");
    for (const PlayedStage& s :
         PlayOrder(records, RemoteConfigDataStore::StageIdListAfter(remote.values()))) {
        const StageRecord& r = *s.record;
        std::string level = s.level ? std::to_string(s.level) : "-";
        std::string kind = std::string(r.eraser ? "eraser" : "pen") + (r.guide ? ",guide" : "");
        std::printf("%s\t%d\t%s\t%s\t%s\n", level.c_str(), r.id, kind.c_str(),
                    OneField(r.captionBefore).c_str(), OneField(r.captionAfter).c_str());
    }
    return 0;
}

}  // namespace vindrel
