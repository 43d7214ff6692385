// Part of the window backends' Present (no platform service of its own): bounds the frames a
// GL driver may hold unfinished. A driver that is never made to wait queues whole frames, with
// their vertex data and the copies of what they read, for as long as the CPU side runs ahead;
// software GL (llvmpipe) does so without limit, and memory grows with every frame.
//
// After each presented frame the window calls FramePresented: a fence is put behind the frame
// and the oldest fences are waited for until at most `framesAhead` frames are unfinished (0:
// the frame just presented is finished on return). Without GL sync objects (a GLES 2 driver
// without GLES 3, desktop GL below 3.2 without ARB_sync) it waits for everything (glFinish).
#pragma once
#include <GLES2/gl2.h>

#include <deque>

#include "platform/log_sink.h"

namespace vindrel::gl {

class FrameFences {
  public:
    // Looks up a GL entry point by name (eglGetProcAddress, SDL_GL_GetProcAddress).
    using ProcLoader = void* (*)(const char* name);
    // Needs the window's context current.
    FrameFences(int framesAhead, ProcLoader load, LogSink* sink = nullptr);
    ~FrameFences();
    FrameFences(const FrameFences&) = delete;
    FrameFences& operator=(const FrameFences&) = delete;

    void FramePresented();
    bool usesFences() const { return fenceSync_ != nullptr; }
    int framesAhead() const { return framesAhead_; }
    // Fences of frames not known to be finished.
    int pending() const { return static_cast<int>(pending_.size()); }

  private:
    using Sync = void*;
    using FenceSyncFn = Sync(GL_APIENTRYP)(GLenum condition, GLbitfield flags);
    using ClientWaitSyncFn = GLenum(GL_APIENTRYP)(Sync sync, GLbitfield flags, khronos_uint64_t timeout);
    using DeleteSyncFn = void(GL_APIENTRYP)(Sync sync);
    void WaitOldest();

    int framesAhead_;
    LogSink* sink_;
    FenceSyncFn fenceSync_ = nullptr;
    ClientWaitSyncFn clientWaitSync_ = nullptr;
    DeleteSyncFn deleteSync_ = nullptr;
    std::deque<Sync> pending_;
    bool warned_ = false;
};

}  // namespace vindrel::gl
