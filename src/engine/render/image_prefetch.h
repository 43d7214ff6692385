// ImagePrefetch: decodes PNG files on a few threads of its own before anyone asks for them, so
// the pictures of the first frame are ready by the time the GL context is (which takes tens of
// milliseconds to make) and the next scene's while the loading screen is shown.
//
// Owned and asked on one thread; the workers only decode. A file that cannot be read or
// decoded is simply not handed out, and the caller's own decoding then reports it. Where there
// are no threads (a web build without them) it decodes nothing and hands nothing out.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/render/bitmap.h"

namespace vindrel {

class ImagePrefetch {
  public:
    ImagePrefetch() = default;
    ~ImagePrefetch();  // drops what was not started and waits for the decodings under way
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;

    // Queues a file (a path as the taker will name it) to decode into `channels` (as
    // DecodePng), in the order asked; a file already queued is not queued again.
    void Start(const std::string& path, int channels = 4);
    bool Started(std::string_view path) const { return pending_.count(path) != 0; }
    // The file's pixels when it was queued with these channels and decoded, waiting for the
    // decoding under way (or decoding it now when no worker has started it); false otherwise.
    // Each start is handed out once.
    bool Take(std::string_view path, Bitmap& out, int channels = 4);
    // Take without waiting: Ready (out filled), Waiting (still decoding; asked again later)
    // or Missing (not queued, or it could not be decoded).
    enum class Poll { Ready, Waiting, Missing };
    Poll TakeIfReady(std::string_view path, Bitmap& out);
    // Lets go of what was decoded and not taken (a scene that needed less than was foreseen),
    // but for the paths `keep` holds (those someone is still coming for); decodings still to
    // come are kept. Returns how many were dropped.
    int DropFinished(const std::function<bool(const std::string& path)>& keep = {});

  private:
    struct Job {
        std::string path;
        int channels = 4;
        std::promise<Bitmap> result;
    };
    struct Pending {
        int channels = 4;
        std::future<Bitmap> bitmap;  // an empty bitmap when the file could not be decoded
    };
    void Work();
    // Takes a job off the queue before a worker has started it.
    std::optional<Job> Unqueue(std::string_view path);

    std::map<std::string, Pending, std::less<>> pending_;
    std::mutex mutex_;  // guards jobs_ and stop_
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stop_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace vindrel
