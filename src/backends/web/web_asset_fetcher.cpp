// Asset files over HTTP for the web target; no platform service. See web_asset_fetcher.h.
#include "backends/web/web_asset_fetcher.h"

#include <emscripten.h>

namespace vindrel::web {

namespace {

// clang-format off
// (JavaScript inside: clang-format would break its operators.)
// States: 0 unknown, 1 queued, 2 fetching, 3 ready, 4 failed (as AssetState).
EM_JS(void, web_fetch_setup, (const char* baseUrl, const char* fsRoot), {
    if (Module.vindrelFetch) return;
    var f = Module.vindrelFetch = {
        base: UTF8ToString(baseUrl), root: UTF8ToString(fsRoot), state: {}, queue: [], tries: {},
        active: 0, max: 4, urgent: {}, urgentBytes: 0, urgentDone: 0
    };
    // Files in flight that someone waits for: while there are any, background files wait, so
    // on a slow link they do not share its bandwidth.
    f.urgentActive = 0;
    // What arrived also goes into the service worker's cache of this build (web/sw.js), so it
    // is there offline even when it came before the worker took the page over.
    f.keep = function(url, response) {
        var build = window.vindrelBuild;
        if (!window.caches || !build || build.version === "dev") return;
        caches.open("vindrel-" + build.version).then(function(cache) { return cache.put(url, response); })
            .catch(function() {});
    };
    f.pump = function() {
        while (f.active < f.max && f.queue.length) {
            var path = f.queue[0];
            if (f.state[path] !== 1) { f.queue.shift(); continue; }
            if (!f.urgent[path] && (f.urgentActive > 0)) break;
            f.queue.shift();
            f.state[path] = 2;
            f.active++;
            var isUrgent = !!f.urgent[path];
            if (isUrgent) f.urgentActive++;
            (function(path, isUrgent) {
                var url = f.base + path;
                // The build asking, so a worker of another build (the one that served this page
                // before an update) gets it from the network instead of its own older files.
                var build = window.vindrelBuild;
                var asking = build && build.version !== "dev" ? { headers: { "X-Vindrel-Version": build.version } } : {};
                fetch(url, asking).then(function(response) {
                    if (!response.ok) throw new Error("HTTP " + response.status);
                    f.keep(url, response.clone());
                    return response.arrayBuffer();
                }).then(function(buffer) {
                    var file = f.root + "/" + path;
                    FS.mkdirTree(file.substring(0, file.lastIndexOf("/")));
                    FS.writeFile(file, new Uint8Array(buffer));
                    f.state[path] = 3;
                    if (f.urgent[path]) { f.urgentBytes += buffer.byteLength; f.urgentDone++; }
                }).catch(function(error) {
                    var tries = f.tries[path] = (f.tries[path] || 0) + 1;
                    if (tries < 3) {
                        f.state[path] = 0;
                        setTimeout(function() { f.request(path, !!f.urgent[path]); }, 1000 * tries);
                    } else {
                        f.state[path] = 4;
                        if (f.urgent[path]) f.urgentDone++;
                        console.error("asset fetch: " + path + " failed: " + error);
                    }
                }).finally(function() {
                    f.active--;
                    if (isUrgent) f.urgentActive--;
                    f.pump();
                });
            })(path, isUrgent);
        }
    };
    f.request = function(path, urgent) {
        var s = f.state[path] || 0;
        var wasUrgent = !!f.urgent[path];
        if (urgent && !wasUrgent) f.urgent[path] = true;
        if (s === 2 || s === 3 || s === 4) return;
        if (s === 1) {
            if (!urgent || wasUrgent) return;  // asked for every frame while it waits: once is enough
            f.queue.splice(f.queue.indexOf(path), 1);
        }
        f.state[path] = 1;
        if (urgent) f.queue.unshift(path); else f.queue.push(path);
        f.pump();
    };
});

EM_JS(void, web_fetch_request, (const char* path, int urgent), {
    Module.vindrelFetch.request(UTF8ToString(path), !!urgent);
});

EM_JS(int, web_fetch_state, (const char* path), {
    return Module.vindrelFetch.state[UTF8ToString(path)] || 0;
});
// clang-format on

}  // namespace

WebAssetFetcher::WebAssetFetcher(std::string baseUrl, std::string fsRoot) {
    web_fetch_setup(baseUrl.c_str(), fsRoot.c_str());
}

void WebAssetFetcher::Request(const std::string& relativePath, bool urgent) {
    web_fetch_request(relativePath.c_str(), urgent ? 1 : 0);
}

AssetState WebAssetFetcher::State(const std::string& relativePath) const {
    const int s = web_fetch_state(relativePath.c_str());
    return s >= 0 && s <= 4 ? static_cast<AssetState>(s) : AssetState::Unknown;
}

bool WebAssetFetcher::Settled(const std::string& relativePath) const {
    const AssetState s = State(relativePath);
    return s == AssetState::Ready || s == AssetState::Failed;
}

namespace {
AssetFetch::Availability AvailabilityOf(AssetState state) {
    switch (state) {
        case AssetState::Ready:
            return AssetFetch::Availability::Ready;
        case AssetState::Failed:
            return AssetFetch::Availability::Failed;
        default:
            return AssetFetch::Availability::Pending;
    }
}
}  // namespace

AssetFetch::Availability WebAssetFetcher::Need(const std::string& relativePath) {
    Request(relativePath, true);
    return AvailabilityOf(State(relativePath));
}

AssetFetch::Availability WebAssetFetcher::Want(const std::string& relativePath) {
    Request(relativePath, false);
    return AvailabilityOf(State(relativePath));
}

}  // namespace vindrel::web
