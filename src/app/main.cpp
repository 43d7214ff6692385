// vindrel: the game and its support tools in one binary.
#include <cstdio>
#include <string>
#include <string_view>

#include "app/allocator.h"
#include "app/game_app.h"
#include "app/list_stages.h"
#include "app/notifications_command.h"
#include "app/options.h"
#include "app/prefs_command.h"
#include "app/validate_stages.h"

int main(int argc, char** argv) {
    using namespace vindrel;
    SetUpAllocator();
    // A subcommand counts only as the first word, and gets the arguments shifted by one so that
    // its argv[0] is its own name: `vindrel prefs list` passes on "prefs", "list".
    if (argc > 1 && std::string_view(argv[1]) == "prefs") return RunPrefsCommand(argc - 1, argv + 1);
    if (argc > 1 && std::string_view(argv[1]) == "validate-stages")
        return RunValidateStages(argc - 1, argv + 1);
    if (argc > 1 && std::string_view(argv[1]) == "list-stages") return RunListStages(argc - 1, argv + 1);
    if (argc > 1 && std::string_view(argv[1]) == "notifications")
        return RunNotificationsCommand(argc - 1, argv + 1);
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "vindrel: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    // Looked at only after the whole line has parsed, so `--help` next to an unknown option still
    // ends with the error and exit code 2.
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    return RunGame(options);
}
