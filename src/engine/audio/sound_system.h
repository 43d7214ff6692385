// SoundSystem: the game's sounds by name, loaded from the baked assets ("sounds/<name>.ogg")
// and played through the mixer on the target's audio output. It is also the World's global
// audio pause (AudioControl): paused for the focus (an advertisement) or in the background
// (the application paused), it silences the mixer and pauses the device; sound returns
// when neither holds.
//
// Loading never holds up a frame that matters: Load only queues, and Step (once a frame,
// after the frame is drawn) does one small piece of work (read a file, or decode a slice of
// at most SLICE_FRAMES samples), the first Step after a Load none at all, so the frame that
// asked draws without any. Where the target fetches assets (the web), a sound waits until its
// file has arrived; the next one is asked for meanwhile. A sound that cannot be loaded is
// logged once and stays silent; the game goes on.
//
// A one-shot asked for before its sound is ready is skipped (logged); a loop asked for then
// starts once it is ready. Main thread only (the mixer takes care of the device's thread).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/ogg_decoder.h"
#include "platform/audio_output.h"

namespace vindrel {

class AssetFetch;

class SoundSystem final : public AudioControl {
  public:
    static constexpr int SLICE_FRAMES = 16384;
    static constexpr float STOP_FADE = 0.08f;  // seconds: a stopped sound fades, it never clicks
    enum class State { Unknown, Queued, Loading, Ready, Failed };

    // `fetch` (may be null: every file is on disk) brings files in on targets that fetch them.
    // The output starts pulling at once; both must outlive the system.
    SoundSystem(AudioOutput& output, std::string assetRoot, AssetFetch* fetch = nullptr);
    ~SoundSystem() override;
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Queues sounds to load, in this order after those queued before; known names are skipped.
    void Load(const std::vector<std::string>& names);
    // One piece of loading work; called once a frame.
    void Step();
    State StateOf(std::string_view name) const;
    // The path of a sound's file below the asset root.
    static std::string PathOf(std::string_view name);

    // Plays a sound once; false when it is not ready (or the audio is paused).
    bool Play(std::string_view name, float gain = 1);
    // Starts (once it is ready) or stops (fading out) a sound played round and round.
    void SetLoop(std::string_view name, bool on, float gain = 1);
    bool LoopOn(std::string_view name) const;
    // Fades out everything that sounds, loops included (they stay off until SetLoop again).
    void StopAll();

    // The focus pause (AudioControl).
    void SetPaused(bool paused) override;
    bool paused() const override { return focusPaused_; }
    // The application's pause (background).
    void SetInBackground(bool background);
    bool inBackground() const { return background_; }
    bool silenced() const { return focusPaused_ || background_; }

    Mixer& mixer() { return mixer_; }

    // Every sound known, by name: where it stands, how often it has been played (a loop's
    // starts included) and whether it is looping now. For the state dump and tests.
    struct Report {
        std::string name;
        State state;
        int plays;
        bool looping;
    };
    std::vector<Report> Reports() const;
    static const char* StateName(State state);

  private:
    struct Entry {
        State state = State::Unknown;
        std::shared_ptr<const PcmSound> pcm;
        bool loopWanted = false;
        float loopGain = 1;
        Mixer::VoiceId loopVoice = 0;
        bool skipLogged = false;
        int plays = 0;
    };
    Entry* Find(std::string_view name);
    const Entry* Find(std::string_view name) const;
    void StartLoop(const std::string& name, Entry& entry);
    void ApplyPause();
    // True when the queue's next file is there to read (or failed); asks for it otherwise.
    bool Arrived(const std::string& name, bool& failed);
    void FailLoad(const std::string& name, const std::string& why);

    AudioOutput& output_;
    std::string assetRoot_;
    AssetFetch* fetch_;
    Mixer mixer_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<std::string> queue_;       // names still to load, in order; the front is loading
    std::unique_ptr<OggDecoder> decoder_;  // the front's decoder while it is being decoded
    bool restAfterLoad_ = false;
    bool focusPaused_ = false;
    bool background_ = false;
};

}  // namespace vindrel
