// Frames in flight for the window backends; see gl_frame_fences.h.
#include "backends/gl/gl_frame_fences.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "backends/gl/gl_log.h"

namespace vindrel::gl {

namespace {

// GLES 3 / GL 3.2 values; GLES 2 headers do not name them.
constexpr GLenum SYNC_GPU_COMMANDS_COMPLETE = 0x9117;
constexpr GLbitfield SYNC_FLUSH_COMMANDS_BIT = 0x1;
constexpr GLenum ALREADY_SIGNALED = 0x911A;
constexpr GLenum CONDITION_SATISFIED = 0x911C;
constexpr GLenum TIMEOUT_EXPIRED = 0x911B;
constexpr khronos_uint64_t ONE_SECOND_NS = 1'000'000'000ull;
constexpr int MAX_WAIT_SECONDS = 5;

// Sync objects are core in GLES 3 and GL 3.2, and ARB_sync brings them to older desktop GL.
bool HasSyncObjects() {
    // glGetString gives null when no context is current; that counts as having no sync objects,
    // and FramePresented then uses glFinish.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) return false;
    std::string_view v(version);
    // An ES version string has a ten-character prefix, so index 10 is its major digit: "OpenGL ES
    // 3.0" gives '3' and passes, "OpenGL ES 2.0" gives '2' and fails.
    if (v.rfind("OpenGL ES ", 0) == 0) return v.size() > 10 && v[10] >= '3' && v[10] <= '9';
    int major = 0, minor = 0;
    if (std::sscanf(version, "%d.%d", &major, &minor) == 2 && (major > 3 || (major == 3 && minor >= 2)))
        return true;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_ARB_sync");
}

}  // namespace

FrameFences::FrameFences(int framesAhead, ProcLoader load, LogSink* sink)
    : framesAhead_(framesAhead < 0 ? 0 : framesAhead), sink_(sink) {
    if (!load || !HasSyncObjects()) return;
    auto fence = reinterpret_cast<FenceSyncFn>(load("glFenceSync"));
    auto wait = reinterpret_cast<ClientWaitSyncFn>(load("glClientWaitSync"));
    auto remove = reinterpret_cast<DeleteSyncFn>(load("glDeleteSync"));
    // The pointers are stored together or not at all, so a set fenceSync_ means the other two can
    // be called as well.
    if (!fence || !wait || !remove) return;
    fenceSync_ = fence;
    clientWaitSync_ = wait;
    deleteSync_ = remove;
}

FrameFences::~FrameFences() {
    for (Sync sync : pending_) deleteSync_(sync);
}

void FrameFences::FramePresented() {
    Sync sync = fenceSync_ ? fenceSync_(SYNC_GPU_COMMANDS_COMPLETE, 0) : nullptr;
    if (!sync) {
        glFinish();  // no fence to wait for: everything queued is finished on return
        // After glFinish the older frames are finished too, so their fences are deleted without a
        // wait.
        while (!pending_.empty()) {
            deleteSync_(pending_.front());
            pending_.pop_front();
        }
        return;
    }
    // With framesAhead_ at 2, the third frame raises the count to 3 and the oldest fence is waited
    // for. With 0, the frame waits for its own fence.
    pending_.push_back(sync);
    while (pending() > framesAhead_) WaitOldest();
}

void FrameFences::WaitOldest() {
    Sync sync = pending_.front();
    // Taken out before the wait, so the loop in FramePresented ends however the wait turns out.
    pending_.pop_front();
    for (int second = 0; second < MAX_WAIT_SECONDS; ++second) {
        // The flush bit sends the queued commands on; without it the fence might still sit in the
        // client's queue and never be signalled.
        const GLenum result = clientWaitSync_(sync, SYNC_FLUSH_COMMANDS_BIT, ONE_SECOND_NS);
        if (result == ALREADY_SIGNALED || result == CONDITION_SATISFIED) break;
        if (result != TIMEOUT_EXPIRED) {
            if (!warned_)
                Report(sink_, LogLevel::Error, "renderer: waiting for a frame failed; finishing all");
            warned_ = true;
            glFinish();
            break;
        }
        // The last timeout gives the frame up: its fence is deleted below although the GPU may
        // still be working on it.
        if (second + 1 == MAX_WAIT_SECONDS && !warned_) {
            Report(sink_, LogLevel::Error,
                   "renderer: a frame took over 5 s to finish; no longer waiting for it");
            warned_ = true;
        }
    }
    deleteSync_(sync);
}

}  // namespace vindrel::gl
