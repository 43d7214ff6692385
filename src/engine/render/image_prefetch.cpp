/*
 * Decodes PNG files on worker threads and hands the results back through futures. Start records a
 * future in pending_ and queues a job holding the matching promise; a worker pops the job, decodes
 * it and fulfils the promise, and Take or TakeIfReady collects the bitmap and removes the entry.
 * Workers never touch pending_, so it has no lock, while the queue and the stop flag are shared
 * under mutex_. A failed read or decode travels as an empty bitmap.
 */
#include "engine/render/image_prefetch.h"
#include "platform/read_file.h"

#include <algorithm>
#include <chrono>

namespace vindrel {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool HAVE_THREADS = false;
#else
constexpr bool HAVE_THREADS = true;
#endif

// A few workers: enough to decode beside the GL driver's own threads, not so many that the
// frames being drawn meanwhile wait for a core.
unsigned WorkerCount() {
    // The core count is 0 when unknown, which the clamp turns into 1 worker; 8 cores give 2, and
    // 16 give 3 rather than 4.
    return std::clamp(std::thread::hardware_concurrency() / 4, 1u, 3u);
}

Bitmap DecodeFile(const std::string& path, int channels) {
    Bitmap bitmap;
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, bytes)) return bitmap;
    std::string error;
    if (!DecodePng(bytes.data(), bytes.size(), bitmap, error, channels)) bitmap = Bitmap{};
    return bitmap;
}

bool Finished(const std::future<Bitmap>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

ImagePrefetch::~ImagePrefetch() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so a worker that has just found nothing to do cannot miss the
        // wake-up between its check and its sleep.
        stop_ = true;
        jobs_.clear();  // their futures report a broken promise, which nobody asks for now
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void ImagePrefetch::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the lock released, so Start and the other workers are not held up by a decode.
        job.result.set_value(DecodeFile(job.path, job.channels));
    }
}

void ImagePrefetch::Start(const std::string& path, int channels) {
    if (!HAVE_THREADS || pending_.count(path)) return;
    if (workers_.empty()) {
        try {
            for (unsigned i = 0; i < WorkerCount(); ++i) workers_.emplace_back(&ImagePrefetch::Work, this);
        } catch (const std::system_error&) {
            // No thread to be had: whoever asks decodes it. Those started are stopped at the end.
            if (workers_.empty()) return;
        }
    }
    Job job{path, channels, {}};
    // The future has to be fetched before the job is moved into the queue, where a worker may take
    // it at once.
    pending_[path] = {channels, job.result.get_future()};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

bool ImagePrefetch::Take(std::string_view path, Bitmap& out, int channels) {
    auto it = pending_.find(path);
    if (it == pending_.end()) return false;
    Pending pending = std::move(it->second);
    pending_.erase(it);
    // The entry is already erased, so asking with another channel count uses up the start.
    if (pending.channels != channels) return false;
    // One still waiting for a worker is decoded here at once rather than after those before it.
    Bitmap bitmap;
    // The lock in Unqueue settles who decodes: either the job is taken back here, or a worker
    // already has it and get() waits for that one.
    if (std::optional<Job> queued = Unqueue(path)) {
        bitmap = DecodeFile(queued->path, queued->channels);
    } else {
        bitmap = pending.bitmap.get();
    }
    if (bitmap.Empty()) return false;
    out = std::move(bitmap);
    return true;
}

ImagePrefetch::Poll ImagePrefetch::TakeIfReady(std::string_view path, Bitmap& out) {
    auto it = pending_.find(path);
    if (it == pending_.end()) return Poll::Missing;
    if (!Finished(it->second.bitmap)) return Poll::Waiting;
    Bitmap bitmap = it->second.bitmap.get();
    pending_.erase(it);
    if (bitmap.Empty()) return Poll::Missing;
    out = std::move(bitmap);
    return Poll::Ready;
}

std::optional<ImagePrefetch::Job> ImagePrefetch::Unqueue(std::string_view path) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.path == path; });
    if (it == jobs_.end()) return std::nullopt;
    std::optional<Job> job(std::move(*it));
    jobs_.erase(it);
    return job;
}

int ImagePrefetch::DropFinished(const std::function<bool(const std::string& path)>& keep) {
    int dropped = 0;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (Finished(it->second.bitmap) && !(keep && keep(it->first))) {
            it = pending_.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

}  // namespace vindrel
