// UrlOpener, Haptics, AudioOutput, DeviceInfo, Reachability and LogSink for the web target; see
// web_services.h.
#include "backends/web/web_services.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace vindrel::web {

namespace {

// clang-format off
// (JavaScript inside: clang-format would break its operators and regular expressions.)
EM_JS(int, web_open_url, (const char* address, int mail), {
    var url = UTF8ToString(address);
    try {
        // The click only hands the address over, so 1 here means that nothing threw, not that a
        // mail program answered. The link is in the document just for the click.
        if (mail) {
            var link = document.createElement("a");
            link.href = url;
            link.rel = "noopener";
            link.style.display = "none";
            document.body.appendChild(link);
            link.click();
            link.remove();
            return 1;
        }
        // The tab is opened without the "noopener" feature, because with it window.open returns
        // null even on success and a blocked pop-up could not be told from an opened tab.
        var tab = window.open(url, "_blank");
        if (!tab) return 0;  // a pop-up blocker said no
        // Cuts the new page's handle to this one. It has its own try so that an error here does
        // not report an opened tab as a failure.
        try { tab.opener = null; } catch (e) {}
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, web_vibrate, (int ms), {
    try {
        // The result is dropped: a refused pulse is as silent as a browser without vibration.
        if (navigator.vibrate) navigator.vibrate(ms);
    } catch (e) {}
});

// The page's one audio context: made at the first gesture, kept suspended while paused. Once
// an output pulls (Module.vindrelAudioPulling: its address) a script processor asks it for
// each block through the module; blocks counts them (the browser test reads it).
EM_JS(void, web_audio_install, (), {
    if (Module.vindrelAudioInstalled) return;
    Module.vindrelAudioInstalled = true;
    Module.vindrelAudioPaused = false;
    Module.vindrelAudioPulling = 0;
    Module.vindrelAudioBlocks = 0;
    Module.vindrelAudioConnect = function() {
        // Called both when the context is made and when an output starts pulling, in whichever
        // order they come. The call that finds both in place builds the node, and later ones stop
        // at the check for an existing node.
        var ctx = Module.vindrelAudio;
        if (!ctx || Module.vindrelAudioNode || !Module.vindrelAudioPulling) return;
        var frames = 2048;
        var node;
        try { node = ctx.createScriptProcessor(frames, 1, 1); } catch (e) { return; }
        // One block of 2048 floats, 8192 bytes, on the module's heap. It is reused for every
        // callback, so it has to live as long as the node.
        var block = _malloc(frames * 4);
        node.onaudioprocess = function(event) {
            var out = event.outputBuffer.getChannelData(0);
            // Stopping an output leaves the node connected, so it must write silence itself. A
            // block longer than the buffer is silenced too, since filling it would run past the
            // allocation.
            if (!Module.vindrelAudioPulling || out.length > frames) { out.fill(0); return; }
            Module._vindrel_web_audio_fill(Module.vindrelAudioPulling, block, out.length, ctx.sampleRate);
            // HEAPF32 is looked up after the fill, because a fill that grows the module's memory
            // replaces the view. The shift turns a byte address into a float index: address 4096
            // is index 1024.
            out.set(HEAPF32.subarray(block >> 2, (block >> 2) + out.length));
            Module.vindrelAudioBlocks++;
        };
        node.connect(ctx.destination);
        Module.vindrelAudioNode = node;  // held, or some browsers collect it and go quiet
    };
    var gestures = ["touchend", "mouseup", "keydown"];
    var make = function() {
        // If the browser has no context class or its constructor throws, the listeners stay and
        // the next gesture tries again. They are removed only once a context exists.
        if (Module.vindrelAudio) return;
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        try { Module.vindrelAudio = new Context(); } catch (e) { return; }
        Module.vindrelAudioConnect();
        var ctx = Module.vindrelAudio;
        // Applies a pause asked for before the context existed, so a first touch while paused does
        // not start the sound.
        var done = Module.vindrelAudioPaused ? ctx.suspend() : ctx.resume();
        if (done && done.catch) done.catch(function() {});
        gestures.forEach(function(type) { window.removeEventListener(type, make, true); });
    };
    gestures.forEach(function(type) { window.addEventListener(type, make, true); });
});

// A null output only clears the address: the node stays and plays silence until another output
// starts.
EM_JS(void, web_audio_pull, (void* output), {
    Module.vindrelAudioPulling = output;
    if (output) Module.vindrelAudioConnect();
});

EM_JS(int, web_audio_puller, (), {
    return Module.vindrelAudioPulling || 0;
});

// The flag is stored even without a context, for the first gesture to read.
EM_JS(void, web_audio_pause, (int paused), {
    Module.vindrelAudioPaused = !!paused;
    var ctx = Module.vindrelAudio;
    if (!ctx) return;
    var done = paused ? ctx.suspend() : ctx.resume();
    if (done && done.catch) done.catch(function() {});
});

// {model, os, language}, computed once from the user agent and refined by client hints.
// (No ")" may appear unbalanced in here, so the regular expressions write it as \x29.)
EM_JS(char*, web_device_field, (int field), {
    if (!Module.vindrelDevice) {
        var ua = navigator.userAgent || "";
        var d = {model: "", os: "", language: ""};
        var m;
        // The Android test comes before the Linux one because Android user agents contain "Linux"
        // too. "Android 13; Pixel 7" followed by a closing bracket gives the system "Android 13"
        // and the model "Pixel 7".
        if ((m = /Android ([0-9.]+)(?:; ([^;\x29]+))?/.exec(ua))) {
            d.os = "Android " + m[1];
            var model = (m[2] || "").split(" Build/")[0].trim();
            // Browsers that shorten their user agent put "K" in place of the model, so it counts
            // as unknown.
            d.model = model && model !== "K" ? model : "Android phone";
        } else if ((m = /(iPhone|iPad|iPod).*? OS ([0-9_]+)/.exec(ua))) {
            d.model = m[1];
            d.os = "iOS " + m[2].split("_").join(".");
        } else if ((m = /Windows NT ([0-9.]+)/.exec(ua))) {
            // Versions not in the table keep their NT number: "6.0" becomes "Windows NT 6.0".
            var names = {"10.0": "10", "6.3": "8.1", "6.2": "8", "6.1": "7"};
            d.os = "Windows " + (names[m[1]] || "NT " + m[1]);
        } else if ((m = /Mac OS X ([0-9_]+)/.exec(ua))) {
            d.os = "macOS " + m[1].split("_").join(".");
        } else if (ua.indexOf("CrOS") >= 0) {
            d.os = "ChromeOS";
        } else if (ua.indexOf("Linux") >= 0) {
            d.os = "Linux";
        }
        if (!d.os) d.os = navigator.platform || "Unknown OS";
        if (!d.model) d.model = "Desktop browser (" + (navigator.platform || "unknown") + ")";
        var tag = (navigator.languages && navigator.languages[0]) || navigator.language || "en";
        // Only the primary part is named: "pt-BR" becomes "pt", then "Portuguese". If the browser
        // lacks DisplayNames or rejects the tag, the catch keeps the bare code.
        var primary = String(tag).split("-")[0].toLowerCase();
        try {
            d.language = new Intl.DisplayNames(["en"], {type: "language"}).of(primary) || primary;
        } catch (e) {
            d.language = primary;
        }
        // Stored before the hints are asked for, since they arrive later. Their callback changes
        // this same object, so an early call returns the user agent's values and a later one may
        // return better ones.
        Module.vindrelDevice = d;
        var hints = navigator.userAgentData;
        if (hints && hints.getHighEntropyValues) {
            hints.getHighEntropyValues(["model", "platformVersion"]).then(function(v) {
                if (v.model) d.model = v.model;
                if (v.platform === "Android" && v.platformVersion) d.os = "Android " + v.platformVersion;
            }).catch(function() {});
        }
    }
    var device = Module.vindrelDevice;
    var text = String([device.model, device.os, device.language][field] || "");
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// The page's online state, from navigator.onLine at start and the online/offline events after.
EM_JS(void, web_network_install, (), {
    if (Module.vindrelNetworkInstalled) return;
    Module.vindrelNetworkInstalled = true;
    Module.vindrelOnline = navigator.onLine !== false;
    window.addEventListener("online", function() { Module.vindrelOnline = true; });
    window.addEventListener("offline", function() { Module.vindrelOnline = false; });
});

// 0: offline, 1: a cellular link (where the browser tells), 2: any other link.
EM_JS(int, web_network_state, (), {
    if (!Module.vindrelOnline) return 0;
    var c = navigator.connection;
    return c && c.type === "cellular" ? 1 : 2;
});

EM_JS(void, web_console, (int level, const char* line), {
    var text = UTF8ToString(line);
    if (level === 2) console.error(text);
    else if (level === 1) console.warn(text);
    else console.log(text);
});
// clang-format on

std::string DeviceField(int field, const char* fallback) {
    // The page allocates the text with the module's malloc and this side owns it, so it is copied
    // and then freed.
    char* text = web_device_field(field);
    std::string s = text ? text : "";
    std::free(text);
    return s.empty() ? fallback : s;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    // The length test must come first: std::equal reads as many characters from s as the prefix
    // has.
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
               // The cast matters because tolower is undefined for negative values, which bytes
               // above 127 are where char is signed.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

bool WebUrlOpener::Open(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        if (log_) log_->Write(LogLevel::Error, "url opener: refused to open \"" + std::string(url) + "\"");
        return false;
    }
    // A string_view need not end in a zero byte, which the JavaScript side relies on to find the
    // end.
    const std::string text(url);
    const bool opened = web_open_url(text.c_str(), StartsWithNoCase(url, "mailto:") ? 1 : 0) != 0;
    if (!opened && log_) log_->Write(LogLevel::Warning, "url opener: the browser did not open " + text);
    return opened;
}

void WebHaptics::LightImpact() {
    web_vibrate(12);
}

WebAudio::WebAudio(LogSink* log) : log_(log) {
    web_audio_install();
}

WebAudio::~WebAudio() {
    // The page holds this object's bare address, so it must be withdrawn before the object goes.
    Stop();
}

bool WebAudio::Start(Fill fill) {
    fill_ = std::move(fill);
    // Takes over from any other output that was pulling. True is returned even before the first
    // gesture, when no sound can play yet.
    web_audio_pull(this);
    return true;
}

void WebAudio::Stop() {
    // Only the output now pulling may clear the address, so stopping an older one does not silence
    // its successor. The address is compared as an int because that is how JavaScript returns it.
    if (web_audio_puller() == int(reinterpret_cast<intptr_t>(this))) web_audio_pull(nullptr);
    fill_ = nullptr;
}

void WebAudio::FillBlock(float* out, int frames, int sampleRate) {
    // The block is reused, so without the zeros an output with no fill function would repeat the
    // last samples.
    if (fill_)
        fill_(out, frames, sampleRate);
    else
        std::fill(out, out + frames, 0.0f);
}

void WebAudio::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    web_audio_pause(paused ? 1 : 0);
    if (log_) log_->Write(LogLevel::Info, paused ? "audio: paused" : "audio: resumed");
}

std::string WebDeviceInfo::DeviceModel() const {
    // The field numbers here and below index the array in web_device_field: 0 model, 1 system, 2
    // language.
    return DeviceField(0, "Browser");
}
std::string WebDeviceInfo::OperatingSystem() const {
    return DeviceField(1, "Unknown OS");
}
std::string WebDeviceInfo::SystemLanguage() const {
    return DeviceField(2, "English");
}

WebReachability::WebReachability() {
    web_network_install();
}

NetworkReachability WebReachability::Current() {
    switch (web_network_state()) {
        case 0:
            return NetworkReachability::NotReachable;
        case 1:
            return NetworkReachability::ReachableViaCarrierDataNetwork;
        default:
            return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
}

void ConsoleLogSink::Write(LogLevel level, std::string_view line) {
    const std::string text(line);
    web_console(level == LogLevel::Error ? 2 : level == LogLevel::Warning ? 1 : 0, text.c_str());
}

}  // namespace vindrel::web

// Called by the page's script processor for each block, with the pulling output (on the
// browser's main thread, between the game's frames).
extern "C" EMSCRIPTEN_KEEPALIVE void vindrel_web_audio_fill(vindrel::web::WebAudio* output, float* out,
                                                            int frames, int sampleRate) {
    output->FillBlock(out, frames, sampleRate);
}
